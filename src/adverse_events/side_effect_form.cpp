/*
 * Translates an adverse event between the form's fields, the request body and the record the list
 * shows. Days are plain "yyyy-MM-dd" in the fields and gain "T00:00" on the way out; openEvent
 * cuts them back. The same reading by openEvent lets isHeldIn compare a listed event with
 * submitted entries, although the two may spell an empty value differently.
 */
#include "src/adverse_events/side_effect_form.h"

namespace app {

namespace {

// The day of a sent date ("2024-03-01T00:00" gives "2024-03-01"); empty for anything else.
std::string dayOf(const std::optional<std::string>& sent) {
  if (!sent || sent->size() < 10) return "";
  const std::string day = sent->substr(0, 10);
  // Only the shape is checked, digits with dashes at positions 4 and 7, not whether the month and
  // day exist.
  for (std::size_t i = 0; i < day.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? day[i] != '-' : (day[i] < '0' || day[i] > '9')) return "";
  }
  return day;
}

// A picked day as the back end keeps it; none without a day.
std::optional<std::string> keptDate(const std::string& day) {
  return day.empty() ? std::nullopt : std::optional(day + "T00:00");
}

// A picked day as sent; an edited event without the day sends none rather than a bare time.
std::string sentDate(const std::string& day, SideEffectFormMode mode) {
  if (mode == SideEffectFormMode::editing) return keptDate(day).value_or("");
  return day + "T00:00";
}

// What the back end lists for an event kept without a description.
constexpr const char* descriptionStandIn = "Adverse event";

// Anything but the exact texts "true" and "false" counts as unanswered.
std::string flagOf(const std::optional<std::string>& answer) {
  return answer == "true" || answer == "false" ? *answer : "";
}

}  // namespace

TextParameters SideEffectForm::body(const SideEffectFormEntries& entries) const {
  TextParameters body{{"description", entries.description},
                      {"isTreatedByProvider", isTreatedByProvider},
                      {"isTreatedForEvent", isTreatedForEvent},
                      {"onSetDate", sentDate(entries.dateOfOnset, mode)},
                      {"photo", selectedImage},
                      {"resolutionDate", sentDate(entries.dateOfResolution, mode)},
                      {"title", entries.typeOfReaction},
                      {"treatedWith", entries.treatedWith},
                      {"typeOfReaction", entries.typeOfReaction}};
  if (mode == SideEffectFormMode::editing) {
    // An event without an id, or no event at all, is sent as "0".
    const std::int64_t id = sideEffectData ? sideEffectData->adverseEventId.value_or(0) : 0;
    body["id"] = std::to_string(id);
  }
  return body;
}

// Changes this form as well as returning the entries: both treatment answers are overwritten from
// the event. Without an event nothing is touched and the entries are empty.
SideEffectFormEntries SideEffectForm::openEvent() {
  if (!sideEffectData) return {};
  const SideEffectData& event = *sideEffectData;
  const std::string description = event.description.value_or("");
  isTreatedByProvider = flagOf(event.isTreatedByProvider);
  isTreatedForEvent = flagOf(event.isTreatedForEvent);
  const std::string reaction = event.typeOfReaction.value_or("");
  return {reaction.empty() ? description : reaction, description, dayOf(event.onSetDate),
          dayOf(event.resolutionDate), event.treatedWith.value_or("")};
}

SideEffectData SideEffectForm::savedEvent(const SideEffectFormEntries& entries) const {
  // Starts from the event being edited, so its id and the members the form does not show survive
  // the save.
  SideEffectData event = sideEffectData.value_or(SideEffectData{});
  event.typeOfReaction = entries.typeOfReaction;
  event.description = entries.description;
  event.onSetDate = keptDate(entries.dateOfOnset);
  event.resolutionDate = keptDate(entries.dateOfResolution);
  event.isTreatedByProvider = isTreatedByProvider;
  event.isTreatedForEvent = isTreatedForEvent;
  event.treatedWith = entries.treatedWith;
  return event;
}

bool SideEffectForm::isHeldIn(const SideEffectData& listed, const SideEffectFormEntries& entries) const {
  const bool editing = mode == SideEffectFormMode::editing && sideEffectData;
  // When the edited event has no id of its own, the comparison rests on the fields alone.
  if (editing && sideEffectData->adverseEventId && listed.adverseEventId != sideEffectData->adverseEventId) return false;
  // Two scratch forms do the reading, because openEvent overwrites the treatment answers and this
  // form must stay unchanged. The photograph takes no part in the comparison.
  SideEffectForm sent;
  sent.sideEffectData = savedEvent(entries);
  SideEffectForm held;
  held.sideEffectData = listed;
  if (entries.description.empty() && listed.description == descriptionStandIn) held.sideEffectData->description = "";
  // The openEvent calls stand first because they fill the flags compared after them; && keeps that
  // order. A date of "T00:00" is shorter than ten characters, so it reads as no day and equals a
  // missing one.
  return sent.openEvent() == held.openEvent() && sent.isTreatedByProvider == held.isTreatedByProvider &&
         sent.isTreatedForEvent == held.isTreatedForEvent;
}

SideEffectData SideEffectForm::listedAsSent(const TextParameters& body) {
  // A key missing from the body reads as empty text.
  const auto sent = [&body](const char* key) {
    const auto found = body.find(key);
    return found == body.end() ? std::string() : found->second;
  };
  SideEffectData event;
  event.typeOfReaction = sent("typeOfReaction");
  event.description = sent("description").empty() ? std::string(descriptionStandIn) : sent("description");
  event.onSetDate = sent("onSetDate");
  event.resolutionDate = sent("resolutionDate");
  event.isTreatedByProvider = sent("isTreatedByProvider");
  event.isTreatedForEvent = sent("isTreatedForEvent");
  event.treatedWith = sent("treatedWith");
  return event;
}

std::string SideEffectForm::answerText(const std::string& flag) {
  if (flag == "true") return "Yes";
  if (flag == "false") return "No";
  return "";
}

}  // namespace app
