/*
 * Builds the side menu in code, keeps its panel and buttons in step, and passes a tapped row to
 * the host. loadView creates the views and the slide constraint, then viewDidLoad styles them and
 * connects the table. The constraint's constant holds the panel's position: the menu button
 * changes it, and viewDidLayoutSubviews turns it into frames for the panel and both buttons. A row
 * is known to the host only by its index, so the order of titles and images matters. The legal
 * links present a web page over the menu, which must then stay in place.
 */
#include "src/app/side_bar_view_controller.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/ui/storyboard.h"
#include "src/base/account_names.h"
#include "src/base/app_config.h"
#include "src/base/palette.h"
#include "src/base/participant_photo.h"
#include "src/base/screen_font.h"
#include "src/base/session_store.h"
#include "src/app/side_bar_table_view_cell.h"
#include "src/base/styling.h"
#include "src/components/custom_web_view_controller.h"

namespace app {

using platform::CGRect;
using platform::UIButton;
using platform::UIColor;
using platform::UILabel;

namespace {

// The position in this list is what didSelectRowAt sends: "My Account" goes out as "0" and
// "Logout" as "6". Reordering or inserting a title changes what the host is told, so the host's
// handling has to change with it.
const std::vector<std::string>& rowTitles() {
  static const std::vector<std::string> titles{"My Account",     "My Diary", "Medications", "Photo Gallery",
                                               "Adverse Events", "Settings", "Logout"};
  return titles;
}

// Kept in the same order and length as rowTitles. The row count comes from the titles alone and
// cellForRowAt uses one index for both lists, so a title without an image here would read past the
// end.
std::vector<std::shared_ptr<platform::UIImage>> rowImages() {
  std::vector<std::shared_ptr<platform::UIImage>> images;
  for (const char* name :
       {"my-account", "my-diary", "medications", "photo-gallery", "adverse-events", "settings", "logout"}) {
    images.push_back(platform::UIImage::named(name));
  }
  return images;
}

std::shared_ptr<UIButton> makeMenuButton(CGRect frame, const std::string& title, const std::string& identifier) {
  auto button = std::make_shared<UIButton>(UIButton::ButtonType::system);
  button->setFrame(frame);
  button->setTitle(title, platform::UIControlStateNormal);
  button->setAccessibilityIdentifier(identifier);
  return button;
}

std::shared_ptr<UILabel> makeMenuLabel(CGRect frame, const std::string& text, const std::string& identifier) {
  auto label = std::make_shared<UILabel>(frame);
  label->setText(text);
  label->setAccessibilityIdentifier(identifier);
  return label;
}

// A missing key and an entry that is not text both give the fallback. The type is checked before
// the value is read as a string, so a number in the dictionary does not reach the conversion.
std::string infoText(const char* key, const char* fallback) {
  const auto& info = platform::Bundle::main().infoDictionary();
  auto entry = info.find(key);
  return entry != info.end() && entry->is_string() ? entry->get<std::string>() : fallback;
}

}  // namespace

SideBarViewController::SideBarViewController() : titleItem(rowTitles()), titleImg(rowImages()) {}

void SideBarViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::black().withAlphaComponent(0.4));
  setView(root);

  sideMenuView = std::make_shared<platform::UIView>(CGRect{0, 0, 300, 844});
  sideMenuView->setBackgroundColor(UIColor::white());
  sideMenuView->setAccessibilityIdentifier("sideMenuView");
  root->addSubview(sideMenuView);
  // Holds the panel's x offset: 0 puts it against the left edge, -300 moves its full width off
  // screen. It has to exist before setupUI and the first layout, which both use it without a
  // check.
  sideMenuConstraint = platform::NSLayoutConstraint::make(
      sideMenuView, platform::NSLayoutConstraint::Attribute::leading, platform::NSLayoutConstraint::Relation::equal,
      root, platform::NSLayoutConstraint::Attribute::leading, 1, 0);

  // Below the host header's "Alerts" button, so that it is not drawn over it.
  openSideMenuBtn = makeMenuButton(CGRect{308, 96, 70, 30}, "Menu", "openSideMenuBtn");
  // Has no title, as it only catches taps beside the panel: from x 300 it covers the 90 points
  // left of a 390-point screen. Layout resizes it when the panel moves.
  closeSideBarBtn = makeMenuButton(CGRect{300, 0, 90, 844}, "", "closeSideBarBtn");
  imageShadowView = std::make_shared<platform::UIView>(CGRect{20, 60, 80, 80});
  imageShadowView->setBackgroundColor(UIColor::white());
  userImageView = std::make_shared<platform::UIImageView>(CGRect{0, 0, 80, 80});
  userImageView->setImage(platform::UIImage::named("childDP"));
  userImageView->setAccessibilityIdentifier("userImageView");
  imageShadowView->addSubview(userImageView);
  welcomeLbl = makeMenuLabel(CGRect{20, 150, 260, 20}, "Welcome", "welcomeLbl");
  usernameLbl = makeMenuLabel(CGRect{20, 172, 260, 24}, "", "usernameLbl");
  sideTableView = std::make_shared<platform::UITableView>(CGRect{0, 210, 300, 480});
  sideTableView->setAccessibilityIdentifier("sideTableView");
  sideTableView->registerClass<SideBarTableViewCell>(SideBarTableViewCell::cellIdentifier);
  privacyBtn = makeMenuButton(CGRect{20, 700, 260, 30}, "Privacy Policy", "privacyBtn");
  termsBtn = makeMenuButton(CGRect{20, 736, 260, 30}, "Terms & Conditions", "termsBtn");
  appVersionLbl = makeMenuLabel(CGRect{20, 780, 260, 20}, "", "appVersionLbl");
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{imageShadowView, welcomeLbl,
                                                                usernameLbl, sideTableView, privacyBtn, termsBtn,
                                                                appVersionLbl}) {
    sideMenuView->addSubview(child);
  }
  // The order matters here: the menu button at x 308 lies within the closing area that starts at x
  // 300. Added last, it is on top and gets its own taps instead of closing the menu.
  root->addSubview(closeSideBarBtn);
  root->addSubview(openSideMenuBtn);

  auto self = sharedAs<SideBarViewController>();
  openSideMenuBtn->addTarget(self, &SideBarViewController::openSideMenuBtnAction,
                             platform::UIControlEventTouchUpInside);
  closeSideBarBtn->addTarget(self, &SideBarViewController::closeSideBarAction, platform::UIControlEventTouchUpInside);
  privacyBtn->addTarget(self, &SideBarViewController::privacyBtnAction, platform::UIControlEventTouchUpInside);
  termsBtn->addTarget(self, &SideBarViewController::termsBtnAction, platform::UIControlEventTouchUpInside);
}

void SideBarViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupUI();
  setupTableView();
}

void SideBarViewController::setupUI() {
  // Half the width makes a square view a circle: the 80-point frame gives a radius of 40. The
  // photograph fills the view behind it, so both share the figure.
  const auto width = imageShadowView->frame().size.width;
  addShadow(*imageShadowView, UIColor::darkGray(), 0, 0, 8, 0.6f);
  // The view behind the photograph is as round as the photograph, so its shadow is a ring and no
  // white corner shows around the circle.
  imageShadowView->layer()->cornerRadius = width * 0.5;
  userImageView->layer()->cornerRadius = width * 0.5;
  userImageView->layer()->borderWidth = 1;
  userImageView->layer()->borderColor = UIColor::white();
  // Clipping cuts the square picture to the circle, but it would cut off a shadow on the same view
  // too. That is why the shadow belongs to imageShadowView, which is not clipped.
  userImageView->setClipsToBounds(true);

  auto name = Stored::userName.value();
  // Everything below depends on a stored user name. Without one the method ends here, and the
  // fonts, link colours, participant photo and version text stay as loadView left them; only the
  // round photo frame and its shadow are set.
  if (!name) return;
  usernameLbl->setText(capitalizingFirstLetter(*name));
  usernameLbl->setFont(screenFont("Roboto-Medium", 17));
  usernameLbl->setTextColor(appNavy());
  welcomeLbl->setFont(screenFont("Roboto-Regular", 14));
  welcomeLbl->setTextColor(appNavy());
  for (const auto& link : {privacyBtn, termsBtn}) {
    link->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
    link->setClipsToBounds(true);
    link->setBackgroundColor(UIColor::white());
    link->setTitleColor(appCyan(), platform::UIControlStateNormal);
  }

  showParticipantPhoto(userImageView);
  addShadow(*sideMenuView, UIColor::lightGray(), 0, 0, 6, 0.5f);
  sideMenuOpen = false;
  sideMenuConstraint->setConstant(0);

  appVersionLbl->setFont(screenFont("Roboto-Regular", 16));
  appVersionLbl->setTextColor(appNavy());
  appVersionLbl->setText("Version: " + infoText("CFBundleShortVersionString", "1.0") + " Build: " +
                         infoText("CFBundleVersion", "1"));
}

// The delegate and data source are set before reloadData, so the reload already asks this
// controller for its rows.
void SideBarViewController::setupTableView() {
  auto self = sharedAs<SideBarViewController>();
  sideTableView->setDelegate(self);
  sideTableView->setDataSource(self);
  sideTableView->separatorColor = UIColor::black();
  sideTableView->rowHeight = platform::UITableView::automaticDimension;
  sideTableView->estimatedRowHeight = 100;
  sideTableView->reloadData();
}

int SideBarViewController::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(titleItem.size());
}

// Dequeuing relies on loadView having registered the cell class under the same identifier. A
// reused cell may still show another row, so title and image are both set on every call.
std::shared_ptr<platform::UITableViewCell> SideBarViewController::cellForRowAt(platform::UITableView& table,
                                                                               platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<SideBarTableViewCell>(SideBarTableViewCell::cellIdentifier, indexPath);
  const auto row = static_cast<std::size_t>(indexPath.row);
  cell->sideBarLbl->setText(titleItem[row]);
  cell->sideBarImg->setImage(titleImg[row]);
  return cell;
}

// Seven rows of 48 points take 336, which fits in the table's 480 without scrolling.
platform::CGFloat SideBarViewController::heightForRowAt(platform::UITableView&, platform::IndexPath) {
  return SideBarTableViewCell::fittingHeight;
}

// The host is told first, while the menu is still up, and the menu is dismissed afterwards. The
// delegate is held weakly: if the host is gone, the tap is only logged and the menu still closes.
void SideBarViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  platform::Log::info("Side menu row " + std::to_string(indexPath.row));
  if (auto host = delegate.lock()) host->didSelectSideMenuItem(std::to_string(indexPath.row));
  dismiss(false);
}

void SideBarViewController::openSideMenuBtnAction() {
  sideMenuOpen = !sideMenuOpen;
  sideMenuConstraint->setConstant(sideMenuOpen ? 0 : closedPanelOffset);
  std::weak_ptr<SideBarViewController> weakSelf = sharedAs<SideBarViewController>();
  // The frames change in viewDidLayoutSubviews, not when the constant is set. Forcing the layout
  // inside the animation block is what makes that change slide instead of jump. The weak pointer
  // keeps the block from holding on to a menu that has gone.
  platform::UIView::animate(slideDuration, [weakSelf] {
    if (auto self = weakSelf.lock()) self->view()->layoutIfNeeded();
  });
}

void SideBarViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  CGRect panel = sideMenuView->frame();
  // The panel moves first, because both buttons are placed from its new right edge. With constant
  // 0 on a 390-point screen, maxX is 300: the closing area is 90 wide and the menu button sits at
  // (308, 96). With -300, maxX is 0: the closing area covers the full width and the button moves
  // to (12, 52).
  panel.origin.x = sideMenuConstraint->constant();
  sideMenuView->setFrame(panel);
  // The open button rides on the panel's trailing edge, so it stays in reach once the panel is
  // slid away; the uncovered rest of the screen closes the menu.
  const CGRect root = view()->bounds();
  closeSideBarBtn->setFrame({panel.maxX(), 0, root.size.width - panel.maxX(), root.size.height});
  // Open, it sits beside the panel below the header's "Alerts"; slid away, it takes the place of
  // the header's own "Menu", clear of the header's photograph.
  CGRect button = openSideMenuBtn->frame();
  button.origin = panel.maxX() > 0 ? platform::CGPoint{panel.maxX() + 8, 96} : platform::CGPoint{12, 52};
  openSideMenuBtn->setFrame(button);
}

void SideBarViewController::closeSideBarAction() {
  // Cleared before the dismissal, so whatever reads the flag while the menu goes away already
  // finds it closed.
  Stored::sideBarOpen.set(false);
  dismiss(false);
}

void SideBarViewController::privacyBtnAction() { openWebPage(AppConfig::shared().privacyPolicyURL); }
void SideBarViewController::termsBtnAction() { openWebPage(AppConfig::shared().termsURL); }

// A missing storyboard and a missing scene end the same way: a warning is logged and the menu
// stays as it was.
void SideBarViewController::openWebPage(const std::string& address) {
  auto storyboard = platform::UIStoryboard::named("Main");
  auto page = storyboard ? storyboard->instantiateViewController<CustomWebViewController>("CustomWebViewController")
                         : nullptr;
  if (!page) {
    platform::Log::warning("No scene CustomWebViewController in storyboard Main");
    return;
  }
  page->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  // The address is set before presenting, so the page has it by the time its view loads.
  page->url = address;
  present(page, true);
}

// Runs when the menu itself leaves and also when a full-screen page from openWebPage covers it;
// the presented controller tells the two cases apart.
void SideBarViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // A page it presents covers it but must stay; the phone ignores a dismissal in mid-presentation.
  if (!presentedViewController()) dismiss(true);
}

}  // namespace app
