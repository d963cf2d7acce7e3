#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/data.h"

namespace app {

// Month key to status text, as the month list reply gives them.
using MonthStatuses = std::map<std::string, std::string>;

// What a month list reply means for the list. None: the reply is no JSON object, and the list
// keeps what it shows. Otherwise its "data" when that maps texts to texts, else no months.
std::optional<MonthStatuses> readMonthStatuses(const platform::Data& reply);
// The month list's "data" when the reply is a JSON object whose "data" maps texts to texts; none
// for anything else.
std::optional<MonthStatuses> listedMonthStatuses(const platform::Data& reply);

// The months in the order they are listed: whole-number keys by their value, then every other
// key in text order.
std::vector<std::string> orderedMonthKeys(const MonthStatuses& statuses);

// The key as a base-10 whole number; none for the empty text or anything else.
std::optional<long long> wholeNumber(const std::string& key);

// A pending month, in any letter case, cannot be opened yet.
bool isPendingStatus(const std::string& status);

}  // namespace app
