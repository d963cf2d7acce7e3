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

std::optional<std::string> drawValueRow(TextOptTableViewCell& cell, const std::string& stored, const std::string& typed,
                                        std::string& unit, const char* emptyCaption, bool unitRequired) {
  if (stored.empty() || (!containsBlank(stored) && unitRequired && unit.empty())) {
    // A value typed on this visit stays in view while no unit is picked.
    setFieldText(*cell.freeField, typed);
    cell.dropDownLbl->setText(emptyCaption);
    return std::nullopt;
  }
  if (containsBlank(stored)) {
    setFieldText(*cell.freeField, wordAt(stored, 1));
    unit = wordAt(stored, 2);
    cell.dropDownLbl->setText(unit);
    return std::nullopt;
  }
  setFieldText(*cell.freeField, typed);
  cell.dropDownLbl->setText(unit);
  return typed + " " + unit;
}

bool drawFrequencyRow(FrequencyTableViewCell& cell, const std::string& stored, const std::string& typed,
                      std::string& unit, bool withInterval) {
  // A stored answer with a blank is the whole answer; otherwise the fields show what was typed.
  const std::string& shown = containsBlank(stored) ? stored : typed;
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
