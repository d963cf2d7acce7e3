#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"

namespace app {

// The host of the side menu; each forwards to BaseViewController::didSelectSideMenuItem.
class SideBarViewControllerDelegate {
 public:
  virtual ~SideBarViewControllerDelegate() = default;
  // The tapped row as decimal text, "0" to "6".
  virtual void didSelectSideMenuItem(const std::optional<std::string>& row) = 0;
};

using ReloadScreen = std::function<void(const std::optional<std::string>&)>;

class SideBarViewModel {
 public:
  ReloadScreen reloadScreen = [](const std::optional<std::string>&) {};
};

// The side menu a host presents over itself: the participant's photo and name, seven rows, the
// app version and the two legal links. A tapped row goes to the host, then the menu dismisses.
class SideBarViewController : public BaseViewController,
                              public platform::UITableViewDataSource,
                              public platform::UITableViewDelegate {
 public:
  // Fixed texts of the program.

  SideBarViewController();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  virtual void setupUI();
  virtual void setupTableView();
  void openWebPage(const std::string& address);
  void forwardReload(const std::optional<std::string>& text);

  // Actions.
  void openSideMenuBtnAction();
  void closeSideBarAction();
  void privacyBtnAction();
  void termsBtnAction();

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  // Rows size themselves to their cell; the table stand-in would otherwise take the estimate.
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::shared_ptr<platform::UIView> sideMenuView;
  std::shared_ptr<platform::UIButton> termsBtn;
  std::shared_ptr<platform::UIButton> privacyBtn;
  std::shared_ptr<platform::UITableView> sideTableView;
  std::shared_ptr<platform::UIImageView> userImageView;
  std::shared_ptr<platform::UILabel> usernameLbl;
  std::shared_ptr<platform::UIView> imageShadowView;
  std::shared_ptr<platform::NSLayoutConstraint> sideMenuConstraint;
  std::shared_ptr<platform::UILabel> welcomeLbl;
  std::shared_ptr<platform::UILabel> appVersionLbl;
  std::shared_ptr<platform::UIButton> openSideMenuBtn;
  std::shared_ptr<platform::UIButton> closeSideBarBtn;

  SideBarViewModel viewModel;
  bool sideMenuOpen = false;
  // Kept for the home screens, which set it on the menu they hold; the menu never calls it.
  ReloadScreen reloadScreenHome = [](const std::optional<std::string>&) {};
  const std::vector<std::string> titleItem;
  const std::vector<std::shared_ptr<platform::UIImage>> titleImg;
  std::weak_ptr<SideBarViewControllerDelegate> delegate;
};

}  // namespace app
