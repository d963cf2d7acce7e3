/*
 * Declares the screen that lists lab results, acting as data source and delegate of its own table
 * and as delegate of the side menu. The views are filled in by loadView and the rows live in the
 * view model, so the table's methods depend on both. A fetch ends in handleLabListResult, and a
 * tap leads through the view model to openLabDetail.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/health/lab_view_model.h"
#include "src/health/data_screen_header.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's lab results, fetched each time the list is about to appear; a tap opens
// the result's detail from the storyboard "Lab".
class LabDataListViewController : public BaseViewController,
                                  public SideBarViewControllerDelegate,
                                  public platform::UITableViewDataSource,
                                  public platform::UITableViewDelegate,
                                  public HoldsNoParticipantWords {
 public:
  static constexpr const char* noDataText = "No lab results found";

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  // Passes the menu's choice to the base class's handling; the list adds nothing of its own.
  void didSelectSideMenuItem(const std::optional<std::string>& row) override {
    BaseViewController::didSelectSideMenuItem(row);
  }

  void setUpHeader();
  void setUpTableView();
  void loadLabData();
  void openSideMenu();
  void backAction();
  void openNotifications();

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  // This header and the view pointers below are empty until loadView has run, so setUpHeader and
  // setUpTableView must not be called earlier.
  DataScreenHeader header;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIButton> backButton;
  std::shared_ptr<platform::UITableView> labTableView;
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  // Has to be held by a shared_ptr: fetchLabData takes a weak pointer to the model itself, which
  // would be empty otherwise.
  std::shared_ptr<LabViewModel> viewModel = std::make_shared<LabViewModel>();

 private:
  // The list's outcome: an alert for a text, the rows or the empty label otherwise.
  void handleLabListResult(const std::optional<std::string>& errorText, const std::optional<std::vector<LabModel>>& list);
  void openLabDetail(const std::optional<std::string>& testDate, const std::optional<std::string>& attachment);
};

}  // namespace app
