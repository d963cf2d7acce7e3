#pragma once

#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"

namespace platform {

class UIActivityIndicatorView;
class UIAlertController;
class UIDatePicker;
class UIImage;
class UIImageView;
class UILabel;
class UINavigationBar;
class UIPickerView;
class UIProgressView;
class UISegmentedControl;
class UISlider;
class UISwitch;
class UITabBar;
class UITableViewCell;
class UITextField;
class UITextView;

// What these views show beyond their layers, drawn in their bounds.
void drawLabel(const UILabel& label, CGContext& context, const CGRect& bounds);
void drawTextField(const UITextField& field, CGContext& context, const CGRect& bounds);
void drawImageView(const UIImageView& view, CGContext& context, const CGRect& bounds);
void drawTextView(const UITextView& view, CGContext& context, const CGRect& bounds);
void drawSwitch(const UISwitch& toggle, CGContext& context, const CGRect& bounds);
void drawSlider(const UISlider& slider, CGContext& context, const CGRect& bounds);
void drawSegmentedControl(const UISegmentedControl& segments, CGContext& context, const CGRect& bounds);
// The picked value on the selection band of the wheels, or in a pill for the compact style.
void drawDatePicker(const UIDatePicker& picker, CGContext& context, const CGRect& bounds);
// The selected row of each wheel on the selection band.
void drawPickerView(UIPickerView& picker, CGContext& context, const CGRect& bounds);
void drawActivityIndicator(const UIActivityIndicatorView& indicator, CGContext& context, const CGRect& bounds);
void drawProgressView(const UIProgressView& progress, CGContext& context, const CGRect& bounds);
// The selection's grey under the row's content and its accessory at the right end.
void drawTableViewCell(const UITableViewCell& cell, CGContext& context, const CGRect& bounds);
void drawNavigationBar(const UINavigationBar& bar, CGContext& context, const CGRect& bounds);
void drawTabBar(const UITabBar& bar, CGContext& context, const CGRect& bounds);
// The alert's box over the dimmed screen; its text fields draw themselves where its layout put them.
void drawAlert(const UIAlertController& alert, CGContext& context, const CGRect& bounds);

// The image scaled to fit the box, centred, keeping its proportions.
void drawImageFitting(const UIImage& image, const CGRect& box, CGContext& context);

}  // namespace platform
