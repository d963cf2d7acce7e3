#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace platform {

// The charting package's model: a chart type, titles, the categories along one axis and the
// series of values, each with its name and colour ("#RRGGBB").
struct AAChartModel {
  struct Series {
    std::string name;
    std::string color;
    std::vector<double> data;
  };
  std::string chartType = "column";
  std::string title;
  std::string subtitle;
  std::vector<std::string> categories;
  std::string yAxisTitle;
  std::vector<Series> series;
};

// The charting view, bar type only: the title and subtitle on top, a legend of the series, a
// value axis numbered in four round steps, and per category a group of bars side by side, scaled
// to that axis, with the category under the group. Drawn with plain subviews, so every text can be found and read.
class AAChartView : public UIView {
 public:
  using UIView::UIView;

  void aa_drawChartWithChartModel(const AAChartModel& model);
  const std::optional<AAChartModel>& chartModel() const { return model_; }

  void layoutSubviews() override;

 private:
  void rebuild();
  std::optional<AAChartModel> model_;
  CGSize builtSize_;
};

// Names under bars stand this far apart at least.
inline constexpr CGFloat kCategoryLabelGap = 6;
// Every how many groups a category name is written, so that the widest name and the gap fit in
// that many groups' width: 1 when every name fits under its own group.
std::size_t categoryLabelStride(const std::vector<CGFloat>& labelWidths, CGFloat groupWidth);

// "#RRGGBB" as a colour; black for anything else.
UIColor colorFromHexText(const std::string& text);

}  // namespace platform
