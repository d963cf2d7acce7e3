#include <algorithm>
#include <limits>

#include "platform/ui/scroll_view.h"
#include "platform/ui/tables/table_view_cell.h"

namespace platform {

namespace {

using Frames = std::vector<std::pair<std::weak_ptr<UIView>, CGRect>>;

const UILabel* wrappingLabel(const UIView& view) {
  auto label = dynamic_cast<const UILabel*>(&view);
  return label != nullptr && label->numberOfLines() != 1 && label->bounds().width() > 0 ? label : nullptr;
}

CGFloat missingHeight(const UILabel& label) {
  const CGFloat wanted = label.sizeThatFits({label.bounds().width(), std::numeric_limits<CGFloat>::max()}).height;
  return std::max(0.0, wanted - label.bounds().height());
}

// How much taller the most cramped wrapping label under the view must be to show its text.
CGFloat shortfall(const UIView& view) {
  CGFloat most = 0;
  for (const auto& sub : view.subviews()) {
    if (sub->isHidden()) continue;
    if (const UILabel* label = wrappingLabel(*sub)) {
      most = std::max(most, missingHeight(*label));
    } else if (dynamic_cast<const UIScrollView*>(sub.get()) == nullptr) {
      most = std::max(most, shortfall(*sub));
    }
  }
  return most;
}

// Grows the wrapping labels under the view to their text and moves what lies below each down as
// far, as constraints from one view's bottom to the next one's top would; answers how far the
// lowest content moved.
CGFloat growContent(UIView& view, Frames& changed) {
  auto subs = view.subviews();
  std::erase_if(subs, [](const auto& sub) { return sub->isHidden(); });
  std::stable_sort(subs.begin(), subs.end(),
                   [](const auto& a, const auto& b) { return a->frame().minY() < b->frame().minY(); });
  struct Moved { CGFloat oldBottom, by; };
  std::vector<Moved> moved;
  CGFloat oldBottom = 0, newBottom = 0;
  for (const auto& sub : subs) {
    const CGRect f = sub->frame();
    CGFloat shift = 0;
    for (const Moved& m : moved) {
      if (m.oldBottom <= f.minY() + 0.5) shift = std::max(shift, m.by);
    }
    CGFloat growth = 0;
    if (const UILabel* label = wrappingLabel(*sub)) {
      growth = missingHeight(*label);
    } else if (dynamic_cast<UIScrollView*>(sub.get()) == nullptr) {
      growth = growContent(*sub, changed);
    }
    if (shift > 0 || growth > 0) {
      changed.emplace_back(sub, f);
      // The children were placed already; their masks must not move them again.
      const bool autoresizes = sub->autoresizesSubviews();
      sub->setAutoresizesSubviews(false);
      sub->setFrame({f.minX(), f.minY() + shift, f.width(), f.height() + growth});
      sub->setAutoresizesSubviews(autoresizes);
    }
    moved.push_back({f.maxY(), shift + growth});
    oldBottom = std::max(oldBottom, f.maxY());
    newBottom = std::max(newBottom, f.maxY() + shift + growth);
  }
  return std::max(0.0, newBottom - oldBottom);
}

}  // namespace

CGFloat UITableViewCell::fittedHeight(CGFloat width) {
  ensureContentView();
  for (auto it = fittedFrames_.rbegin(); it != fittedFrames_.rend(); ++it) {
    if (auto view = it->first.lock()) view->setFrame(it->second);
  }
  fittedFrames_.clear();
  if (!builtHeight_) builtHeight_ = frame().height();
  CGFloat height = *builtHeight_;
  auto layOut = [&](CGFloat h) {
    setFrame({frame().minX(), frame().minY(), width, h});
    setNeedsLayout();
    layoutIfNeeded();
  };
  layOut(height);
  CGFloat missing = shortfall(*contentView_);
  // A cell that places its views from its bounds gives the text room as it grows.
  for (int tries = 0; tries < 8 && missing > 0.5; ++tries) {
    layOut(height + missing);
    const CGFloat after = shortfall(*contentView_);
    if (after > missing - 0.5) {
      layOut(height);
      break;
    }
    height += missing;
    missing = after;
  }
  if (missing <= 0.5) return height;
  // A cell with fixed frames: its views move instead.
  return height + growContent(*contentView_, fittedFrames_);
}

}  // namespace platform
