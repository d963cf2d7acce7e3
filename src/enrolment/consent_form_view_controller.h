#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/signature_view.h"
#include "platform/ui/text/text_field.h"
#include "src/base/unsent_words.h"
#include "src/app/base_view_controller.h"
#include "src/network/records/consent_data_model.h"
#include "src/enrolment/consent_form_rules.h"
#include "src/network/records/failure_model.h"
#include "src/network/idempotency_key.h"
#include "src/components/form_submission.h"

namespace app {

// Relays the consent save's reply to the form.
class ConsentViewModel {
 public:
  // (error text, saved record): one of the two.
  using Completion = std::function<void(std::optional<std::string>, std::optional<ConsentModel>)>;

  // The envelope's message, else the record, else the decoder's text: every outcome that carries
  // something reaches the form.
  static void forwardConsentSaveResult(const std::optional<ConsentDataModel>& reply,
                                       const std::optional<FailureModel>& failure,
                                       const std::optional<std::string>& errorText, const Completion& completion);

  std::function<void(std::optional<std::string>)> reloadScreen = [](std::optional<std::string>) {};
};

// The consent or assent form, signed on a pad; a parent's saved consent leads to the next
// document, any other saved form into the app.
class ConsentFormViewController : public BaseViewController,
                                  public platform::UIScrollViewDelegate,
                                  public platform::SignatureViewDelegate,
                                  public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void submitBtnAction();
  // A read showed the consent held: on to what follows it.
  void consentFoundHeld();
  void clearBtnAction();
  void undoBtnAction();
  void doneBtnAction();
  void backBtnAction();

  void didStartDrawing(platform::SignatureView& view) override;
  void didFinishDrawing(platform::SignatureView& view) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  // Names typed or a signature drawn here, not yet stored.
  std::vector<UnsentThing> unsentThings() const override;

  std::shared_ptr<platform::UILabel> subTitleLbl;
  std::shared_ptr<platform::UILabel> dateLbl;
  std::shared_ptr<platform::UIScrollView> scrollView;
  std::shared_ptr<platform::UILabel> contentLbl;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UITextField> dateTextField;
  std::shared_ptr<platform::SignatureView> signatureView;
  std::shared_ptr<platform::UIView> outerSignView;
  std::shared_ptr<platform::UILabel> participantSignLbl;
  std::shared_ptr<platform::UIDatePicker> datePicker;
  std::shared_ptr<platform::UILabel> ageLbl;
  std::shared_ptr<platform::UITextField> ageField;
  std::shared_ptr<platform::UILabel> minorNameLbl;
  std::shared_ptr<platform::UITextField> minorNameField;
  std::shared_ptr<platform::UILabel> parentNameLbl;
  std::shared_ptr<platform::UITextField> parentNameField;
  std::shared_ptr<platform::UIButton> clearBtn;
  std::shared_ptr<platform::UIButton> undoBtn;
  std::shared_ptr<platform::UIButton> doneBtn;
  std::shared_ptr<platform::UIView> scrollHidingView;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::string consentType;
  // The pad holds at least one stroke.
  bool signNonEmpty = false;
  // The server has stored the form: what it holds is no longer only here.
  bool isSaved = false;
  ConsentViewModel viewModel;

 private:
  void setupForm();
  void layOutForKind(ConsentFormKind kind);
  void stackShownRows();
  void sendConsentForm(const std::string& signature);
  void postConsentForm(const std::string& signature, const std::string& userName);
  // The save's outcome: an alert for a text or a refusal, the next screen for a saved record.
  ConsentViewModel::Completion consentSaved();
  void handleConsentSaveReply(const std::optional<std::string>& errorText, const std::optional<ConsentModel>& record);
  // Reads what the server holds of the consent under `key`: a consent it holds goes on as saved;
  // else, with `send`, it goes; without, after a save whose outcome is unknown, or where the read
  // fails, the consent may have been saved, and is told so.
  void readConsent(const std::shared_ptr<SubmissionKey>& key, std::function<void(ConsentFormViewController&)> send = nullptr);
  // Everything the form gives, as one text: the names, the age and date, and which drawing of the
  // signature.
  std::string consentWords() const;
  // The pad's strokes changed (drawn, cleared, undone): another signature.
  void signatureChanged(bool signedNow);
  std::size_t signatureDrawings_ = 0;
  WordsSent sent_;
  void moveOnAfterSave();
  void setupScrollSlider();
  // A refusal because the consent is not what the server holds now: its reason, then the
  // document due is read anew below, and the next Submit records a new thing.
  void showConflict(const std::string& reason);
};

}  // namespace app
