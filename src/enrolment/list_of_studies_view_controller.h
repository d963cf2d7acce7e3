#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/enrolment/list_of_studies_view_model.h"
#include "src/enrolment/study_list_rows.h"
#include "src/base/unsent_words.h"

namespace app {

// The studies a registered participant may join, each with a button that opens the step its
// status calls for.
class ListOfStudiesViewController : public BaseViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void logoutBtnAction();
  void backBtnAction();
  // Signs out without asking the back end and returns to sign-in.
  void logout() override;
  // Asks for the studies; Retry on a failure without an error envelope asks again.
  void fetchStudies();
  void routeByStudyStatus(const std::optional<std::string>& studyNumber, const std::optional<std::string>& status,
                          const std::optional<std::string>& imageCount);
  void updateScrollSlider(double offset);

  std::shared_ptr<platform::UITableView> listOfStudyTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> backButton;
  std::shared_ptr<platform::UIButton> logoutButton;
  std::shared_ptr<platform::UIView> scrollHidingView;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::shared_ptr<ListOfStudiesViewModel> listOfStudyViewModel = std::make_shared<ListOfStudiesViewModel>();
  std::shared_ptr<StudyListRows> studyRows = std::make_shared<StudyListRows>(listOfStudyViewModel);

 private:
  void setupUI();
  void setupTableView();
  void setupScrollSlider();
  void setScrollMaximum();
  void showStudyList();
  // The study list's outcome: the rows, or the refusal's alert and signing out.
  ListOfStudiesViewModel::Completion studyListShown();
};

}  // namespace app
