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

namespace app {

// The consent document that applies to the participant now, read before the consent form.
class StudyDescriptionViewController : public BaseViewController, public platform::UITextViewDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;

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

 private:
  void setupUI();
  void fetchConsentForm();
  void showDocument(const StudyDescriptionModel& document);
  void showContent(const std::string& html);
  void setupScrollSlider();
};

}  // namespace app
