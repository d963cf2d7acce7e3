/*
 * Builds constraints as plain records and puts them on views or takes them off. A constraint
 * refers to its two items weakly, so it does not keep them alive, and the functions here test for
 * an item that is gone. No frame is computed here: a new constant only marks views for layout.
 */
#include "platform/ui/layout_constraint.h"

#include "platform/ui/view.h"

namespace platform {

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::make(
    const std::shared_ptr<UIView>& item, Attribute attribute, Relation relation,
    const std::shared_ptr<UIView>& toItem, Attribute toAttribute, CGFloat multiplier,
    CGFloat constant) {
  auto constraint = std::make_shared<NSLayoutConstraint>();
  constraint->firstItem_ = item;
  constraint->firstAttribute_ = attribute;
  constraint->relation_ = relation;
  constraint->secondItem_ = toItem;
  constraint->secondAttribute_ = toAttribute;
  constraint->multiplier_ = multiplier;
  constraint->constant_ = constant;
  return constraint;
}

void NSLayoutConstraint::activate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  for (const auto& constraint : constraints) {
    // Held by the first item's superview, or by the item itself for a size of its own.
    auto item = constraint->firstItem();
    if (item == nullptr) continue;
    auto holder = constraint->secondItem() != nullptr && item->superview() ? item->superview() : item;
    holder->addConstraint(constraint);
  }
}

void NSLayoutConstraint::deactivate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  for (const auto& constraint : constraints) {
    constraint->isActive = false;
    // The constraint does not record which view activate chose as its holder, so both candidates
    // are asked to drop it.
    for (auto view : {constraint->firstItem(), constraint->firstItem() ? constraint->firstItem()->superview() : nullptr}) {
      if (view) view->removeConstraint(*constraint);
    }
  }
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
  constant_ = constant;
  // Once the first item is gone, only the stored number changes.
  if (auto item = firstItem()) {
    item->setNeedsLayout();
    if (auto parent = item->superview()) parent->setNeedsLayout();
  }
}

}  // namespace platform
