/*
 * Bundles, for each kind of form, what reading its list takes: a call that starts the request, the
 * decoder for its reply and the function that gives its entries. Building a list starts no
 * request; routerStart runs only when read is called. The ticket and photo-diary lists also name
 * the source of their stored pictures.
 */
#include "src/components/form_lists.h"

#include "src/network/data_view_model.h"

namespace app {

FormList<MyNotesDataModel> notesList(std::int64_t userId) {
  // Only the id is captured; the route is made afresh on each read.
  return {.read = [userId] { return routerStart(WebApiType::GetTextNote(userId), RouterSend::data); },
          .decode = &DataViewModel::decodeTextNotes,
          .entries = &listedNotes};
}

FormList<SupportDataModel> ticketsList(std::int64_t userId) {
  return {.read = [userId] { return routerStart(DataViewModel::ticketListRoute(userId), RouterSend::data); },
          .decode = &DataViewModel::decodeTicketList,
          .entries = &listedTickets,
          .pictures = StoredPictureSource::ticketAttachments};
}

FormList<PhotoDiaryDataModel> photoDiaryList(std::int64_t userId) {
  return {.read = [userId] { return routerStart(DataViewModel::photoDiaryListRoute(userId), RouterSend::data); },
          .decode = &DataViewModel::decodePhotoDiary,
          .entries = &listedPhotoDiary,
          .pictures = StoredPictureSource::photoDiaryImages};
}

std::optional<FormList<CalendarDataModel>> calendarList() {
  auto route = DataViewModel::appointmentListRoute();
  // Without a route there is no list at all, so a caller has to test the result before it can
  // read.
  if (!route) return std::nullopt;
  return FormList<CalendarDataModel>{.read = [route = *route] { return routerStart(route, RouterSend::data); },
                                     .decode = &DataViewModel::decodeAppointmentList,
                                     .entries = &listedAppointments};
}

std::optional<FormList<SideEffectsModel>> adverseEventsList(std::int64_t userId) {
  auto route = DataViewModel::sideEffectListRoute(userId);
  if (!route) return std::nullopt;
  // The route is settled when the list is built and copied into the read, so repeated reads go to
  // the same place.
  return FormList<SideEffectsModel>{.read = [route = *route] { return routerStart(route, RouterSend::data); },
                                    .decode = &DataViewModel::decodeSideEffectList,
                                    .entries = &listedAdverseEvents};
}

}  // namespace app
