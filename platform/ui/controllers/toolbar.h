#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controllers/bar_items.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/view.h"

namespace platform {

// A bar of button items, side by side from the left. Each item shows as a button with its
// title or image; a tap runs the item's action when it is enabled. Items are plain values, so
// the owner sets them again (`setItems`) after changing a title, an image or the enabled flag.
class UIToolbar : public UIView {
 public:
  explicit UIToolbar(CGRect frame);

  const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items);
  // The button that shows the item; none for an item not on the bar.
  std::shared_ptr<UIButton> buttonFor(const UIBarButtonItem& item) const;

 private:
  std::vector<std::shared_ptr<UIBarButtonItem>> items_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
};

}  // namespace platform
