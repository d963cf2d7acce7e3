// The guided photographs, the gallery and the stored pictures served back.
#include "server/demo_study.h"
#include "server/handlers.h"

namespace study_server {
namespace {

ordered_json pictureEntry(const ordered_json& record, std::int64_t userId, const std::string& pictureKey) {
  const std::string name = record.value("description", std::string("Optional"));
  return {{"fileDescription", ordered_json::array({name})},
          {"createdDate", isoTime(record["createdAt"].get<std::int64_t>())},
          {"count", 1},
          {"description", name},
          {"userId", userId},
          {"filename", ordered_json::array({record.value(pictureKey, std::string())})},
          {"name", name},
          {"studyId", demoStudyId},
          {"id", record["id"]},
          {"imageType", "image/jpeg"}};
}

Reply bodyImagesOf(StudyState& state, const Call& call, const std::string& kind) {
  const std::int64_t userId = participant(call);
  ordered_json sections{{"fullBody", ordered_json::object()},      {"upperBody", ordered_json::object()},
                        {"lowerBody", ordered_json::object()},     {"headAndNeck", ordered_json::object()},
                        {"standardizedCloseUp", ordered_json::object()}, {"optional", ordered_json::array()}};
  for (const auto& record : recordsOf(state, userId, kind)) {
    const std::string section = record.value("title", std::string("Optional"));
    const std::string part = record.value("description", std::string("Optional"));
    if (sections.contains(section) && sections[section].is_object()) {
      sections[section][part].push_back(pictureEntry(record, userId, "partImage"));
    } else {
      sections["optional"].push_back(pictureEntry(record, userId, "partImage"));
    }
  }
  return dataReply(sections);
}

}  // namespace

Reply bodyImages(StudyState& state, const Call& call) { return bodyImagesOf(state, call, "surveyImage"); }

Reply saveSurveyImage(StudyState& state, const Call& call) {
  keepRecord(state, call, "surveyImage");
  return acknowledgement("Image saved successfully");
}

Reply saveAffectedImage(StudyState& state, const Call& call) {
  keepRecord(state, call, "affectedImage");
  return acknowledgement("Image saved successfully");
}

Reply saveGalleryImage(StudyState& state, const Call& call) {
  keepRecord(state, call, "galleryImage");
  return acknowledgement("Image saved successfully");
}

Reply saveEstimation(StudyState& state, const Call& call) {
  const std::int64_t id = keepRecord(state, call, "estimation");
  return dataReply({{"createdDate", isoTime(StudyState::now())},
                    {"selfEstimationId", id},
                    {"patientId", participant(call)},
                    {"studyId", demoStudyId},
                    {"rangeMaxVal", call.text("rangeMaxVal")},
                    {"month", 1}});
}

Reply storedFile(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  std::string name = call.text("imagePath");
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  // Only the participant's own files, by the name the server gave them.
  if (state.database().query("SELECT 1 FROM files WHERE user_id = ?1 AND stored_name = ?2", {userId, name}).empty()) {
    return failureReply(404, "No such picture");
  }
  auto bytes = state.readFile(name);
  if (!bytes) return failureReply(404, "No such picture");
  const bool png = name.ends_with(".png");
  return Reply{200, std::move(*bytes), png ? "image/png" : name.ends_with(".m4a") ? "audio/mp4" : "image/jpeg"};
}

Reply weeksAndStatus(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const auto rows = state.database().query(
      "SELECT strftime('%Y-%m', created_at, 'unixepoch'), COUNT(*) FROM files WHERE user_id = ?1 AND kind IN "
      "('surveyImage', 'galleryImage', 'affectedImage') GROUP BY 1 ORDER BY 1",
      {userId});
  ordered_json months = ordered_json::array();
  for (const Row& row : rows) months.push_back({{"month", textOf(row[0])}, {"count", integerOf(row[1])}, {"status", true}});
  return dataReply(months);
}

Reply monthPhotos(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  ordered_json photos = ordered_json::array();
  for (const Row& row : state.database().query(
           "SELECT stored_name, created_at FROM files WHERE user_id = ?1 AND kind IN ('surveyImage', 'galleryImage', "
           "'affectedImage') ORDER BY id",
           {userId})) {
    photos.push_back({{"filename", textOf(row[0])}, {"createdDate", isoTime(integerOf(row[1]))}});
  }
  return dataReply(photos);
}

Reply imageQualitySettings(StudyState&, const Call&) {
  return dataReply({{"quality", "0.5"}, {"sharpness", "0.5"}, {"brightness", "0.3"}});
}

Reply photoInstructions(StudyState&, const Call&) {
  return dataReply(ordered_json::array(
      {"Stand in good, even light.", "Hold the phone an arm's length away.", "Keep the affected skin in the frame."}));
}

}  // namespace study_server
