#pragma once

#include <map>
#include <optional>
#include <string>

#include "src/network/records/settings_data_model.h"

namespace app {

// The back end's name of the preference a settings switch changes, by the switch's tag; the
// empty text for any other tag.
std::string settingTypeForTag(int tag);

// "Are you sure you want to enable email notifications" and its kin; none for an unknown type.
std::optional<std::string> settingConfirmation(const std::string& type, bool isOn);

// What a switch sends: the preference's "Type" and its new position as "Value".
std::map<std::string, std::string> settingSent(const std::string& type, bool isOn);

// Whether the account as the back end holds it (`stored`) has the preference a switch sent
// (`sent`: its "Type" and "Value") in the position sent.
bool holdsSetting(const SettingsModel& stored, const std::map<std::string, std::string>& sent);

// `shown` with the preference a switch sent (`sent`: its "Type" and "Value") in the position sent:
// what the switches show while the back end has not yet answered it.
SettingsModel withSetting(SettingsModel shown, const std::map<std::string, std::string>& sent);

}  // namespace app
