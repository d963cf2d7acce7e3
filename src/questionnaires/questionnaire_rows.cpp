#include "src/questionnaires/questionnaire_rows.h"

#include <charconv>

#include "platform/graphics/text_layout.h"
#include "src/base/screen_font.h"
#include "src/questionnaires/answer_words.h"

namespace app {

void setFieldText(platform::UITextField& field, const std::string& text) {
  if (!field.isFirstResponder()) field.setText(text);
}

std::int64_t storedMilliseconds(const std::string& text) {
  std::int64_t milliseconds = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), milliseconds).ec != std::errc()) return 0;
  return milliseconds;
}

platform::CGFloat questionRowHeight(platform::UITableView& table, const std::string& text) {
  // The question card's insets and the label's.
  const platform::CGFloat width = table.bounds().width() - 2 * 16 - 2 * 8;
  return platform::measureText(text, screenFont("Roboto-Regular", 20), width, 0).height + 32;
}

const std::string& shownAnswer(const std::string& stored, const std::string& typed) {
  static const std::string none;
  if (!typed.empty()) return typed;
  return containsBlank(stored) ? stored : none;
}

std::optional<std::string> drawValueRow(TextOptTableViewCell& cell, const std::string& stored, const std::string& typed,
                                        std::string& unit, const char* emptyCaption, bool unitRequired) {
  setFieldText(*cell.freeField, typed.empty() ? wordAt(shownAnswer(stored, typed), 1) : typed);
  if (stored.empty() || (!containsBlank(stored) && unitRequired && unit.empty())) {
    cell.dropDownLbl->setText(emptyCaption);
    return std::nullopt;
  }
  if (containsBlank(stored)) {
    unit = wordAt(stored, 2);
    cell.dropDownLbl->setText(unit);
    return std::nullopt;
  }
  cell.dropDownLbl->setText(unit);
  return typed + " " + unit;
}

bool drawFrequencyRow(FrequencyTableViewCell& cell, const std::string& stored, const std::string& typed,
                      std::string& unit, bool withInterval) {
  const std::string& shown = shownAnswer(stored, typed);
  setFieldText(*cell.numTimesField, wordAt(shown, 1));
  if (withInterval) setFieldText(*cell.otherTimesField, wordAt(shown, 4));
  if (stored.empty()) return false;
  if (containsBlank(stored)) {
    if (const std::string storedUnit = wordAt(stored, 5); !storedUnit.empty()) {
      unit = storedUnit;
      cell.dropDownLbl->setText(unit);
    }
    return true;
  }
  if (unit.empty()) return false;
  cell.dropDownLbl->setText(unit);
  return true;
}

}  // namespace app
