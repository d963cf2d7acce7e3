/*
 * Draws a grouped bar chart out of plain labels and views. A new model, or a layout pass at a new
 * size, leads to rebuild, which drops the subviews and places everything again from the stored
 * model. The values are read twice: first to find the largest finite one, which fixes the axis
 * top, then to scale each bar against that top.
 */
#include "platform/ui/packages/bar_chart_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

constexpr CGFloat kCategoryFontSize = 10;

std::shared_ptr<UILabel> chartLabel(CGRect frame, const std::string& text, CGFloat size, NSTextAlignment alignment) {
  auto label = std::make_shared<UILabel>(frame);
  label->setText(text);
  label->setFont(UIFont::systemFont(size));
  label->setTextAlignment(alignment);
  label->setTextColor(UIColor::black());
  return label;
}

std::string wholeText(double value) {
  // Rounding NaN or infinity to an integer has no meaningful result, so these give empty text.
  return std::isfinite(value) ? std::to_string(static_cast<long long>(std::llround(value))) : "";
}

// The top of the value axis: the largest value rounded up to 1, 2 or 5 times a power of ten, so
// that the four steps below it read as round numbers.
double axisTop(double largest) {
  // Written as a negation so that NaN lands here too; a top of 4 numbers the ticks 0, 1, 2, 3, 4.
  if (!(largest > 0)) return 4;
  // For 37 the power is 10; 10 and 20 are too small, so the top is 50.
  const double power = std::pow(10.0, std::floor(std::log10(largest)));
  for (const double step : {1.0, 2.0, 5.0, 10.0}) {
    if (step * power >= largest) return step * power;
  }
  return 10 * power;
}

}  // namespace

UIColor colorFromHexText(const std::string& text) {
  std::uint32_t rgb = 0;
  if (text.size() != 7 || text[0] != '#') return UIColor::black();
  // from_chars stops at the first character that is not a hex digit without reporting a failure,
  // so the end is checked as well: "#12G456" stops after two digits and gives black.
  const auto [end, failure] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
  if (failure != std::errc() || end != text.data() + 7) return UIColor::black();
  return UIColor::fromRGB(rgb);
}

void AAChartView::aa_drawChartWithChartModel(const AAChartModel& model) {
  model_ = model;
  rebuild();
}

void AAChartView::layoutSubviews() {
  UIView::layoutSubviews();
  if (bounds().size != builtSize_) rebuild();
}

void AAChartView::rebuild() {
  // A copy of the list, since removing a child changes the view's own list during the loop.
  const auto children = subviews();
  for (const auto& child : children) child->removeFromSuperview();
  // Recorded even when there is no model, so layoutSubviews does not rebuild again for the same
  // size.
  builtSize_ = bounds().size;
  if (!model_) return;
  const CGFloat width = bounds().size.width;
  const CGFloat height = bounds().size.height;
  addSubview(chartLabel({0, 4, width, 24}, model_->title, 17, NSTextAlignment::center));
  addSubview(chartLabel({0, 28, width, 18}, model_->subtitle, 13, NSTextAlignment::center));
  // The legend: a swatch and the name of each series.
  CGFloat legendX = 8;
  for (const auto& series : model_->series) {
    auto swatch = std::make_shared<UIView>(CGRect{legendX, 54, 12, 12});
    swatch->setBackgroundColor(colorFromHexText(series.color));
    addSubview(swatch);
    addSubview(chartLabel({legendX + 16, 50, 90, 20}, series.name, 12, NSTextAlignment::left));
    legendX += 110;
  }
  addSubview(chartLabel({8, 74, width - 16, 18}, model_->yAxisTitle, 12, NSTextAlignment::left));

  const auto groups = model_->categories.size();
  // Without categories there is no axis either, and the division by the group count below is never
  // reached.
  if (groups == 0) return;
  double largest = 0;
  for (const auto& series : model_->series) {
    for (double value : series.data) {
      if (std::isfinite(value)) largest = std::max(largest, value);
    }
  }
  // The header labels end at 92. The 28 points under the plot hold the category names, which take
  // up 4 to 22 of them. In a view too short for a plot the height stays at 1 instead of going
  // negative.
  const CGFloat plotTop = 112, plotBottom = height - 28;
  const CGFloat plotHeight = std::max<CGFloat>(plotBottom - plotTop, 1);
  // The value axis: five numbers from 0 to the rounded top, in a gutter left of the bars.
  constexpr CGFloat gutter = 36;
  largest = axisTop(largest);
  for (int tick = 0; tick <= 4; ++tick) {
    const double value = largest * tick / 4;
    const CGFloat y = plotBottom - plotHeight * static_cast<CGFloat>(tick) / 4;
    auto line = std::make_shared<UIView>(CGRect{8 + gutter, y, width - 16 - gutter, 0.5});
    line->setBackgroundColor(UIColor::lightGray());
    addSubview(line);
    char text[32];
    // %g drops trailing zeros: with a top of 50 the ticks read 0, 12.5, 25, 37.5 and 50.
    std::snprintf(text, sizeof text, "%g", value);
    addSubview(chartLabel({4, y - 8, gutter, 16}, text, 10, NSTextAlignment::right));
  }
  const CGFloat groupWidth = (width - 16 - gutter) / static_cast<CGFloat>(groups);
  // A group keeps 3 points free on either side, and each bar is drawn 1 point narrower than its
  // slot. A group 46 wide with two series has slots of 20 and bars of 19.
  const CGFloat barWidth = std::max<CGFloat>((groupWidth - 6) / std::max<std::size_t>(model_->series.size(), 1), 1);
  for (std::size_t group = 0; group < groups; ++group) {
    const CGFloat groupX = 8 + gutter + groupWidth * static_cast<CGFloat>(group);
    for (std::size_t s = 0; s < model_->series.size(); ++s) {
      const auto& series = model_->series[s];
      // A series shorter than the category list, or a value that is not finite, counts as 0. A
      // negative value keeps its number in the identifier but gets a bar of no height.
      const double value = group < series.data.size() && std::isfinite(series.data[group]) ? series.data[group] : 0;
      const CGFloat barHeight = largest > 0 ? static_cast<CGFloat>(std::max(value, 0.0) / largest) * plotHeight : 0;
      auto bar = std::make_shared<UIView>(
          CGRect{groupX + 3 + barWidth * static_cast<CGFloat>(s), plotBottom - barHeight, barWidth - 1, barHeight});
      bar->setBackgroundColor(colorFromHexText(series.color));
      bar->setAccessibilityIdentifier(series.name + " " + model_->categories[group] + " " + wholeText(value));
      addSubview(bar);
    }
  }
  // The category names under their groups, every `stride`th one where a name is wider than a group.
  const UIFont labelFont = UIFont::systemFont(kCategoryFontSize);
  std::vector<CGFloat> labelWidths;
  for (const auto& category : model_->categories) labelWidths.push_back(labelFont.widthOf(category));
  const std::size_t stride = categoryLabelStride(labelWidths, groupWidth);
  const CGFloat labelWidth = groupWidth * static_cast<CGFloat>(stride);
  for (std::size_t group = 0; group < groups; group += stride) {
    const CGFloat centre = 8 + gutter + groupWidth * (static_cast<CGFloat>(group) + 0.5);
    addSubview(chartLabel({centre - labelWidth / 2, plotBottom + 4, labelWidth, 18}, model_->categories[group],
                          kCategoryFontSize, NSTextAlignment::center));
  }
}

std::size_t categoryLabelStride(const std::vector<CGFloat>& labelWidths, CGFloat groupWidth) {
  CGFloat widest = 0;
  for (const CGFloat width : labelWidths) widest = std::max(widest, width);
  // This must come before the clamp, whose upper bound would otherwise be 0 and lie below its
  // lower bound.
  if (!(groupWidth > 0) || labelWidths.empty()) return 1;
  // With a widest name of 50, the gap of 6 and groups of 20, 56 / 20 is 2.8, so every third name
  // is written.
  const auto stride = static_cast<std::size_t>(std::ceil((widest + kCategoryLabelGap) / groupWidth));
  return std::clamp<std::size_t>(stride, 1, labelWidths.size());
}

}  // namespace platform
