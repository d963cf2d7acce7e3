/*
 * Declares a screen that is its own side menu delegate: the menu button presents the menu, and the
 * chosen row returns to this object through didSelectSideMenuItem. The views are created in
 * loadView and given their actions in viewDidLoad, so the pointers are null until the view has
 * been loaded.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/medications/medicine_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// A medications header screen with the side menu and an add button that opens the medicine
// picker; what is picked there is not kept.
class MedicationsViewController : public BaseViewController, public SideBarViewControllerDelegate,
                                  public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Can take the screen off the navigation stack, depending on the shared navigation flags;
  // actions that push a scene set isFromSideMenu beforehand.
  void viewDidDisappear(bool animated) override;

  void didSelectSideMenuItem(const std::optional<std::string>& row) override;
  void sideMenuBtnAction();
  void addNewEventBtnAction();
  void notificationBtnAction();

  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  // Starts with an empty text and lies over the table.
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  std::shared_ptr<platform::UITableView> tableView;
  std::shared_ptr<platform::UIButton> addEventBtn;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIButton> sideMenuBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  MedicineViewModel viewModel;
};

}  // namespace app
