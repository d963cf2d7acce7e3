// The fetches that send their request themselves and decode its reply; the appointment list is
// asked for the selected study only.
#include <charconv>

#include "platform/foundation/run_loop.h"

#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/listed_things.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/lab_data_model.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/records/side_effects_model.h"
#include "src/network/records/support_data_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"
#include "src/network/web_api_type.h"

namespace app {
namespace {

// The selected study as stored: a non-empty text, or none.
std::optional<std::string> selectedStudy() {
  // Read afresh on each call, so a route follows the study selected at the moment it is built.
  auto stored = storedStudyId();
  if (!stored || stored->empty()) return std::nullopt;
  return stored;
}

// An optional sign, then decimal digits, within the 64-bit range, and nothing else.
std::optional<std::int64_t> decimalInteger(const std::string& text) {
  std::string_view digits = text;
  // std::from_chars reads a leading "-" itself but takes no "+", so a "+" is dropped first: "+12"
  // is read as 12.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end test turns away trailing text: "12a" reads as 12 but stops at the "a", so it gives
  // none. A lone "+" is empty by now and gives none, and "9223372036854775808", one past the
  // largest value, fails with a range error.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Without a study there is nothing to ask for: another study's data must never be fetched in
// its place. The caller still hears back once, on a later turn, as it would from the router.
template <typename Model>
void reportNoStudySelected(const ModelCallback<Model>& callback) {
  // The callback is captured by copy, because the reference may no longer be valid when the run
  // loop gets to it.
  platform::RunLoop::main().post(
      [callback] { callback(std::nullopt, std::nullopt, std::string(reply_texts::noStudySelected)); });
}

}  // namespace

// This route takes the study as a number, so a stored id that is no whole decimal number ends as
// none, just as no selection does: "12" gives a route for 12, "S-12" gives none.
std::optional<WebApiType> DataViewModel::appointmentListRoute() {
  auto study = selectedStudy();
  auto studyId = study ? decimalInteger(*study) : std::nullopt;
  if (!studyId) return std::nullopt;
  return WebApiType::GetAppointmentList(*studyId);
}

void DataViewModel::decodeAppointmentList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<CalendarDataModel>& callback) {
  decodeListOfFormThings(body, failure, callback, &appointmentsListed, true);
}

// The reply handler holds a copy of the callback and decodes without an object, so no
// DataViewModel has to outlive the request.
void DataViewModel::fetchAppointmentList(const ModelCallback<CalendarDataModel>& callback, Router& router) {
  auto route = appointmentListRoute();
  // Nothing is sent on this path. The return matters: without it the line below would read an
  // empty route.
  if (!route) return reportNoStudySelected(callback);
  router.requestData(std::move(*route), [callback](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
    decodeAppointmentList(body, response, failure, callback);
  });
}

WebApiType DataViewModel::ticketListRoute(std::int64_t userId) {
  return WebApiType::FetchTicketList({{"userId", std::to_string(userId)}});
}

// The caller's user id goes out under the name "patientId" here, while the ticket list sends the
// same kind of argument as "userId"; the two names are not interchangeable.
WebApiType DataViewModel::photoDiaryListRoute(std::int64_t userId) {
  return WebApiType::GetPhotoDiary({{"patientId", std::to_string(userId)}});
}

void DataViewModel::decodeTicketList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                     const ModelCallback<SupportDataModel>& callback) {
  decodeListOfFormThings(body, failure, callback, &ticketsListed, true);
}

void DataViewModel::fetchTicketList(std::int64_t userId, const ModelCallback<SupportDataModel>& callback,
                                    Router& router) {
  router.requestData(ticketListRoute(userId), [callback](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
    decodeTicketList(body, response, failure, callback);
  });
}

// The study goes out as the stored text, with no number test, so an id such as "S-12" gives a
// route here though appointmentListRoute would give none. Patient 7 in study "12" asks with
// patientId "7" and studyId "12".
std::optional<WebApiType> DataViewModel::sideEffectListRoute(std::int64_t patientId) {
  auto study = selectedStudy();
  if (!study) return std::nullopt;
  return WebApiType::SideEffectsList({{"patientId", std::to_string(patientId)}, {"studyId", *study}});
}

void DataViewModel::decodeSideEffectList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                         const ModelCallback<SideEffectsModel>& callback) {
  decodeListOfFormThings(body, failure, callback, &adverseEventsListed);
}

void DataViewModel::fetchSideEffectList(std::int64_t patientId, const ModelCallback<SideEffectsModel>& callback,
                                        Router& router) {
  // The route is built before anything is sent, so a missing study is reported through the
  // callback and the router is never reached.
  auto route = sideEffectListRoute(patientId);
  if (!route) return reportNoStudySelected(callback);
  router.requestData(std::move(*route), [callback](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
    decodeSideEffectList(body, response, failure, callback);
  });
}

// The request names the patient only, so unlike the side effect list it goes out whether or not a
// study is selected.
void DataViewModel::fetchLabDataList(std::int64_t patientId, const ModelCallback<LabDataModel>& callback,
                                     Router& router) {
  router.requestData(WebApiType::GetLabDataList({{"patientId", std::to_string(patientId)}}),
                     [callback](ReplyBody body, ReplyResponse, ReplyFailure failure) {
                       decodeListReply(body, failure, callback);
                     });
}

// The study comes from the caller and not from the stored selection, so there is no path here that
// reports a missing study; the text goes into the request as given.
void DataViewModel::fetchTakenMedication(const std::string& studyId, const ModelCallback<MedicationDataModel>& callback,
                                         Router& router) {
  router.requestJSONPassingErrorData(WebApiType::GetTakenMedication({{"studyId", studyId}}),
                                     [callback](ReplyBody body, ReplyResponse, ReplyFailure failure) {
                                       decodeTakenMedication(body, failure, callback);
                                     });
}

}  // namespace app
