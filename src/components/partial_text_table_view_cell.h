/*
 * Puts a count field and its caption in a table row, and hands the typed text to an owner when
 * editing ends.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"
#include "platform/ui/text/text_field.h"

namespace app {

class PartialTextTableViewCellDelegate {
 public:
  virtual ~PartialTextTableViewCellDelegate() = default;
  // The count once editing ends.
  virtual void timesDidEndEditing(const std::string& text) = 0;
};

// A count per day ("cigarettes per day"): one number field and its caption.
class PartialTextTableViewCell : public platform::UITableViewCell, public platform::UITextFieldDelegate {
 public:
  static constexpr const char* identifier = "PartialTextTableViewCell";

  PartialTextTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  void textFieldDidChangeSelection(platform::UITextField& field) override;
  void textFieldDidEndEditing(platform::UITextField& field) override;

  std::shared_ptr<platform::UITextField> numTimesField;
  std::shared_ptr<platform::UIView> containerView;
  std::shared_ptr<platform::UILabel> timesLLbl;
  // Refreshed at every selection change and again when editing ends, so it can be read while
  // typing goes on.
  std::string textFieldStr;
  // Held weakly, so the cell does not keep its owner alive.
  std::weak_ptr<PartialTextTableViewCellDelegate> delegate;
};

}  // namespace app
