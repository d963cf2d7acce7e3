// The bar chart package: bars scaled to a value axis whose numbers are round and readable.
#include "platform/ui/packages/bar_chart_view.h"

#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

std::vector<std::string> labelTexts(const UIView& chart) {
  std::vector<std::string> texts;
  for (const auto& child : chart.subviews()) {
    if (auto label = std::dynamic_pointer_cast<UILabel>(child)) texts.push_back(label->text().value_or(""));
  }
  return texts;
}

TEST_F(UITest, TheValueAxisCountsInRoundStepsUpToTheLargestBar) {
  struct Case {
    std::vector<double> values;
    std::vector<std::string> axis;
  };
  const Case cases[] = {
      {{7, 13}, {"0", "5", "10", "15", "20"}},
      {{0.4, 0.9}, {"0", "0.25", "0.5", "0.75", "1"}},
      {{0, 0}, {"0", "1", "2", "3", "4"}},
  };
  for (const Case& c : cases) {
    auto chart = std::make_shared<AAChartView>(CGRect{0, 0, 320, 300});
    AAChartModel model;
    model.categories = {"Mon", "Tue"};
    model.series = {{"Asleep", "#3366cc", c.values}};
    chart->aa_drawChartWithChartModel(model);
    const auto texts = labelTexts(*chart);
    for (const auto& number : c.axis) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), number), texts.end()) << number;
    }
  }
}

}  // namespace
}  // namespace platform
