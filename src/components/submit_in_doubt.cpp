/*
 * Words the alerts about things a form sent, or tried to send, without learning whether they were
 * stored. Each alert picks one thing out of the holder's list, takes its title from that thing and
 * shows a fixed or composed message below. The same picking also names a giving before it leaves,
 * so that later news can refer to it.
 */
#include "src/components/submit_in_doubt.h"

#include <algorithm>
#include <vector>

#include "platform/ui/controls/button.h"
#include "src/base/alerts.h"
#include "src/base/error_alert_title.h"

namespace app {

namespace {

// The thing `holder` holds in doubt: the first that may have been saved, else the first it holds.
UnsentThing thingInDoubt(const HoldsParticipantWords& holder) {
  const std::vector<UnsentThing> held = holder.unsentThings();
  const auto inDoubt = std::find_if(held.begin(), held.end(),
                                    [](const UnsentThing& thing) { return thing.outcome == SendOutcome::maybeSaved; });
  // With outcomes notSaved, maybeSaved in that order the second is picked; with no maybeSaved the
  // first is. An empty list still yields a thing called "changes", so callers need no empty case.
  return inDoubt != held.end() ? *inDoubt : held.empty() ? UnsentThing("changes", {}, {}, true) : held.front();
}

}  // namespace

std::string inDoubtTitle(const HoldsParticipantWords& holder) { return thingInDoubt(holder).inDoubt(); }

// Each of these only closes: the form keeps what it holds, and the participant sends it again from
// the form, which reads first.
void showInDoubtAlert(const HoldsParticipantWords& holder) { showAlert(inDoubtTitle(holder), inDoubtMessage, "OK"); }

void showNotSavedAlert(const HoldsParticipantWords& holder) {
  // A copy, so setting its outcome changes only the wording of this alert and not what the holder
  // states.
  UnsentThing missing = thingInDoubt(holder);
  missing.outcome = SendOutcome::notSaved;
  showAlert(missing.notice(), notSavedMessage, "OK");
}

void showListUnreadAlert(const RequestFailure& failure) {
  // A stated failure carries its own words for the title; other failure texts are mapped through
  // the network title list.
  const std::string title = failure.stated ? failure.text : alertTitleForError(failure.text, ErrorTitleList::network);
  showAlert(title, "Nothing was sent: the app reads what the study holds before it sends anything new.", "OK");
}

std::optional<UnsentThing> firstHeld(const HoldsParticipantWords& holder) {
  const std::vector<UnsentThing> held = holder.unsentThings();
  if (held.empty()) return std::nullopt;
  return held.front();
}

void nameAsHeld(FormGiving& giving, const HoldsParticipantWords& form) {
  // A name already given stays, even if the form's words have changed since. This runs first
  // because the next line reads the name.
  if (!giving.named) giving.named = firstHeld(form);
  if (giving.toldSaved.empty() && giving.named) giving.toldSaved = giving.named->isSaved();
}

std::string formThingLeftMessage(const platform::UIButton& button) {
  return "No reply came to say whether the study has it. Tap '" + button.currentTitle().value_or("Submit") +
         "' again to send it; the study may then keep it twice.";
}

void showSavedAsFirstGivenAlert(const HoldsParticipantWords& holder, const std::optional<std::string>& message,
                                std::function<void()> then, const std::optional<UnsentThing>& firstGiven) {
  // The name is looked for in order: as first given, as held now, then plain "changes".
  const UnsentThing named = firstGiven.value_or(firstHeld(holder).value_or(UnsentThing("changes", {}, {}, true)));
  const std::string told =
      message.value_or("Your changes since were not sent. Submit again to save them as another " + named.what + ".");
  // An empty function counts as false here, so the alert without an action is used.
  if (!then) return showAlert(named.savedAsFirstGiven(), told, "OK");
  showAlertWithAction(named.savedAsFirstGiven(), told, "OK", std::move(then));
}

}  // namespace app
