/*
 * Drives a floating label text field in a test window and checks what its title, line, error label
 * and text rectangles look like after each change of state. Tests change the field through setters
 * or simulated typing and then read the labels back. Where a position depends on the font or the
 * screen, the expected value is built from the field's own titleHeight, errorHeight and
 * selectedLineHeight. The screen scale and the clock are shared platform state, so the tests that
 * need them set them before making the field.
 */
#include "src/components/sky_floating_label_text_field.h"

#include <gtest/gtest.h>

#include "platform/foundation/device.h"
#include "platform/foundation/run_loop.h"
#include "tests/support/ui_test.h"

namespace app {
namespace {

using platform::CGRect;
using platform::UIColor;

class FloatingFieldTest : public platform::UITest {
 protected:
  // The size is fixed because expectations below write out 300 and 60 as numbers. The field joins
  // the window so that it can take taps and become first responder.
  std::shared_ptr<SkyFloatingLabelTextField> makeField() {
    auto field = SkyFloatingLabelTextField::make({{0, 0}, {300, 60}});
    window->addSubview(field);
    return field;
  }
};

TEST_F(FloatingFieldTest, LineHeightsAreTwoDevicePixels) {
  struct Case { double scale; double line; double selected; };
  // Two device pixels are 2 / scale points: 2/3 at scale 3 and 1 at scale 2. The selected line is
  // twice as thick, 4/3 and 2.
  for (const Case c : {Case{3, 2.0 / 3, 4.0 / 3}, Case{2, 1.0, 2.0}}) {
    platform::Device device = platform::Device::current();
    device.screenScale = c.scale;
    platform::Device::set(device);
    auto field = SkyFloatingLabelTextField::make();
    EXPECT_NEAR(field->lineHeight(), c.line, 1e-9) << c.scale;
    EXPECT_NEAR(field->selectedLineHeight(), c.selected, 1e-9) << c.scale;
  }
}

TEST_F(FloatingFieldTest, TitleFadesInWithTheFirstCharacterAndOutWithTheLast) {
  useTestClock();
  auto field = makeField();
  field->setTitle("Email");
  const double th = field->titleHeight();
  auto title = field->titleLabel();
  EXPECT_EQ(title->alpha(), 0);
  // A hidden title waits one title height below its place, so showing it moves it from y = th up
  // to y = 0. Only y changes: x stays 45 and the width 300, which puts the right edge at 345.
  EXPECT_EQ(title->frame(), (CGRect{{45, th}, {300, th}}));

  field->simulateTap();
  field->insertText("a");
  EXPECT_EQ(title->text(), "EMAIL");
  // No clock time runs between the key press and these checks, so alpha and frame must hold their
  // final values as soon as insertText returns.
  EXPECT_EQ(title->alpha(), 1);
  EXPECT_EQ(title->frame(), (CGRect{{45, 0}, {300, th}}));

  field->deleteBackward();
  EXPECT_EQ(title->alpha(), 0);
  EXPECT_EQ(title->frame(), (CGRect{{45, th}, {300, th}}));
}

TEST_F(FloatingFieldTest, TitleFadeTimingsRunOnTheClock) {
  useTestClock();
  auto field = makeField();
  field->setTitle("Email");
  struct Case { bool visible; double duration; };
  // The title starts hidden, so showing it has to come first: a request for the state it already
  // has would not run its completion.
  for (const Case c : {Case{true, 0.2}, Case{false, 0.3}}) {
    bool done = false;
    field->setTitleVisible(c.visible, true, [&](bool) { done = true; });
    const auto animation = platform::UIView::lastAnimation();
    ASSERT_TRUE(animation);
    EXPECT_DOUBLE_EQ(animation->duration, c.duration);
    EXPECT_EQ(animation->options, platform::UIViewAnimationOptionCurveEaseOut);
    // Stops 0.01 s short of the end, then goes 0.01 s past it: 0.19 and 0.21 for the fade in, 0.29
    // and 0.31 for the fade out.
    platform::RunLoop::main().runFor(c.duration - 0.01);
    EXPECT_FALSE(done);
    platform::RunLoop::main().runFor(0.02);
    EXPECT_TRUE(done);
  }
}

TEST_F(FloatingFieldTest, TitleTextFollowsEditingAndFallsBackToThePlaceholder) {
  auto field = makeField();
  field->setTitle("Email");
  field->setSelectedTitle("Your email");
  field->simulateTap();
  field->insertText("x");
  EXPECT_EQ(field->titleLabel()->text(), "YOUR EMAIL");
  // Ending the edit swaps the selected title for the plain one, but the field still holds its
  // text, so the title stays visible.
  field->resignFirstResponder();
  EXPECT_EQ(field->titleLabel()->text(), "EMAIL");
  EXPECT_EQ(field->titleLabel()->alpha(), 1);

  // With no title of either kind set, the placeholder supplies the words, upper-cased in the same
  // way.
  auto password = makeField();
  password->setPlaceholder("Password");
  password->simulateTap();
  password->insertText("s");
  EXPECT_EQ(password->titleLabel()->text(), "PASSWORD");
}

TEST_F(FloatingFieldTest, ColoursFollowEnabledEditingErrorAndPlacement) {
  const UIColor grey = UIColor::white(0.88, 1);
  const UIColor red = UIColor::red();
  struct Case {
    const char* name;
    bool enabled, editing, error, bottom, highlighted;
    UIColor line, title, text;
  };
  const UIColor rest = UIColor::blue();
  const UIColor selected = UIColor::green();
  // The rows show an order of precedence. Disabled beats the error, and the error beats editing
  // for the line and the text. The title depends on placement: it turns red when it carries the
  // error, but keeps its rest or selected colour when the error is at the bottom. Highlighting
  // changes the title alone.
  const Case cases[] = {
      {"rest", true, false, false, false, false, UIColor::lightGray(), rest, UIColor::black()},
      {"editing", true, true, false, false, false, UIColor::black(), selected, UIColor::black()},
      {"error", true, false, true, false, false, red, red, red},
      {"error at bottom", true, false, true, true, false, red, rest, red},
      {"editing with error at bottom", true, true, true, true, false, red, selected, red},
      {"disabled with error", false, false, true, false, false, grey, grey, grey},
      {"highlighted", true, false, false, false, true, UIColor::lightGray(), selected, UIColor::black()},
  };
  for (const Case& c : cases) {
    auto field = makeField();
    field->setTitleColor(rest);
    field->setSelectedTitleColor(selected);
    if (c.bottom) field->setErrorMessagePlacement(ErrorMessagePlacement::bottom);
    if (c.editing) field->simulateTap();
    if (c.error) field->setErrorMessage("Invalid");
    if (c.highlighted) field->setHighlighted(true);
    // Set last, so the disabled row has to repaint colours that the error has already set.
    field->setEnabled(c.enabled);
    EXPECT_EQ(field->lineView()->backgroundColor(), c.line) << c.name;
    EXPECT_EQ(field->titleLabel()->textColor(), c.title) << c.name;
    // The qualified name reads the base class member, which is the colour the platform text field
    // itself holds.
    EXPECT_EQ(field->platform::UITextField::textColor, c.text) << c.name;
    EXPECT_EQ(field->errorLabel()->textColor(), red) << c.name;
  }
}

TEST_F(FloatingFieldTest, DefaultPlacementShowsTheErrorAsTitleUntilCleared) {
  auto field = makeField();
  field->setTitle("Email");
  field->setErrorMessage("Invalid");
  EXPECT_EQ(field->titleLabel()->text(), "INVALID");
  EXPECT_EQ(field->titleLabel()->alpha(), 1);
  EXPECT_EQ(field->errorLabel()->frame(), CGRect::zero());
  // An empty message counts as no error. The title text goes back to its own words, yet it is
  // hidden again because the field holds no text.
  field->setErrorMessage("");
  EXPECT_FALSE(field->hasErrorText());
  EXPECT_EQ(field->titleLabel()->alpha(), 0);
  EXPECT_EQ(field->titleLabel()->text(), "EMAIL");
}

TEST_F(FloatingFieldTest, BottomPlacementGrowsTheFieldByOneErrorLine) {
  auto field = makeField();
  field->setTitle("Email");
  const double before = field->intrinsicContentSize().height;
  const CGRect textBefore = field->textRect(field->bounds());
  field->setErrorMessagePlacement(ErrorMessagePlacement::bottom);
  field->setErrorMessage("Invalid");
  const double eh = field->errorHeight();
  EXPECT_EQ(field->titleLabel()->text(), "EMAIL");
  EXPECT_EQ(field->errorLabel()->text(), "INVALID");
  EXPECT_EQ(field->errorLabel()->alpha(), 1);
  EXPECT_DOUBLE_EQ(field->intrinsicContentSize().height, before + eh);
  // Nothing resizes the field here, so its bounds stay 60 high and the error line is taken out of
  // the text rectangle, while the intrinsic height grows by the same amount.
  const CGRect text = field->textRect(field->bounds());
  EXPECT_DOUBLE_EQ(text.size.height, textBefore.size.height - eh);
  // The error label sits right under the line.
  const CGRect line = field->lineViewRect(field->bounds(), true);
  EXPECT_DOUBLE_EQ(line.origin.y, text.maxY());
  // The gap is the selected line height even though the field is not being edited.
  EXPECT_DOUBLE_EQ(field->errorLabel()->frame().origin.y, line.origin.y + field->selectedLineHeight());
}

TEST_F(FloatingFieldTest, RightToLeftAlignsEverythingRightAndErrorAlignmentWins) {
  auto field = makeField();
  field->setIsLTRLanguage(false);
  EXPECT_EQ(field->textAlignment, platform::NSTextAlignment::right);
  EXPECT_EQ(field->titleLabel()->textAlignment(), platform::NSTextAlignment::right);
  field->setErrorLabelAlignment(platform::NSTextAlignment::center);
  EXPECT_EQ(field->errorLabel()->textAlignment(), platform::NSTextAlignment::center);
  EXPECT_EQ(field->titleLabel()->textAlignment(), platform::NSTextAlignment::right);
  // The title's inset does not switch sides: x is still 45, and only the alignment inside the
  // rectangle changes.
  EXPECT_EQ(field->titleLabelRect(field->bounds(), true).origin.x, 45);
}

TEST_F(FloatingFieldTest, SecureEntryLeavesTheCaretAtTheEnd) {
  auto field = makeField();
  field->setText("secret");
  field->setSelectedRange({2, 0});
  field->setSecureTextEntry(true);
  // The caret was put after the second character. Switching to secure entry moves it behind all
  // six, with nothing selected.
  EXPECT_EQ(field->selectedRange(), (platform::NSRange{6, 0}));
}

TEST_F(FloatingFieldTest, ForcedTitleVisibilityRunsOncePerChange) {
  auto field = makeField();
  field->setTitle("Email");
  int completions = 0;
  field->setTitleVisible(true, false, [&](bool) { ++completions; });
  EXPECT_EQ(field->titleLabel()->alpha(), 1);
  // The title is already visible, so this call changes nothing and its completion is not run; the
  // count stays at 1.
  field->setTitleVisible(true, false, [&](bool) { ++completions; });
  EXPECT_EQ(completions, 1);
}

TEST_F(FloatingFieldTest, TextAndPlaceholderRectanglesLeaveRoomForTitleAndLine) {
  auto field = makeField();
  const double th = field->titleHeight();
  const double sl = field->selectedLineHeight();
  // The title takes th from the top and the selected line sl from the bottom, so the text runs
  // from y = th to y = 60 - sl.
  EXPECT_EQ(field->textRect(field->bounds()), (CGRect{{0, th}, {300, 60 - th - sl}}));
  EXPECT_EQ(field->placeholderRect(field->bounds()), (CGRect{{0, th}, {300, 60 - th - sl}}));
  EXPECT_DOUBLE_EQ(field->intrinsicContentSize().height, th + field->font().lineHeight() + 7);
  field->setPlaceholder("Password");
  const auto& placeholder = field->attributedPlaceholder();
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->attributesAt(0).foregroundColor, UIColor::lightGray());
  field->setEnabled(false);
  EXPECT_EQ(field->attributedPlaceholder()->attributesAt(0).foregroundColor, UIColor::white(0.88, 1));
}

}  // namespace
}  // namespace app
