#pragma once

#include <optional>
#include <string>

#include "src/network/records/consent_data_model.h"

namespace app {

// The alert for a save the back end did not confirm: its own message when it gave one, else a
// fixed text; none for a confirmed save.
std::optional<std::string> saveRefusalTitle(const std::optional<ConsentModel>& record);

}  // namespace app
