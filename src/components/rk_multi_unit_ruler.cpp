/*
 * Keeps one measurement in step with a segmented control and, for each segment that has a unit, a
 * scrolling ruler and a text box. Setting the data source removes the old views, builds new ones
 * and shows segment 0. A scroll or text event writes the measurement in the selected unit, tells
 * the delegate (except for a scroll past 100) and refreshes the other kind of view; a layout pass
 * refreshes both. The view arrays share the data source's segment index, so they have to grow
 * together. The source is held weakly, and the refreshing methods return early once it is gone.
 */
#include "src/components/rk_multi_unit_ruler.h"

#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/text/attributed_string.h"
#include "src/base/app_fonts.h"

namespace app {

using platform::CGFloat;
using platform::CGRect;
using platform::UIView;

namespace {

// The visual-format spacings the ruler's views keep.
constexpr CGFloat kMargin = 5;
constexpr CGFloat kPointerThickness = 10;
constexpr CGFloat kTextHeight = 25;
constexpr CGFloat kUnderlineGap = 1;
constexpr CGFloat kUnderlineHeight = 2;
constexpr CGFloat kVerticalTextTop = 10;

// Gives null both for an index outside the array, such as -1, and for the empty place of a segment
// without a unit, so callers need one check. The pointer is borrowed: the array keeps ownership,
// and a rebuild clears it.
template <typename T>
T* at(const std::vector<std::shared_ptr<T>>& views, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= views.size()) return nullptr;
  return views[static_cast<std::size_t>(index)].get();
}

}  // namespace

// Only a weak reference is kept, so the caller has to own the source for as long as the ruler
// should follow it.
void RKMultiUnitRuler::setDataSource(std::weak_ptr<RKMultiUnitRulerDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  reloadSegments();
}

int RKMultiUnitRuler::selectedIndex() const { return segmentControl_->selectedSegmentIndex(); }

// Leaves the present views untouched when the source is gone. Otherwise it starts again at segment
// 0, while the measurement survives and is shown in the new views.
void RKMultiUnitRuler::reloadSegments() {
  auto source = dataSource();
  if (source == nullptr) return;
  // A copy of the list, because removing a view from its parent changes the parent's own list
  // during the loop.
  const auto old = subviews();
  for (const auto& view : old) view->removeFromSuperview();
  makeSegmentControl(*source);
  makeSegmentViews(*source);
  // The control belongs to the ruler, so its handler holds the ruler weakly; a strong pointer
  // would form a cycle that keeps both alive.
  std::weak_ptr<RKMultiUnitRuler> weak = sharedAs<RKMultiUnitRuler>();
  segmentControl_->addTarget(
      this,
      [weak](platform::UIControl&) {
        if (auto self = weak.lock()) self->segmentSelectionChanged();
      },
      platform::UIControlEventValueChanged);
  setNeedsLayout();
  // Called by hand because segment 0 was selected before the handler was attached. It hides the
  // other segments' views and shows a measurement that is already set.
  segmentSelectionChanged();
}

void RKMultiUnitRuler::applyTitleStyle(const RKSegmentUnitControlStyle& style) {
  platform::NSTextAttributes attributes;
  attributes.foregroundColor = style.textFieldTextColor;
  attributes.font = rulerSegmentTitleFont();
  segmentControl_->setTitleTextAttributes(attributes, platform::UIControlStateNormal);
}

// Needs at least one segment, since segment 0 is selected and read without a check. Inserting at i
// in rising order keeps each title at its data-source index, which the handlers use to find the
// matching views.
void RKMultiUnitRuler::makeSegmentControl(RKMultiUnitRulerDataSource& source) {
  segmentControl_ = std::make_shared<platform::UISegmentedControl>();
  segmentControl_->setTranslatesAutoresizingMaskIntoConstraints(false);
  for (int i = 0; i < source.segmentCount(); ++i) {
    segmentControl_->insertSegment(source.segmentUnit(i)->name, i, true);
  }
  segmentControl_->setSelectedSegmentIndex(0);
  const auto first = source.segmentUnit(0);
  if (first->unit) {
    segmentControl_->setTintColor(platform::UIColor::yellow());
    applyTitleStyle(*source.controlStyle(*first->unit));
  }
  addSubview(segmentControl_);
  // The ruler always has a tint on this platform, so it replaces the yellow.
  segmentControl_->setTintColor(tintColor());
}

// Each pass adds exactly one entry to all five arrays, a null or a view. Skipping one of them
// would pair later segments with the wrong views.
void RKMultiUnitRuler::makeSegmentViews(RKMultiUnitRulerDataSource& source) {
  segmentedViews_.clear();
  pointerViews_.clear();
  scrollViews_.clear();
  textViews_.clear();
  underlineViews_.clear();
  for (int i = 0; i < source.segmentCount(); ++i) {
    const auto unit = source.segmentUnit(i);
    if (!unit->unit) {
      // Kept as empty places, so every array stays indexed like the segmented control.
      segmentedViews_.push_back(nullptr);
      pointerViews_.push_back(nullptr);
      scrollViews_.push_back(nullptr);
      textViews_.push_back(nullptr);
      underlineViews_.push_back(nullptr);
      continue;
    }
    auto segmentView = std::make_shared<UIView>(CGRect::zero());
    segmentView->setTranslatesAutoresizingMaskIntoConstraints(false);
    const auto style = source.controlStyle(*unit->unit);
    const auto range = source.valueRange(*unit->unit);

    auto pointer = std::make_shared<RKRangePointerView>(bounds());
    pointer->setTranslatesAutoresizingMaskIntoConstraints(false);
    pointer->direction = direction;
    pointer->setBackgroundColor(style->scrollViewBackgroundColor);
    segmentView->addSubview(pointer);
    auto scroll = makeScrollView(*segmentView, *unit, *style, range);
    auto text = makeTextView(*segmentView, *unit, *style);
    auto underline = std::make_shared<UIView>(bounds());
    underline->setBackgroundColor(platform::UIColor::clear());
    underline->setTranslatesAutoresizingMaskIntoConstraints(false);
    segmentView->addSubview(underline);

    // The ruler itself takes the colour too, so after the loop it has that of the last segment
    // with a unit.
    setBackgroundColor(style->scrollViewBackgroundColor);
    segmentView->setBackgroundColor(style->scrollViewBackgroundColor);
    segmentedViews_.push_back(segmentView);
    scrollViews_.push_back(scroll);
    textViews_.push_back(text);
    pointerViews_.push_back(pointer);
    underlineViews_.push_back(underline);
    addSubview(segmentView);
  }
}

std::shared_ptr<RKRangeScrollView> RKMultiUnitRuler::makeScrollView(UIView& segmentView, const RKSegmentUnit& unit,
                                                                    const RKSegmentUnitControlStyle& style,
                                                                    RKRange<float> range) {
  auto scroll = std::make_shared<RKRangeScrollView>(bounds());
  scroll->setMarkerTypes(unit.markerTypes);
  scroll->setBackgroundColor(style.scrollViewBackgroundColor);
  scroll->setRange(range);
  // The starting value is rounded up to a whole number: a range from 0 with length 25 starts at
  // ceil(12.5) = 13. It stands until a measurement replaces it.
  scroll->currentValue = std::ceil((range.location + range.length) * 0.5f);
  scroll->colorOverrides = style.colorOverrides;
  scroll->direction = direction;
  scroll->setTranslatesAutoresizingMaskIntoConstraints(false);
  std::weak_ptr<RKMultiUnitRuler> weak = sharedAs<RKMultiUnitRuler>();
  scroll->addTarget(
      this,
      [weak](platform::UIControl&) {
        if (auto self = weak.lock()) self->scrollViewCurrentValueChanged();
      },
      platform::UIControlEventValueChanged);
  segmentView.addSubview(scroll);
  return scroll;
}

std::shared_ptr<RKRangeTextView> RKMultiUnitRuler::makeTextView(UIView& segmentView, const RKSegmentUnit& unit,
                                                                const RKSegmentUnitControlStyle& style) {
  auto text = std::make_shared<RKRangeTextView>(bounds());
  text->setBackgroundColor(style.textFieldBackgroundColor);
  // The box only displays the value.
  text->textField()->setUserInteractionEnabled(false);
  text->textField()->setBackgroundColor(style.textFieldBackgroundColor);
  text->textField()->textColor = style.textFieldTextColor;
  text->unit = unit.unit;
  text->formatter = unit.formatter();
  text->setTranslatesAutoresizingMaskIntoConstraints(false);
  std::weak_ptr<RKMultiUnitRuler> weak = sharedAs<RKMultiUnitRuler>();
  text->addTarget(
      this,
      [weak](platform::UIControl&) {
        if (auto self = weak.lock()) self->textViewValueChanged();
      },
      platform::UIControlEventValueChanged);
  segmentView.addSubview(text);
  return text;
}

// With a control 30 high in a ruler 300 high, the segments start at 10 + 30 = 40 and are 300 - 15
// - 30 = 255 high, which leaves a margin of 5 below. All segments get the same frame because only
// the selected one is visible.
void RKMultiUnitRuler::layoutSubviews() {
  const CGRect own = bounds();
  const CGFloat controlHeight = segmentControl_->intrinsicContentSize().height;
  segmentControl_->setFrame({kMargin, kMargin, own.size.width - 2 * kMargin, controlHeight});
  const CGRect segmentFrame{kMargin, 2 * kMargin + controlHeight, own.size.width - 2 * kMargin,
                            own.size.height - 3 * kMargin - controlHeight};
  for (std::size_t i = 0; i < segmentedViews_.size(); ++i) {
    if (segmentedViews_[i] == nullptr) continue;
    segmentedViews_[i]->setFrame(segmentFrame);
    layOutSegment(i);
  }
  // The measurement is a plain field that triggers nothing when set, so this is where a value
  // assigned from outside reaches the views.
  updateScrollViews();
  updateTextViews();
}

// The segment's views in the places their visual formats give them.
void RKMultiUnitRuler::layOutSegment(std::size_t i) {
  const CGRect area = segmentedViews_[i]->bounds();
  const CGFloat w = area.size.width;
  const CGFloat h = area.size.height;
  if (direction == RKLayerDirection::horizontal) {
    const CGFloat inner = w - 2 * kMargin;
    const CGFloat scrollTop = kMargin + kPointerThickness;
    // Takes what the fixed parts leave. For h = 200 the ruler starts at 15 and is 147 high, the
    // box starts at 167 and the underline at 193, ending at 195 with the margin below it.
    const CGFloat scrollHeight =
        h - scrollTop - kMargin - kTextHeight - kUnderlineGap - kUnderlineHeight - kMargin;
    pointerViews_[i]->setFrame({kMargin, kMargin, inner, kPointerThickness});
    scrollViews_[i]->setFrame({kMargin, scrollTop, inner, scrollHeight});
    const CGFloat textTop = scrollTop + scrollHeight + kMargin;
    textViews_[i]->setFrame({kMargin, textTop, inner, kTextHeight});
    underlineViews_[i]->setFrame({kMargin, textTop + kTextHeight + kUnderlineGap, inner, kUnderlineHeight});
    return;
  }
  // Across: pointer strip, ruler and box; the ruler and the box share what the strip leaves.
  const CGFloat scrollLeft = kMargin + kPointerThickness;
  // For w = 300 this is (300 - 15 - 10) / 2 = 137.5, so the box starts at 157.5 and ends at 295,
  // one margin short of the edge.
  const CGFloat shared = (w - scrollLeft - 2 * kMargin) / 2;
  pointerViews_[i]->setFrame({kMargin, kMargin, kPointerThickness, h - 2 * kMargin});
  scrollViews_[i]->setFrame({scrollLeft, kMargin, shared, h - 2 * kMargin});
  const CGFloat boxLeft = scrollLeft + shared + kMargin;
  textViews_[i]->setFrame({boxLeft, kVerticalTextTop, shared, kTextHeight});
  underlineViews_[i]->setFrame(
      {boxLeft, kVerticalTextTop + kTextHeight + kUnderlineGap, shared, kUnderlineHeight});
}

// The conversion runs in double and is narrowed to float only at the end, since the views hold
// floats. The result is not snapped; callers that show it as text do that.
std::optional<float> RKMultiUnitRuler::convertedValue(RKMultiUnitRulerDataSource& source, int index) const {
  const auto unit = source.segmentUnit(index);
  if (!measurement || !unit->unit) return std::nullopt;
  return static_cast<float>(measurement->converted(*unit->unit).value);
}

// Visibility is settled before the data source is asked for, so switching still works without one.
// The rest needs a measurement and a unit, and without them the views keep their values and the
// titles their style.
void RKMultiUnitRuler::segmentSelectionChanged() {
  const int selected = selectedIndex();
  for (std::size_t i = 0; i < segmentedViews_.size(); ++i) {
    if (segmentedViews_[i] == nullptr) continue;
    segmentedViews_[i]->setHidden(static_cast<int>(i) != selected);
    textViews_[i]->resignFirstResponder();
  }
  auto source = dataSource();
  if (source == nullptr) return;
  auto* scroll = at(scrollViews_, selected);
  const auto value = convertedValue(*source, selected);
  if (scroll == nullptr || !value) return;
  const auto unit = source->segmentUnit(selected);
  // Only the views get the snapped value. The measurement is not written here, so switching back
  // and forth between units adds no rounding to it.
  const float snapped = snapToStep(*value, snapStep(unit->markerTypes));
  if (auto* text = at(textViews_, selected)) {
    text->currentValue = snapped;
    // A field being edited keeps its text, so typing is not overwritten; only the stored value
    // changes.
    if (!text->textField()->isFirstResponder()) text->updateText(snapped);
  }
  scroll->currentValue = snapped;
  scroll->scrollToCurrentValue();
  applyTitleStyle(*source->controlStyle(*unit->unit));
}

// Reads the value from the selected ruler and stores it in that segment's unit, so the unit of the
// measurement changes with the segment last used.
void RKMultiUnitRuler::scrollViewCurrentValueChanged() {
  auto source = dataSource();
  if (source == nullptr) return;
  const int selected = selectedIndex();
  const auto unit = source->segmentUnit(selected);
  auto* scroll = at(scrollViews_, selected);
  if (!unit->unit || scroll == nullptr) return;
  measurement = platform::Measurement{static_cast<double>(scroll->currentValue), *unit->unit};
  // Values past 100 are kept but neither reported nor shown.
  if (measurement->value > 100) return;
  // The delegate hears of the value before the boxes are refreshed. It is locked for the call
  // only, as the ruler does not own it.
  if (auto listener = delegate.lock()) listener->measurementDidChange(*measurement);
  updateTextViews();
}

// The mirror of scrollViewCurrentValueChanged: the box is the source here, so the rulers are
// refreshed and the boxes are left alone.
void RKMultiUnitRuler::textViewValueChanged() {
  auto source = dataSource();
  if (source == nullptr) return;
  const int selected = selectedIndex();
  const auto unit = source->segmentUnit(selected);
  auto* text = at(textViews_, selected);
  if (text != nullptr && unit->unit) {
    measurement = platform::Measurement{static_cast<double>(text->currentValue), *unit->unit};
    if (auto listener = delegate.lock()) listener->measurementDidChange(*measurement);
  }
  updateScrollViews();
}

// Each ruler gets the value in its own unit, including hidden ones, so they are up to date when
// their segment is chosen. Only the selected one is moved to it.
void RKMultiUnitRuler::updateScrollViews() {
  auto source = dataSource();
  if (source == nullptr) return;
  const int selected = selectedIndex();
  for (std::size_t i = 0; i < scrollViews_.size(); ++i) {
    auto& scroll = scrollViews_[i];
    if (scroll == nullptr) continue;
    // Without a measurement the ruler keeps the value it has, such as the starting one from
    // makeScrollView. The value is passed on unsnapped, unlike in updateTextViews.
    if (const auto value = convertedValue(*source, static_cast<int>(i))) scroll->currentValue = *value;
    if (static_cast<int>(i) == selected) scroll->scrollToCurrentValue();
  }
}

// Hidden boxes are written at once, the selected one later through the run loop. Both get the
// value snapped to their own unit's ticks.
void RKMultiUnitRuler::updateTextViews() {
  auto source = dataSource();
  if (source == nullptr) return;
  const int selected = selectedIndex();
  for (std::size_t i = 0; i < scrollViews_.size(); ++i) {
    auto text = textViews_[i];
    if (text == nullptr) continue;
    const auto value = convertedValue(*source, static_cast<int>(i));
    if (!value) continue;
    const float snapped = snapToStep(*value, snapStep(source->segmentUnit(static_cast<int>(i))->markerTypes));
    if (static_cast<int>(i) != selected) {
      text->currentValue = snapped;
      if (!text->textField()->isFirstResponder()) text->updateText(snapped);
      continue;
    }
    // The selected box follows after the current event.
    std::weak_ptr<RKRangeTextView> weak = text;
    // The snapped value is fixed now, so several posts run in order and the last one wins. The box
    // is held weakly because a rebuild may drop it before the post runs.
    platform::RunLoop::main().post([weak, snapped] {
      auto box = weak.lock();
      if (box == nullptr) return;
      // Ending the edit comes first, since the check below skips the text while the field is still
      // first responder.
      box->resignFirstResponder();
      box->currentValue = snapped;
      if (!box->textField()->isFirstResponder()) box->updateText(snapped);
    });
  }
}

}  // namespace app
