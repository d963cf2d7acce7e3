#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/timer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/signature_view.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
#include "src/account/my_account_view_model.h"
#include "src/app/base_view_controller.h"
#include "src/components/form_submission.h"
#include "src/network/records/consent_data_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The signed withdrawal from the study: the participant's statement, the consequences, a reason
// and a drawn signature. A confirmed withdrawal ends the session for good.
class DeacivateFormViewController : public BaseViewController, public platform::SignatureViewDelegate,
                                    public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void backBtnAction();
  void submitBtnAction();
  void doneBtnAction();
  void clearBtnAction();
  void undoBtnAction();
  void showScrollIndicatorsInContacts();

  void didStartDrawing(platform::SignatureView& view) override;
  void didFinishDrawing(platform::SignatureView& view) override;
  // The reason typed and the signature drawn, until the withdrawal is confirmed.
  std::vector<UnsentThing> unsentThings() const override;

  void setUpWithdrawalForm();
  void fitConsequencesText();
  void validateWithdrawal();
  void sendWithdrawal(const std::string& signature, const std::string& reason);
  // The withdrawal's outcome: an alert for a text or a refusal; a confirmed one ends the session.
  void handleWithdrawalReply(const std::optional<std::string>& errorText, const std::optional<ConsentModel>& withdrawal);

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UILabel> subTitleLbl;
  std::shared_ptr<platform::UILabel> dateLbl;
  std::shared_ptr<platform::UIScrollView> scrollView;
  std::shared_ptr<platform::UILabel> contentLbl;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::shared_ptr<platform::UITextField> dateTextField;
  std::shared_ptr<platform::SignatureView> signatureView;
  std::shared_ptr<platform::UIView> outerSignView;
  std::shared_ptr<platform::UILabel> participantSignLbl;
  std::shared_ptr<platform::UIDatePicker> datePicker;
  std::shared_ptr<platform::UITextView> reasonTextView;
  std::shared_ptr<platform::UILabel> nameContentLbl;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> clearBtn;
  std::shared_ptr<platform::UIButton> undoBtn;
  std::shared_ptr<platform::UIButton> doneBtn;
  bool signNonEmpty = false;
  std::shared_ptr<platform::Timer> timerForShowScrollIndicator;
  MyAccountViewModel viewModel;

 private:
  // Sends the withdrawal under `key`.
  void postWithdrawal(const std::string& signature, const std::string& reason,
                      const std::shared_ptr<SubmissionKey>& key);
  // The withdrawal is held, by its reply or by a read: the participant's choices on this phone go
  // and the session ends, telling `told` where a read found it.
  void endAsWithdrawn(const std::optional<std::string>& told);
  void bindActions();
  // The reason and the pad as one text: a signature drawn again is other words than the one sent.
  std::string formWords() const;

  WordsSent sent_;
  int signatureChanges_ = 0;
  bool withdrawn_ = false;
};

// "I, <name> want to end my participation in this study."
std::string withdrawalStatement(const std::string& userName);
// What ending the participation means, as the form shows it.
extern const char* const withdrawalConsequences;

}  // namespace app
