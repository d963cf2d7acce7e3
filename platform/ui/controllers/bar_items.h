/*
 * Holds the plain data that bars show: buttons, tab entries and a controller's navigation entry.
 * The fields are public and changing one notifies nobody, so whoever draws a bar has to read them
 * again. A navigation item shares ownership of its buttons, and its single-button accessors work
 * on the front of the left and right lists.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/image.h"

namespace platform {

// A forward declaration is enough, as views are only held through `shared_ptr` here.
class UIView;

// A button in a navigation bar or toolbar.
class UIBarButtonItem {
 public:
  enum class Style { plain, done };
  using Action = std::function<void(UIBarButtonItem&)>;

  UIBarButtonItem() = default;
  // Inside the parentheses the names mean the parameters, which hide the members of the same name;
  // each is moved into its member.
  UIBarButtonItem(std::optional<std::string> title, Style style, Action action)
      : title(std::move(title)), style(style), action(std::move(action)) {}
  UIBarButtonItem(std::shared_ptr<UIImage> image, Style style, Action action)
      : image(std::move(image)), style(style), action(std::move(action)) {}
  // Explicit, so a view pointer never turns into a button silently. No action is set, so a tap
  // does nothing until one is assigned.
  explicit UIBarButtonItem(std::shared_ptr<UIView> customView) : customView(std::move(customView)) {}

  // A user's tap: runs the action when the item is enabled.
  void simulateTap() {
    // Calling an empty `std::function` would throw, hence the second test. The action receives
    // this item and may change it.
    if (isEnabled && action) action(*this);
  }

  // Each constructor fills just one of title, image and custom view, but nothing stops a caller
  // from setting several afterwards.
  std::optional<std::string> title;
  std::shared_ptr<UIImage> image;
  Style style = Style::plain;
  Action action;
  bool isEnabled = true;
  std::optional<UIColor> tintColor;
  std::shared_ptr<UIView> customView;
  int tag = 0;
};

// A controller's entry in a tab bar.
class UITabBarItem {
 public:
  UITabBarItem() = default;
  UITabBarItem(std::optional<std::string> title, std::shared_ptr<UIImage> image,
               std::shared_ptr<UIImage> selectedImage)
      : title(std::move(title)), image(std::move(image)), selectedImage(std::move(selectedImage)) {}

  std::optional<std::string> title;
  std::shared_ptr<UIImage> image;
  std::shared_ptr<UIImage> selectedImage;
  std::optional<std::string> badgeValue;
  std::optional<UIColor> badgeColor;
  bool isEnabled = true;
  int tag = 0;
  std::optional<std::string> accessibilityIdentifier;
};

// What a controller shows in the navigation bar while it is on top.
class UINavigationItem {
 public:
  std::optional<std::string> title;
  std::shared_ptr<UIView> titleView;
  std::shared_ptr<UIBarButtonItem> backBarButtonItem;
  bool hidesBackButton = false;
  std::vector<std::shared_ptr<UIBarButtonItem>> leftBarButtonItems;
  std::vector<std::shared_ptr<UIBarButtonItem>> rightBarButtonItems;

  // Gives the first of the left buttons, or null when there are none.
  std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const {
    return leftBarButtonItems.empty() ? nullptr : leftBarButtonItems.front();
  }
  // Replaces the whole list, not just its front: with two buttons present, setting a third leaves
  // only that one, and null leaves the list empty.
  void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    leftBarButtonItems.clear();
    if (item) leftBarButtonItems.push_back(std::move(item));
  }
  std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const {
    return rightBarButtonItems.empty() ? nullptr : rightBarButtonItems.front();
  }
  void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    // The item was taken by value, so it survives this even if the list held the only other
    // reference to it.
    rightBarButtonItems.clear();
    if (item) rightBarButtonItems.push_back(std::move(item));
  }
};

}  // namespace platform
