/*
 * Turns visual format strings into layout constraints and checks the result as text, or checks
 * that a malformed string throws. The fixture puts three sibling views in one container and keeps
 * them in the map that is also passed to the parser. parse() writes each returned constraint as
 * one line, so a test compares a whole list, its order included.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/layout_constraint.h"
#include "platform/ui/view.h"

namespace platform {
namespace {

using Attribute = NSLayoutConstraint::Attribute;
using Relation = NSLayoutConstraint::Relation;

// Views a, b, c inside `super`; constraints are compared as "a.leading == super.leading + 5".
class VisualFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c"}) {
      views[name] = std::make_shared<UIView>();
      container->addSubview(views[name]);
    }
  }

  std::vector<std::string> parse(const std::string& format, std::uint32_t options = 0,
                                 const std::map<std::string, CGFloat>& metrics = {}) {
    std::vector<std::string> described;
    for (const auto& constraint : NSLayoutConstraint::constraints(format, options, metrics, views)) {
      std::string text = nameOf(constraint->firstItem()) + "." + attribute(constraint->firstAttribute()) +
                         relation(constraint->relation());
      // A size given as a number has no second item and reads "a.height == 10". With a second item
      // the constant is written even when it is 0, hence "a.leading == super.leading + 0".
      if (constraint->secondItem()) {
        text += nameOf(constraint->secondItem()) + "." + attribute(constraint->secondAttribute()) + " + ";
      }
      char constant[32];
      std::snprintf(constant, sizeof constant, "%g", constraint->constant());
      text += constant;
      // 1000 is the required priority, so only other values show, such as " @750".
      if (constraint->priority != 1000) text += " @" + std::to_string(static_cast<int>(constraint->priority));
      EXPECT_FALSE(constraint->isActive);
      described.push_back(text);
    }
    return described;
  }

  std::string nameOf(const std::shared_ptr<UIView>& view) const {
    // The container is not in the map, so it is tested first. A view found in neither place gives
    // "?", which fails the comparison instead of passing unnoticed.
    if (view == container) return "super";
    for (const auto& [name, candidate] : views) {
      if (candidate == view) return name;
    }
    return "?";
  }
  static std::string attribute(Attribute attribute) {
    switch (attribute) {
      case Attribute::leading: return "leading";
      case Attribute::trailing: return "trailing";
      case Attribute::top: return "top";
      case Attribute::bottom: return "bottom";
      case Attribute::width: return "width";
      case Attribute::height: return "height";
      case Attribute::centerX: return "centerX";
      case Attribute::centerY: return "centerY";
      default: return "other";
    }
  }
  static std::string relation(Relation relation) {
    switch (relation) {
      case Relation::equal: return " == ";
      case Relation::lessThanOrEqual: return " <= ";
      case Relation::greaterThanOrEqual: return " >= ";
    }
    return "";
  }

  std::shared_ptr<UIView> container = std::make_shared<UIView>(CGRect{0, 0, 320, 480});
  std::map<std::string, std::shared_ptr<UIView>> views;
};

TEST_F(VisualFormatTest, FormatsTheAppUses) {
  struct Case {
    std::string format;
    std::vector<std::string> expected;
  };
  // Within a list, a view's own size comes before the constraint tying it to what precedes it. The
  // far edge is written from the container's side, so its gap stays positive: "-5-|" gives
  // super.trailing == a.trailing + 5.
  const Case cases[] = {
      {"H:|[a]|", {"a.leading == super.leading + 0", "super.trailing == a.trailing + 0"}},
      {"V:|[a]|", {"a.top == super.top + 0", "super.bottom == a.bottom + 0"}},
      // No orientation means horizontal.
      {"|-5-[a]-5-|", {"a.leading == super.leading + 5", "super.trailing == a.trailing + 5"}},
      {"V:|-5-[a(10)]-0-[b]-5-[c(25)]-1-|",
       {"a.height == 10", "a.top == super.top + 5", "b.top == a.bottom + 0", "c.height == 25",
        "c.top == b.bottom + 5", "super.bottom == c.bottom + 1"}},
      // An open end pins nothing there.
      {"V:|-10-[a(25)]-1-[b(2)]",
       {"a.height == 25", "a.top == super.top + 10", "b.height == 2", "b.top == a.bottom + 1"}},
      // The standard gaps: 20 at the edges, 8 between siblings.
      {"H:|-[a]-[b]-|",
       {"a.leading == super.leading + 20", "b.leading == a.trailing + 8", "super.trailing == b.trailing + 20"}},
      {"H:[a][b]", {"b.leading == a.trailing + 0"}},
      {"H:[a(>=40,<=80@750)]-(>=12)-[b(==a)]",
       {"a.width >= 40", "a.width <= 80 @750", "b.width == a.width + 0", "b.leading >= a.trailing + 12"}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.format), c.expected) << c.format;
}

TEST_F(VisualFormatTest, MetricsAndAlignment) {
  EXPECT_EQ(parse("H:|-margin-[a(side)]", 0, {{"margin", 16}, {"side", 44}}),
            (std::vector<std::string>{"a.width == 44", "a.leading == super.leading + 16"}));
  EXPECT_EQ(parse("V:|-10-[a(25)]-1-[b(2)]", NSLayoutFormatAlignAllCenterX),
            (std::vector<std::string>{"a.height == 25", "a.top == super.top + 10", "b.height == 2",
                                      "b.top == a.bottom + 1", "a.centerX == b.centerX + 0"}));
  // The options travel as a plain bit mask, so the number itself is pinned: 512 is 1 << 9.
  EXPECT_EQ(NSLayoutFormatAlignAllCenterX, 512u);
}

TEST_F(VisualFormatTest, MalformedFormatsThrow) {
  const std::map<std::string, CGFloat> metrics{{"gap", 4}};
  // The strings go wrong in different ways, for example an unknown view x, a bracket left open, or
  // a metric that is not in the map. "gap" is defined, so "|[a(gap@)]|" fails for its empty
  // priority.
  for (const char* format : {"", "H:", "|[x]|", "|[a", "|-5[a]|", "|[a]-|-", "[a]-[b", "|[a(gap@)]|",
                             "|-missing-[a]|", "|[a]|junk", "[a]-5-"}) {
    EXPECT_THROW(NSLayoutConstraint::constraints(format, 0, metrics, views), std::invalid_argument) << format;
  }
  // The name is in the map, but the view has no superview for "|" to refer to.
  auto loose = std::make_shared<UIView>();
  EXPECT_THROW(NSLayoutConstraint::constraints("|[loose]|", 0, {}, {{"loose", loose}}), std::invalid_argument);
}

}  // namespace
}  // namespace platform
