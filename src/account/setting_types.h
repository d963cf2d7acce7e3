#pragma once

#include <optional>
#include <string>

namespace app {

// The back end's name of the preference a settings switch changes, by the switch's tag; the
// empty text for any other tag.
std::string settingTypeForTag(int tag);

// "Are you sure you want to enable email notifications" and its kin; none for an unknown type.
std::optional<std::string> settingConfirmation(const std::string& type, bool isOn);

}  // namespace app
