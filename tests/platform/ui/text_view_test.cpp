#include "platform/ui/text/text_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/text/text_field.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

class JournalingTextViewDelegate : public UITextViewDelegate {
 public:
  explicit JournalingTextViewDelegate(std::vector<std::string>& journal) : journal_(journal) {}
  bool textViewShouldBeginEditing(UITextView&) override { return note("shouldBegin"), allowBegin; }
  void textViewDidBeginEditing(UITextView&) override { note("didBegin"); }
  bool textViewShouldEndEditing(UITextView&) override { return note("shouldEnd"), true; }
  void textViewDidEndEditing(UITextView&) override { note("didEnd"); }
  bool shouldChangeTextIn(UITextView& view, NSRange range, const std::string& text) override {
    note("shouldChange(" + std::to_string(range.location) + "," + std::to_string(range.length) + ",'" + text +
         "') old='" + view.text().value_or("<none>") + "'");
    return text != "x";
  }
  void textViewDidChange(UITextView& view) override { note("didChange '" + view.text().value_or("<none>") + "'"); }
  void textViewDidChangeSelection(UITextView& view) override {
    note("selection " + std::to_string(view.selectedRange().location));
  }
  bool allowBegin = true;

 private:
  void note(const std::string& what) { journal_.push_back(what); }
  std::vector<std::string>& journal_;
};

class UITextViewTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    view->setDelegate(delegate);
    window->addSubview(view);
  }
  std::vector<std::string> journal;
  std::shared_ptr<JournalingTextViewDelegate> delegate = std::make_shared<JournalingTextViewDelegate>(journal);
  std::shared_ptr<UITextView> view = std::make_shared<UITextView>(CGRect{0, 0, 200, 100});
};

TEST_F(UITextViewTest, TypingAsksWithTheOldTextThenReportsSelectionThenChange) {
  view->simulateTyping("hé");
  view->insertText("x");  // refused
  view->deleteBackward();
  view->resignFirstResponder();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "shouldBegin", "didBegin",
                         "shouldChange(0,0,'h') old=''", "selection 1", "didChange 'h'",
                         "shouldChange(1,0,'é') old='h'", "selection 2", "didChange 'hé'",
                         "shouldChange(2,0,'x') old='hé'",
                         "shouldChange(1,1,'') old='hé'", "selection 1", "didChange 'h'",
                         "shouldEnd", "didEnd"}));
  EXPECT_EQ(view->text(), "h");
  EXPECT_FALSE(view->isEditing());
}

TEST_F(UITextViewTest, NoTextDiffersFromEmptyTextAndCodeChangesAreSilent) {
  EXPECT_EQ(view->text(), "") << "a fresh text view holds the empty text";
  view->setText("");
  EXPECT_EQ(view->text(), "");
  view->setText(std::nullopt);
  EXPECT_FALSE(view->text().has_value());
  NSTextAttributes navy;
  navy.foregroundColor = UIColor::fromRGB(0x1F2A44);
  view->setAttributedText(NSAttributedString("No Supplements", navy));
  EXPECT_EQ(view->text(), "No Supplements");
  EXPECT_EQ(view->displayedText(), "No Supplements");
  view->setText("Itchy at night");
  EXPECT_EQ(view->attributedText()->string(), "Itchy at night");
  EXPECT_TRUE(journal.empty());
}

TEST_F(UITextViewTest, AReadOnlyViewTakesNoKeyboardAndARefusedBeginKeepsItClosed) {
  view->isEditable = false;
  view->setText("r.comments");
  view->simulateTyping("more");
  EXPECT_FALSE(view->isFirstResponder());
  EXPECT_EQ(view->text(), "r.comments");
  EXPECT_TRUE(journal.empty());

  view->isEditable = true;
  delegate->allowBegin = false;
  view->simulateTyping("more");
  EXPECT_EQ(journal, (std::vector<std::string>{"shouldBegin"}));
  EXPECT_EQ(view->text(), "r.comments");
}

TEST_F(UITextViewTest, FocusMovesBetweenFieldsAndTextViews) {
  auto field = std::make_shared<UITextField>();
  window->addSubview(field);
  field->addTarget(nullptr, [&](UIControl&) { journal.push_back("field editingDidEnd"); }, UIControlEventEditingDidEnd);
  field->simulateTap();
  view->simulateTap();
  EXPECT_EQ(journal, (std::vector<std::string>{"shouldBegin", "field editingDidEnd", "didBegin"}));
  EXPECT_TRUE(view->isFirstResponder());
  EXPECT_FALSE(field->isEditing());
  journal.clear();
  field->simulateTap();
  EXPECT_EQ(journal, (std::vector<std::string>{"shouldEnd", "didEnd"}));
  EXPECT_TRUE(field->isFirstResponder());
  // endEditing on the window ends a text view too.
  view->becomeFirstResponder();
  EXPECT_TRUE(window->endEditing(false));
  EXPECT_FALSE(view->isEditing());
}

TEST_F(UITextViewTest, ContentGrowsWithTheWrappedText) {
  view->setFont(*UIFont::named("Roboto-Regular", 18));
  const CGFloat line = view->font().lineHeight();
  view->setText("one");
  EXPECT_EQ(view->contentSize(), (CGSize{200, std::ceil(line) + 16}));
  view->setText("one\ntwo\nthree\nfour\nfive");
  EXPECT_EQ(view->contentSize().height, std::ceil(5 * line) + 16);
  // A long line wraps within the width, less the insets and the line padding.
  std::string words;
  for (int i = 0; i < 20; ++i) words += "itch ";
  view->setText(words);
  EXPECT_GT(view->contentSize().height, 2 * line);
  EXPECT_EQ(view->intrinsicContentSize().height, UIView::noIntrinsicMetric);
  view->isScrollEnabled = false;
  EXPECT_EQ(view->intrinsicContentSize().height, view->contentSize().height);
}

// Typing lays the text out again only from the line before the change; what it measures must be
// what laying out the whole text measures, whether words wrap onto a new line, fall back when a
// word is deleted, or a line is broken in the middle.
TEST_F(UITextViewTest, TypedTextMeasuresAsTheWholeTextLaidOutAtOnce) {
  view->setFont(*UIFont::named("Roboto-Regular", 18));
  auto whole = std::make_shared<UITextView>(CGRect{0, 0, 200, 100});
  whole->setFont(view->font());
  const auto sameAsWhole = [&](const std::string& step) {
    whole->setAttributedText(NSAttributedString(view->text().value_or("")));
    EXPECT_EQ(view->contentSize(), whole->contentSize()) << step << ": " << *view->text();
  };
  ASSERT_TRUE(view->becomeFirstResponder());
  for (const char key : std::string("Itchy patches behind both knees, worse at night\nand after a warm bath")) {
    view->insertText(std::string(1, key));
    sameAsWhole("typed");
  }
  // A long word in the middle of the first line pushes what follows down, then goes again.
  view->setSelectedRange({6, 0});
  for (const char key : std::string("-and-very-very-red")) view->insertText(std::string(1, key));
  sameAsWhole("inserted");
  for (int i = 0; i < 18; ++i) view->deleteBackward();
  sameAsWhole("deleted");
  view->setSelectedRange({0, 0});
  view->insertText("\n");
  sameAsWhole("broken");
  view->setSelectedRange({0, characterCount(*view->text())});
  view->deleteBackward();
  sameAsWhole("emptied");
}

}  // namespace
}  // namespace platform
