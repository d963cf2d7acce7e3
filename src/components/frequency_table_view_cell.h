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

class FrequencyTableViewCell;

class FrequencyTableViewCellDelegate {
 public:
  virtual ~FrequencyTableViewCellDelegate() = default;
  // The composed frequency ("2 times every 3 ") and the two field texts.
  virtual void frequencyDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& count,
                                  const std::string& interval) = 0;
  // The composed height ("5 feet 7 inches") and the two field texts.
  virtual void heightDidChange(FrequencyTableViewCell& cell, const std::string& text, const std::string& feet,
                               const std::string& inches) = 0;
  // Always with the action "open": the owner shows its unit list.
  virtual void showUnitOptions(FrequencyTableViewCell& cell, const std::string& action) = 0;
};

// A frequency ("2 times every 3 days") or a height (feet and inches) made of two numbers. The
// unit list belongs to the owner; the cell asks for it once a value is there.
class FrequencyTableViewCell : public platform::UITableViewCell, public platform::UITextFieldDelegate {
 public:
  static constexpr const char* identifier = "FrequencyTableViewCell";

  FrequencyTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  // The drop-down button's action.
  void openUnits();

  bool shouldChangeCharactersIn(platform::UITextField& field, platform::NSRange range,
                                const std::string& replacement) override;
  void textFieldDidChangeSelection(platform::UITextField& field) override;

  std::shared_ptr<platform::UIButton> dropdownBtn;
  std::shared_ptr<platform::UIImageView> downArrImgView;
  std::shared_ptr<platform::UITextField> numTimesField;
  std::shared_ptr<platform::UITextField> otherTimesField;
  std::shared_ptr<platform::UILabel> dropDownLbl;
  std::shared_ptr<platform::UIView> containerView;
  std::shared_ptr<platform::UILabel> timesLLbl;
  std::string textFieldStr;
  std::optional<bool> isFromHistory;
  std::optional<bool> isHeightSel;
  // The interval for which the unit list last opened by itself; owners do not reset it.
  std::string frequency;
  std::weak_ptr<FrequencyTableViewCellDelegate> delegate;

 private:
  // Composes the answer from the fields as they are, stores it and reports it.
  void composeAndReport();
  std::string count() const { return numTimesField->text().value_or(""); }
  std::string interval() const { return otherTimesField->text().value_or(""); }
};

// Shown when a unit is asked for before its value is typed.
inline constexpr const char* kValueBeforeUnitTitle = "Please enter value before selecting unit";

}  // namespace app
