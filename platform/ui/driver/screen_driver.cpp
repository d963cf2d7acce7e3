#include "platform/ui/driver/screen_driver.h"

#include <algorithm>
#include <functional>

#include "platform/ui/driver/quoted.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/utf8.h"
#include "platform/ui/application.h"
#include "platform/ui/collections/collection_view.h"
#include "platform/ui/controllers/bar_layout.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/driver/view_search.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"

namespace platform {

namespace {

// Text as a reader sees it: blanks and line breaks around it show nothing to point at.
std::optional<std::string_view> asRead(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  constexpr std::string_view blanks = " \t\r\n";
  const auto first = text->find_first_not_of(blanks);
  if (first == std::string::npos) return std::string_view();
  return std::string_view(*text).substr(first, text->find_last_not_of(blanks) + 1 - first);
}

bool matches(const UIView& view, std::string_view query) {
  if (query.starts_with('#')) return view.accessibilityIdentifier() == query.substr(1);
  return asRead(view.displayedText()) == query || asRead(view.accessibilityLabel()) == query;
}

}  // namespace

std::shared_ptr<UIWindow> ScreenDriver::window() const {
  VELM_ASSERT_MAIN_THREAD();
  return UIApplication::shared().keyWindow();
}

std::shared_ptr<UIViewController> ScreenDriver::descendToVisible(std::shared_ptr<UIViewController> controller) {
  while (controller) {
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
      auto top = navigation->topViewController();
      if (!top) break;
      controller = top;
    } else if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(controller)) {
      auto selected = tabs->selectedViewController();
      if (!selected) break;
      controller = selected;
    } else {
      break;
    }
  }
  return controller;
}

std::vector<std::shared_ptr<UIViewController>> ScreenDriver::presentationLayers() const {
  std::vector<std::shared_ptr<UIViewController>> layers;
  auto key = window();
  for (auto layer = key ? key->rootViewController() : nullptr; layer;) {
    layers.push_back(layer);
    // A presentation may come from any controller on the way down; asking the deepest one
    // finds it, since the question goes up through the parents.
    auto next = descendToVisible(layer)->presentedViewController();
    if (next == nullptr || std::find(layers.begin(), layers.end(), next) != layers.end()) break;
    layer = next;
  }
  return layers;
}

std::shared_ptr<UIAlertController> ScreenDriver::currentAlert() const {
  auto layers = presentationLayers();
  return layers.empty() ? nullptr : std::dynamic_pointer_cast<UIAlertController>(layers.back());
}

std::shared_ptr<UIViewController> ScreenDriver::visibleController() const {
  auto layers = presentationLayers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (!std::dynamic_pointer_cast<UIAlertController>(*it)) return descendToVisible(*it);
  }
  return nullptr;
}

DriverResult<AlertContent> ScreenDriver::alert() const {
  VELM_ASSERT_MAIN_THREAD();
  auto shown = currentAlert();
  if (!shown) return DriverError{"No alert is showing"};
  AlertContent content{shown->title(), shown->message(), {},
                       shown->preferredStyle() == UIAlertController::Style::actionSheet};
  for (const auto& action : shown->actions()) content.buttons.push_back(action->title().value_or(""));
  return content;
}

std::shared_ptr<UINavigationController> ScreenDriver::frontNavigationController() const {
  for (auto c = visibleController(); c; c = c->parent()) {
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(c)) return navigation;
  }
  return nullptr;
}

std::shared_ptr<UITabBarController> ScreenDriver::frontTabBarController() const {
  for (auto c = visibleController(); c; c = c->parent()) {
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(c)) return tabs;
  }
  return nullptr;
}

std::vector<std::string> ScreenDriver::navigationStack() const {
  std::vector<std::string> names;
  if (auto navigation = frontNavigationController()) {
    for (const auto& controller : navigation->viewControllers()) names.push_back(className(*controller));
  }
  return names;
}

bool ScreenDriver::isVisible(const UIView& view) const {
  auto key = window();
  return key && view.window() == key && !key->isHidden() && !view.isHiddenInTree() && view.alpha() > 0;
}

bool ScreenDriver::showsLayer(const CALayer& layer) const {
  auto key = window();
  if (!key) return false;
  const CALayer* at = &layer;
  std::shared_ptr<const CALayer> holding;
  while (!at->isHidden && at->opacity > 0.01) {
    holding = at->superlayer();
    if (!holding) return at == key->layer().get();
    at = holding.get();
  }
  return false;
}

std::vector<std::shared_ptr<UIViewController>> ScreenDriver::uncoveredLayers() const {
  auto layers = presentationLayers();
  auto front = std::find_if(layers.rbegin(), layers.rend(),
                            [](const auto& layer) { return !std::dynamic_pointer_cast<UIAlertController>(layer); });
  if (front != layers.rend()) layers.erase(layers.begin(), std::prev(front.base()));
  return layers;
}

namespace {

// Whether `view`, a subview of the window, holds the view of `layer` (an alert lies in a
// container of its own).
bool holdsLayer(const UIView& view, const UIViewController& layer) {
  auto shown = layer.viewIfLoaded();
  return shown && (shown.get() == &view || shown->superview().get() == &view);
}

}  // namespace

std::vector<std::shared_ptr<UIView>> ScreenDriver::overlayViews() const { return overlaysOnWindow(true); }

std::vector<std::shared_ptr<UIView>> ScreenDriver::overlaysOnWindow(bool inFront) const {
  auto key = window();
  if (!key) return {};
  const auto layers = presentationLayers();
  const auto front = uncoveredLayers();
  const auto& onWindow = key->subviews();
  // What lies on the window behind the front-most screen is covered by it.
  auto frontScreen = front.empty() ? onWindow.end() : std::find_if(onWindow.begin(), onWindow.end(), [&](const auto& view) {
    return holdsLayer(*view, *front.front());
  });
  if (frontScreen == onWindow.end()) frontScreen = onWindow.begin();
  std::vector<std::shared_ptr<UIView>> overlays;
  for (auto it = inFront ? frontScreen : onWindow.begin(); it != (inFront ? onWindow.end() : frontScreen); ++it) {
    const bool isScreen = std::any_of(layers.begin(), layers.end(), [&](const auto& layer) { return holdsLayer(**it, *layer); });
    if (!isScreen) overlays.push_back(*it);
  }
  return overlays;
}

std::vector<std::string> ScreenDriver::visibleTexts() const {
  VELM_ASSERT_MAIN_THREAD();
  std::vector<std::string> texts;
  std::function<void(const std::shared_ptr<UIView>&)> collect = [&](const std::shared_ptr<UIView>& view) {
    if (!isVisible(*view)) return;
    if (auto text = view->displayedText(); text && !text->empty()) texts.push_back(*text);
    // A button's title label repeats its title.
    if (std::dynamic_pointer_cast<UIControl>(view)) return;
    for (const auto& subview : view->subviews()) collect(subview);
  };
  for (const auto& layer : uncoveredLayers()) {
    if (auto shown = std::dynamic_pointer_cast<UIAlertController>(layer)) {
      for (const auto& text : {shown->title(), shown->message()}) {
        if (text && !text->empty()) texts.push_back(*text);
      }
      for (const auto& action : shown->actions()) {
        if (action->title()) texts.push_back(*action->title());
      }
    }
    if (auto view = layer->viewIfLoaded()) collect(view);
  }
  for (const auto& overlay : overlayViews()) collect(overlay);
  return texts;
}

std::optional<ScreenDriver::Match> ScreenDriver::searchTree(const std::shared_ptr<UIView>& view,
                                                            std::string_view query) const {
  if (!isVisible(*view)) return std::nullopt;
  if (matches(*view, query)) return Match{view, std::nullopt};
  if (auto segments = std::dynamic_pointer_cast<UISegmentedControl>(view); segments && !query.starts_with('#')) {
    for (int i = 0; i < segments->numberOfSegments(); ++i) {
      if (segments->titleForSegment(i) == query) return Match{view, i};
    }
  }
  // Later subviews lie in front of earlier ones.
  const auto& subviews = view->subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (auto found = searchTree(*it, query)) return found;
  }
  return std::nullopt;
}

DriverResult<ScreenDriver::Match> ScreenDriver::locate(std::string_view query) const {
  if (query.empty() || query == "#") return DriverError{"Nothing to look for: the query is empty"};
  auto layers = presentationLayers();
  if (layers.empty()) return DriverError{"Nothing is on screen: there is no key window with a root screen"};
  // Views put straight on the window in front of the front-most screen (drop-down lists, sheets)
  // lie in front of it, unless an alert covers everything.
  if (!currentAlert()) {
    const auto overlays = overlayViews();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
      if (auto found = searchTree(*it, query)) return *found;
    }
  }
  // Only the front-most layer takes touches.
  if (auto view = layers.back()->viewIfLoaded()) {
    if (auto found = searchTree(view, query)) return *found;
  }
  std::string message = "No visible view " + describeQuery(query);
  if (auto reason = coveredReason(query)) message += " (" + *reason + ")";
  return DriverError{message};
}

std::optional<std::string> ScreenDriver::coveredReason(std::string_view query) const {
  if (auto shown = currentAlert()) return "an alert " + inQuotes(shown->title().value_or("")) + " is showing";
  const auto layers = presentationLayers();
  std::vector<std::shared_ptr<UIView>> covered = overlaysOnWindow(false);
  for (auto it = layers.begin(); it + 1 < layers.end(); ++it) {
    if (auto view = (*it)->viewIfLoaded()) covered.push_back(view);
  }
  const bool beneath = std::any_of(covered.begin(), covered.end(),
                                   [&](const auto& view) { return searchTree(view, query).has_value(); });
  if (!beneath) return std::nullopt;
  return "it lies under the presented " + className(*descendToVisible(layers.back())) +
         ", which takes every touch until it is answered or closed";
}

DriverResult<std::shared_ptr<UIView>> ScreenDriver::find(std::string_view query) const {
  VELM_ASSERT_MAIN_THREAD();
  auto found = locate(query);
  if (!found) return DriverError{found.error()};
  return found->view;
}

DriverResult<std::shared_ptr<UIView>> ScreenDriver::reach(std::string_view query) const { return reach<UIView>(query); }

DriverStatus ScreenDriver::tap(std::string_view query) {
  VELM_ASSERT_MAIN_THREAD();
  auto found = locate(query);
  if (found) {
    if (found->segment) {
      // A segment scrolled out of the control's bounds shows nowhere, so no finger can reach it.
      auto segments = std::static_pointer_cast<UISegmentedControl>(found->view);
      const CGRect segment = segments->segmentFrame(*found->segment).intersection(segments->bounds());
      if (segment.isEmpty()) {
        return DriverError{"The segment " + inQuotes(query) + " is off screen; scroll the control to it first"};
      }
      if (auto landed = touchArea(found->view, segment, query); !landed) return DriverError{landed.error()};
      return tapView(*found, *found->view);
    }
    auto landed = touch(found->view, query);
    if (!landed) return DriverError{landed.error()};
    return tapView(Match{*landed, std::nullopt}, *found->view);
  }
  if (!currentAlert() && !query.starts_with('#')) {
    if (auto tapped = tapBarItem(query)) return *tapped;
  }
  return DriverError{found.error()};
}

std::optional<DriverStatus> ScreenDriver::cancelPresentedScreen() {
  const auto layers = presentationLayers();
  if (layers.size() < 2) return std::nullopt;
  auto view = layers.back()->viewIfLoaded();
  auto found = view ? searchTree(view, "Cancel") : std::nullopt;
  if (found && std::dynamic_pointer_cast<UIControl>(found->view)) return tapView(*found, *found->view);
  // Or the Cancel in the navigation bar of the presented screen.
  for (auto c = std::static_pointer_cast<UIViewController>(frontNavigationController()); c; c = c->parent()) {
    if (c == layers.back()) return tapBarItem("Cancel");
  }
  return std::nullopt;
}

std::optional<DriverStatus> ScreenDriver::touchOutsideOverlay() {
  const auto overlays = overlayViews();
  auto key = window();
  if (overlays.empty() || !key) return std::nullopt;
  const auto& front = overlays.back();
  // A finger touches near the window's corners and edges, away from a list at its anchor, and the
  // first place that lands on the overlay's own background decides.
  const CGRect area = key->bounds();
  const CGFloat inset = 4;
  const CGPoint places[] = {{area.minX() + inset, area.minY() + inset}, {area.maxX() - inset, area.minY() + inset},
                            {area.minX() + inset, area.maxY() - inset}, {area.maxX() - inset, area.maxY() - inset},
                            {area.midX(), area.minY() + inset},          {area.midX(), area.maxY() - inset}};
  for (const CGPoint& place : places) {
    auto landed = key->hitTest(place);
    // An overlay that closes on any touch outside it is gone once the touch has been tested.
    if (!front->isDescendant(*key)) return driverDone();
    if (!landed || (landed != front && !landed->isDescendant(*front))) continue;
    for (auto view = landed; view; view = view == front ? nullptr : view->superview()) {
      if (std::dynamic_pointer_cast<UIControl>(view) || std::dynamic_pointer_cast<UITableViewCell>(view)) break;
      for (const auto& recognizer : view->gestureRecognizers()) {
        auto tapRecognizer = std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer);
        if (!tapRecognizer || !tapRecognizer->isEnabled) continue;
        const CGPoint origin = view->convert(CGPoint::zero(), nullptr);
        tapRecognizer->simulateTap({place.x - origin.x, place.y - origin.y});
        return driverDone();
      }
    }
  }
  return DriverError{"The " + className(*front) + " on the window does not close on a touch outside it"};
}

DriverStatus ScreenDriver::longPress(std::string_view query) {
  VELM_ASSERT_MAIN_THREAD();
  auto found = locate(query);
  if (!found) return DriverError{found.error()};
  auto landed = touchArea(found->view, found->view->bounds(), query);
  if (!landed) return DriverError{landed.error()};
  // The press goes to the nearest view that watches for one, as the touch rises through the views.
  for (auto view = landed->view; view; view = view->superview()) {
    for (const auto& recognizer : view->gestureRecognizers()) {
      auto press = std::dynamic_pointer_cast<UILongPressGestureRecognizer>(recognizer);
      if (!press || !press->isEnabled) continue;
      const CGPoint origin = view->convert(CGPoint::zero(), nullptr);
      press->simulateLongPress({landed->point.x - origin.x, landed->point.y - origin.y});
      return driverDone();
    }
  }
  return DriverError{"Nothing under the view " + describeQuery(query) + " answers a long press"};
}

DriverStatus ScreenDriver::tapAroundAlert() {
  VELM_ASSERT_MAIN_THREAD();
  auto shown = currentAlert();
  if (!shown) {
    if (auto closed = touchOutsideOverlay()) return *closed;
    if (auto cancelled = cancelPresentedScreen()) return *cancelled;
    return DriverError{"No alert is showing"};
  }
  auto container = shown->view()->superview();
  if (!container || container->subviews().empty()) return DriverError{"The alert lies on no dimmed screen"};
  auto dimming = container->subviews().front();
  for (const auto& recognizer : dimming->gestureRecognizers()) {
    auto tapRecognizer = std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer);
    if (tapRecognizer && tapRecognizer->isEnabled && dimming->isUserInteractionEnabled()) {
      tapRecognizer->simulateTap();
      return driverDone();
    }
  }
  return DriverError{"The dimmed screen around the alert does not respond to a tap"};
}

namespace {

// Where a finger touches `area` of `view`: the centre of the part of it the window shows, inside
// every ancestor that clips what it holds; none when nothing of it shows.
std::optional<CGPoint> touchPoint(const UIView& view, const CGRect& area, const UIWindow& window) {
  CGRect shown = view.convert(area, nullptr).intersection(window.bounds());
  for (auto up = view.superview(); up && up.get() != &window; up = up->superview()) {
    if (up->clipsToBounds()) shown = shown.intersection(up->convert(up->bounds(), nullptr));
  }
  if (shown.isEmpty()) return std::nullopt;
  return shown.center();
}

// A view as a message names it: its class and identifier or text, or the nearest identified view
// it lies in.
std::string describeView(const UIView& view) {
  const std::string name = className(view);
  if (const auto& id = view.accessibilityIdentifier()) return name + " #" + *id;
  if (const auto text = view.displayedText(); text && !text->empty()) return name + " " + inQuotes(*text);
  for (auto up = view.superview(); up; up = up->superview()) {
    if (const auto& id = up->accessibilityIdentifier()) return name + " in " + className(*up) + " #" + *id;
  }
  return name;
}

// Controls and scroll views take a touch themselves; a label or an image lets it through.
bool takesOwnTouches(const UIView& view) {
  return dynamic_cast<const UIControl*>(&view) != nullptr || dynamic_cast<const UIScrollView*>(&view) != nullptr;
}

// The view a touch on `view` ends with, as the responder chain passes it up: the nearest one that
// handles touches (a control, a text view, a row or item, a view with a recognizer); none when
// nothing does.
const UIView* touchHandler(const UIView& view) {
  for (const UIView* up = &view; up; up = up->superview().get()) {
    if (dynamic_cast<const UIControl*>(up) || dynamic_cast<const UITextView*>(up) ||
        dynamic_cast<const UITableViewCell*>(up) || dynamic_cast<const UICollectionViewCell*>(up)) {
      return up;
    }
    for (const auto& recognizer : up->gestureRecognizers()) {
      if (recognizer->isEnabled) return up;
    }
  }
  return nullptr;
}

}  // namespace

DriverResult<std::shared_ptr<UIView>> ScreenDriver::touch(const std::shared_ptr<UIView>& target,
                                                          std::string_view query) const {
  auto landed = touchArea(target, target->bounds(), query);
  if (!landed) return DriverError{landed.error()};
  return landed->view;
}

DriverResult<ScreenDriver::Touch> ScreenDriver::touchArea(const std::shared_ptr<UIView>& target, const CGRect& area,
                                                          std::string_view query) const {
  const std::string named = "The view " + describeQuery(query);
  auto key = window();
  const auto point = key ? touchPoint(*target, area, *key) : std::nullopt;
  if (!point) return DriverError{named + " is off screen"};
  auto landed = key->hitTest(*point);
  if (landed == target || (landed && landed->isDescendant(*target))) return Touch{landed, *point};
  const bool under = landed == nullptr || target->isDescendant(*landed);
  if (under && landed && !takesOwnTouches(*target)) return Touch{landed, *point};
  if (under) return DriverError{named + " takes no touches"};
  // A label over a row's card: the card takes the finger and passes it up to the same row.
  if (const UIView* handler = touchHandler(*landed); handler && handler == touchHandler(*target)) {
    return Touch{landed, *point};
  }
  return DriverError{named + " is covered by " + describeView(*landed)};
}

DriverStatus ScreenDriver::tapView(const Match& match, const UIView& target) {
  const std::string name = className(target);
  if (match.segment) {
    auto segments = std::static_pointer_cast<UISegmentedControl>(match.view);
    if (!segments->acceptsTouches() || !segments->isEnabledForSegment(*match.segment)) {
      return DriverError{"The segment " + inQuotes(*segments->titleForSegment(*match.segment)) + " is disabled"};
    }
    segments->simulateSelectSegment(*match.segment);
    return driverDone();
  }
  // The touch goes to the nearest view that handles it, as a hit test would deliver it.
  for (auto view = match.view; view; view = view->superview()) {
    if (auto control = std::dynamic_pointer_cast<UIControl>(view)) {
      if (!control->acceptsTouches()) return DriverError{"The " + className(*control) + " is disabled"};
      control->simulateTap();
      return driverDone();
    }
    if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
      textView->simulateTap();
      return driverDone();
    }
    if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view)) {
      auto table = ancestorOfType<UITableView>(*cell);
      auto row = table ? table->indexPathFor(*cell) : std::nullopt;
      if (!row) return DriverError{"The cell is not a row of a table"};
      if (!table->allowsSelection) return DriverError{"The table does not allow selection"};
      table->simulateTapRow(*row);
      return driverDone();
    }
    if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view)) {
      auto collection = ancestorOfType<UICollectionView>(*cell);
      auto item = collection ? collection->indexPathFor(*cell) : std::nullopt;
      if (!item) return DriverError{"The cell is not an item of a collection"};
      collection->simulateSelectItem(*item);
      return driverDone();
    }
    for (const auto& recognizer : view->gestureRecognizers()) {
      auto tapRecognizer = std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer);
      if (tapRecognizer && tapRecognizer->isEnabled) {
        tapRecognizer->simulateTap();
        return driverDone();
      }
    }
  }
  return DriverError{"The " + name + " does not respond to a tap"};
}

std::optional<DriverStatus> ScreenDriver::tapBarItem(std::string_view title) {
  if (auto navigation = frontNavigationController(); navigation && !navigation->isNavigationBarHidden()) {
    auto bar = std::static_pointer_cast<UIView>(navigation->navigationBar().shared_from_this());
    const auto& navigationBar = navigation->navigationBar();
    for (const auto& [button, frame] : layoutNavigationBar(navigationBar, navigationBar.bounds()).buttons) {
      if (button->title != title) continue;
      if (auto landed = touchArea(bar, frame, title); !landed) return DriverError{landed.error()};
      if (!button->isEnabled) return DriverError{"The bar button " + inQuotes(title) + " is disabled"};
      button->simulateTap();
      return driverDone();
    }
  }
  if (auto tabs = frontTabBarController(); tabs && !tabs->tabBar().isHidden()) {
    const auto& items = tabs->tabBar().items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i]->title != title) continue;
      auto bar = std::static_pointer_cast<UIView>(tabs->tabBar().shared_from_this());
      if (auto landed = touchArea(bar, tabBarItemFrame(tabs->tabBar(), i), title); !landed) {
        return DriverError{landed.error()};
      }
      if (!items[i]->isEnabled) return DriverError{"The tab " + inQuotes(title) + " is disabled"};
      tabs->simulateTapTab(static_cast<int>(i));
      return driverDone();
    }
  }
  return std::nullopt;
}

DriverStatus ScreenDriver::type(std::string_view query, std::string_view text) {
  VELM_ASSERT_MAIN_THREAD();
  auto found = locate(query);
  if (!found) return DriverError{found.error()};
  auto field = std::dynamic_pointer_cast<UITextField>(found->view);
  auto textView = std::dynamic_pointer_cast<UITextView>(found->view);
  if (!field && !textView) {
    return DriverError{"The view " + describeQuery(query) + " is a " + className(*found->view) +
                       ", not a text field"};
  }
  const std::string named = std::string(field ? "The text field " : "The text view ") + describeQuery(query);
  if (field && !field->acceptsTouches()) return DriverError{named + " is disabled"};
  if (textView && !textView->isEditable) return DriverError{named + " is not editable"};
  // A field that has the focus already takes the keys without a touch, whatever lies over it.
  if (!found->view->isFirstResponder()) {
    if (auto landed = touch(found->view, query); !landed) return DriverError{landed.error()};
    if (field) field->simulateTap();
    if (textView) textView->simulateTap();
  }
  if (!found->view->isFirstResponder()) return DriverError{named + " did not begin editing"};
  // One key at a time, each to whatever has the focus when it arrives: a screen may move the
  // focus on as a key fills a field.
  for (char32_t key : decodeUtf8(text)) {
    const std::string typed = encodeUtf8(std::u32string(1, key));
    auto focused = UIResponder::currentFirstResponder();
    if (auto focusedField = std::dynamic_pointer_cast<UITextField>(focused)) {
      focusedField->insertText(typed);
    } else if (auto focusedView = std::dynamic_pointer_cast<UITextView>(focused)) {
      focusedView->insertText(typed);
    } else {
      return DriverError{"No field has the focus for the key " + inQuotes(typed)};
    }
    RunLoop::main().runUntilIdle();
  }
  return driverDone();
}

DriverStatus ScreenDriver::pressDelete(int times) {
  VELM_ASSERT_MAIN_THREAD();
  for (int pressed = 0; pressed < times; ++pressed) {
    auto focused = UIResponder::currentFirstResponder();
    if (auto field = std::dynamic_pointer_cast<UITextField>(focused)) {
      field->deleteBackward();
    } else if (auto textView = std::dynamic_pointer_cast<UITextView>(focused)) {
      textView->deleteBackward();
    } else {
      return DriverError{"No field has the focus for the delete key"};
    }
    RunLoop::main().runUntilIdle();
  }
  return driverDone();
}

DriverStatus ScreenDriver::tapAlertButton(std::string_view title) {
  VELM_ASSERT_MAIN_THREAD();
  auto shown = currentAlert();
  if (!shown) return DriverError{"No alert is showing"};
  if (!shown->simulateTapAction(title)) {
    std::string buttons;
    for (const auto& action : shown->actions()) {
      if (!buttons.empty()) buttons += ", ";
      buttons += inQuotes(action->title().value_or(""));
    }
    return DriverError{"The alert has no enabled button " + inQuotes(title) + " (buttons: " + buttons + ")"};
  }
  // The handler runs once the dismissal completes, on a later turn of the main loop.
  RunLoop::main().runUntilIdle();
  return driverDone();
}

DriverStatus ScreenDriver::goBack() {
  VELM_ASSERT_MAIN_THREAD();
  if (auto shown = currentAlert()) {
    return DriverError{"An alert " + inQuotes(shown->title().value_or("")) + " is showing; answer it first"};
  }
  auto navigation = frontNavigationController();
  if (!navigation || navigation->viewControllers().size() < 2 || navigation->isNavigationBarHidden() ||
      navigation->topViewController()->navigationItem().hidesBackButton) {
    if (auto cancelled = cancelPresentedScreen()) return *cancelled;
    return DriverError{"There is no back button on this screen"};
  }
  auto bar = std::static_pointer_cast<UIView>(navigation->navigationBar().shared_from_this());
  if (const auto back = layoutNavigationBar(navigation->navigationBar(), bar->bounds()).back) {
    if (auto landed = touchArea(bar, *back, "the back button"); !landed) return DriverError{landed.error()};
  }
  navigation->popViewController(true);
  return driverDone();
}

}  // namespace platform
