#include "platform/ui/rendering/view_tree_renderer.h"

#include "platform/graphics/image_context.h"
#include "platform/graphics/layer.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controllers/bars.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/picker_view.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/controls/switch.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/rendering/view_content.h"
#include "platform/ui/tables/table_view_cell.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

// A disabled control draws faded, as on the phone.
template <class Draw>
void drawControl(const UIControl& control, CGContext& context, Draw draw) {
  if (control.isEnabled()) {
    draw();
    return;
  }
  context.saveGState();
  context.setAlpha(0.5);
  context.beginTransparencyLayer();
  draw();
  context.endTransparencyLayer();
  context.restoreGState();
}

}  // namespace

ViewTreeRenderer::ViewTreeRenderer(UIView& root) {
  index(root);
  if (auto* window = dynamic_cast<UIWindow*>(&root)) {
    std::unordered_set<const UIViewController*> seen;
    indexAlerts(window->rootViewController(), seen);
  }
}

void ViewTreeRenderer::index(UIView& view) {
  views_[view.layer().get()] = &view;
  for (const auto& sub : view.subviews()) index(*sub);
}

void ViewTreeRenderer::indexAlerts(const std::shared_ptr<UIViewController>& controller,
                                   std::unordered_set<const UIViewController*>& seen) {
  if (!controller || !seen.insert(controller.get()).second) return;
  if (auto* alert = dynamic_cast<const UIAlertController*>(controller.get()); alert && alert->viewIfLoaded()) {
    alerts_[alert->viewIfLoaded().get()] = alert;
  }
  for (const auto& child : controller->children()) indexAlerts(child, seen);
  indexAlerts(controller->presentedViewController(), seen);
}

CGRect ViewTreeRenderer::boundsOf(const CALayer& layer) const {
  auto found = views_.find(&layer);
  return found == views_.end() ? LayerRenderer::boundsOf(layer) : found->second->bounds();
}

void ViewTreeRenderer::drawContent(CALayer& layer, CGContext& context, const CGRect& bounds) {
  auto found = views_.find(&layer);
  // A view without a size shows nothing of its own, as on the phone.
  if (found == views_.end() || bounds.isEmpty()) return;
  UIView& view = *found->second;
  if (auto* label = dynamic_cast<UILabel*>(&view)) {
    drawLabel(*label, context, bounds);
  } else if (auto* field = dynamic_cast<UITextField*>(&view)) {
    drawTextField(*field, context, bounds);
  } else if (auto* imageView = dynamic_cast<UIImageView*>(&view)) {
    drawImageView(*imageView, context, bounds);
  } else if (auto* textView = dynamic_cast<UITextView*>(&view)) {
    drawTextView(*textView, context, bounds);
  } else if (auto* toggle = dynamic_cast<UISwitch*>(&view)) {
    drawControl(*toggle, context, [&] { drawSwitch(*toggle, context, bounds); });
  } else if (auto* slider = dynamic_cast<UISlider*>(&view)) {
    drawControl(*slider, context, [&] { drawSlider(*slider, context, bounds); });
  } else if (auto* segments = dynamic_cast<UISegmentedControl*>(&view)) {
    drawControl(*segments, context, [&] { drawSegmentedControl(*segments, context, bounds); });
  } else if (auto* datePicker = dynamic_cast<UIDatePicker*>(&view)) {
    drawControl(*datePicker, context, [&] { drawDatePicker(*datePicker, context, bounds); });
  } else if (auto* picker = dynamic_cast<UIPickerView*>(&view)) {
    drawPickerView(*picker, context, bounds);
  } else if (auto* indicator = dynamic_cast<UIActivityIndicatorView*>(&view)) {
    drawActivityIndicator(*indicator, context, bounds);
  } else if (auto* progress = dynamic_cast<UIProgressView*>(&view)) {
    drawProgressView(*progress, context, bounds);
  } else if (auto* cell = dynamic_cast<UITableViewCell*>(&view)) {
    drawTableViewCell(*cell, context, bounds);
  } else if (auto* navigationBar = dynamic_cast<UINavigationBar*>(&view)) {
    drawNavigationBar(*navigationBar, context, bounds);
  } else if (auto* tabBar = dynamic_cast<UITabBar*>(&view)) {
    drawTabBar(*tabBar, context, bounds);
  } else if (auto alert = alerts_.find(&view); alert != alerts_.end()) {
    drawAlert(*alert->second, context, bounds);
  }
  context.saveGState();
  UIGraphicsPushContext(context);
  view.draw(bounds);
  UIGraphicsPopContext();
  context.restoreGState();
}

}  // namespace platform
