#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/network/idempotency_key.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/support_data_model.h"

namespace app {

// The forms whose things a list read can show stored, by the call their Submit makes.
inline constexpr std::string_view noteForm = "userTextDiary/saveUserTextDiary";
inline constexpr std::string_view ticketForm = "suggestionTicket/saveSuggestionTicket";
inline constexpr std::string_view appointmentForm = "appointment/saveAppointment";

// What the notes' list gives back of a note: its title and text as they were sent. Its date is
// when the back end wrote it, not the one sent, so it tells nothing of which note it is.
std::string noteListedAs(std::string_view title, std::string_view text);
std::vector<ListedThing> listedNotes(const MyNotesDataModel& notes);

// What the tickets' list gives back of a ticket: its title, its description and whether it holds a
// picture. A ticket sent with a picture is told only by the picture's bytes, which the list gives
// as an address to download.
std::string ticketListedAs(std::string_view title, std::string_view description);
std::vector<ListedThing> listedTickets(const SupportDataModel& tickets);

// The ids of the appointments the calendar lists. An appointment is told by its moments, which
// its form compares as moments (`listedAsSent`), so the list alone settles none.
std::vector<std::string> listedAppointmentIds(const CalendarDataModel& calendar);

// What each list read tells the things in doubt (`FormThingKeys::listed`), whoever made the read.
void notesListed(const MyNotesDataModel& notes);
void ticketsListed(const SupportDataModel& tickets);
void appointmentsListed(const CalendarDataModel& calendar);

}  // namespace app
