#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/network/idempotency_key.h"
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

// The turns of the three switches. A switch is one thing whatever position it is turned to, with
// one key, kept with the participant across screens, sign-outs and restarts: the one record that a
// turn of it is in doubt. The position such a turn went at is written before it leaves
// (`leaving`): the phone stores a switch only as a reply or a read of the back end shows it, and
// that position is written before the key the reply settled leaves the kept keys, so a kill in
// between finds the turn in doubt with the stored position already its own, and the read tells it
// held. A turn in doubt that left with no position written (an earlier version's) went at the
// stored position flipped, as a switch in doubt keeps the position it had before its turn until a
// read settles it (`toStore`).
class SwitchTurns {
 public:
  using Sent = std::map<std::string, std::string>;
  struct InDoubt {
    // The turn as it went: the preference's "Type" and its "Value".
    Sent sent;
    // Its call has left and no reply has come yet: the reply settles it, not a read.
    bool out = false;
  };

  static std::shared_ptr<SubmissionKey> keyOf(const std::string& type);
  // A turn goes now, at the position `sent` names.
  static void leaving(const Sent& sent);
  // The turns in doubt, in the switches' order.
  static std::vector<InDoubt> inDoubt(const SettingsModel& stored);
  // Whether a turn is in doubt that only a read of the switches can settle.
  static bool awaitsARead(const SettingsModel& stored);
  // A read of the switches shows `held`: each turn in doubt that is not out and that it shows at
  // the position it went at is settled, its key done with, as its reply would have settled it.
  // Gives those turns.
  static std::vector<Sent> settleByRead(const SettingsModel& stored, const SettingsModel& held);
  // The positions to store after a reply or a read shows `held`: those shown, except that a switch
  // still in doubt keeps its stored one (a reply to another switch never settles it).
  static SettingsModel toStore(const SettingsModel& stored, const SettingsModel& held);
};

}  // namespace app
