#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/driver/driver_result.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace platform {

class UINavigationController;
class UIScrollView;
class UISegmentedControl;
class UITabBarController;

// What an alert or action sheet shows.
struct AlertContent {
  std::optional<std::string> title;
  std::optional<std::string> message;
  std::vector<std::string> buttons;
  bool isActionSheet = false;
};

// Drives the key window as a user would: reads what is on screen and taps, types and
// answers alerts. A query "#name" means the view whose accessibility identifier is "name"; any
// other query means the view that shows that text. Only what a user can see counts:
// views in the window, not hidden, not transparent. A presented screen covers what it is
// presented over, as on the phone, where it takes every touch (the lock over the full screen, a
// sheet over its dimmed screen): only the front-most screen, and what lies on the window in front
// of it, can be read or touched; an alert lets nothing beneath it be touched. A command that
// touches a view touches it as a finger would, at the centre of the part of it that shows: the
// window's hit test decides which view the touch lands on, and a view that lies under another
// (a dimming view, a card, anything in front) or off screen cannot be touched.
class ScreenDriver {
 public:
  std::shared_ptr<UIWindow> window() const;
  // The root and what is presented on it, back to front; empty without a key window or root.
  std::vector<std::shared_ptr<UIViewController>> presentationLayers() const;
  // The layers a user sees: the front-most screen that is no alert, and the alerts on it.
  std::vector<std::shared_ptr<UIViewController>> uncoveredLayers() const;
  // The front-most screen that is not an alert, down through the top of a navigation stack and
  // the selected tab.
  std::shared_ptr<UIViewController> visibleController() const;
  std::shared_ptr<UIAlertController> currentAlert() const;
  DriverResult<AlertContent> alert() const;
  // Class names of the front-most navigation stack, root first; empty without one.
  std::vector<std::string> navigationStack() const;
  // Views on the key window that are no screen's view and lie in front of the front-most screen:
  // drop-down lists, sheets, banners.
  std::vector<std::shared_ptr<UIView>> overlayViews() const;
  // The texts on screen, back to front, each view's in tree order.
  std::vector<std::string> visibleTexts() const;

  DriverResult<std::shared_ptr<UIView>> find(std::string_view query) const;
  template <class T>
  DriverResult<std::shared_ptr<T>> find(std::string_view query) const;

  // The view `query` names, when a finger can reach it (see `touch`).
  DriverResult<std::shared_ptr<UIView>> reach(std::string_view query) const;
  template <class T>
  DriverResult<std::shared_ptr<T>> reach(std::string_view query) const;

  // Taps a button, switch, segment (by its title), row or item, field, gesture-bearing view,
  // navigation bar button or tab.
  DriverStatus tap(std::string_view query);
  // Focuses the field or text view and types `text` one character at a time.
  DriverStatus type(std::string_view query, std::string_view text);
  // Presses the keyboard's delete key `times` times, each in whatever field or text view has the
  // focus when it arrives; no touch, so whatever lies over the field does not matter.
  DriverStatus pressDelete(int times);
  // Taps the alert's button with that title; its handler has run when this returns.
  DriverStatus tapAlertButton(std::string_view title);
  // Taps the dimmed screen around the alert; most alerts ignore it. With no alert, a list on the
  // window that closes on a touch outside it (a drop-down) is touched outside, else a presented
  // screen that offers Cancel (a picker) is closed by it, as a swipe down closes it.
  DriverStatus tapAroundAlert();
  // Presses and holds where the view `query` names lies, for the nearest view under the finger
  // that watches for a long press.
  DriverStatus longPress(std::string_view query);
  // The navigation bar's back button of the front-most navigation stack; on a presented screen
  // without one, its Cancel button.
  DriverStatus goBack();
  // Drags the scroll view `query` names (the view itself, one inside it, the one holding it, or one
  // beside a title that names it) a screenful "up", "down", "left" or "right", or "top" or
  // "bottom" all the way, as far as its content goes; the finger lifts at the end.
  DriverStatus scroll(std::string_view query, std::string_view direction);
  // Turns a picker's wheel to the row with that title, or a date picker to the date "yyyy-MM-dd"
  // (or "yyyy-MM-dd HH:mm"), on the picker's clock, as a finger turns them.
  DriverStatus pick(std::string_view query, std::string_view value);
  // Slides a slider's thumb, or drags a ruler (a control whose value a scroll view moves), to
  // `value`.
  DriverStatus slide(std::string_view query, std::string_view value);

  // Whether a user could see the view: in the key window, not hidden, not transparent.
  bool isVisible(const UIView& view) const;
  // The same of a layer: in the key window's tree of layers, none on the way hidden or clear.
  bool showsLayer(const CALayer& layer) const;
  // The screen `controller` shows: followed down through the top of a navigation stack and the
  // selected tab.
  static std::shared_ptr<UIViewController> descendToVisible(std::shared_ptr<UIViewController> controller);

 private:
  struct Match {
    std::shared_ptr<UIView> view;
    // Set when the query named one segment of a segmented control.
    std::optional<int> segment;
  };
  DriverResult<Match> locate(std::string_view query) const;
  // Why `query` cannot be reached when a screen or an alert covers a view it names; none when
  // nothing covered matches it either.
  std::optional<std::string> coveredReason(std::string_view query) const;
  // The views on the key window that are no screen's view, in front of the front-most screen or
  // behind it.
  std::vector<std::shared_ptr<UIView>> overlaysOnWindow(bool inFront) const;
  std::optional<Match> searchTree(const std::shared_ptr<UIView>& view, std::string_view query) const;
  std::shared_ptr<UINavigationController> frontNavigationController() const;
  std::shared_ptr<UITabBarController> frontTabBarController() const;
  // The view a finger touching `target` lands on: `target`, a view inside it, or the container a
  // target that takes no touches of its own (a label) lets the touch through to. Fails, naming
  // what is in the way, when the target is off screen or something else takes the touch.
  DriverResult<std::shared_ptr<UIView>> touch(const std::shared_ptr<UIView>& target, std::string_view query) const;
  struct Touch {
    std::shared_ptr<UIView> view;  // what the touch landed on
    CGPoint point;                 // where, in the window
  };
  // The same for a finger aimed at `area` of the target, in the target's coordinates.
  DriverResult<Touch> touchArea(const std::shared_ptr<UIView>& target, const CGRect& area, std::string_view query) const;
  // Touches the window outside the front-most view on it that is no screen, when that view takes
  // such a touch; none when no such view lies on the window.
  std::optional<DriverStatus> touchOutsideOverlay();
  // The scroll view a drag on what `query` names moves: the view itself, one inside it, or the one
  // holding it.
  DriverResult<std::shared_ptr<UIScrollView>> draggedScrollView(std::string_view query) const;
  DriverStatus scrollSegments(const std::shared_ptr<UISegmentedControl>& segments, std::string_view query,
                              std::string_view direction);
  // Drags the scroll view that moves `holder`'s value until the value it reads out is `wanted`.
  DriverStatus dragRuler(const std::shared_ptr<UIView>& holder, std::string_view query, double wanted);
  // Taps where `match` lies; messages name `target`, the view the command was aimed at.
  DriverStatus tapView(const Match& match, const UIView& target);
  std::optional<DriverStatus> tapBarItem(std::string_view title);
  // Taps the visible Cancel button of the front-most presented screen; none when there is none.
  std::optional<DriverStatus> cancelPresentedScreen();
};

template <class T>
DriverResult<std::shared_ptr<T>> ScreenDriver::find(std::string_view query) const {
  auto found = find(query);
  if (!found) return DriverError{found.error()};
  if (auto typed = std::dynamic_pointer_cast<T>(*found)) return typed;
  return DriverError{"\"" + std::string(query) + "\" is not the kind of view asked for"};
}

template <class T>
DriverResult<std::shared_ptr<T>> ScreenDriver::reach(std::string_view query) const {
  auto found = find<T>(query);
  if (!found) return found;
  if (auto landed = touch(*found, query); !landed) return DriverError{landed.error()};
  return found;
}

}  // namespace platform
