#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_view.h"
#include "src/app/base_view_controller.h"
#include "src/network/records/study_description_data_model.h"
#include "src/network/records/failure_model.h"
#include "src/base/unsent_words.h"

namespace app {

// Relays the consent document's reply to the screen.
class StudyDescriptionViewModel {
 public:
  // (error text, document): one of the two.
  using Completion = std::function<void(std::optional<std::string>, std::optional<StudyDescriptionModel>)>;

  // The envelope's message, else the document, else the decoder's text: every outcome that
  // carries something reaches the screen.
  static void forwardConsentFormResult(const std::optional<StudyDescriptionDataModel>& reply,
                                       const std::optional<FailureModel>& failure,
                                       const std::optional<std::string>& errorText, const Completion& completion);

  std::function<void(std::optional<std::string>)> reloadScreen = [](std::optional<std::string>) {};
};

// The consent document that applies to the participant now, read before the consent form on
// every appearance.
class StudyDescriptionViewController : public BaseViewController, public platform::UITextViewDelegate,
                                       public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void nextBtnAction();
  void previousBtnAction() {}
  void backBtnAction();
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIButton> previousBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UITextView> innerContentTextView;
  std::shared_ptr<platform::UILabel> subTitleLbl;
  std::shared_ptr<platform::UIView> scrollHidingView;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::string consentType;
  std::string contentStr;
  StudyDescriptionViewModel viewModel;

 private:
  void setupUI();
  void fetchConsentForm();
  // The document's outcome: an alert for a text, the document's HTML otherwise.
  void handleConsentFormReply(const std::optional<std::string>& errorText,
                              const std::optional<StudyDescriptionModel>& document);
  void showContent(const std::string& html);
  void setupScrollSlider();
};

}  // namespace app
