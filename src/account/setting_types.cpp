/*
 * Ties each settings switch to its type text, its message ending and its member of the account
 * record through one table, which the lookups and SwitchTurns share. A turn's position is written
 * by leaving, read back by inDoubt and settled by settleByRead. When a read arrives, settleByRead
 * has to come before toStore, which keeps the stored position of any switch still in doubt.
 */
#include "src/account/setting_types.h"

#include <algorithm>
#include <array>
#include <utility>

#include "src/base/session_store.h"

namespace app {

std::map<std::string, std::string> settingSent(const std::string& type, bool isOn) {
  return {{"Type", type}, {"Value", isOn ? "true" : "false"}};
}

namespace {

struct SettingType {
  const char* type;
  const char* messageEnding;
  // The account record's member that holds it.
  std::optional<bool> SettingsModel::*stored;
};

// The index is the switch's tag, so tag 0 is "emailNotifications"; reordering the entries would
// make the existing tags change other preferences.
constexpr std::array<SettingType, 3> settingTypes = {{
    {"emailNotifications", " email notifications", &SettingsModel::emailEnabled},
    {"invitationToStudies", " the invitation to studies", &SettingsModel::studyInviteEnabled},
    {"pushNotifications", " push notifications", &SettingsModel::pushEnabled},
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

namespace {

// The member of the account record that `sent` names, and the position it was sent in; none for a
// parameter list that names no preference.
std::optional<std::pair<std::optional<bool> SettingsModel::*, bool>> sentPosition(
    const std::map<std::string, std::string>& sent) {
  const auto type = sent.find("Type");
  const auto value = sent.find("Value");
  if (type == sent.end() || value == sent.end()) return std::nullopt;
  for (const SettingType& setting : settingTypes) {
    // Only the exact text "true" means on; any other value counts as off.
    if (type->second == setting.type) return std::pair(setting.stored, value->second == "true");
  }
  return std::nullopt;
}

}  // namespace

bool holdsSetting(const SettingsModel& stored, const std::map<std::string, std::string>& sent) {
  const auto position = sentPosition(sent);
  // A preference absent from the record equals neither position, so it does not confirm a turn to
  // off either.
  return position && stored.*position->first == position->second;
}

SettingsModel withSetting(SettingsModel shown, const std::map<std::string, std::string>& sent) {
  if (const auto position = sentPosition(sent)) shown.*position->first = position->second;
  return shown;
}

std::shared_ptr<SubmissionKey> SwitchTurns::keyOf(const std::string& type) {
  return ThingKeys::of({"UpdateSettings", type});
}

std::vector<SwitchTurns::InDoubt> SwitchTurns::inDoubt(const SettingsModel& stored) {
  std::vector<InDoubt> turns;
  // For a turn with no written position, a stored true gives "false", while a stored false or an
  // absent value gives "true".
  for (const SettingType& setting : settingTypes) {
    const auto key = keyOf(setting.type);
    if (!key->isInDoubt()) continue;
    // Where it went as it left; else the switch showed the stored position (an absent one as
    // off), and a turn flips it.
    const bool position =
        Stored::switchTurnSent(setting.type).value().value_or(!(stored.*setting.stored).value_or(false));
    turns.push_back({settingSent(setting.type, position), key->isOut()});
  }
  return turns;
}

void SwitchTurns::leaving(const Sent& sent) {
  const auto type = sent.find("Type");
  const auto value = sent.find("Value");
  if (type == sent.end() || value == sent.end()) return;
  Stored::switchTurnSent(type->second).set(value->second == "true");
}

bool SwitchTurns::awaitsARead(const SettingsModel& stored) {
  const auto turns = inDoubt(stored);
  return std::any_of(turns.begin(), turns.end(), [](const InDoubt& turn) { return !turn.out; });
}

std::vector<SwitchTurns::Sent> SwitchTurns::settleByRead(const SettingsModel& stored, const SettingsModel& held) {
  std::vector<Sent> settled;
  for (const InDoubt& turn : inDoubt(stored)) {
    // A turn sent as "true" stays in doubt while the read shows the switch off: the read settles a
    // turn only by agreeing with it.
    if (turn.out || !holdsSetting(held, turn.sent)) continue;
    keyOf(turn.sent.at("Type"))->succeeded();
    settled.push_back(turn.sent);
  }
  return settled;
}

SettingsModel SwitchTurns::toStore(const SettingsModel& stored, const SettingsModel& held) {
  SettingsModel kept = held;
  for (const SettingType& setting : settingTypes) {
    // If the stored position is on, the read shows off and the key is in doubt, on is kept;
    // inDoubt may need that old position to work out the turn.
    if (keyOf(setting.type)->isInDoubt()) kept.*setting.stored = stored.*setting.stored;
  }
  return kept;
}

}  // namespace app
