/*
 * Translates question types to the back end's texts and back. The switch in toString is the single
 * table for both directions, since parsing compares the input with its results.
 */
#include "src/base/ques_types.h"

namespace app {

namespace {

// Parsing finds just the types listed here, so a new enumerator needs an entry here as well as a
// case in toString.
constexpr QuesTypes allTypes[] = {QuesTypes::Quest,   QuesTypes::Dichotomous, QuesTypes::Checkbox, QuesTypes::Radio,
                                  QuesTypes::Slider,  QuesTypes::OpenEnd,     QuesTypes::MCQ,      QuesTypes::Scroll,
                                  QuesTypes::FillIn,  QuesTypes::Scale};

}  // namespace

std::string_view toString(QuesTypes type) {
  switch (type) {
    case QuesTypes::Quest:
      return "Quest";
    case QuesTypes::Dichotomous:
      return "DICHOTOMOUS";
    case QuesTypes::Checkbox:
      return "CHECKBOX";
    case QuesTypes::Radio:
      return "RADIO";
    case QuesTypes::Slider:
      return "SLIDER";
    case QuesTypes::OpenEnd:
      return "OPEN_ENDED";
    case QuesTypes::MCQ:
      return "MULTIPLE_CHOICE";
    case QuesTypes::Scroll:
      return "SCROLL BAR";
    case QuesTypes::FillIn:
      return "Fill in the blank(OPEN_ENDED)";
    case QuesTypes::Scale:
      // Scale leaves the switch for the final return, which also gives a value outside the
      // enumeration a text.
      break;
  }
  return "SCALE";
}

std::optional<QuesTypes> quesTypeFromString(std::string_view text) {
  for (QuesTypes type : allTypes) {
    // Case and spacing count: "RADIO" gives Radio, while "Radio" gives none.
    if (text == toString(type)) return type;
  }
  return std::nullopt;
}

}  // namespace app
