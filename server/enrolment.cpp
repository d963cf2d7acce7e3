// The study list, screening, the screening photographs, approval and consent.
#include "server/demo_study.h"
#include "server/handlers.h"
#include "server/participation.h"
#include "server/questionnaires.h"

namespace study_server {

Participation participation(StudyState& state, std::int64_t userId) {
  Database& database = state.database();
  database.run("INSERT OR IGNORE INTO enrolments (user_id, study_id) VALUES (?1, ?2)", {userId, demoStudyId});
  const Row row = database
                      .query("SELECT status, screened_at, enrolled_at FROM enrolments WHERE user_id = ?1 AND study_id = ?2",
                             {userId, demoStudyId})
                      .at(0);
  Participation standing{integerOf(row[0]), optionalIntegerOf(row[1]), optionalIntegerOf(row[2])};
  const auto photos = database.query("SELECT COUNT(*), MAX(created_at) FROM files WHERE user_id = ?1 AND kind = ?2",
                                     {userId, std::string("partImage")});
  standing.screeningPhotos = integerOf(photos[0][0]);
  // The screening photographs are optional ("No, thanks"): the study team approves after the
  // delay from the screening or from the last photograph, whichever came later.
  if (standing.status == 2 && standing.screenedAt) {
    const std::int64_t ready =
        std::max(*standing.screenedAt, standing.screeningPhotos > 0 ? integerOf(photos[0][1]) : std::int64_t{0});
    if (StudyState::now() >= ready + state.settings().approvalDelaySeconds) {
      setStatus(state, userId, 3);
      standing.status = 3;
    }
  }
  return standing;
}

void setStatus(StudyState& state, std::int64_t userId, std::int64_t status) {
  const char* stamp = status == 2 ? ", screened_at = ?3" : status == 9 ? ", enrolled_at = ?3" : "";
  state.database().run(std::string("UPDATE enrolments SET status = ?1") + stamp + " WHERE user_id = ?2",
                       status == 2 || status == 9 ? std::vector<Value>{status, userId, StudyState::now()}
                                                  : std::vector<Value>{status, userId});
}

Reply studyList(StudyState& state, const Call& call) {
  const Participation standing = participation(state, participant(call));
  const Row study = state.database().query("SELECT title, description FROM studies WHERE id = ?1", {demoStudyId}).at(0);
  return dataReply(ordered_json::array({{{"userImageCount", standing.screeningPhotos},
                                         {"study",
                                          {{"id", demoStudyId},
                                           {"default", true},
                                           {"description", textOf(study[1])},
                                           {"title", textOf(study[0])},
                                           {"enabled", true},
                                           {"studyStatus", std::to_string(standing.status)}}}}}));
}

Reply screeningStep(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const Participation standing = participation(state, userId);
  if (standing.status == 0) setStatus(state, userId, 1);
  // No closing message: the app's outcome screen then offers the screening photographs, where a
  // message would leave the participant on a screen without a way on.
  auto step = questionnaireStep(state, call, "screening", 0, 0, {"screeningQuestions", "screeningAnswers", ""});
  if (step.finished && standing.status <= 1) setStatus(state, userId, 2);
  return dataReply(step.data);
}

Reply screeningReview(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  ordered_json list = ordered_json::array();
  const auto& questions = demoQuestions("screening");
  for (const Row& row : state.database().query(
           "SELECT position, answer, description FROM answers WHERE user_id = ?1 AND questionnaire = 'screening' "
           "ORDER BY position",
           {userId})) {
    const auto position = static_cast<std::size_t>(integerOf(row[0]));
    if (position >= questions.size()) continue;
    const std::string shown = textOf(row[2]).empty() ? textOf(row[1]) : textOf(row[2]);
    list.push_back({{"answer", shown}, {"question", questions[position].text}});
  }
  ordered_json names = ordered_json::array();
  ordered_json descriptions = ordered_json::array();
  for (const Row& row : state.database().query(
           "SELECT stored_name, description FROM files WHERE user_id = ?1 AND kind = 'partImage' ORDER BY id",
           {userId})) {
    names.push_back(textOf(row[0]));
    descriptions.push_back(textOf(row[1]));
  }
  if (!names.empty()) {
    list.push_back({{"answer", nullptr},
                    {"question", "Screening photographs"},
                    {"studyImages",
                     ordered_json::array({{{"fileDescription", descriptions},
                                           {"lastModifiedDate", isoTime(StudyState::now())},
                                           {"lastModifiedBy", std::to_string(userId)},
                                           {"count", names.size()},
                                           {"description", "Screening photographs"},
                                           {"userId", userId},
                                           {"filename", names},
                                           {"name", "screening"},
                                           {"studyId", demoStudyId},
                                           {"id", 1},
                                           {"imageType", "SCREENING"}}})}});
  }
  return dataReply(list);
}

Reply consentForm(StudyState& state, const Call&) {
  const Row study = state.database().query("SELECT consent_html FROM studies WHERE id = ?1", {demoStudyId}).at(0);
  return dataReply({{"createdDate", isoTime(0)},
                    {"id", 1},
                    {"consentType", "CONSENT_FORM"},
                    {"content", textOf(study[0])},
                    {"sections", ordered_json::array()}});
}

Reply saveConsent(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  Transaction transaction(state.database());
  keepRecord(state, call, "consent");
  setStatus(state, userId, 9);
  transaction.commit();
  return acknowledgement("Consent saved successfully");
}

Reply bodyParts(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  static const std::pair<const char*, const char*> parts[] = {
      {"Face and Neck", "FRONT"}, {"Chest and Abdomen", "FRONT"}, {"Arms and Hands", "FRONT"},
      {"Back", "BACK"},           {"Back of Legs", "BACK"},       {"Special Areas of Interest", "FRONT"}};
  ordered_json list = ordered_json::array();
  std::int64_t total = 0;
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    const std::int64_t count = integerOf(
        state.database()
            .query("SELECT COUNT(*) FROM files WHERE user_id = ?1 AND kind = 'partImage' AND description = ?2",
                   {userId, std::string(parts[i].first)})
            .at(0)
            .at(0));
    total += count;
    list.push_back({{"id", static_cast<std::int64_t>(i) + 1},
                    {"name", parts[i].first},
                    {"count", count},
                    {"description", parts[i].first},
                    {"type", parts[i].second}});
  }
  return dataReply({{"list", list}, {"totalCount", total}});
}

namespace {

constexpr std::int64_t maximumScreeningPhotographs = 3;

// The body part a screening photograph counts against: the special-area screen names only the
// side of the body.
std::string screeningPartOf(const std::string& description) {
  if (description == "special_front_body" || description == "special_back_body") return "Special Areas of Interest";
  return description;
}

}  // namespace

// A screening photograph is kept under its body part, so the list counts it against the limit
// of three; a retake ("prevFileName") takes the place of the photograph it names.
Reply savePartImage(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  Database& database = state.database();
  const auto replaced = database.query(
      "SELECT id, description FROM files WHERE user_id = ?1 AND kind = 'partImage' AND stored_name = ?2",
      {userId, call.text("prevFileName")});
  std::string part = screeningPartOf(call.text("description"));
  if (part.empty() && !replaced.empty()) part = textOf(replaced[0][1]);
  Transaction transaction(database);
  const Row kept =
      database.query("SELECT COALESCE(MAX(id), 0), COUNT(*) FROM files WHERE user_id = ?1 AND kind = 'partImage'", {userId})
          .at(0);
  // The same limit as the app's photograph screen, whoever sends the photograph.
  if (replaced.empty() && integerOf(kept[1]) >= maximumScreeningPhotographs) {
    return failureReply(400, "Cannot upload more than 3 photos");
  }
  const std::int64_t before = integerOf(kept[0]);
  keepRecord(state, call, "partImage");
  // Only the file this call stored, when it held a picture at all.
  database.run("UPDATE files SET description = ?1 WHERE user_id = ?2 AND kind = 'partImage' AND id > ?3",
               {part, userId, before});
  if (!replaced.empty()) state.discardFile(userId, call.text("prevFileName"));
  transaction.commit();
  return acknowledgement("Image saved successfully");
}

Reply approval(StudyState& state, const Call& call) {
  const Participation standing = participation(state, participant(call));
  const char* status = standing.status == 5 ? "NOT_ELIGIBLE" : standing.status >= 3 ? "ENROLLED" : "PENDING";
  return dataReply({{"isSuccess", true}, {"status", status}});
}

}  // namespace study_server
