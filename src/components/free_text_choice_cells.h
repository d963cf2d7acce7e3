#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/tables/table_view_cell.h"
#include "platform/ui/text/text_field.h"

namespace app {

// The choice rows that carry a free-text field for an answer outside the listed choices. The
// field's height constraint is 0 while it is hidden and 50 once shown; the row follows it.

class DichotomousFreeTextTableViewCellDelegate {
 public:
  virtual ~DichotomousFreeTextTableViewCellDelegate() = default;
  // The text in the row's field and the row's choice index.
  virtual void otherOptionTextDidEndEditing(const std::string& text, std::size_t index) = 0;
  // Typing has started in the field of that choice; the owner selects the choice.
  virtual void selectOptionWithText(std::size_t index) = 0;
};

class TextCheckboxTableViewCellDelegate {
 public:
  virtual ~TextCheckboxTableViewCellDelegate() = default;
  virtual void otherTextDidEndEditing(const std::string& text, std::size_t index) = 0;
  // The field has just received its first character; the owner reloads its row.
  virtual void reloadOtherRow() = 0;
  // The participant is editing the field of that choice; the owner ticks it.
  virtual void selectOtherChoice(std::size_t index) = 0;
};

// What both rows share: the card, the label and the free-text field with its height.
class FreeTextChoiceCell : public platform::UITableViewCell, public platform::UITextFieldDelegate {
 public:
  static constexpr platform::CGFloat kShownFieldHeight = 50;

  FreeTextChoiceCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  // Shows the field at its full height with the text in it.
  void showOtherTextField(const std::string& text);
  // The choice index the row reports: 0 until the owner sets one.
  std::size_t reportedIndex() const { return index.value_or(0); }

  std::shared_ptr<platform::UIView> mainView;
  std::shared_ptr<platform::UILabel> optionLbl;
  std::shared_ptr<platform::NSLayoutConstraint> blankFieldHeight;
  std::shared_ptr<platform::UITextField> blankTextField;
  std::string textFieldStr;
  std::optional<std::size_t> index;

 protected:
  // Where the label starts inside the card.
  platform::CGFloat labelInset = 12;
};

// A multiple-choice row with a free-text field.
class DichotomousFreeTextTableViewCell : public FreeTextChoiceCell {
 public:
  static constexpr const char* identifier = "DichotomousFreeTextTableViewCell";
  using FreeTextChoiceCell::FreeTextChoiceCell;
  void awakeFromNib() override;

  void textFieldDidChangeSelection(platform::UITextField& field) override;
  void textFieldDidEndEditing(platform::UITextField& field) override;

  // True while the row already shows typed text in its field.
  bool isOtherTxtField = false;
  std::weak_ptr<DichotomousFreeTextTableViewCellDelegate> delegate;
};

// A check-box row with a free-text field.
class FreeTextCheckboxTableViewCell : public FreeTextChoiceCell {
 public:
  static constexpr const char* identifier = "FreeTextCheckboxTableViewCell";
  FreeTextCheckboxTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  void textFieldDidChangeSelection(platform::UITextField& field) override;
  void textFieldDidEndEditing(platform::UITextField& field) override;

  std::shared_ptr<platform::UIImageView> selectOptionBtn;
  std::weak_ptr<TextCheckboxTableViewCellDelegate> delegate;
};

}  // namespace app
