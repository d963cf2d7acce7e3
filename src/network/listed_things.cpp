#include "src/network/listed_things.h"

namespace app {
namespace {

std::string joined(std::initializer_list<std::string_view> members) {
  std::string text;
  for (const std::string_view member : members) {
    text += std::to_string(member.size()) + ':';
    text += member;
  }
  return text;
}

}  // namespace

std::string noteListedAs(std::string_view title, std::string_view text) { return joined({title, text}); }

std::vector<ListedThing> listedNotes(const MyNotesDataModel& notes) {
  std::vector<ListedThing> listed;
  for (const NotesDataModel& note : notes.data.value_or(std::vector<NotesDataModel>{})) {
    listed.push_back({std::to_string(note.id), noteListedAs(note.title.value_or(""), note.text.value_or(""))});
  }
  return listed;
}

std::string ticketListedAs(std::string_view title, std::string_view description) {
  return joined({title, description, ""});
}

std::vector<ListedThing> listedTickets(const SupportDataModel& tickets) {
  std::vector<ListedThing> listed;
  for (const SupportModel& ticket : tickets.data) {
    if (!ticket.ticketID) continue;
    const bool pictured = !ticket.attachment.value_or("").empty();
    listed.push_back({std::to_string(*ticket.ticketID),
                      joined({ticket.title.value_or(""), ticket.description.value_or(""), pictured ? "picture" : ""})});
  }
  return listed;
}

std::vector<std::string> listedAppointmentIds(const CalendarDataModel& calendar) {
  std::vector<std::string> ids;
  for (const CalendarModel& entry : calendar.data) {
    if (entry.id && entry.type.value_or(TypeEnum::appointment) == TypeEnum::appointment) {
      ids.push_back(std::to_string(*entry.id));
    }
  }
  return ids;
}

void notesListed(const MyNotesDataModel& notes) { FormThingKeys::listed(noteForm, listedNotes(notes)); }

void ticketsListed(const SupportDataModel& tickets) { FormThingKeys::listed(ticketForm, listedTickets(tickets)); }

void appointmentsListed(const CalendarDataModel& calendar) {
  FormThingKeys::listedIds(appointmentForm, listedAppointmentIds(calendar));
}

}  // namespace app
