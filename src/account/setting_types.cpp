#include "src/account/setting_types.h"

#include <array>

namespace app {

namespace {

struct SettingType {
  const char* type;
  const char* messageEnding;
};

constexpr std::array<SettingType, 3> settingTypes = {{
    {"emailNotifications", " email notifications"},
    {"invitationToStudies", " the invitation to studies"},
    {"pushNotifications", " push notifications"},
}};

}  // namespace

std::string settingTypeForTag(int tag) {
  if (tag < 0 || tag >= static_cast<int>(settingTypes.size())) return "";
  return settingTypes[static_cast<std::size_t>(tag)].type;
}

std::optional<std::string> settingConfirmation(const std::string& type, bool isOn) {
  for (const SettingType& setting : settingTypes) {
    if (type == setting.type) {
      return std::string("Are you sure you want to ") + (isOn ? "enable" : "disable") + setting.messageEnding;
    }
  }
  return std::nullopt;
}

}  // namespace app
