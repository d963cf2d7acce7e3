#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/tables/table_view_cell.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"

namespace app {

class OpenEndTableViewCell;

class OpenEndTableViewCellDelegate {
 public:
  virtual ~OpenEndTableViewCellDelegate() = default;
  // The answer once editing ends and it passed the 0-to-100 check where that applies.
  virtual void blankTextDidEndEditing(OpenEndTableViewCell& cell, const std::string& text) = 0;
  // The 0-to-100 check refused the text and its alert is up; nothing was reported.
  virtual void blankTextWasRefused(OpenEndTableViewCell& /*cell*/) {}
};

// A typed answer in one field, or a read-only text an owner shows in its place.
class OpenEndTableViewCell : public platform::UITableViewCell, public platform::UITextFieldDelegate {
 public:
  static constexpr const char* identifier = "OpenEndTableViewCell";

  OpenEndTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;
  // Shrinks a placeholder that is wider than the field until it fits, down to a legible size.
  void fitPlaceholder();
  static constexpr platform::CGFloat kSmallestPlaceholderSize = 11;

  void textFieldDidEndEditing(platform::UITextField& field) override;
  void textFieldDidChangeSelection(platform::UITextField& field) override;

  std::shared_ptr<platform::UIView> blankView;
  std::shared_ptr<platform::UITextField> blankTextField;
  std::shared_ptr<platform::UITextView> emailTextView;
  std::string textFieldStr;
  // Copied into the field when the cell wakes; owners set the field's own placeholder later.
  std::string placeholder = "Fill in the blank";
  std::weak_ptr<OpenEndTableViewCellDelegate> delegate;
};

}  // namespace app
