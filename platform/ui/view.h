#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/graphics/affine_transform.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/layer.h"
#include "platform/ui/responder.h"

namespace platform {

class NSLayoutConstraint;
class UIGestureRecognizer;
class UIViewController;
class UIWindow;

enum class UIViewContentMode {
  scaleToFill, scaleAspectFit, scaleAspectFill, redraw, center, top, bottom, left, right,
  topLeft, topRight, bottomLeft, bottomRight
};

// Which margins and sizes follow the superview when its size changes.
enum UIViewAutoresizing : std::uint32_t {
  UIViewAutoresizingNone = 0,
  UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
  UIViewAutoresizingFlexibleWidth = 1 << 1,
  UIViewAutoresizingFlexibleRightMargin = 1 << 2,
  UIViewAutoresizingFlexibleTopMargin = 1 << 3,
  UIViewAutoresizingFlexibleHeight = 1 << 4,
  UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

enum UIViewAnimationOptions : std::uint32_t {
  UIViewAnimationOptionNone = 0,
  UIViewAnimationOptionAllowUserInteraction = 1 << 1,
  UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
  UIViewAnimationOptionRepeat = 1 << 3,
  UIViewAnimationOptionAutoreverse = 1 << 4,
  UIViewAnimationOptionCurveEaseInOut = 0 << 16,
  UIViewAnimationOptionCurveEaseIn = 1 << 16,
  UIViewAnimationOptionCurveEaseOut = 2 << 16,
  UIViewAnimationOptionCurveLinear = 3 << 16,
  UIViewAnimationOptionTransitionCrossDissolve = 5 << 20,
  UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20,
};

// What `UIView::animate` was last asked for; tests read it.
struct UIViewAnimation {
  TimeInterval duration = 0;
  TimeInterval delay = 0;
  std::uint32_t options = 0;
};

// A rectangle in the view tree. Frame, background, alpha and hidden live in the view's layer,
// as on the phone. Views are always held by std::shared_ptr (make them with std::make_shared).
class UIView : public UIResponder {
 public:
  static constexpr CGFloat noIntrinsicMetric = -1;

  UIView() : UIView(CGRect::zero()) {}
  explicit UIView(CGRect frame);
  ~UIView() override;

  // Geometry. The frame is derived from centre, bounds and transform.
  CGRect frame() const;
  void setFrame(CGRect frame);
  CGRect bounds() const { return bounds_; }
  void setBounds(CGRect bounds);
  CGPoint center() const { return center_; }
  void setCenter(CGPoint center);
  const CGAffineTransform& transform() const { return transform_; }
  void setTransform(const CGAffineTransform& transform);
  // Converts between this view's bounds and another view's (the window's when null).
  CGPoint convert(CGPoint point, const UIView* to) const;
  CGRect convert(const CGRect& rect, const UIView* to) const;

  // Hierarchy.
  std::shared_ptr<UIView> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  void addSubview(const std::shared_ptr<UIView>& view);
  void insertSubview(const std::shared_ptr<UIView>& view, std::size_t index);
  void insertSubview(const std::shared_ptr<UIView>& view, const UIView& below);
  void insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView& above);
  void removeFromSuperview();
  void bringSubviewToFront(const UIView& view);
  void sendSubviewToBack(const UIView& view);
  bool isDescendant(const UIView& of) const;
  // This view or the first descendant with the tag, depth first.
  std::shared_ptr<UIView> viewWithTag(int tag);
  // The window this view is in, if any.
  std::shared_ptr<UIWindow> window() const;
  // The controller whose root view this is (on the phone, the view's next responder); none for
  // any other view.
  std::shared_ptr<UIViewController> owningController() const { return controller_.lock(); }

  // Look.
  std::shared_ptr<CALayer> layer() const { return layer_; }
  bool isHidden() const { return layer_->isHidden; }
  // Lays the superview out again: views that arrange their subviews give hidden ones no space.
  void setHidden(bool hidden);
  CGFloat alpha() const { return layer_->opacity; }
  void setAlpha(CGFloat alpha) { layer_->opacity = static_cast<float>(alpha); }
  std::optional<UIColor> backgroundColor() const { return layer_->backgroundColor; }
  void setBackgroundColor(std::optional<UIColor> color) { layer_->backgroundColor = color; }
  // Inherited from the superview when not set; system blue at the top.
  UIColor tintColor() const;
  void setTintColor(std::optional<UIColor> color);
  bool clipsToBounds() const { return layer_->masksToBounds; }
  void setClipsToBounds(bool clips) { layer_->masksToBounds = clips; }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  UIViewContentMode contentMode() const { return contentMode_; }
  void setContentMode(UIViewContentMode mode) { contentMode_ = mode; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  // Hidden itself or under a hidden or fully transparent ancestor.
  bool isHiddenInTree() const;
  // Custom drawing in the bounds, into UIGraphicsGetCurrentContext(); renderers call it.
  virtual void draw(CGRect /*rect*/) {}
  void setNeedsDisplay() { layer_->setNeedsDisplay(); }

  // Accessibility: tests and the console host find views by identifier.
  const std::optional<std::string>& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  void setAccessibilityIdentifier(std::optional<std::string> id) { accessibilityIdentifier_ = std::move(id); }
  const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }
  // The value an adjustable view holds now, as a reader would hear it ("7" on a ruler); none for
  // views that hold no value.
  virtual std::optional<std::string> accessibilityValue() const { return std::nullopt; }
  bool isAccessibilityElement() const { return accessibilityElement_; }
  void setIsAccessibilityElement(bool element) { accessibilityElement_ = element; }
  // The text a user reads on this view itself (a label's text, a button's title...).
  virtual std::optional<std::string> displayedText() const { return std::nullopt; }

  // Layout.
  virtual void layoutSubviews() {}
  // Marks the view for layout; the window lays out on a later turn of the main loop.
  void setNeedsLayout();
  void layoutIfNeeded();
  bool needsLayout() const { return needsLayout_; }
  virtual CGSize intrinsicContentSize() const { return {noIntrinsicMetric, noIntrinsicMetric}; }
  // Also lays the superview out again, since its arrangement may follow this view's size.
  void invalidateIntrinsicContentSize();
  virtual CGSize sizeThatFits(CGSize size) const;
  void sizeToFit();
  std::uint32_t autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(std::uint32_t mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates) { translatesMask_ = translates; }
  UIEdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(UIEdgeInsets margins) { layoutMargins_ = margins; }
  // The window's safe area, narrowed by the bars containers lay over their screens, reaches into
  // the views that cover it.
  virtual UIEdgeInsets safeAreaInsets() const;
  // What a container's bars cover of this view (the navigation bar above, the tab bar below); set
  // by the container as it places them. A change lays out the whole tree again.
  UIEdgeInsets barInsets() const { return barInsets_; }
  void setBarInsets(UIEdgeInsets insets);
  const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return constraints_; }
  void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
  void removeConstraint(const NSLayoutConstraint& constraint);

  // Touches. The deepest view at `point` (in this view's bounds) that takes a touch: none when this
  // view is hidden, all but transparent (alpha under 0.01), ignores user interaction, or the point
  // lies outside it; subviews are asked front-most first, so what lies in front takes the touch.
  virtual std::shared_ptr<UIView> hitTest(CGPoint point);
  virtual bool pointInside(CGPoint point) const { return bounds_.contains(point); }

  // Ends editing of the first responder in this view's tree, at once. Answers whether it did.
  bool endEditing(bool force);

  // Gestures.
  const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return gestures_; }
  void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  void removeGestureRecognizer(const UIGestureRecognizer& recognizer);

  // Nib and hierarchy hooks.
  virtual void awakeFromNib() {}
  // After the view's size changed, once the subviews have followed it.
  virtual void didResize() {}
  virtual void willMoveToSuperview(const UIView* /*newSuperview*/) {}
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}
  virtual void tintColorDidChange() {}

  // Animations apply their end state at once and complete after delay + duration on the clock.
  static void animate(TimeInterval duration, const std::function<void()>& animations,
                      std::function<void(bool)> completion = nullptr);
  static void animate(TimeInterval duration, TimeInterval delay, std::uint32_t options,
                      const std::function<void()>& animations,
                      std::function<void(bool)> completion = nullptr);
  static void animate(TimeInterval duration, TimeInterval delay, CGFloat springDamping,
                      CGFloat initialSpringVelocity, std::uint32_t options,
                      const std::function<void()>& animations,
                      std::function<void(bool)> completion = nullptr);
  static void transition(const std::shared_ptr<UIView>& view, TimeInterval duration,
                         std::uint32_t options, const std::function<void()>& animations,
                         std::function<void(bool)> completion = nullptr);
  static void performWithoutAnimation(const std::function<void()>& actions) { actions(); }
  static std::optional<UIViewAnimation> lastAnimation();

 private:
  CGSize boundsSizeFitting(CGSize size) const;
  friend class UIViewController;
  void applyFrameToLayer();
  void resizeSubviews(CGSize oldSize);
  void moveToWindow(const std::shared_ptr<UIWindow>& oldWindow);
  void notifyTintChanged();
  void setNeedsLayoutInTree();

  CGRect bounds_;
  CGPoint center_;
  CGAffineTransform transform_;
  std::shared_ptr<CALayer> layer_;
  std::weak_ptr<UIView> superview_;
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::optional<UIColor> tintColor_;
  bool opaque_ = true;
  UIViewContentMode contentMode_ = UIViewContentMode::scaleToFill;
  int tag_ = 0;
  bool userInteractionEnabled_ = true;
  std::optional<std::string> accessibilityIdentifier_;
  std::optional<std::string> accessibilityLabel_;
  bool accessibilityElement_ = false;
  bool needsLayout_ = true;
  std::uint32_t autoresizingMask_ = UIViewAutoresizingNone;
  bool autoresizesSubviews_ = true;
  bool translatesMask_ = true;
  UIEdgeInsets layoutMargins_{8, 8, 8, 8};
  UIEdgeInsets barInsets_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
  std::vector<std::shared_ptr<UIGestureRecognizer>> gestures_;
  // Set when this is a view controller's root view, so layout reaches the controller.
  std::weak_ptr<UIViewController> controller_;
};

}  // namespace platform
