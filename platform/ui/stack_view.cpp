#include "platform/ui/stack_view.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

// A view's size for the stack: intrinsic where it has one, else its frame's.
CGSize preferredSize(const UIView& view) {
  const CGSize intrinsic = view.intrinsicContentSize();
  const CGSize frame = view.frame().size;
  return {intrinsic.width != UIView::noIntrinsicMetric ? intrinsic.width : frame.width,
          intrinsic.height != UIView::noIntrinsicMetric ? intrinsic.height : frame.height};
}

bool hasIntrinsicLength(const UIView& view, UIStackView::Axis axis) {
  const CGSize intrinsic = view.intrinsicContentSize();
  return (axis == UIStackView::Axis::horizontal ? intrinsic.width : intrinsic.height) != UIView::noIntrinsicMetric;
}

CGFloat along(CGSize size, UIStackView::Axis axis) {
  return axis == UIStackView::Axis::horizontal ? size.width : size.height;
}

CGFloat across(CGSize size, UIStackView::Axis axis) {
  return axis == UIStackView::Axis::horizontal ? size.height : size.width;
}

// Takes `excess` away from the last views first, none below zero.
void shrinkFromTheEnd(std::vector<CGFloat>& lengths, CGFloat excess) {
  for (auto it = lengths.rbegin(); it != lengths.rend() && excess > 0; ++it) {
    const CGFloat taken = std::min(*it, excess);
    *it -= taken;
    excess -= taken;
  }
}

}  // namespace

void UIStackView::setAxis(Axis axis) {
  axis_ = axis;
  changed();
}

void UIStackView::setDistribution(Distribution distribution) {
  distribution_ = distribution;
  changed();
}

void UIStackView::setAlignment(Alignment alignment) {
  alignment_ = alignment;
  changed();
}

void UIStackView::setSpacing(CGFloat spacing) {
  spacing_ = spacing;
  changed();
}

void UIStackView::setLayoutMarginsRelativeArrangement(bool relative) {
  marginsRelative_ = relative;
  changed();
}

void UIStackView::changed() {
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

std::vector<std::shared_ptr<UIView>> UIStackView::arrangedSubviews() const {
  std::vector<std::shared_ptr<UIView>> views;
  for (const auto& weak : arranged_) {
    if (auto view = weak.lock(); view && view->superview().get() == this) views.push_back(view);
  }
  return views;
}

std::vector<std::shared_ptr<UIView>> UIStackView::visibleArrangedSubviews() const {
  auto views = arrangedSubviews();
  std::erase_if(views, [](const auto& view) { return view->isHidden(); });
  return views;
}

void UIStackView::addArrangedSubview(const std::shared_ptr<UIView>& view) {
  insertArrangedSubview(view, arrangedSubviews().size());
}

void UIStackView::insertArrangedSubview(const std::shared_ptr<UIView>& view, std::size_t index) {
  if (view == nullptr || view.get() == this) return;
  // Forget views that left the stack, and this one's old place, before counting the index.
  std::erase_if(arranged_, [&](const auto& weak) {
    auto shown = weak.lock();
    return shown == nullptr || shown == view || shown->superview().get() != this;
  });
  index = std::min(index, arranged_.size());
  arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), view);
  if (view->superview().get() != this) addSubview(view);
  changed();
}

void UIStackView::removeArrangedSubview(const UIView& view) {
  std::erase_if(arranged_, [&](const auto& weak) { return weak.lock().get() == &view; });
  changed();
}

void UIStackView::layoutSubviews() {
  const auto views = visibleArrangedSubviews();
  if (views.empty()) return;
  const CGRect area = marginsRelative_ ? bounds().inset(layoutMargins()) : bounds();
  const CGFloat length = along(area.size, axis_);
  const CGFloat breadth = across(area.size, axis_);
  const std::size_t n = views.size();
  const CGFloat gaps = static_cast<CGFloat>(n - 1);

  std::vector<CGFloat> lengths;
  for (const auto& view : views) lengths.push_back(along(preferredSize(*view), axis_));
  const CGFloat natural = std::accumulate(lengths.begin(), lengths.end(), 0.0);
  std::vector<CGFloat> starts(n, 0);
  CGFloat spacing = spacing_;

  switch (distribution_) {
    case Distribution::fillEqually:
      std::fill(lengths.begin(), lengths.end(), std::max(0.0, (length - spacing_ * gaps) / static_cast<CGFloat>(n)));
      break;
    case Distribution::fillProportionally:
      if (natural > 0) {
        const CGFloat scale = std::max(0.0, length - spacing_ * gaps) / natural;
        for (auto& l : lengths) l *= scale;
      }
      break;
    case Distribution::fill: {
      const CGFloat spare = length - natural - spacing_ * gaps;
      if (spare < 0) {
        shrinkFromTheEnd(lengths, -spare);
      } else {
        // A view with no content size of its own stretches; else the last one does.
        std::size_t stretched = n - 1;
        for (std::size_t i = 0; i < n; ++i) {
          if (!hasIntrinsicLength(*views[i], axis_)) {
            stretched = i;
            break;
          }
        }
        lengths[stretched] += spare;
      }
      break;
    }
    case Distribution::equalSpacing:
    case Distribution::equalCentering:
      if (natural + spacing_ * gaps > length) {
        shrinkFromTheEnd(lengths, natural + spacing_ * gaps - length);
      } else if (n > 1 && distribution_ == Distribution::equalSpacing) {
        spacing = (length - natural) / gaps;
      }
      break;
  }

  if (distribution_ == Distribution::equalCentering && n > 1 &&
      natural + spacing_ * gaps <= length) {
    // Centres equally apart, the first view at the start and the last at the end; never closer
    // than the spacing.
    const CGFloat step = (length - lengths.front() / 2 - lengths.back() / 2) / gaps;
    CGFloat centre = lengths.front() / 2;
    for (std::size_t i = 0; i < n; ++i, centre += step) starts[i] = centre - lengths[i] / 2;
    for (std::size_t i = 1; i < n; ++i) starts[i] = std::max(starts[i], starts[i - 1] + lengths[i - 1] + spacing_);
  } else {
    CGFloat position = 0;
    for (std::size_t i = 0; i < n; ++i) {
      starts[i] = position;
      position += lengths[i] + spacing;
    }
  }

  for (std::size_t i = 0; i < n; ++i) {
    CGFloat size = breadth;
    if (alignment_ != Alignment::fill) size = std::min(breadth, across(preferredSize(*views[i]), axis_));
    CGFloat offset = 0;
    if (alignment_ == Alignment::center) offset = (breadth - size) / 2;
    if (alignment_ == Alignment::trailing) offset = breadth - size;
    views[i]->setFrame(axis_ == Axis::horizontal
                           ? CGRect{area.minX() + starts[i], area.minY() + offset, lengths[i], size}
                           : CGRect{area.minX() + offset, area.minY() + starts[i], size, lengths[i]});
  }
}

CGSize UIStackView::intrinsicContentSize() const {
  const auto views = visibleArrangedSubviews();
  CGFloat length = views.empty() ? 0 : spacing_ * static_cast<CGFloat>(views.size() - 1);
  CGFloat breadth = 0;
  for (const auto& view : views) {
    const CGSize size = preferredSize(*view);
    length += along(size, axis_);
    breadth = std::max(breadth, across(size, axis_));
  }
  if (marginsRelative_) {
    const UIEdgeInsets m = layoutMargins();
    const CGSize margins{m.left + m.right, m.top + m.bottom};
    length += along(margins, axis_);
    breadth += across(margins, axis_);
  }
  return axis_ == Axis::horizontal ? CGSize{length, breadth} : CGSize{breadth, length};
}

}  // namespace platform
