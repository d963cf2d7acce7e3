// The bar chart package: bars scaled to a value axis whose numbers are round and readable.
#include "platform/ui/packages/bar_chart_view.h"

#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

// Collects the text of each direct UILabel child, axis numbers and category names alike; a label
// without text counts as an empty string.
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
  // Four equal steps must reach the largest bar. 13 / 4 is 3.25 and the step is 5; 0.9 / 4 is
  // 0.225 and the step is 0.25. With all bars at zero the step is 1, so the axis still has a
  // height.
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
      // Searches all labels, so neither their order nor the category names among them matter.
      EXPECT_NE(std::find(texts.begin(), texts.end(), number), texts.end()) << number;
    }
  }
}

TEST(CategoryLabelStrideTest, EveryNameHasRoomForItselfAndTheGap) {
  struct Case {
    std::vector<CGFloat> widths;
    CGFloat groupWidth;
    std::size_t stride;
  };
  // With a gap of 6, 34 + 6 just fills a group of 40 and 35 + 6 needs two. For 32-point names in
  // groups of 9.5, four groups give 38, just enough for 32 + 6, and three give only 28.5. Two such
  // names in groups of 5 would need eight groups, but the stride stops at the count of names.
  const Case cases[] = {
      {{30, 30, 30}, 40, 1},                   // each name fits under its own group
      {{30, 34, 30}, 40, 1},                   // the widest with its gap just fits
      {{30, 35, 30, 30}, 40, 2},               // a point wider: every other name
      {std::vector<CGFloat>(30, 32), 9.5, 4},  // thirty nights in a phone's width
      {{32, 32}, 5, 2},                        // never past the last group
      {{}, 40, 1},
      {{32}, 0, 1},                            // no width to share: one each, as before
  };
  for (const Case& c : cases) {
    EXPECT_EQ(categoryLabelStride(c.widths, c.groupWidth), c.stride)
        << c.widths.size() << " names in groups of " << c.groupWidth;
  }
}

TEST_F(UITest, ManyDaysShowEveryFewDaysNamedInFull) {
  // The chart's width stays the same, so the room for a name shrinks as days are added.
  for (const int days : {7, 14, 30}) {
    auto chart = std::make_shared<AAChartView>(CGRect{0, 0, 370, 480});
    AAChartModel model;
    model.series = {{"Asleep", "#023047", {}}, {"In Bed", "#055881", {}}};
    for (int day = 1; day <= days; ++day) {
      model.categories.push_back((day < 10 ? "0" : "") + std::to_string(day) + " Dec");
      model.series[0].data.push_back(400);
      model.series[1].data.push_back(480);
    }
    chart->aa_drawChartWithChartModel(model);
    std::vector<std::shared_ptr<UILabel>> names;
    for (const auto& child : chart->subviews()) {
      auto label = std::dynamic_pointer_cast<UILabel>(child);
      // Axis numbers and other labels are passed over; the day names are told by their ending.
      if (label && label->text().value_or("").ends_with(" Dec")) names.push_back(label);
    }
    ASSERT_FALSE(names.empty()) << days;
    // Thinning counts from the first day, so its name is shown at any stride.
    EXPECT_EQ(names.front()->text(), "01 Dec") << days;
    // Where each name's words are drawn: centred in its label.
    auto words = [](const UILabel& label) {
      const CGFloat width = label.font().widthOf(label.text().value_or(""));
      return std::pair{label.frame().midX() - width / 2, label.frame().midX() + width / 2};
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
      const CGFloat textWidth = names[i]->font().widthOf(names[i]->text().value_or(""));
      EXPECT_LE(textWidth, names[i]->frame().width()) << days << " days: " << *names[i]->text() << " is cut";
      if (i > 0) {
        // Compares where the words end and begin, not the label frames, which may be wider than
        // their text. The 0.01 absorbs rounding.
        EXPECT_LE(words(*names[i - 1]).second + kCategoryLabelGap, words(*names[i]).first + 0.01)
            << days << " days: " << *names[i]->text() << " runs into the name before it";
      }
    }
    // Only the week has a fixed count; for longer spans the number of names depends on the font's
    // widths.
    if (days == 7) {
      EXPECT_EQ(names.size(), 7u) << "a week names every day";
    }
  }
}

}  // namespace
}  // namespace platform
