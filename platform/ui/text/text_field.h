#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/font.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/text/attributed_string.h"
#include "platform/ui/text/text_input_traits.h"
#include "platform/ui/text/text_range.h"

namespace platform {

class UITextField;

// Optional members answer as the platform does when a delegate leaves them out.
class UITextFieldDelegate {
 public:
  virtual ~UITextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(UITextField& /*field*/) { return true; }
  virtual void textFieldDidBeginEditing(UITextField& /*field*/) {}
  virtual bool textFieldShouldEndEditing(UITextField& /*field*/) { return true; }
  virtual void textFieldDidEndEditing(UITextField& /*field*/) {}
  // Asked before typed text replaces `range`; the field still holds the old text.
  virtual bool shouldChangeCharactersIn(UITextField& /*field*/, NSRange /*range*/,
                                        const std::string& /*replacement*/) {
    return true;
  }
  virtual void textFieldDidChangeSelection(UITextField& /*field*/) {}
  virtual bool textFieldShouldClear(UITextField& /*field*/) { return true; }
  virtual bool textFieldShouldReturn(UITextField& /*field*/) { return true; }
};

enum class UITextBorderStyle { none, line, bezel, roundedRect };
enum class UITextFieldViewMode { never, whileEditing, unlessEditing, always };

// One line of editable text. A fresh field holds the empty text, as the phone's does; code may
// still set no text (absent), which differs from empty text. Setting text in code
// sends no event and asks no delegate; typing (`insertText`, `deleteBackward`) asks the delegate
// with the old text, changes it, then sends editing-changed and reports the new selection.
class UITextField : public UIControl {
 public:
  UITextField() : UITextField(CGRect::zero()) {}
  explicit UITextField(CGRect frame);

  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text);
  const std::optional<std::string>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::string> placeholder);
  const std::optional<NSAttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
  void setAttributedPlaceholder(std::optional<NSAttributedString> placeholder);
  const UIFont& font() const { return font_; }
  void setFont(UIFont font) { font_ = std::move(font); }
  UIColor textColor = UIColor::black();
  NSTextAlignment textAlignment = NSTextAlignment::natural;
  UITextBorderStyle borderStyle = UITextBorderStyle::none;
  UITextInputTraits traits;
  bool isSecureTextEntry() const { return traits.isSecureTextEntry; }
  void setSecureTextEntry(bool secure) { traits.isSecureTextEntry = secure; }
  UIKeyboardType keyboardType() const { return traits.keyboardType; }
  void setKeyboardType(UIKeyboardType type) { traits.keyboardType = type; }
  bool clearsOnBeginEditing = false;
  UITextFieldViewMode clearButtonMode = UITextFieldViewMode::never;
  std::shared_ptr<UIView> leftView;
  UITextFieldViewMode leftViewMode = UITextFieldViewMode::never;
  std::shared_ptr<UIView> rightView;
  UITextFieldViewMode rightViewMode = UITextFieldViewMode::never;
  std::shared_ptr<UIView> inputView;
  std::shared_ptr<UIView> inputAccessoryView;
  std::weak_ptr<UITextFieldDelegate> delegate;

  bool isEditing() const { return editing_; }
  // The caret is a range of length 0.
  NSRange selectedRange() const { return selection_; }
  void setSelectedRange(NSRange range);

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  // Asks should-begin, lets the previous responder end its editing, then reports the start.
  bool becomeFirstResponder() override;
  // Asks should-end, then reports the end.
  bool resignFirstResponder() override;

  // A user's keyboard.
  void insertText(const std::string& text);
  void deleteBackward();
  void simulateReturn();
  void simulateClear();
  // A tap focuses the field.
  void simulateTap() override;

  // The text a user sees: the text (dots when secure), else the placeholder.
  std::optional<std::string> displayedText() const override;
  CGSize intrinsicContentSize() const override;

  // Where the text shows at rest, while it is edited, and where the placeholder shows, within
  // `bounds`: clear of the border. Subclasses move them to make room for views of their own;
  // drawing and the caret follow them.
  virtual CGRect textRect(CGRect bounds) const;
  virtual CGRect editingRect(CGRect bounds) const;
  virtual CGRect placeholderRect(CGRect bounds) const;
  // Where the left and right views sit, at the field's ends; empty where their modes hide them.
  virtual CGRect leftViewRect(CGRect bounds) const;
  virtual CGRect rightViewRect(CGRect bounds) const;
  // Puts the left and right views in their rectangles, shown where their modes say.
  void layoutSubviews() override;
  // While editing: a thin bar in the editing rectangle after the character the caret follows,
  // in the field's own coordinates. None otherwise.
  std::optional<CGRect> caretRect() const;
  // While editing, where the shown text starts, in the field's own coordinates: where its
  // alignment puts it when it fits the editing rectangle; scrolled left, as a phone scrolls it,
  // just far enough for the caret to show when it does not.
  CGFloat editingTextX() const;

 private:
  void replace(NSRange range, const std::string& replacement);
  bool shows(UITextFieldViewMode mode) const;

  std::optional<std::string> text_ = std::string();
  std::optional<std::string> placeholder_;
  std::optional<NSAttributedString> attributedPlaceholder_;
  UIFont font_;
  bool editing_ = false;
  NSRange selection_;
};

}  // namespace platform
