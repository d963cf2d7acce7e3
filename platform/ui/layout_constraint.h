#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/geometry.h"

namespace platform {

class UIView;

// Alignment of every view in a visual format with its neighbour, one bit per attribute.
enum NSLayoutFormatOptions : std::uint32_t {
  NSLayoutFormatAlignAllLeft = 1 << 1,
  NSLayoutFormatAlignAllRight = 1 << 2,
  NSLayoutFormatAlignAllTop = 1 << 3,
  NSLayoutFormatAlignAllBottom = 1 << 4,
  NSLayoutFormatAlignAllLeading = 1 << 5,
  NSLayoutFormatAlignAllTrailing = 1 << 6,
  NSLayoutFormatAlignAllCenterX = 1 << 9,
  NSLayoutFormatAlignAllCenterY = 1 << 10,
};

// A layout relation kept as data. Scene builders lay views out with frames and stacks; screens
// keep constraints as outlets and change their `constant` (a side panel slides by it), which
// marks the views for layout so their owners can apply it.
class NSLayoutConstraint {
 public:
  enum class Attribute { notAnAttribute, left, right, top, bottom, leading, trailing, width, height,
                         centerX, centerY };
  enum class Relation { lessThanOrEqual, equal, greaterThanOrEqual };

  static std::shared_ptr<NSLayoutConstraint> make(const std::shared_ptr<UIView>& item, Attribute attribute,
                                                  Relation relation,
                                                  const std::shared_ptr<UIView>& toItem,
                                                  Attribute toAttribute, CGFloat multiplier,
                                                  CGFloat constant);
  // The constraints a visual format such as "H:|-5-[a(10)]-[b(==a)]|" describes, not yet
  // added to any view. A malformed format or an unknown view or metric throws
  // std::invalid_argument, as the phone raises.
  static std::vector<std::shared_ptr<NSLayoutConstraint>> constraints(
      std::string_view visualFormat, std::uint32_t options,
      const std::map<std::string, CGFloat>& metrics,
      const std::map<std::string, std::shared_ptr<UIView>>& views);
  static void activate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  static void deactivate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);

  std::shared_ptr<UIView> firstItem() const { return firstItem_.lock(); }
  Attribute firstAttribute() const { return firstAttribute_; }
  Relation relation() const { return relation_; }
  std::shared_ptr<UIView> secondItem() const { return secondItem_.lock(); }
  Attribute secondAttribute() const { return secondAttribute_; }
  CGFloat multiplier() const { return multiplier_; }
  CGFloat constant() const { return constant_; }
  void setConstant(CGFloat constant);

  bool isActive = false;
  float priority = 1000;
  std::optional<std::string> identifier;

 private:
  std::weak_ptr<UIView> firstItem_;
  Attribute firstAttribute_ = Attribute::notAnAttribute;
  Relation relation_ = Relation::equal;
  std::weak_ptr<UIView> secondItem_;
  Attribute secondAttribute_ = Attribute::notAnAttribute;
  CGFloat multiplier_ = 1;
  CGFloat constant_ = 0;
};

}  // namespace platform
