#pragma once

#include <optional>
#include <string>

#include "src/network/records/consent_data_model.h"

namespace app {

// A screening photograph's save, told when the server's words are not at hand: a read shows it
// stored though its reply was lost.
inline constexpr const char* kPartImageSavedText = "Image saved successfully";

// The alert for a save the back end did not confirm: its own message when it gave one, else a
// fixed text; none for a confirmed save.
std::optional<std::string> saveRefusalTitle(const std::optional<ConsentModel>& record);

}  // namespace app
