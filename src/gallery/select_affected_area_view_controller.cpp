#include "src/gallery/select_affected_area_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/components/photo_source_sheet.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

constexpr CGRect drawingFrame{95, 232, 200, 400};

// Where each area lies on the front drawing, which shows the participant's right on the left; the
// back drawing is its mirror image.
CGRect frontFrame(BodyArea area) {
  switch (area) {
    case BodyArea::head:
      return {75, 10, 50, 50};
    case BodyArea::trunk:
      return {70, 64, 60, 104};
    case BodyArea::lowerTrunk:
      return {70, 170, 60, 34};
    case BodyArea::genitalia:
      return {91, 206, 18, 18};
    case BodyArea::rightUpperArm:
      return {44, 68, 24, 66};
    case BodyArea::leftUpperArm:
      return {132, 68, 24, 66};
    case BodyArea::rightLowerArm:
      return {40, 136, 24, 64};
    case BodyArea::leftLowerArm:
      return {136, 136, 24, 64};
    case BodyArea::rightHand:
      return {36, 202, 28, 30};
    case BodyArea::leftHand:
      return {136, 202, 28, 30};
    case BodyArea::rightThigh:
      return {66, 206, 24, 84};
    case BodyArea::leftThigh:
      return {110, 206, 24, 84};
    case BodyArea::rightLowerLeg:
      return {68, 292, 22, 72};
    case BodyArea::leftLowerLeg:
      return {110, 292, 22, 72};
    case BodyArea::rightFoot:
      return {60, 366, 30, 22};
    case BodyArea::leftFoot:
      return {110, 366, 30, 22};
    case BodyArea::wholeSide:
      break;
  }
  return {};
}

std::vector<std::string> weekTitles() {
  std::vector<std::string> titles;
  for (int week = 1; week <= SelectAffectedAreaViewController::weekSegmentCount; ++week) {
    titles.push_back(std::to_string(week));
  }
  return titles;
}

}  // namespace

void SelectAffectedAreaViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  auto header = makeScreenHeader("Affected Areas", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  weekSegmentControl = std::make_shared<platform::UISegmentedControl>(weekTitles());
  weekSegmentControl->setFrame(CGRect{16, 110, 358, 32});
  weekSegmentControl->setAccessibilityIdentifier("weekSegmentControl");
  selectAffectedAreaLbl = makeLabel(CGRect{24, 148, 342, 24}, "", "selectAffectedAreaLbl");
  fronLblView = std::make_shared<platform::UIView>(CGRect{24, 180, 164, 40});
  backLblView = std::make_shared<platform::UIView>(CGRect{202, 180, 164, 40});
  frontBodyBtn = makeButton(CGRect{24, 180, 164, 40}, "FRONT", "frontBodyBtn");
  backBodyBtn = makeButton(CGRect{202, 180, 164, 40}, "BACK", "backBodyBtn");
  bodyImageView = std::make_shared<platform::UIImageView>(drawingFrame);
  bodyImageView->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  bodyImageView->setAccessibilityIdentifier("bodyImageView");
  auto areas = std::make_shared<platform::UIView>(drawingFrame);
  for (const BodyAreaRow& row : bodyAreaRows()) {
    if (row.area == BodyArea::wholeSide) continue;
    auto button = std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom);
    button->setAccessibilityIdentifier(row.outlet);
    areas->addSubview(button);
    areaButtons[static_cast<std::size_t>(row.area)] = button;
  }
  wholeFrontBtn = makeButton(CGRect{24, 644, 150, 36}, "WHOLE FRONT", "wholeFrontBtn");
  areaButtons[static_cast<std::size_t>(BodyArea::wholeSide)] = wholeFrontBtn;
  thumbnailImgView = std::make_shared<platform::UIImageView>(CGRect{296, 612, 70, 70});
  thumbnailImgView->setContentMode(platform::UIViewContentMode::scaleAspectFill);
  thumbnailImgView->setClipsToBounds(true);
  thumbnailBtn = makeButton(CGRect{296, 612, 70, 70}, "", "thumbnailBtn");
  btnSubmit = makeButton(CGRect{24, 700, 342, 44}, "SUBMIT", "btnSubmit");
  btnSubmit->setHidden(true);
  continueBtn = makeButton(CGRect{24, 760, 342, 50}, "CONTINUE", "continueBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, weekSegmentControl, selectAffectedAreaLbl, fronLblView, backLblView, frontBodyBtn, backBodyBtn,
           bodyImageView, areas, wholeFrontBtn, thumbnailImgView, thumbnailBtn, btnSubmit, continueBtn}) {
    root->addSubview(child);
  }
}

void SelectAffectedAreaViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<SelectAffectedAreaViewController>();
  using Self = SelectAffectedAreaViewController;
  const auto tap = platform::UIControlEventTouchUpInside;
  frontBodyBtn->addTarget(self, &Self::frontBodyButtonPressed, tap);
  backBodyBtn->addTarget(self, &Self::backBodyButtonPressed, tap);
  thumbnailBtn->addTarget(self, &Self::thumbnailBtnAction, tap);
  continueBtn->addTarget(self, &Self::continueBtnAction, tap);
  notificationBtn->addTarget(self, &Self::notificationBtnAction, tap);
  backBtn->addTarget(self, &Self::backBtnAction, tap);
  btnSubmit->addTarget(self, &Self::submitAction, tap);
  std::weak_ptr<Self> weak = self;
  for (const BodyAreaRow& row : bodyAreaRows()) {
    const BodyArea area = row.area;
    areaButtons[static_cast<std::size_t>(area)]->addTarget(
        self.get(),
        [weak, area](platform::UIControl&) {
          if (auto screen = weak.lock()) screen->chooseArea(area);
        },
        tap);
  }
  rules.isFront = true;
  currentWeek = Stored::currentWeek.valueOr(0);
  const auto segment = BodyMapRules::weekSegment(currentWeek, weekSegmentControl->numberOfSegments());
  weekSegmentControl->setSelectedSegmentIndex(segment.value_or(platform::UISegmentedControl::noSegment));
  refreshPartButtons();
}

void SelectAffectedAreaViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  setUpBodyMap();
}

void SelectAffectedAreaViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  offerHeldPhotograph();
}

void SelectAffectedAreaViewController::setUpBodyMap() {
  weekSegmentControl->selectedSegmentTintColor = appCyan();
  selectAffectedAreaLbl->setFont(screenFont("Roboto-Medium", 14));
  selectAffectedAreaLbl->setTextColor(appNavy());
  selectAffectedAreaLbl->setText("Select body area(s) for photo");
  styleButton(*continueBtn, 8, appCyan(), UIColor::white());
  continueBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  styleButtonWithBorder(*wholeFrontBtn, 3, UIColor::white(), appCyan(), appCyan());
  styleButton(*btnSubmit, 8, appNavy(), UIColor::white());
  if (isOptionalMode()) {
    wholeFrontBtn->setHidden(true);
    btnSubmit->setHidden(false);
    thumbnailImgView->setHidden(true);
    thumbnailBtn->setHidden(true);
  } else {
    const auto stored = Stored::affectedImg.value();
    if (!stored) {
      thumbnailBtn->setHidden(true);
    } else if (auto picture = platform::UIImage::fromData(*stored)) {
      thumbnailImgView->setImage(picture);
      thumbnailBtn->setHidden(false);
    }
    wholeFrontBtn->setHidden(false);
  }
  styleSideSwitch();
  bodyImageView->setImage(platform::UIImage::named(rules.drawing()));
}

void SelectAffectedAreaViewController::styleSideSwitch() {
  const bool front = rules.isFront;
  wholeFrontBtn->setTitle(front ? "WHOLE FRONT" : "WHOLE BACK", platform::UIControlStateNormal);
  auto& shown = front ? *fronLblView : *backLblView;
  auto& other = front ? *backLblView : *fronLblView;
  shown.setBackgroundColor(appNavy());
  other.setBackgroundColor(UIColor::white());
  setBorder(shown, 0, appNavy(), 0);
  setBorder(other, 0, appNavy(), 1);
  (front ? frontBodyBtn : backBodyBtn)->setTitleColor(UIColor::white(), platform::UIControlStateNormal);
  (front ? backBodyBtn : frontBodyBtn)->setTitleColor(appNavy(), platform::UIControlStateNormal);
}

void SelectAffectedAreaViewController::refreshPartButtons() {
  for (const BodyAreaRow& row : bodyAreaRows()) {
    auto& button = areaButtons[static_cast<std::size_t>(row.area)];
    button->setEnabled(rules.isEnabled(row.area));
    if (row.area == BodyArea::wholeSide) continue;
    // The back has no genitalia area: its button is not offered there.
    button->setHidden(*rules.code(row) == '\0');
    CGRect frame = frontFrame(row.area);
    if (!rules.isFront) frame.origin.x = drawingFrame.size.width - frame.origin.x - frame.size.width;
    button->setFrame(frame);
  }
}

void SelectAffectedAreaViewController::frontBodyButtonPressed() {
  rules.showSide(true);
  setUpBodyMap();
  refreshPartButtons();
}

void SelectAffectedAreaViewController::backBodyButtonPressed() {
  rules.showSide(false);
  setUpBodyMap();
  refreshPartButtons();
}

void SelectAffectedAreaViewController::chooseArea(BodyArea area) {
  if (!rules.choose(area)) return;
  // The whole side keeps the drawing as it is.
  if (area != BodyArea::wholeSide) bodyImageView->setImage(platform::UIImage::named(rules.drawing()));
  showPhotoSourceSheet();
}

void SelectAffectedAreaViewController::showPhotoSourceSheet() {
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  auto run = [weak](void (SelectAffectedAreaViewController::*action)()) {
    return [weak, action] {
      if (auto self = weak.lock()) ((*self).*action)();
    };
  };
  presentPhotoSourceSheet(*this, {.camera = run(&SelectAffectedAreaViewController::openCustomCamera),
                                  .gallery = run(&SelectAffectedAreaViewController::openPhotoLibrary),
                                  .cancel = run(&SelectAffectedAreaViewController::resetBodyImage)});
}

void SelectAffectedAreaViewController::resetBodyImage() {
  rules.resetDrawing();
  bodyImageView->setImage(platform::UIImage::named(rules.drawing()));
}

void SelectAffectedAreaViewController::thumbnailBtnAction() {
  isTabBarItemSelected = false;
  isFromSideMenu = true;
  pushScene(*this, "PhotoGallery", "PhotoGalleryViewController", {}, {.animated = false});
}

void SelectAffectedAreaViewController::continueBtnAction() {
  if (isOptionalMode()) return returnToScene(*this, "Photograph", "PhotographViewController");
  // Inside the tabs the body map goes back to its tab's first screen with the tab bar shown: a
  // second tab bar inside this tab would start a second home, which asks its questions again.
  auto tabs = tabBarController();
  auto navigation = navigationController();
  if (!tabs || !navigation) return pushScene(*this, "Main", "TabBarController");
  navigation->popToRootViewController(true);
}

void SelectAffectedAreaViewController::notificationBtnAction() {
  pushScene(*this, "Main", "NotificationsViewController");
}

void SelectAffectedAreaViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SelectAffectedAreaViewController::submitAction() {
  if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

}  // namespace app
