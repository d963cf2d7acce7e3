#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"

namespace app {

// Where an error text shows: in place of the title, or in its own label under the line.
enum class ErrorMessagePlacement { defaultPlacement, bottom };

// A one-line text field with a small upper-case title that floats in above the text once there
// is text, a line under the text that follows the editing state, and an error presentation.
// Every setter refreshes what it affects at once. Make it with `make`, which builds its subviews.
class SkyFloatingLabelTextField : public platform::UITextField {
 public:
  using CGFloat = platform::CGFloat;
  using CGRect = platform::CGRect;
  using UIColor = platform::UIColor;
  using UIFont = platform::UIFont;

  static std::shared_ptr<SkyFloatingLabelTextField> make(CGRect frame = CGRect::zero());
  explicit SkyFloatingLabelTextField(CGRect frame);

  bool isLTRLanguage() const { return isLTRLanguage_; }
  void setIsLTRLanguage(bool ltr);
  double titleFadeInDuration = 0.2;
  double titleFadeOutDuration = 0.3;

  UIColor placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(UIColor color);
  const std::optional<UIFont>& placeholderFont() const { return placeholderFont_; }
  void setPlaceholderFont(std::optional<UIFont> font);
  ErrorMessagePlacement errorMessagePlacement() const { return placement_; }
  void setErrorMessagePlacement(ErrorMessagePlacement placement);
  std::optional<platform::NSTextAlignment> errorLabelAlignment() const { return errorLabelAlignment_; }
  void setErrorLabelAlignment(std::optional<platform::NSTextAlignment> alignment);
  const UIFont& titleFont() const { return titleFont_; }
  void setTitleFont(UIFont font);

  UIColor titleColor() const { return titleColor_; }
  void setTitleColor(UIColor color);
  UIColor lineColor() const { return lineColor_; }
  void setLineColor(UIColor color);
  UIColor errorColor() const { return errorColor_; }
  void setErrorColor(UIColor color);
  std::optional<UIColor> lineErrorColor() const { return lineErrorColor_; }
  void setLineErrorColor(std::optional<UIColor> color);
  std::optional<UIColor> textErrorColor() const { return textErrorColor_; }
  void setTextErrorColor(std::optional<UIColor> color);
  std::optional<UIColor> titleErrorColor() const { return titleErrorColor_; }
  void setTitleErrorColor(std::optional<UIColor> color);
  UIColor disabledColor() const { return disabledColor_; }
  void setDisabledColor(UIColor color);
  UIColor selectedTitleColor() const { return selectedTitleColor_; }
  void setSelectedTitleColor(UIColor color);
  UIColor selectedLineColor() const { return selectedLineColor_; }
  void setSelectedLineColor(UIColor color);
  CGFloat lineHeight() const { return lineHeight_; }
  void setLineHeight(CGFloat height);
  CGFloat selectedLineHeight() const { return selectedLineHeight_; }
  void setSelectedLineHeight(CGFloat height);

  std::shared_ptr<platform::UIView> lineView() const { return lineView_; }
  std::shared_ptr<platform::UILabel> titleLabel() const { return titleLabel_; }
  std::shared_ptr<platform::UILabel> errorLabel() const { return errorLabel_; }
  // Applied to every text the title and error labels show; upper case by the locale by default.
  std::function<std::string(const std::string&)> titleFormatter;

  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  void setErrorMessage(std::optional<std::string> message);
  const std::optional<std::string>& selectedTitle() const { return selectedTitle_; }
  void setSelectedTitle(std::optional<std::string> title);
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title);

  bool isEditingOrSelected() const;
  bool hasErrorText() const;

  // The colour callers set; the drawn colour follows the state (`refreshTextColor`).
  const std::optional<UIColor>& textColor() const { return cachedTextColor_; }
  void setTextColor(std::optional<UIColor> color);
  void setPlaceholder(std::optional<std::string> placeholder);
  void setText(std::optional<std::string> text);
  void setSecureTextEntry(bool secure);
  // Kept apart from the control's own flag: it only colours the title.
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) override;
  void setSelected(bool selected) override;
  void setEnabled(bool enabled) override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  void setTitleVisible(bool visible, bool animated, std::function<void(bool)> completion = nullptr);
  virtual bool isTitleVisible() const;
  virtual bool isErrorVisible() const;

  // The text, the edited text and the placeholder sit under the title and above the line (and
  // the error label, when it is under the line).
  CGRect textRect(CGRect bounds) const override;
  CGRect editingRect(CGRect bounds) const override;
  CGRect placeholderRect(CGRect bounds) const override;
  virtual CGRect titleLabelRect(CGRect bounds, bool editing) const;
  virtual CGRect errorLabelRect(CGRect bounds, bool editing) const;
  virtual CGRect lineViewRect(CGRect bounds, bool editing) const;
  virtual CGFloat titleHeight() const;
  virtual CGFloat errorHeight() const;
  virtual CGFloat textHeight() const;

  void layoutSubviews() override;
  platform::CGSize intrinsicContentSize() const override;

 protected:
  // Builds the title, line and error views; `make` runs it once the field is shared.
  void configureSubviews();
  virtual void refreshColors();
  void refreshControl(bool animated);
  void refreshLineView();
  virtual void refreshLineColor();
  virtual void refreshTitleColor();
  virtual void refreshTextColor();
  virtual void refreshLabels(bool animated);
  virtual void refreshTitleVisibility(bool animated, std::function<void(bool)> completion);
  virtual void refreshErrorVisibility(bool animated, std::function<void(bool)> completion);
  virtual void refreshPlaceholder();
  virtual void applyTextAlignment();
  virtual std::optional<std::string> activeTitleText() const;
  void editingChanged() { refreshControl(true); }

 private:
  void refreshVisibility(const std::shared_ptr<platform::UILabel>& label, bool visible, CGRect frame,
                         bool animated, std::function<void(bool)> completion);
  static CGFloat lineHeightOf(const std::shared_ptr<platform::UILabel>& label);
  // `r` cut to the band between the title and the line (and a bottom error label).
  CGRect textBand(CGRect r) const;
  std::string formatted(const std::string& text) const;

  bool isLTRLanguage_;
  std::optional<UIColor> cachedTextColor_;
  UIColor placeholderColor_ = UIColor::lightGray();
  std::optional<UIFont> placeholderFont_;
  ErrorMessagePlacement placement_ = ErrorMessagePlacement::defaultPlacement;
  std::optional<platform::NSTextAlignment> errorLabelAlignment_;
  UIFont titleFont_ = UIFont::systemFont(13);
  UIColor titleColor_ = UIColor::white();
  UIColor lineColor_ = UIColor::lightGray();
  UIColor errorColor_ = UIColor::red();
  std::optional<UIColor> lineErrorColor_;
  std::optional<UIColor> textErrorColor_;
  std::optional<UIColor> titleErrorColor_;
  UIColor disabledColor_ = UIColor::white(0.88, 1.0);
  UIColor selectedTitleColor_ = UIColor::white();
  UIColor selectedLineColor_ = UIColor::black();
  CGFloat lineHeight_ = 0.5;
  CGFloat selectedLineHeight_ = 1.0;
  std::shared_ptr<platform::UIView> lineView_;
  std::shared_ptr<platform::UILabel> titleLabel_;
  std::shared_ptr<platform::UILabel> errorLabel_;
  std::optional<std::string> errorMessage_;
  bool highlighted_ = false;
  std::optional<std::string> selectedTitle_;
  std::optional<std::string> title_;
  bool titleVisible_ = false;
};

}  // namespace app
