#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "platform/ui/text/text_field.h"
#include "src/components/frequency_table_view_cell.h"
#include "src/components/text_opt_table_view_cell.h"

namespace app {

// What the two questionnaire tables draw alike.

// A field the participant is typing in keeps what they typed when its row is drawn again.
void setFieldText(platform::UITextField& field, const std::string& text);

// A stored date answer, milliseconds since 1970 as text; 0 when it is no number.
std::int64_t storedMilliseconds(const std::string& text);

// The platform sizes no row by its content: the question row is measured.
platform::CGFloat questionRowHeight(platform::UITableView& table, const std::string& text);

// What an answer row with several parts shows: what was typed on this visit, which is what goes
// out (a failed step draws it again), else a stored answer with a blank ("150 lbs"), else nothing.
const std::string& shownAnswer(const std::string& stored, const std::string& typed);

// A value-and-unit row from the stored answer ("150 lbs"), or from the typed value and the unit
// picked on this visit (which stands in the stored answer without a blank). With a picked unit it
// answers the row's composition, value, a blank and unit; `unitRequired` shows the empty row
// while no unit is picked. `unit` takes a stored unit.
std::optional<std::string> drawValueRow(TextOptTableViewCell& cell, const std::string& stored, const std::string& typed,
                                        std::string& unit, const char* emptyCaption, bool unitRequired);

// A frequency row from the stored answer ("2 times every 1 week": count, interval, unit), or from
// what was typed on this visit and the unit picked; `withInterval` fills the interval field too.
// Answers whether the row shows an answer. `unit` takes a stored unit.
bool drawFrequencyRow(FrequencyTableViewCell& cell, const std::string& stored, const std::string& typed,
                      std::string& unit, bool withInterval);

}  // namespace app
