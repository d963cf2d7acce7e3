/*
 * Turns what the driver can see into indented text, with a line for each screen and each view
 * worth naming. A writer made for a single call takes the uncovered layers, writes the screen's
 * view tree, then what lies over it on the window, then the alerts, so the text runs from back to
 * front. Before a tree is walked, its controllers are recorded by view, which lets the walk print
 * a screen's heading where that screen's view turns up. Lines collect in one stream and the record
 * of controllers grows alongside it, so a writer is not meant to be used twice.
 */
#include "platform/ui/driver/screen_outline.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "platform/graphics/text_layer.h"
#include "platform/ui/driver/quoted.h"
#include "platform/ui/collections/collection_view.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/controls/switch.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"

namespace platform {

namespace {

class OutlineWriter {
 public:
  explicit OutlineWriter(const ScreenDriver& driver) : driver_(driver) {}

  std::string write() {
    auto layers = driver_.uncoveredLayers();
    if (layers.empty()) return "(nothing on screen)\n";
    for (const auto& layer : layers) {
      // Alerts are left for the last loop, since they lie in front of the overlays written in
      // between.
      if (std::dynamic_pointer_cast<UIAlertController>(layer)) continue;
      if (auto view = layer->viewIfLoaded(); view && driver_.isVisible(*view)) {
        // This must come before writeView, which looks each view up in the map; without it the
        // screens would lose their headings. Using viewIfLoaded above keeps the outline from
        // loading a view as a side effect.
        noteControllers(layer);
        writeView(view, 0, screen());
      }
    }
    // What lies on the window in front of the screen (an open drop-down's rows), under any alert.
    for (const auto& overlay : driver_.overlayViews()) writeView(overlay, 0, screen());
    for (const auto& layer : layers) {
      if (auto alert = std::dynamic_pointer_cast<UIAlertController>(layer)) writeAlert(*alert);
    }
    return out_.str();
  }

 private:
  // Goes down through child controllers, so a screen embedded in another gets a heading at its own
  // place in the tree. A controller whose view is not loaded is passed over, but its children are
  // still recorded.
  void noteControllers(const std::shared_ptr<UIViewController>& controller) {
    if (auto view = controller->viewIfLoaded()) controllers_[view.get()] = controller;
    for (const auto& child : controller->children()) noteControllers(child);
  }

  // Needs a window. write returns early when there are no layers, which is the case without a key
  // window.
  CGRect screen() const { return driver_.window()->bounds(); }

  void line(int depth, const std::string& text) { out_ << std::string(2 * depth, ' ') << text << '\n'; }

  // An alert might read: Alert "Delete?": "This cannot be undone", with [Cancel]
  // [Delete](disabled) on an indented line below.
  void writeAlert(const UIAlertController& alert) {
    std::string heading = alert.preferredStyle() == UIAlertController::Style::alert ? "Alert" : "Action sheet";
    if (alert.title()) heading += " " + inQuotes(*alert.title());
    if (alert.message()) heading += ": " + inQuotes(*alert.message());
    line(0, heading);
    // Its text fields and whatever the screen added to its view, such as a picker.
    if (auto view = alert.viewIfLoaded()) {
      // Starts at the subviews because the heading already stands for the alert's own view.
      for (const auto& subview : view->subviews()) writeView(subview, 1, screen());
    }
    std::string buttons;
    for (const auto& action : alert.actions()) {
      if (!buttons.empty()) buttons += ' ';
      buttons += "[" + action->title().value_or("") + "]";
      if (!action->isEnabled) buttons += "(disabled)";
    }
    if (!buttons.empty()) line(1, buttons);
  }

  // A navigation controller lists its stack, a tab bar controller its tabs, and other controllers
  // give their title and, where it applies, their bar buttons.
  std::string controllerHeading(UIViewController& controller) {
    std::string heading = className(controller);
    if (auto navigation = dynamic_cast<UINavigationController*>(&controller)) {
      heading += " [";
      for (const auto& screen : navigation->viewControllers()) {
        // Puts the separator before each screen but the root, giving for instance [ListScreen >
        // DetailScreen].
        if (screen != navigation->viewControllers().front()) heading += " > ";
        heading += className(*screen);
      }
      return heading + "]";
    }
    if (auto tabs = dynamic_cast<UITabBarController*>(&controller)) {
      // With the tab bar hidden there is nothing to tap, so the tabs are not listed.
      if (!driver_.isVisible(tabs->tabBar())) return heading;
      const auto& items = tabs->tabBar().items();
      for (std::size_t i = 0; i < items.size(); ++i) {
        heading += " [" + items[i]->title.value_or("") + "]";
        // The star marks the selected tab, as in [Home]* [Inbox](badge "3").
        if (static_cast<int>(i) == tabs->selectedIndex()) heading += "*";
        if (items[i]->badgeValue) heading += "(badge " + inQuotes(*items[i]->badgeValue) + ")";
        if (!items[i]->isEnabled) heading += "(disabled)";
      }
      return heading;
    }
    // The navigation item's title wins over the controller's own, which is used when the item has
    // none.
    auto title = controller.navigationItem().title ? controller.navigationItem().title : controller.title();
    if (title) heading += " " + inQuotes(*title);
    auto navigation = controller.navigationController();
    // Bar buttons belong to the top screen while its bar shows. A controller embedded in that
    // screen may share the navigation controller but is not its top, so the buttons are not
    // printed twice.
    if (navigation && navigation->topViewController().get() == &controller &&
        driver_.isVisible(navigation->navigationBar())) {
      if (navigation->backButtonTitle()) heading += " <back";
      auto& item = controller.navigationItem();
      for (const auto* items : {&item.leftBarButtonItems, &item.rightBarButtonItems}) {
        for (const auto& button : *items) {
          if (button->title || button->image) heading += " " + describe(*button);
        }
      }
    }
    return heading;
  }

  // A bar button as the bar draws it: its title, else its image.
  static std::string describe(const UIBarButtonItem& button) {
    std::string text = "[" + button.title.value_or("(image)") + "]";
    if (!button.isEnabled) text += "(disabled)";
    return text;
  }

  // Views that fail this test, such as plain containers, get no line and add no indentation; their
  // children are written at the depth they would have had.
  static bool worthALine(const UIView& view) {
    return view.displayedText() || view.accessibilityIdentifier() || dynamic_cast<const UIControl*>(&view) ||
           dynamic_cast<const UITextView*>(&view) || dynamic_cast<const UITableView*>(&view) ||
           dynamic_cast<const UICollectionView*>(&view) || dynamic_cast<const UITableViewCell*>(&view) ||
           dynamic_cast<const UICollectionViewCell*>(&view) || dynamic_cast<const UIActivityIndicatorView*>(&view) ||
           dynamic_cast<const UIProgressView*>(&view);
  }

  // The stream's default format gives "0.5" where std::to_string would give "0.500000".
  static std::string number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }

  static std::string describe(const UIView& view) {
    std::string text = className(view);
    auto shown = view.displayedText();
    // An empty field is handled before the displayed text, so its placeholder is marked as one and
    // cannot be taken for something typed.
    if (auto field = dynamic_cast<const UITextField*>(&view); field && !(field->text() && !field->text()->empty())) {
      text += field->placeholder() ? " placeholder " + inQuotes(*field->placeholder()) : " (empty)";
    } else if (shown) {
      text += " " + inQuotes(*shown);
    }
    if (view.accessibilityIdentifier()) text += " #" + *view.accessibilityIdentifier();
    if (auto toggle = dynamic_cast<const UISwitch*>(&view)) text += toggle->isOn() ? " on" : " off";
    // A slider's number comes from the control itself; the accessibility value serves the other
    // views, so a line never carries both.
    if (auto slider = dynamic_cast<const UISlider*>(&view)) {
      text += " value " + number(slider->value());
    } else if (auto value = view.accessibilityValue()) {
      text += " value " + *value;
    }
    if (auto bar = dynamic_cast<const UIProgressView*>(&view)) text += " progress " + number(bar->progress());
    if (auto segments = dynamic_cast<const UISegmentedControl*>(&view)) {
      const int selected = segments->selectedSegmentIndex();
      if (selected != UISegmentedControl::noSegment) {
        text += " selected " + inQuotes(segments->titleForSegment(selected).value_or(""));
      }
    }
    if (auto control = dynamic_cast<const UIControl*>(&view); control && !control->isEnabled()) text += " (disabled)";
    if (auto cell = dynamic_cast<const UITableViewCell*>(&view)) {
      if (cell->accessoryType == UITableViewCell::AccessoryType::checkmark) text += " (checkmark)";
      if (cell->isSelected()) text += " (selected)";
    }
    return text;
  }

  // Writes the views a user could see: inside the window and inside every superview that
  // clips, with a size, as the snapshot draws them. `visible` is that region in the window.
  void writeView(const std::shared_ptr<UIView>& view, int depth, const CGRect& visible) {
    if (!driver_.isVisible(*view)) return;
    const CGRect onScreen = view->convert(view->bounds(), nullptr);
    // Being out of view only suppresses this view's own line and text layers. Its subviews are
    // still visited, because a child can stick out of a parent that has no size or lies outside
    // the region.
    const bool shown = !onScreen.isEmpty() && onScreen.intersects(visible);
    // Only a clipping view narrows the region. If a clipping list covers 100 to 500 of a window
    // 800 high, a row at 520 is left out, though it lies inside the window.
    const CGRect inner = view->clipsToBounds() ? visible.intersection(onScreen) : visible;
    int childDepth = depth;
    // The heading is written even when the view itself is out of the region, so the lines of its
    // children keep their screen above them.
    if (auto owner = controllers_.find(view.get()); owner != controllers_.end()) {
      line(depth, controllerHeading(*owner->second));
      childDepth = depth + 1;
    } else if (dynamic_cast<const UIControl*>(view.get())) {
      // A control's own subviews (a button's title label) repeat what its line says.
      if (shown) line(depth, describe(*view));
      return;
    } else if (shown && worthALine(*view)) {
      line(depth, describe(*view));
      childDepth = depth + 1;
    }
    if (shown) writeTextLayers(*view->layer(), *view, childDepth);
    for (const auto& subview : inReadingOrder(*view)) writeView(subview, childDepth, inner);
  }

  // Text the view draws through layers of its own (a chart's labels), which the snapshot shows.
  void writeTextLayers(const CALayer& layer, const UIView& view, int depth) {
    for (const auto& sublayer : layer.sublayers()) {
      if (sublayer->isHidden || sublayer->opacity <= 0) continue;
      // A subview's layer is also a sublayer of its parent's. Skipping it here leaves it to
      // writeView, which would otherwise write its text a second time.
      const bool isSubview = std::any_of(view.subviews().begin(), view.subviews().end(),
                                         [&](const auto& subview) { return subview->layer() == sublayer; });
      if (isSubview) continue;
      auto text = std::dynamic_pointer_cast<CATextLayer>(sublayer);
      // Text without a foreground colour is not listed, nor is an empty string.
      if (text && text->string && !text->string->empty() && text->foregroundColor) {
        line(depth, "CATextLayer " + inQuotes(*text->string));
      }
      writeTextLayers(*sublayer, view, depth);
    }
  }

  // A table or collection keeps its cells in no particular order among its subviews; they are
  // listed top to bottom, left to right, as they are drawn.
  static std::vector<std::shared_ptr<UIView>> inReadingOrder(const UIView& view) {
    // Sorting works on a copy, so the view's real order, which decides what is drawn in front,
    // stays untouched.
    std::vector<std::shared_ptr<UIView>> subviews = view.subviews();
    if (dynamic_cast<const UITableView*>(&view) || dynamic_cast<const UICollectionView*>(&view)) {
      // Frames of siblings share their parent's coordinates and can be compared directly. The
      // stable sort keeps cells with the same origin in their back-to-front order.
      std::stable_sort(subviews.begin(), subviews.end(), [](const auto& a, const auto& b) {
        const CGRect first = a->frame();
        const CGRect second = b->frame();
        return first.minY() != second.minY() ? first.minY() < second.minY() : first.minX() < second.minX();
      });
    }
    return subviews;
  }

  // Held by reference, so the driver has to outlive the writer; screenOutline ensures this by
  // using the writer within one expression.
  const ScreenDriver& driver_;
  // The raw pointers are lookup keys and are not followed; the shared pointers keep the
  // controllers alive during the walk.
  std::map<const UIView*, std::shared_ptr<UIViewController>> controllers_;
  std::ostringstream out_;
};

}  // namespace

std::string screenOutline(const ScreenDriver& driver) { return OutlineWriter(driver).write(); }

}  // namespace platform
