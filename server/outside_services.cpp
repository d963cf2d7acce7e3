// The two outside services the app calls, answered on the same server under their own paths:
// the image-quality check and the weather and allergen forecast.
#include <cstddef>

#include <cmath>
#include <variant>

#include "server/handlers.h"
#include "server/passwords.h"
#include "server/pictures.h"

namespace study_server {
namespace {

struct Measure {
  double sharpness = 0;
  double brightness = 0;
  double contrast = 0;
};

// Brightness is the mean grey level, contrast its spread and sharpness the mean difference
// between neighbouring pixels, each scaled to 0..1: a simple measure of our own. Each reaches 1
// where a photograph is plainly good enough (a mid-grey mean, a spread of a quarter of the
// range, neighbours four levels apart on average), so that the app's default bar of 0.6 passes
// a sharp, well-lit picture and stops a dark or featureless one.
// Why a picture is not rated: the service's message.
using ServiceRefusal = const char*;
constexpr ServiceRefusal notAJpeg = "The media is not a JPEG picture";

ServiceRefusal refusalText(JpegRefusal refusal) {
  switch (refusal) {
    case JpegRefusal::tooManyPixels: return "The media is larger than 50,000,000 pixels";
    case JpegRefusal::tooLargeToDecode: return "The media is a progressive JPEG too large to rate";
    case JpegRefusal::notAJpeg: break;
  }
  return notAJpeg;
}

std::variant<Measure, ServiceRefusal> measure(const std::string& jpeg) {
  double sum = 0, squares = 0, edges = 0;
  std::size_t count = 0;
  const JpegReading reading =
      readGreyJpeg(jpeg, 4, decodingBudget, [&](const unsigned char* row, std::size_t width) {
        for (std::size_t x = 0; x < width; ++x) {
          sum += row[x];
          squares += double(row[x]) * row[x];
          if (x > 0) edges += std::abs(int(row[x]) - int(row[x - 1]));
          ++count;
        }
      });
  if (reading.refusal) return refusalText(*reading.refusal);
  if (count == 0) return notAJpeg;
  const double mean = sum / count;
  return Measure{std::min(1.0, edges / count / 4.0), std::min(1.0, mean / 128.0),
                 std::min(1.0, std::sqrt(std::max(0.0, squares / count - mean * mean)) / 64.0)};
}

ordered_json serviceError(const std::string& message) {
  return {{"status", "failure"}, {"error", {{"type", "request_error"}, {"message", message}}}};
}

}  // namespace

Reply rateImageQuality(StudyState& state, const Call& call) {
  // The app calls the service with the account it is given, never with a study session.
  const auto& account = state.settings().qualityAccount;
  if (call.text("api_user").empty() || call.text("api_secret").empty()) {
    return Reply{401, serviceError("Missing api_user or api_secret").dump()};
  }
  if (!account || !sameSecret(account->user, call.text("api_user")) ||
      !sameSecret(account->secret, call.text("api_secret"))) {
    return Reply{401, serviceError("Invalid api_user or api_secret").dump()};
  }
  std::variant<Measure, ServiceRefusal> measured;
  if (!state.pictureTurns().inTurn([&] { measured = measure(call.text("media")); })) {
    return Reply{503, serviceError("The service is busy. Please try again in a moment.").dump()};
  }
  if (const auto* refusal = std::get_if<ServiceRefusal>(&measured)) return Reply{400, serviceError(*refusal).dump()};
  const auto* rated = &std::get<Measure>(measured);
  const double score = (rated->sharpness + rated->brightness + rated->contrast) / 3.0;
  return Reply{200, ordered_json{{"status", "success"},
                                 {"sharpness", rated->sharpness},
                                 {"brightness", rated->brightness},
                                 {"contrast", rated->contrast},
                                 {"quality", {{"score", score}}}}
                        .dump()};
}

Reply weatherLocation(StudyState&, const Call& call) {
  if (call.text("apikey").empty()) return Reply{401, ordered_json{{"Message", "Api Authorization failed"}}.dump()};
  return Reply{200, ordered_json{{"Key", "demo-location"}, {"LocalizedName", "Demo Town"}}.dump()};
}

Reply weatherForecast(StudyState&, const Call& call) {
  if (call.text("apikey").empty()) return Reply{401, ordered_json{{"Message", "Api Authorization failed"}}.dump()};
  const auto entry = [](const char* name, int value, const char* category) {
    return ordered_json{{"Name", name}, {"Value", value}, {"Category", category}};
  };
  ordered_json day{{"Date", isoTime(StudyState::now())},
                   {"Temperature",
                    {{"Minimum", {{"Value", 48}, {"Unit", "F"}}}, {"Maximum", {{"Value", 66}, {"Unit", "F"}}}}},
                   {"AirAndPollen", ordered_json::array({entry("AirQuality", 42, "Good"), entry("Grass", 38, "High"),
                                                         entry("Mold", 1200, "Low"), entry("Ragweed", 2, "Low"),
                                                         entry("Tree", 65, "High"), entry("UVIndex", 5, "Moderate")})}};
  return Reply{200, ordered_json{{"DailyForecasts", ordered_json::array({day})}}.dump()};
}

}  // namespace study_server
