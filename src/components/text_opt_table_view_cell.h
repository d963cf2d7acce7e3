#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"
#include "platform/ui/text/text_field.h"

namespace app {

class TextOptTableViewCell;

class TextOptTableViewCellDelegate {
 public:
  virtual ~TextOptTableViewCellDelegate() = default;
  // The value once editing ends.
  virtual void valueDidEndEditing(TextOptTableViewCell& cell, const std::string& text) = 0;
  // Always with the action "open": the owner shows its unit or duration list.
  virtual void showUnitOptions(TextOptTableViewCell& cell, const std::string& action) = 0;
};

// A value with a unit chosen from the owner's list ("70" "kg").
class TextOptTableViewCell : public platform::UITableViewCell, public platform::UITextFieldDelegate {
 public:
  static constexpr const char* identifier = "TextOptTableViewCell";

  TextOptTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  // The drop-down button's action.
  void openPicker();

  void textFieldDidChangeSelection(platform::UITextField& field) override;
  void textFieldDidEndEditing(platform::UITextField& field) override;

  // Kept for the layouts that carry it; the cell neither reads nor writes it.
  std::shared_ptr<platform::UITextField> unitField;
  std::shared_ptr<platform::UIView> containerView;
  std::shared_ptr<platform::UIButton> dropdownBtn;
  std::shared_ptr<platform::UIImageView> downArrImgView;
  std::shared_ptr<platform::UITextField> freeField;
  std::shared_ptr<platform::UILabel> dropDownLbl;
  std::string textFieldStr;
  std::weak_ptr<TextOptTableViewCellDelegate> delegate;
};

}  // namespace app
