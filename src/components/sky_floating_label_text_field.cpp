/*
 * Draws a text field whose title, line and error follow its state. Setters and focus or editing
 * events store their change and then call the refreshes, which work out colours, texts and frames
 * afresh from the stored fields, so the order in which callers set properties hardly matters.
 * Colours rank the disabled state over an error, and an error over editing. The rect methods split
 * the height into title, text band, line and, for the bottom placement, error label; both the
 * refreshes and the layout pass use them, so the two agree on where things sit.
 */
#include "src/components/sky_floating_label_text_field.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/foundation/locale.h"
#include "platform/ui/screen.h"

namespace app {

using platform::CGFloat;
using platform::CGRect;
using platform::UIColor;

namespace {

// The application lays out right to left when the device's language is written that way.
bool applicationIsLeftToRight() {
  // The code must match one of the five exactly: "ar" is found and gives false, while "en" is not
  // found and gives true, as does any code outside the list.
  constexpr std::array<std::string_view, 5> rightToLeft{"ar", "he", "fa", "ur", "yi"};
  const std::string language = platform::Locale::current().languageCode();
  return std::find(rightToLeft.begin(), rightToLeft.end(), language) == rightToLeft.end();
}

}  // namespace

// The subviews are built after the constructor has finished because configureSubviews calls
// virtual refreshes, and a call made during construction would not reach a subclass's overrides.
// Until it has run, the labels and the line are null, which is why the refreshes check for them.
std::shared_ptr<SkyFloatingLabelTextField> SkyFloatingLabelTextField::make(CGRect frame) {
  auto field = std::make_shared<SkyFloatingLabelTextField>(frame);
  field->configureSubviews();
  return field;
}

SkyFloatingLabelTextField::SkyFloatingLabelTextField(CGRect frame)
    : UITextField(frame), isLTRLanguage_(applicationIsLeftToRight()) {
  // The locale is looked up each time a text is formatted, whereas the layout direction above is
  // read once, at construction.
  titleFormatter = [](const std::string& text) { return platform::Locale::current().uppercased(text); };
}

void SkyFloatingLabelTextField::configureSubviews() {
  borderStyle = platform::UITextBorderStyle::none;

  titleLabel_ = std::make_shared<platform::UILabel>();
  titleLabel_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                   platform::UIViewAutoresizingFlexibleHeight);
  titleLabel_->setFont(titleFont_);
  // The label starts out invisible and without text; the first refreshLabels fills it and decides
  // whether it shows.
  titleLabel_->setAlpha(0);
  titleLabel_->setTextColor(titleColor_);
  addSubview(titleLabel_);

  // The line must exist before the two height setters run, since each of them goes on to refresh
  // its frame.
  if (!lineView_) {
    lineView_ = std::make_shared<platform::UIView>();
    lineView_->setUserInteractionEnabled(false);
    // Two device pixels at rest, twice that while editing.
    setLineHeight(2 / platform::UIScreen::main().scale());
    // This reads the value the call above has just stored. At a screen scale of 2 the resting line
    // is 2 / 2 = 1 point and this one 2 points; in the other order it would be twice the 0.5
    // default.
    setSelectedLineHeight(2 * lineHeight_);
  }
  lineView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                 platform::UIViewAutoresizingFlexibleTopMargin);
  addSubview(lineView_);

  errorLabel_ = std::make_shared<platform::UILabel>();
  errorLabel_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                   platform::UIViewAutoresizingFlexibleHeight);
  errorLabel_->setFont(titleFont_);
  errorLabel_->setAlpha(0);
  errorLabel_->setTextColor(errorColor_);
  addSubview(errorLabel_);

  refreshColors();
  // This brings the title in or out, with animation, as the user's editing adds the first
  // character or removes the last one. A text set through setText refreshes without animation.
  addTarget(this, [this](platform::UIControl&) { editingChanged(); },
            platform::UIControlEventEditingChanged);
  // This comes after both labels exist, because applyTextAlignment passes over a missing one.
  applyTextAlignment();
}

// Setters.

void SkyFloatingLabelTextField::setIsLTRLanguage(bool ltr) {
  isLTRLanguage_ = ltr;
  applyTextAlignment();
}

void SkyFloatingLabelTextField::setPlaceholderColor(UIColor color) {
  placeholderColor_ = color;
  refreshPlaceholder();
}

void SkyFloatingLabelTextField::setPlaceholderFont(std::optional<UIFont> font) {
  placeholderFont_ = std::move(font);
  refreshPlaceholder();
}

// The placement decides which label carries the error, whether the title takes the error colour
// and where the line lies, so the whole control is refreshed.
void SkyFloatingLabelTextField::setErrorMessagePlacement(ErrorMessagePlacement placement) {
  placement_ = placement;
  refreshControl(false);
  refreshPlaceholder();
}

void SkyFloatingLabelTextField::setErrorLabelAlignment(std::optional<platform::NSTextAlignment> alignment) {
  errorLabelAlignment_ = alignment;
  applyTextAlignment();
}

void SkyFloatingLabelTextField::setTitleFont(UIFont font) {
  titleFont_ = std::move(font);
  refreshLabels(false);
}

void SkyFloatingLabelTextField::setTitleColor(UIColor color) {
  titleColor_ = color;
  refreshTitleColor();
}

void SkyFloatingLabelTextField::setLineColor(UIColor color) {
  lineColor_ = color;
  refreshLineView();
}

// This colour is also the fallback for the line, text and title error colours, so a change can
// reach all of them and not just the error label.
void SkyFloatingLabelTextField::setErrorColor(UIColor color) {
  errorColor_ = color;
  refreshColors();
}

void SkyFloatingLabelTextField::setLineErrorColor(std::optional<UIColor> color) {
  lineErrorColor_ = color;
  refreshColors();
}

void SkyFloatingLabelTextField::setTextErrorColor(std::optional<UIColor> color) {
  textErrorColor_ = color;
  refreshColors();
}

void SkyFloatingLabelTextField::setTitleErrorColor(std::optional<UIColor> color) {
  titleErrorColor_ = color;
  refreshColors();
}

void SkyFloatingLabelTextField::setDisabledColor(UIColor color) {
  disabledColor_ = color;
  refreshControl(false);
  refreshPlaceholder();
}

void SkyFloatingLabelTextField::setSelectedTitleColor(UIColor color) {
  selectedTitleColor_ = color;
  refreshTitleColor();
}

void SkyFloatingLabelTextField::setSelectedLineColor(UIColor color) {
  selectedLineColor_ = color;
  refreshLineView();
}

void SkyFloatingLabelTextField::setLineHeight(CGFloat height) {
  lineHeight_ = height;
  refreshLineView();
  setNeedsDisplay();
}

// This height counts even when the field is at rest: textBand always reserves it and
// errorLabelRect always starts below it, so changing it moves more than the line.
void SkyFloatingLabelTextField::setSelectedLineHeight(CGFloat height) {
  selectedLineHeight_ = height;
  refreshLineView();
  setNeedsDisplay();
}

void SkyFloatingLabelTextField::setErrorMessage(std::optional<std::string> message) {
  errorMessage_ = std::move(message);
  refreshControl(true);
}

void SkyFloatingLabelTextField::setSelectedTitle(std::optional<std::string> title) {
  selectedTitle_ = std::move(title);
  refreshControl(false);
}

void SkyFloatingLabelTextField::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  refreshControl(false);
}

bool SkyFloatingLabelTextField::isEditingOrSelected() const {
  return UITextField::isEditing() || isSelected();
}

// A present but empty message counts as no error, so callers may clear an error with either an
// empty string or none.
bool SkyFloatingLabelTextField::hasErrorText() const {
  return errorMessage_ && !errorMessage_->empty();
}

// Platform members.

void SkyFloatingLabelTextField::setTextColor(std::optional<UIColor> color) {
  // Only the stored colour changes here. While the field is disabled or shows an error the drawn
  // colour stays as it is, and the new one appears once that state ends.
  cachedTextColor_ = color;
  refreshControl(false);
}

void SkyFloatingLabelTextField::setPlaceholder(std::optional<std::string> placeholder) {
  UITextField::setPlaceholder(std::move(placeholder));
  setNeedsDisplay();
  // This reads the placeholder back from the base class, so it has to follow the base setter.
  refreshPlaceholder();
  // The placeholder is the last fallback for the title, so the title's text may have changed too.
  refreshLabels(false);
}

void SkyFloatingLabelTextField::setText(std::optional<std::string> text) {
  UITextField::setText(std::move(text));
  refreshControl(false);
}

void SkyFloatingLabelTextField::setSecureTextEntry(bool secure) {
  UITextField::setSecureTextEntry(secure);
  // Switching the keyboard would otherwise leave the caret where it was.
  setSelectedRange({0, 0});
  // The range is a location and a length, so this puts the caret after the last character with
  // nothing selected: {3, 0} for "abc", and {0, 0} when there is no text.
  setSelectedRange({platform::characterCount(UITextField::text().value_or("")), 0});
}

void SkyFloatingLabelTextField::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  refreshTitleColor();
  refreshLineView();
}

void SkyFloatingLabelTextField::setSelected(bool selected) {
  UITextField::setSelected(selected);
  refreshControl(true);
}

// The base flag is set first because the refreshes read isEnabled() to choose the disabled colour.
// refreshControl does not touch the placeholder, hence the separate call.
void SkyFloatingLabelTextField::setEnabled(bool enabled) {
  UITextField::setEnabled(enabled);
  refreshControl(false);
  refreshPlaceholder();
}

bool SkyFloatingLabelTextField::becomeFirstResponder() {
  // The base call comes first so that the refresh sees the new editing state; the refresh runs
  // whether or not focus was gained.
  const bool result = UITextField::becomeFirstResponder();
  refreshControl(true);
  return result;
}

bool SkyFloatingLabelTextField::resignFirstResponder() {
  const bool result = UITextField::resignFirstResponder();
  refreshControl(true);
  return result;
}

// Refreshes.

void SkyFloatingLabelTextField::refreshControl(bool animated) {
  // Only the labels can animate; colours and the line change at once.
  refreshColors();
  refreshLineView();
  refreshLabels(animated);
}

void SkyFloatingLabelTextField::refreshLineView() {
  if (!lineView_) return;
  lineView_->setFrame(lineViewRect(bounds(), isEditingOrSelected()));
  refreshLineColor();
}

void SkyFloatingLabelTextField::refreshColors() {
  refreshLineColor();
  refreshTitleColor();
  refreshTextColor();
  if (errorLabel_) errorLabel_->setTextColor(errorColor_);
}

void SkyFloatingLabelTextField::refreshLineColor() {
  if (!lineView_) return;
  if (!isEnabled()) {
    lineView_->setBackgroundColor(disabledColor_);
  } else if (hasErrorText()) {
    lineView_->setBackgroundColor(lineErrorColor_.value_or(errorColor_));
  } else {
    lineView_->setBackgroundColor(isEditingOrSelected() ? selectedLineColor_ : lineColor_);
  }
}

// With the bottom placement an error leaves the title in its normal colours, because the error
// text then has a label of its own.
void SkyFloatingLabelTextField::refreshTitleColor() {
  if (!titleLabel_) return;
  if (!isEnabled()) {
    titleLabel_->setTextColor(disabledColor_);
  } else if (hasErrorText() && placement_ == ErrorMessagePlacement::defaultPlacement) {
    titleLabel_->setTextColor(titleErrorColor_.value_or(errorColor_));
  } else {
    titleLabel_->setTextColor(isEditingOrSelected() || highlighted_ ? selectedTitleColor_ : titleColor_);
  }
}

void SkyFloatingLabelTextField::refreshTextColor() {
  if (!isEnabled()) {
    // The base member is written directly. Going through setTextColor would overwrite the caller's
    // stored colour with a state colour and call back into this refresh without end.
    UITextField::textColor = disabledColor_;
  } else if (hasErrorText()) {
    UITextField::textColor = textErrorColor_.value_or(errorColor_);
  } else {
    UITextField::textColor = cachedTextColor_.value_or(UIColor::black());
  }
}

void SkyFloatingLabelTextField::refreshPlaceholder() {
  const auto& text = UITextField::placeholder();
  if (!text) return;
  platform::NSTextAttributes attributes;
  attributes.foregroundColor = isEnabled() ? placeholderColor_ : disabledColor_;
  // Without a placeholder font of its own, the placeholder takes the text font as it is at this
  // moment.
  attributes.font = placeholderFont_.value_or(font());
  setAttributedPlaceholder(platform::NSAttributedString(*text, attributes));
}

std::string SkyFloatingLabelTextField::formatted(const std::string& text) const {
  return titleFormatter ? titleFormatter(text) : text;
}

// The first candidate that is present wins, even if it is empty: a selected title of "" gives an
// empty title instead of falling through to the next one.
std::optional<std::string> SkyFloatingLabelTextField::activeTitleText() const {
  for (const auto* candidate : {&selectedTitle_, &title_, &UITextField::placeholder()}) {
    if (*candidate) return formatted(**candidate);
  }
  return std::nullopt;
}

// Take title "Email", selected title "Your email" and error "Invalid", with the default formatter.
// The default placement shows "INVALID" as the title in every state. The bottom placement shows
// "YOUR EMAIL" while editing and "EMAIL" at rest, with "INVALID" in the error label.
void SkyFloatingLabelTextField::refreshLabels(bool animated) {
  if (!titleLabel_) return;
  std::optional<std::string> titleText;
  if (placement_ == ErrorMessagePlacement::defaultPlacement && hasErrorText()) {
    titleText = formatted(*errorMessage_);
  } else if (isEditingOrSelected()) {
    titleText = activeTitleText();
  } else if (title_) {
    titleText = formatted(*title_);
  } else if (const auto& placeholder = UITextField::placeholder()) {
    titleText = formatted(*placeholder);
  }
  std::optional<std::string> errorText;
  if (placement_ == ErrorMessagePlacement::bottom && hasErrorText()) errorText = formatted(*errorMessage_);

  titleLabel_->setText(titleText);
  titleLabel_->setFont(titleFont_);
  if (errorLabel_) {
    errorLabel_->setText(errorText);
    errorLabel_->setFont(titleFont_);
  }
  // Visibility comes after the fonts are set, because the frames it computes take their heights
  // from the labels' fonts.
  refreshTitleVisibility(animated, nullptr);
  refreshErrorVisibility(animated, nullptr);
}

// The flag can force the title to show but cannot hide it: text in the field, or an error in the
// default placement, keeps it visible after the flag is cleared.
void SkyFloatingLabelTextField::setTitleVisible(bool visible, bool animated,
                                                std::function<void(bool)> completion) {
  // An unchanged flag returns without running the completion, so callers must not rely on being
  // called back.
  if (titleVisible_ == visible) return;
  titleVisible_ = visible;
  refreshTitleColor();
  refreshTitleVisibility(animated, std::move(completion));
}

bool SkyFloatingLabelTextField::isTitleVisible() const {
  const bool hasText = UITextField::text() && !UITextField::text()->empty();
  // Here the error is not shown in the title, so it gives no reason to bring the title up.
  if (placement_ == ErrorMessagePlacement::bottom) return hasText || titleVisible_;
  return hasText || hasErrorText() || titleVisible_;
}

bool SkyFloatingLabelTextField::isErrorVisible() const { return hasErrorText(); }

void SkyFloatingLabelTextField::refreshTitleVisibility(bool animated, std::function<void(bool)> completion) {
  const bool visible = isTitleVisible();
  // Visibility is passed as the rect's `editing` argument: a hidden title lies one title height
  // lower, so it rises as it fades in and sinks as it fades out.
  refreshVisibility(titleLabel_, visible, titleLabelRect(bounds(), visible), animated, std::move(completion));
}

void SkyFloatingLabelTextField::refreshErrorVisibility(bool animated, std::function<void(bool)> completion) {
  const bool visible = isErrorVisible();
  refreshVisibility(errorLabel_, visible, errorLabelRect(bounds(), visible), animated, std::move(completion));
}

void SkyFloatingLabelTextField::refreshVisibility(const std::shared_ptr<platform::UILabel>& label,
                                                  bool visible, CGRect frame, bool animated,
                                                  std::function<void(bool)> completion) {
  if (!label) return;
  const CGFloat alpha = visible ? 1.0 : 0.0;
  // The lambda holds the label by shared pointer, so the label outlives an animation that is still
  // running.
  auto apply = [label, alpha, frame] {
    label->setAlpha(alpha);
    label->setFrame(frame);
  };
  if (!animated) {
    apply();
    // Without animation the completion runs before this method returns.
    if (completion) completion(true);
    return;
  }
  UIView::animate(visible ? titleFadeInDuration : titleFadeOutDuration, 0,
                  platform::UIViewAnimationOptionCurveEaseOut, apply, std::move(completion));
}

void SkyFloatingLabelTextField::applyTextAlignment() {
  const auto alignment = isLTRLanguage_ ? platform::NSTextAlignment::left : platform::NSTextAlignment::right;
  textAlignment = alignment;
  if (titleLabel_) titleLabel_->setTextAlignment(alignment);
  // Only the error label can have its own alignment; without one it follows the language like the
  // title.
  if (errorLabel_) errorLabel_->setTextAlignment(errorLabelAlignment_.value_or(alignment));
}

// Layout.

CGFloat SkyFloatingLabelTextField::lineHeightOf(const std::shared_ptr<platform::UILabel>& label) {
  // The 15 points stand in for the height while the label has not been built.
  return label ? label->font().lineHeight() : 15.0;
}

CGFloat SkyFloatingLabelTextField::titleHeight() const { return lineHeightOf(titleLabel_); }

CGFloat SkyFloatingLabelTextField::errorHeight() const { return lineHeightOf(errorLabel_); }

CGFloat SkyFloatingLabelTextField::textHeight() const { return font().lineHeight() + 7.0; }

CGRect SkyFloatingLabelTextField::titleLabelRect(CGRect bounds, bool editing) const {
  // The title starts where the icon variant's text starts, in both layout directions.
  const CGFloat height = titleHeight();
  return {{45, editing ? 0 : height}, {bounds.size.width, height}};
}

CGRect SkyFloatingLabelTextField::lineViewRect(CGRect bounds, bool editing) const {
  const CGFloat thickness = editing ? selectedLineHeight_ : lineHeight_;
  // In the bottom placement the line hangs from the text band, which textRect gets from textBand,
  // so textBand must not call lineViewRect in turn. Otherwise the line lies on the lower edge: in
  // a field 60 high, a 2-point line starts at 58 and a 1-point line at 59.
  const CGFloat y = placement_ == ErrorMessagePlacement::bottom ? textRect(bounds).maxY()
                                                                : bounds.size.height - thickness;
  return {{0, y}, {bounds.size.width, thickness}};
}

CGRect SkyFloatingLabelTextField::errorLabelRect(CGRect bounds, bool editing) const {
  if (placement_ == ErrorMessagePlacement::defaultPlacement) return CGRect::zero();
  const CGRect line = lineViewRect(bounds, editing);
  const CGFloat height = errorHeight();
  // The selected height is used even at rest, so the label does not jump when the line thickens.
  // With the line at 42, a selected height of 2 and a label height of 16, a visible label starts
  // at 44 and a hidden one at 60.
  const CGFloat y = line.origin.y + selectedLineHeight_ + (editing ? 0 : height);
  return {{0, y}, {bounds.size.width, height}};
}

// The title's height is the band's top itself, not added to the top of `r`.
CGRect SkyFloatingLabelTextField::textBand(CGRect r) const {
  // For a rect 60 high, a title of 16 and a selected line of 2, the band is 60 - 16 - 2 = 42 high.
  // A bottom error label of 16 cuts it to 26, so the band runs from 16 to 42.
  const CGFloat below = selectedLineHeight_ + (placement_ == ErrorMessagePlacement::bottom ? errorHeight() : 0);
  return {{r.origin.x, titleHeight()}, {r.size.width, r.size.height - titleHeight() - below}};
}

CGRect SkyFloatingLabelTextField::textRect(CGRect bounds) const { return textBand(UITextField::textRect(bounds)); }

CGRect SkyFloatingLabelTextField::editingRect(CGRect bounds) const {
  return textBand(UITextField::editingRect(bounds));
}

// This starts from the full bounds and not from the base class's rect, so insets the base gives to
// text do not carry over to the placeholder.
CGRect SkyFloatingLabelTextField::placeholderRect(CGRect bounds) const {
  return textBand({{0, 0}, bounds.size});
}

void SkyFloatingLabelTextField::layoutSubviews() {
  // The base lays out first, so the frames set below are the ones that stay.
  UITextField::layoutSubviews();
  if (titleLabel_) titleLabel_->setFrame(titleLabelRect(bounds(), isTitleVisible()));
  if (errorLabel_) errorLabel_->setFrame(errorLabelRect(bounds(), isErrorVisible()));
  if (lineView_) lineView_->setFrame(lineViewRect(bounds(), isEditingOrSelected()));
}

// The width is the current one and is not measured from the text. With a title of 16 and a text
// line height of 20 the height is 16 + 27 = 43, and a bottom error label of 16 makes it 59.
platform::CGSize SkyFloatingLabelTextField::intrinsicContentSize() const {
  const CGFloat bottomError = placement_ == ErrorMessagePlacement::bottom ? errorHeight() : 0;
  return {bounds().size.width, titleHeight() + textHeight() + bottomError};
}

}  // namespace app
