/*
 * Reduces each entry of a list reply to one comparable text and hands the results to
 * `FormThingKeys::listed` under the name of the form concerned. The `...ListedAs` functions build
 * the text from single members, the `listed...` functions run them over a whole reply and pair
 * each text with its entry's id, and the `...Listed` functions pass that on. Texts are compared as
 * a whole, so the order of members and the handling of absent ones are part of the format. Nothing
 * is stored here between calls.
 */
#include "src/network/listed_things.h"

#include "src/base/reply_dates.h"

namespace app {
namespace {

// Each member is preceded by its length in bytes, so the borders between members stay visible:
// {"ab", "c"} gives "2:ab1:c" and {"a", "bc"} gives "1:a2:bc", where plain joining would give
// "abc" for both. An empty member still counts, as "0:".
std::string joined(std::initializer_list<std::string_view> members) {
  std::string text;
  for (const std::string_view member : members) {
    text += std::to_string(member.size()) + ':';
    text += member;
  }
  return text;
}

// An empty address means no picture, just as an absent one does.
std::optional<std::string> pictureAt(const std::optional<std::string>& address) {
  if (!address || address->empty()) return std::nullopt;
  return address;
}

// `listed`, and each entry again as an edit of it would be listed.
std::vector<ListedThing> withEdits(std::vector<ListedThing> listed) {
  // Counted before the loop, which appends to the same vector; testing `listed.size()` instead
  // would never end.
  const std::size_t entries = listed.size();
  for (std::size_t each = 0; each < entries; ++each) {
    // The new entry is complete before `push_back` can move the vector's storage, so reading
    // `listed[each]` here is sound.
    listed.push_back({listed[each].id, editListedAs(listed[each].id, listed[each].members)});
  }
  return listed;
}

}  // namespace

// `members` is itself a joined text and is nested as one member: id "7" with "2:ab" gives
// "4:edit1:74:2:ab". The id ties the text to one entry, so equal words in two entries give
// different edits.
std::string editListedAs(std::string_view id, std::string_view members) { return joined({"edit", id, members}); }

std::string noteListedAs(std::string_view title, std::string_view text) { return joined({title, text}); }

std::vector<ListedThing> listedNotes(const MyNotesDataModel& notes) {
  std::vector<ListedThing> listed;
  // An absent list is read as an empty one.
  for (const NotesDataModel& note : notes.data.value_or(std::vector<NotesDataModel>{})) {
    listed.push_back({std::to_string(note.id), noteListedAs(note.title.value_or(""), note.text.value_or(""))});
  }
  return listed;
}

// Only the presence of a picture enters the text, not its address: title "A" alone gives
// "1:A0:0:", with a picture "1:A0:7:picture".
std::string ticketListedAs(std::string_view title, std::string_view description, bool pictured) {
  return joined({title, description, pictured ? "picture" : ""});
}

std::vector<ListedThing> listedTickets(const SupportDataModel& tickets) {
  std::vector<ListedThing> listed;
  for (const SupportModel& ticket : tickets.data) {
    if (!ticket.ticketID) continue;
    const auto picture = pictureAt(ticket.attachment);
    listed.push_back({std::to_string(*ticket.ticketID),
                      ticketListedAs(ticket.title.value_or(""), ticket.description.value_or(""), picture.has_value()),
                      picture});
  }
  return listed;
}

std::optional<std::string> appointmentListedAs(std::string_view title, std::string_view description,
                                               std::string_view physician, std::string_view frequency,
                                               std::string_view startDate, std::string_view endDate,
                                               std::string_view startDateA, std::string_view endDateA) {
  // Both spellings of a date go to the reader together; if either the start or the end yields no
  // moment, there is no text at all.
  const auto start = readAppointmentMoment(startDate, startDateA);
  const auto end = readAppointmentMoment(endDate, endDateA);
  if (!start || !end) return std::nullopt;
  // The cast drops fractions of a second, so moments that differ only by milliseconds within one
  // second give the same text.
  const auto seconds = [](platform::Date moment) {
    return std::to_string(static_cast<long long>(moment.timeIntervalSince1970()));
  };
  return joined({title, description, physician, frequency, seconds(*start), seconds(*end)});
}

std::vector<ListedThing> listedAppointments(const CalendarDataModel& calendar) {
  std::vector<ListedThing> listed;
  for (const CalendarModel& entry : calendar.data) {
    if (!entry.id || entry.type.value_or(TypeEnum::appointment) != TypeEnum::appointment) continue;
    const auto members = appointmentListedAs(
        entry.title.value_or(""), entry.datumDescription.value_or(""), entry.physician.value_or(""),
        entry.frequency.value_or(""), entry.startDate.value_or(""), entry.endDate.value_or(""),
        entry.startDateA.value_or(""), entry.endDateA.value_or(""));
    // An appointment whose dates do not read stays in the list under its id with an empty text,
    // which no readable appointment can equal, since six joined members are never empty.
    listed.push_back({std::to_string(*entry.id), members.value_or("")});
  }
  return listed;
}

std::string photoDiaryListedAs(std::string_view title) { return joined({title}); }

std::vector<ListedThing> listedPhotoDiary(const PhotoDiaryDataModel& diary) {
  std::vector<ListedThing> listed;
  for (const PhotoDiaryModel& entry : diary.data) {
    // The picture travels beside the text and not in it, unlike a ticket's, whose text also says
    // whether there is one.
    listed.push_back({std::to_string(entry.id), photoDiaryListedAs(entry.title), pictureAt(entry.filePath)});
  }
  return listed;
}

// The dates are compared as written, not as moments, so the same day spelled in two ways gives two
// texts.
std::string adverseEventListedAs(const SideEffectData& event) {
  return joined({event.typeOfReaction.value_or(""), event.description.value_or(""), event.onSetDate.value_or(""),
                 event.resolutionDate.value_or(""), event.isTreatedByProvider.value_or(""),
                 event.isTreatedForEvent.value_or(""), event.treatedWith.value_or("")});
}

std::vector<ListedThing> listedAdverseEvents(const SideEffectsModel& events) {
  std::vector<ListedThing> listed;
  for (const SideEffectData& event : events.data.value_or(std::vector<SideEffectData>{})) {
    if (!event.adverseEventId) continue;
    listed.push_back({std::to_string(*event.adverseEventId), adverseEventListedAs(event)});
  }
  return listed;
}

std::string medicineListedAs(std::string_view name) { return joined({name}); }

std::vector<ListedThing> listedMedicines(const MedicationModel& medicines) {
  std::vector<ListedThing> listed;
  // Pointers let one loop cover both lists without copying them; current entries come first.
  for (const auto* entries : {&medicines.current, &medicines.archived}) {
    for (const Archived& entry : *entries) {
      // An entry without an id cannot be told from one listed before.
      if (entry.id) listed.push_back({std::to_string(*entry.id), medicineListedAs(entry.medicineName.value_or(""))});
    }
  }
  return listed;
}

void notesListed(const MyNotesDataModel& notes) { FormThingKeys::listed(noteForm, listedNotes(notes)); }

void ticketsListed(const SupportDataModel& tickets) { FormThingKeys::listed(ticketForm, listedTickets(tickets)); }

void appointmentsListed(const CalendarDataModel& calendar) {
  // Each appointment goes in twice, as a new thing and as an edit of itself, so one read can
  // settle either.
  FormThingKeys::listed(appointmentForm, withEdits(listedAppointments(calendar)));
}

void photoDiaryListed(const PhotoDiaryDataModel& diary) {
  FormThingKeys::listed(photoDiaryForm, listedPhotoDiary(diary));
}

// The prefix keeps the two sets of steps of one event apart: event 12 gives "adverse event 12" or
// "adverse event follow-up 12".
std::string adverseEventStepsKeptAs(std::int64_t adverseEventId, bool followUp) {
  return std::string(followUp ? "adverse event follow-up " : "adverse event ") + std::to_string(adverseEventId);
}

void adverseEventsListed(const SideEffectsModel& events) {
  FormThingKeys::listed(adverseEventForm, withEdits(listedAdverseEvents(events)));
  for (const SideEffectData& event : events.data.value_or(std::vector<SideEffectData>{})) {
    // Not yet reported, its report stands on a question: only its own read tells a step of it.
    if (!event.adverseEventId || !event.reported.value_or(true)) continue;
    // Only the report's steps are settled, hence `false`; follow-up steps are left alone. An event
    // that does not say whether it was reported counts as reported.
    QuestionnaireStepKeys::handedIn(adverseEventStepsKeptAs(*event.adverseEventId, false));
  }
}

void medicinesListed(const MedicationDataModel& medicines) {
  FormThingKeys::listed(addedMedicineForm, listedMedicines(medicines.data));
}

}  // namespace app
