#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/network/idempotency_key.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/my_notes_data_model.h"
#include "src/network/records/photo_diary_data_model.h"
#include "src/network/records/side_effects_model.h"
#include "src/network/records/support_data_model.h"

namespace app {

// The forms whose new things a read of their list shows, one block each: the call their Submit
// makes, what the list gives back of a thing (the same text the form writes of what it sends), and
// each entry of the list as the phone tells things by it. Every read of a list, whoever made it,
// tells the things in doubt what it shows (`FormThingKeys::listed`), and a form's read-back after
// a lost reply, or before its thing goes again, counts the same entries by the same rule
// (`readOfThing` over the form's `FormList`).

// A note: its title and text as they were sent. Its date is when the back end wrote it, not the
// one sent, so it tells nothing of which note it is.
inline constexpr std::string_view noteForm = "userTextDiary/saveUserTextDiary";
std::string noteListedAs(std::string_view title, std::string_view text);
std::vector<ListedThing> listedNotes(const MyNotesDataModel& notes);

// A ticket: its title, its description and whether it holds a picture, which the list gives as an
// address to download.
inline constexpr std::string_view ticketForm = "suggestionTicket/saveSuggestionTicket";
std::string ticketListedAs(std::string_view title, std::string_view description, bool pictured);
std::vector<ListedThing> listedTickets(const SupportDataModel& tickets);

// An appointment: its words, member and frequency, and its start and end as the moments they are,
// whatever offset each side writes them in; none where a moment does not read.
inline constexpr std::string_view appointmentForm = "appointment/saveAppointment";
std::optional<std::string> appointmentListedAs(std::string_view title, std::string_view description,
                                               std::string_view physician, std::string_view frequency,
                                               std::string_view startDate, std::string_view endDate,
                                               std::string_view startDateA, std::string_view endDateA);
std::vector<ListedThing> listedAppointments(const CalendarDataModel& calendar);

// A photo-diary entry: its title, and its picture.
inline constexpr std::string_view photoDiaryForm = "userPhotoDiary/saveUserPhotoDiaryForQirStudy";
std::string photoDiaryListedAs(std::string_view title);
std::vector<ListedThing> listedPhotoDiary(const PhotoDiaryDataModel& diary);

// An adverse event made on its form: its words, its treatment answers and its days, each member
// as the list gives it back (one it leaves out as empty). An edit is told by the event it changes
// (`editListedAs`), never by these members alone.
inline constexpr std::string_view adverseEventForm = "adverseEvents/saveAdverseEvents";
std::string adverseEventListedAs(const SideEffectData& event);
std::vector<ListedThing> listedAdverseEvents(const SideEffectsModel& events);
// What the steps of an event's report (or of its follow-up) are kept as while in doubt: by the
// event alone, so every screen that opens it (the "+", its "Not yet reported" row, a task) takes
// over the same steps.
std::string adverseEventStepsKeptAs(std::int64_t adverseEventId, bool followUp);

// A medicine added by a medication type's questionnaire (the medications screen's "+"), kept by its
// last step: its name, as the list of the participant's medicines gives it back, current or ended.
// No call removes or renames a medicine, so a list without it as sent proves it missing.
inline constexpr std::string_view addedMedicineForm = "qir/savePrescriptionAndOtcMedication";
std::string medicineListedAs(std::string_view name);
std::vector<ListedThing> listedMedicines(const MedicationModel& medicines);

// An edit of an entry (an appointment's, an adverse event's): the entry it changes, by its id, as
// the list gives it back once changed. A read that shows the entry so where it did not before the
// edit left shows the edit held; one that shows it otherwise proves nothing, since another phone
// may have edited it since.
std::string editListedAs(std::string_view id, std::string_view members);

// What each list read tells the things in doubt, whoever made the read; the appointments' and the
// adverse events' read tells their edits too.
void notesListed(const MyNotesDataModel& notes);
void ticketsListed(const SupportDataModel& tickets);
void appointmentsListed(const CalendarDataModel& calendar);
void photoDiaryListed(const PhotoDiaryDataModel& diary);
// An event listed as reported was handed in: a step of its report kept in doubt went with it.
void adverseEventsListed(const SideEffectsModel& events);
void medicinesListed(const MedicationDataModel& medicines);

}  // namespace app
