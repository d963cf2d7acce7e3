#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/tables/table_view_cell.h"
#include "platform/ui/text/text_field.h"

namespace app {

class FreeTextTableViewCell;

class FreeTextTableViewCellDelegate {
 public:
  virtual ~FreeTextTableViewCellDelegate() = default;
  // Always with the action "open": the owner shows its date picker and writes the date back.
  virtual void showDatePicker(FreeTextTableViewCell& cell, const std::string& action) = 0;
};

// A date answer: the field only shows the date the owner's picker chose.
class FreeTextTableViewCell : public platform::UITableViewCell, public platform::UITextFieldDelegate {
 public:
  static constexpr const char* identifier = "FreeTextTableViewCell";

  FreeTextTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  // The participant's tap on the date field.
  void openDatePicker();
  // The field opens the picker instead of a keyboard.
  bool textFieldShouldBeginEditing(platform::UITextField& field) override;

  std::shared_ptr<platform::UITextField> dateField;
  std::string textFieldStr;
  std::weak_ptr<FreeTextTableViewCellDelegate> delegate;
};

}  // namespace app
