#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace platform {

// The loading indicator package: a panel with a spinner and a label over a view. Several can
// stack on one view; each hide for the view removes the most recent; hiding with none shown does
// nothing.
class ProgressHUD : public UIView {
 public:
  enum class Mode { indeterminate, determinate, determinateHorizontalBar, annularDeterminate,
                    customView, text };

  static std::shared_ptr<ProgressHUD> showAdded(const std::shared_ptr<UIView>& to, bool animated);
  // Answers whether there was one to hide.
  static bool hide(const UIView& view, bool animated);
  // The most recent one on the view, if any.
  static std::shared_ptr<ProgressHUD> hudFor(const UIView& view);
  static std::vector<std::shared_ptr<ProgressHUD>> allHUDs(const UIView& view);

  ProgressHUD();

  Mode mode() const { return mode_; }
  void setMode(Mode mode);
  float progress = 0;
  std::shared_ptr<UILabel> label() const { return label_; }
  std::shared_ptr<UILabel> detailsLabel() const { return detailsLabel_; }
  std::shared_ptr<UIView> customView;
  void hide(bool animated);
  void layoutSubviews() override;

 private:
  Mode mode_ = Mode::indeterminate;
  std::shared_ptr<UIView> bezel_ = std::make_shared<UIView>();
  std::shared_ptr<UIActivityIndicatorView> indicator_ =
      std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::large);
  std::shared_ptr<UILabel> label_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> detailsLabel_ = std::make_shared<UILabel>();
};

}  // namespace platform
