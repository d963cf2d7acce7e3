#pragma once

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
#include "src/base/unsent_words.h"

namespace app {

// The host of the side menu; each forwards to BaseViewController::didSelectSideMenuItem.
class SideBarViewControllerDelegate {
 public:
  virtual ~SideBarViewControllerDelegate() = default;
  // The tapped row as decimal text, "0" to "6".
  virtual void didSelectSideMenuItem(const std::optional<std::string>& row) = 0;
};

// The side menu a host presents over itself: the participant's photo and name, seven rows, the
// app version and the two legal links. A tapped row goes to the host, then the menu dismisses.
class SideBarViewController : public BaseViewController,
                              public platform::UITableViewDataSource,
                              public platform::UITableViewDelegate,
                              public HoldsNoParticipantWords {
 public:
  // How far the open button slides the panel out of view, and how long the slide takes.
  static constexpr platform::CGFloat closedPanelOffset = -300;
  static constexpr double slideDuration = 0.3;

  SideBarViewController();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  // Places the panel where the slide constraint's constant says.
  void viewDidLayoutSubviews() override;

  virtual void setupUI();
  virtual void setupTableView();
  void openWebPage(const std::string& address);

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

  bool sideMenuOpen = false;
  const std::vector<std::string> titleItem;
  const std::vector<std::shared_ptr<platform::UIImage>> titleImg;
  std::weak_ptr<SideBarViewControllerDelegate> delegate;
};

}  // namespace app
