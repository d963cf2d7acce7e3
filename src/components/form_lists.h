#pragma once

#include <cstdint>
#include <optional>

#include "src/components/submit_in_doubt.h"
#include "src/network/listed_things.h"

namespace app {

// How each form's list is read, beside what its entries give back (`listed_things.h`): the read a
// form makes before its thing goes again, after a lost reply, and before its first Submit where
// the list as it stood is not known.
FormList<MyNotesDataModel> notesList(std::int64_t userId);
FormList<SupportDataModel> ticketsList(std::int64_t userId);
FormList<PhotoDiaryDataModel> photoDiaryList(std::int64_t userId);
// None without a study selected.
std::optional<FormList<CalendarDataModel>> calendarList();
std::optional<FormList<SideEffectsModel>> adverseEventsList(std::int64_t userId);

}  // namespace app
