#include <gtest/gtest.h>

#include <type_traits>

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/packages/keyboard_manager.h"
#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/rendering/snapshot.h"
#include "platform/ui/text/text_field.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

class JournalingDelegate : public UITextFieldDelegate {
 public:
  explicit JournalingDelegate(std::vector<std::string>& journal) : journal_(journal) {}
  bool textFieldShouldBeginEditing(UITextField& f) override { return note("shouldBegin", f), true; }
  void textFieldDidBeginEditing(UITextField& f) override { note("didBegin", f); }
  bool textFieldShouldEndEditing(UITextField& f) override { return note("shouldEnd", f), allowEnd; }
  void textFieldDidEndEditing(UITextField& f) override { note("didEnd", f); }
  bool shouldChangeCharactersIn(UITextField& f, NSRange range, const std::string& text) override {
    note("shouldChange(" + std::to_string(range.location) + "," + std::to_string(range.length) + ",'" +
             text + "') old='" + f.text().value_or("<none>") + "'",
         f);
    return text != "x";
  }
  void textFieldDidChangeSelection(UITextField& f) override { note("selection", f); }
  bool allowEnd = true;

 private:
  void note(const std::string& what, UITextField& f) {
    journal_.push_back(*f.accessibilityIdentifier() + " " + what);
  }
  std::vector<std::string>& journal_;
};

class TextFieldTest : public UITest {
 protected:
  std::shared_ptr<UITextField> field(const std::string& id) {
    auto f = std::make_shared<UITextField>();
    f->setAccessibilityIdentifier(id);
    f->delegate = delegate;
    f->addTarget(nullptr, [this, id](UIControl&) { journal.push_back(id + " editingChanged"); },
                 UIControlEventEditingChanged);
    f->addTarget(nullptr, [this, id](UIControl&) { journal.push_back(id + " editingDidEnd"); },
                 UIControlEventEditingDidEnd);
    window->addSubview(f);
    return f;
  }
  std::vector<std::string> journal;
  std::shared_ptr<JournalingDelegate> delegate = std::make_shared<JournalingDelegate>(journal);
};

TEST_F(TextFieldTest, TypingAsksWithTheOldTextThenChangesThenReports) {
  auto one = field("one");
  one->becomeFirstResponder();
  journal.clear();
  one->insertText("4");
  one->insertText("x");  // refused by the delegate
  one->deleteBackward();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "one shouldChange(0,0,'4') old=''", "one editingChanged", "one selection",
                         "one shouldChange(1,0,'x') old='4'",
                         "one shouldChange(0,1,'') old='4'", "one editingChanged", "one selection"}));
  EXPECT_EQ(one->text(), "");
}

TEST_F(TextFieldTest, NoTextDiffersFromEmptyTextAndCodeChangesAreSilent) {
  auto one = field("one");
  EXPECT_EQ(one->text(), "") << "a fresh field holds the empty text";
  one->setText("");
  EXPECT_EQ(one->text(), "");
  one->setText(std::nullopt);
  EXPECT_FALSE(one->text().has_value());
  one->setText("12");
  EXPECT_TRUE(journal.empty());
  one->setPlaceholder("Code");
  one->setText("");
  EXPECT_EQ(one->displayedText(), "Code");
  one->setSecureTextEntry(true);
  one->setText("é1");
  EXPECT_EQ(one->displayedText(), "\u2022\u2022");
}

TEST_F(TextFieldTest, FocusMovesFromFieldToFieldAndEndEditingEndsItAtOnce) {
  auto one = field("one");
  auto two = field("two");
  one->simulateTap();
  journal.clear();
  two->becomeFirstResponder();
  EXPECT_EQ(journal, (std::vector<std::string>{"two shouldBegin", "one shouldEnd", "one didEnd",
                                               "one editingDidEnd", "two didBegin"}));
  EXPECT_TRUE(two->isFirstResponder());
  EXPECT_FALSE(one->isEditing());

  // A field that refuses to end keeps the focus; endEditing(force) takes it anyway.
  delegate->allowEnd = false;
  EXPECT_FALSE(one->becomeFirstResponder());
  EXPECT_TRUE(two->isFirstResponder());
  EXPECT_FALSE(window->endEditing(false));
  EXPECT_TRUE(window->endEditing(true));
  EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);
  delegate->allowEnd = true;

  // Taking a field off the window ends its editing.
  one->becomeFirstResponder();
  one->removeFromSuperview();
  EXPECT_FALSE(one->isFirstResponder());
}

// Moves only the text, as a field with a view of its own at its leading edge does.
class IndentedField : public UITextField {
 public:
  using UITextField::UITextField;
  CGRect textRect(CGRect bounds) const override { return bounds.insetBy(30, 0); }
};

TEST_F(TextFieldTest, RectanglesKeepClearOfTheBorderAndSubclassesMoveThem) {
  const CGRect bounds{0, 0, 200, 40};
  for (const auto& [style, inset] : std::vector<std::pair<UITextBorderStyle, CGFloat>>{
           {UITextBorderStyle::none, 0}, {UITextBorderStyle::line, 7},
           {UITextBorderStyle::bezel, 7}, {UITextBorderStyle::roundedRect, 7}}) {
    UITextField plain(bounds);
    plain.borderStyle = style;
    const CGRect expected = bounds.insetBy(inset, 0);
    EXPECT_EQ(plain.textRect(bounds), expected) << inset;
    EXPECT_EQ(plain.editingRect(bounds), expected) << inset;
    EXPECT_EQ(plain.placeholderRect(bounds), expected) << inset;
  }
  // Through the platform type the subclass's rectangle answers; the other two stay the platform's.
  const std::shared_ptr<UITextField> indented = std::make_shared<IndentedField>(bounds);
  EXPECT_EQ(indented->textRect(bounds), (CGRect{30, 0, 140, 40}));
  EXPECT_EQ(indented->editingRect(bounds), bounds);
  EXPECT_EQ(indented->placeholderRect(bounds), bounds);
}

// Side views sit at the ends where their modes show them, and the text keeps clear of them.
TEST_F(TextFieldTest, SideViewsShowAsTheirModesSayAndTheTextKeepsClearOfThem) {
  auto f = field("padded");
  f->setFrame({0, 0, 200, 40});
  f->leftView = std::make_shared<UIView>(CGRect{0, 0, 10, 40});
  f->leftViewMode = UITextFieldViewMode::always;
  f->rightView = std::make_shared<UIView>(CGRect{0, 0, 24, 24});
  f->rightViewMode = UITextFieldViewMode::whileEditing;
  f->layoutIfNeeded();
  EXPECT_EQ(f->textRect(f->bounds()), (CGRect{10, 0, 190, 40}));
  EXPECT_EQ(f->leftView->superview(), f);
  EXPECT_EQ(f->leftView->frame(), (CGRect{0, 0, 10, 40}));
  EXPECT_EQ(f->rightView->superview(), nullptr) << "shown only while editing";

  ASSERT_TRUE(f->becomeFirstResponder());
  f->setNeedsLayout();
  f->layoutIfNeeded();
  EXPECT_EQ(f->editingRect(f->bounds()), (CGRect{10, 0, 166, 40}));
  EXPECT_EQ(f->rightView->frame(), (CGRect{176, 8, 24, 24}));
  EXPECT_EQ(f->rightView->superview(), f);
  // A side view narrower than the border's padding leaves the padding.
  f->borderStyle = UITextBorderStyle::roundedRect;
  f->leftView->setFrame({0, 0, 4, 40});
  EXPECT_EQ(f->textRect(f->bounds()).minX(), 7);
}

TEST_F(TextFieldTest, CaretSitsAfterTheCharacterItFollowsInTheEditingRectangle) {
  auto one = field("one");
  one->setFrame({10, 10, 200, 40});
  one->borderStyle = UITextBorderStyle::roundedRect;
  one->setText("ab");
  EXPECT_FALSE(one->caretRect()) << "no caret before editing";
  one->becomeFirstResponder();
  const UIFont& font = one->font();
  const CGRect box = one->editingRect(one->bounds());
  struct Case {
    NSTextAlignment alignment;
    bool secure;
    std::size_t location;
    CGFloat x;
  };
  const std::string dots = "\u2022\u2022";
  for (const Case& c : {Case{NSTextAlignment::left, false, 2, 7 + font.widthOf("ab")},
                        Case{NSTextAlignment::left, false, 1, 7 + font.widthOf("a")},
                        Case{NSTextAlignment::center, false, 0, 100 - font.widthOf("ab") / 2},
                        Case{NSTextAlignment::right, false, 2, 193},
                        Case{NSTextAlignment::left, true, 2, 7 + font.widthOf(dots)}}) {
    one->textAlignment = c.alignment;
    one->setSecureTextEntry(c.secure);
    one->setSelectedRange({c.location, 0});
    const auto caret = one->caretRect();
    ASSERT_TRUE(caret);
    // The caret's right edge stays inside the box, so a caret at its end stands just within it.
    EXPECT_DOUBLE_EQ(caret->minX(), std::min(c.x, box.maxX() - caret->width())) << c.location;
    EXPECT_DOUBLE_EQ(caret->midY(), box.midY());
    EXPECT_DOUBLE_EQ(caret->height(), font.lineHeight());
  }
  // Text wider than the box leaves the caret at the box's end.
  one->setSecureTextEntry(false);
  one->textAlignment = NSTextAlignment::left;
  one->setText(std::string(60, 'W'));
  EXPECT_DOUBLE_EQ(one->caretRect()->maxX(), box.maxX());
}

// A phone scrolls an edited field's text to its caret: with the caret at the end of a long text
// the end shows whole, up to the caret, where a field not being edited shows its start and an
// ellipsis; with the caret at the start the start shows.
TEST_F(TextFieldTest, AnEditedFieldShowsTheTextAroundTheCaret) {
  const std::string tail = "WWWW";
  const std::string text = std::string(120, '.') + tail;
  auto edited = field("edited");
  edited->setFrame({10, 10, 200, 40});
  edited->setText(text);
  auto reference = field("reference");
  reference->setFrame({10, 60, 200, 40});
  reference->setText(tail);
  edited->becomeFirstResponder();
  edited->setSelectedRange({text.size(), 0});

  const CGRect box = edited->editingRect(edited->bounds());
  const CGFloat tailWidth = edited->font().widthOf(tail);
  const CGFloat caret = edited->caretRect()->minX();
  EXPECT_DOUBLE_EQ(edited->editingTextX() + edited->font().widthOf(text), caret) << "the text ends at the caret";
  const auto editedImage = snapshotImage(*edited);
  const auto referenceImage = snapshotImage(*reference);
  ASSERT_TRUE(editedImage && referenceImage);
  const int tailInk = testing_support::darkPixels(*editedImage, {caret - tailWidth, box.minY(), tailWidth, box.size.height});
  const int wholeTailInk = testing_support::darkPixels(*referenceImage, {box.minX(), box.minY(), tailWidth, box.size.height});
  ASSERT_GT(wholeTailInk, 0);
  EXPECT_NEAR(tailInk, wholeTailInk, wholeTailInk / 10) << "the text's last letters before the caret";

  edited->setSelectedRange({0, 0});
  EXPECT_DOUBLE_EQ(edited->editingTextX(), box.minX());
  EXPECT_DOUBLE_EQ(edited->caretRect()->minX(), box.minX());
}

TEST_F(UITest, ControlsSendActionsOnlyForParticipantActions) {
  auto button = std::make_shared<UIButton>(UIButton::ButtonType::system);
  window->addSubview(button);
  int taps = 0;
  int token = 0;
  button->addTarget(&token, [&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
  button->setSelected(true);
  button->setEnabled(true);
  EXPECT_EQ(taps, 0);
  button->simulateTap();
  EXPECT_EQ(taps, 1);
  button->setEnabled(false);
  button->simulateTap();
  button->setEnabled(true);
  button->setHidden(true);
  button->simulateTap();
  EXPECT_EQ(taps, 1);
  button->setHidden(false);
  button->removeTarget(&token, UIControlEventTouchUpInside);
  button->simulateTap();
  EXPECT_EQ(taps, 1);
}

// Responders have identity; others point at them weakly.
static_assert(!std::is_copy_constructible_v<UIResponder> && !std::is_copy_assignable_v<UIResponder>);
static_assert(!std::is_copy_constructible_v<UIButton> && !std::is_move_constructible_v<UITextField>);

TEST_F(UITest, AMemberFunctionTargetIsHeldWeaklyAndSkippedOnceGone) {
  struct Screen {
    explicit Screen(int& taps) : taps(taps) {}
    void tapped() { ++taps; }
    int& taps;
  };
  struct SettingsScreen : Screen {
    using Screen::Screen;
  };
  int taps = 0;
  auto button = std::make_shared<UIButton>(UIButton::ButtonType::system);
  window->addSubview(button);
  auto screen = std::make_shared<SettingsScreen>(taps);
  std::weak_ptr<SettingsScreen> watched = screen;
  button->addTarget(screen, &Screen::tapped, UIControlEventTouchUpInside);
  button->simulateTap();
  EXPECT_EQ(taps, 1);

  screen.reset();
  EXPECT_TRUE(watched.expired()) << "the control does not keep its target";
  button->simulateTap();
  EXPECT_EQ(taps, 1);
}

TEST_F(UITest, ButtonShowsTheNormalStateWhereAStateHasNoValueOfItsOwn) {
  auto shared = std::make_shared<UIButton>();
  UIButton& button = *shared;
  button.setTitle("Set", UIControlStateNormal);
  button.setTitleColor(UIColor::red(), UIControlStateNormal);
  button.setTitle("Selected", UIControlStateSelected);
  EXPECT_EQ(button.currentTitle(), "Set");
  button.setSelected(true);
  EXPECT_EQ(button.currentTitle(), "Selected");
  EXPECT_EQ(button.currentTitleColor(), UIColor::red());
  button.setEnabled(false);  // selected and disabled: the selected title
  EXPECT_EQ(button.currentTitle(), "Selected");
  EXPECT_EQ(button.titleLabel()->text(), "Selected");
  EXPECT_EQ(button.displayedText(), "Selected");
}

TEST_F(UITest, ButtonTitleSitsWhereItsHorizontalAlignmentSays) {
  auto button = std::make_shared<UIButton>();
  button->setFrame(CGRect{0, 0, 200, 44});
  button->contentEdgeInsets = UIEdgeInsets{0, 10, 0, 10};
  button->setTitle("Yes", UIControlStateNormal);
  const CGFloat width = button->titleLabel()->intrinsicContentSize().width;
  const std::pair<UIControlContentHorizontalAlignment, CGFloat> cases[] = {
      {UIControlContentHorizontalAlignment::center, 100 - width / 2},
      {UIControlContentHorizontalAlignment::left, 10},
      {UIControlContentHorizontalAlignment::leading, 10},
      {UIControlContentHorizontalAlignment::fill, 10},
      {UIControlContentHorizontalAlignment::right, 190 - width},
      {UIControlContentHorizontalAlignment::trailing, 190 - width},
  };
  for (const auto& [alignment, x] : cases) {
    button->contentHorizontalAlignment = alignment;
    button->layoutSubviews();
    EXPECT_DOUBLE_EQ(button->titleLabel()->frame().minX(), x) << static_cast<int>(alignment);
  }
}

TEST_F(UITest, AnimationsApplyAtOnceAndCompleteOnTheTestClock) {
  useTestClock();
  auto view = std::make_shared<UIView>();
  std::vector<bool> finished;
  UIView::animate(0.3, 0.2, UIViewAnimationOptionCurveEaseIn, [&] { view->setAlpha(0); },
                  [&](bool done) { finished.push_back(done); });
  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(UIView::lastAnimation()->duration, 0.3);
  EXPECT_EQ(UIView::lastAnimation()->options, UIViewAnimationOptionCurveEaseIn);
  RunLoop::main().runUntilIdle();
  RunLoop::main().runFor(0.49);
  EXPECT_TRUE(finished.empty());
  RunLoop::main().runFor(0.01);
  EXPECT_EQ(finished, std::vector<bool>{true});
  UIView::animate(0, [] {}, [&](bool done) { finished.push_back(done); });
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(finished.size(), 2u);
}

TEST_F(UITest, AlertIsTappedByButtonTitleAndRunsItsHandlerAfterDismissal) {
  auto root = std::make_shared<UIViewController>();
  show(root);
  auto alert = std::make_shared<UIAlertController>("Incorrect Passcode!", "", UIAlertController::Style::alert);
  std::vector<std::string> tapped;
  alert->addAction(std::make_shared<UIAlertAction>("Retry", UIAlertAction::Style::cancel,
                                                   [&](UIAlertAction& a) { tapped.push_back(*a.title()); }));
  root->present(alert, true);
  EXPECT_EQ(root->appearance(), UIViewController::Appearance::appeared);  // alerts do not cover
  EXPECT_FALSE(alert->simulateTapAction("OK"));
  EXPECT_TRUE(alert->simulateTapAction("Retry"));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_TRUE(tapped.empty());
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(tapped, std::vector<std::string>{"Retry"});
}

TEST_F(UITest, ProgressHudsStackAndEachHideRemovesTheMostRecent) {
  auto view = std::make_shared<UIView>(CGRect{0, 0, 300, 500});
  EXPECT_FALSE(ProgressHUD::hide(*view, true));  // none shown: nothing happens
  auto first = ProgressHUD::showAdded(view, true);
  first->label()->setText("Loading");
  auto second = ProgressHUD::showAdded(view, true);
  second->label()->setText("Saving");
  EXPECT_EQ(ProgressHUD::allHUDs(*view).size(), 2u);
  EXPECT_EQ(ProgressHUD::hudFor(*view), second);
  EXPECT_EQ(first->frame(), view->bounds());
  EXPECT_TRUE(ProgressHUD::hide(*view, true));
  EXPECT_EQ(ProgressHUD::hudFor(*view), first);
  EXPECT_TRUE(ProgressHUD::hide(*view, false));
  EXPECT_FALSE(ProgressHUD::hide(*view, false));
  EXPECT_TRUE(view->subviews().empty());
}

TEST_F(UITest, KeyboardManagerIsOneSharedSwitch) {
  KeyboardManager::shared().enable = true;
  EXPECT_TRUE(KeyboardManager::shared().enable);
  KeyboardManager::shared().enable = false;
}

class PasscodeScreen : public UIViewController {
 public:
  void viewDidLoad() override { ++loads; }
  int loads = 0;
};

TEST_F(UITest, StoryboardAnswersNoneForUnknownScenesAndWrongClasses) {
  UIStoryboard::registerScene("Main", "SetPasscodeViewController", [] { return std::make_shared<PasscodeScreen>(); });
  UIStoryboard::registerScene("Main", "Plain", [] { return std::make_shared<UIViewController>(); });
  std::vector<std::string> listed;
  for (const auto& scene : UIStoryboard::registeredScenes()) listed.push_back(scene.storyboard + "/" + scene.identifier);
  EXPECT_EQ(listed, (std::vector<std::string>{"Main/Plain", "Main/SetPasscodeViewController"}));
  EXPECT_EQ(UIStoryboard::named("Missing"), nullptr);
  auto main = UIStoryboard::named("Main");
  ASSERT_NE(main, nullptr);
  auto screen = main->instantiateViewController<PasscodeScreen>("SetPasscodeViewController");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->loads, 0);  // the view loads when it is first shown
  EXPECT_EQ(screen->storyboard()->name(), "Main");
  show(screen);
  EXPECT_EQ(screen->loads, 1);

  clearLogged();
  EXPECT_EQ(main->instantiateViewController("Nope"), nullptr);
  EXPECT_TRUE(loggedLineContaining("no scene Nope"));
  EXPECT_EQ(main->instantiateViewController<PasscodeScreen>("Plain"), nullptr);
  EXPECT_TRUE(loggedLineContaining("not of the expected class"));
}

class Cell : public UIView {
 public:
  void awakeFromNib() override { awoken = true; }
  bool awoken = false;
};

TEST_F(UITest, NibBuildsItsViewsAndWakesThem) {
  UINib::registerNib("Cell", [](UIResponder*) {
    auto cell = std::make_shared<Cell>();
    cell->addSubview(std::make_shared<Cell>());
    return cell;
  });
  auto cell = UINib::named("Cell")->instantiate<Cell>();
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->awoken);
  EXPECT_TRUE(std::static_pointer_cast<Cell>(cell->subviews()[0])->awoken);
  EXPECT_EQ(UINib::named("Nope"), nullptr);
}

}  // namespace
}  // namespace platform
