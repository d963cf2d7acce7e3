#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/home/eczema_survey_view_model.h"
#include "src/home/survey_rows.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's current and coming surveys under the month each starts in; a current survey
// opens its questionnaire.
class EczemaSurveysViewController : public BaseViewController, public SideBarViewControllerDelegate,
                                    public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void didSelectSideMenuItem(const std::optional<std::string>& row) override;

  void sideMenuBtnAction();
  void notificationBtnAction();

  void setupSurveyTable();
  void fetchSurveyList();
  void setupHeader();
  void setupScrollSlider();
  void syncScrollSlider(double offset);
  void openSurvey(const std::optional<std::string>& surveyId, const std::optional<std::string>& name);
  // The list's outcome: an error message or the list. A session found ended leads to sign-in on
  // the request road before it gets here.
  void handleSurveyListReply(const std::optional<std::string>& message, const std::optional<EczemaSurveyModel>& reply);

  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UITableView> surveyTableView;
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIView> scrollHidingView;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  std::shared_ptr<EczemaSurveyViewModel> viewModel = std::make_shared<EczemaSurveyViewModel>();
  std::shared_ptr<SurveyRows> surveyRows = std::make_shared<SurveyRows>(viewModel);
};

}  // namespace app
