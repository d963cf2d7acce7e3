// The appointment list, asked for the selected study only.
#include <charconv>

#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/web_api_type.h"

namespace app {
namespace {

// The selected study as stored: a non-empty text, or none.
std::optional<std::string> selectedStudy() {
  auto stored = storedStudyId();
  if (!stored || stored->empty()) return std::nullopt;
  return stored;
}

// An optional sign, then decimal digits, within the 64-bit range, and nothing else.
std::optional<std::int64_t> decimalInteger(const std::string& text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<WebApiType> DataViewModel::appointmentListRoute() {
  auto study = selectedStudy();
  auto studyId = study ? decimalInteger(*study) : std::nullopt;
  if (!studyId) return std::nullopt;
  return WebApiType::GetAppointmentList(*studyId);
}

void DataViewModel::decodeAppointmentList(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<CalendarDataModel>& callback) {
  decodeListReply(body, failure, callback, true);
}

}  // namespace app
