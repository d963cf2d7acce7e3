// The study list, screening, the screening photographs, approval and consent.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "server/birth_date.h"
#include "server/demo_study.h"
#include "server/handlers.h"
#include "server/participation.h"
#include "server/stored_media.h"
#include "server/questionnaires.h"

namespace study_server {
namespace {

// Whether one of the participant's screening answers is the choice a rule names
// (`&ScreeningRule::disqualifies`, `&ScreeningRule::notEligible`).
bool screeningAnswerMeets(StudyState& state, std::int64_t userId, std::optional<std::size_t> ScreeningRule::*rule) {
  const auto& questions = demoQuestions("screening");
  for (const Row& row : state.database().query(
           "SELECT position, answer FROM answers WHERE user_id = ?1 AND questionnaire = 'screening'", {userId})) {
    const auto position = static_cast<std::size_t>(integerOf(row[0]));
    if (position >= questions.size()) continue;
    const DemoQuestion& question = questions[position];
    const auto choice = question.rule.*rule;
    if (choice && *choice < question.choices.size() && textOf(row[1]) == std::to_string(choiceId(question, *choice))) {
      return true;
    }
  }
  return false;
}

// The screening review lists every screening photograph under one entry of this id, which a
// retake from the account's screening photographs sends back.
constexpr std::int64_t screeningReviewEntryId = 1;

constexpr const char* parentConsentType = "CONSENT_FORM_FOR_BELOW_18";
constexpr const char* assentType = "ASSENT_FORM";

struct ConsentDocument {
  std::int64_t id;
  const char* type;
  const char* html;  // none: the study's consent text
};

// The form a participant signs next: an adult the study's consent; a participant under 18, or one
// whose date of birth cannot be read (kept before registration read it), first a parent's
// consent, then their own assent.
ConsentDocument dueConsent(StudyState& state, std::int64_t userId) {
  const auto born = state.database().query("SELECT date_of_birth FROM users WHERE id = ?1", {userId});
  const auto age = born.empty() ? std::nullopt : ageToday(textOf(born[0][0]));
  if (age && *age >= 18) return {1, "CONSENT_FORM", nullptr};
  const bool parentConsented =
      !state.database()
           .query("SELECT 1 FROM records WHERE user_id = ?1 AND kind = 'consent' AND "
                  "json_extract(fields, '$.consentType') = ?2",
                  {userId, std::string(parentConsentType)})
           .empty();
  return parentConsented ? ConsentDocument{3, assentType, demoAssentHtml}
                         : ConsentDocument{2, parentConsentType, demoParentConsentHtml};
}

}  // namespace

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
  // The screening photographs are optional ("No, thanks"): the study team reviews after the
  // delay from the screening or from the last photograph, whichever came later, and approves
  // every participant whose answers do not turn them down.
  if (standing.status == StudyStatus::screened && standing.screenedAt) {
    const std::int64_t ready =
        std::max(*standing.screenedAt, standing.screeningPhotos > 0 ? integerOf(photos[0][1]) : std::int64_t{0});
    if (StudyState::now() >= ready + state.settings().approvalDelaySeconds) {
      const bool turnedDown = screeningAnswerMeets(state, userId, &ScreeningRule::notEligible);
      standing.status = turnedDown ? StudyStatus::notEligible : StudyStatus::approved;
      setStatus(state, userId, standing.status);
    }
  }
  return standing;
}

void setStatus(StudyState& state, std::int64_t userId, std::int64_t status) {
  const bool stamped = status == StudyStatus::screened || status == StudyStatus::enrolled;
  const char* stamp = status == StudyStatus::screened   ? ", screened_at = ?3"
                      : status == StudyStatus::enrolled ? ", enrolled_at = ?3"
                                                        : "";
  state.database().run(std::string("UPDATE enrolments SET status = ?1") + stamp + " WHERE user_id = ?2",
                       stamped ? std::vector<Value>{status, userId, StudyState::now()}
                               : std::vector<Value>{status, userId});
}

void requireEnrolled(StudyState& state, std::int64_t userId) {
  const auto rows = state.database().query("SELECT status FROM enrolments WHERE user_id = ?1 AND study_id = ?2",
                                           {userId, demoStudyId});
  if (!rows.empty() && integerOf(rows[0][0]) == StudyStatus::enrolled) return;
  throw CallError{403, "Only a participant enrolled in the study can record this."};
}

void requireOwnStudy(StudyState& state, std::int64_t userId, const std::string& sent) {
  const auto number = idNumber(sent);
  if (number && !state.database()
                     .query("SELECT 1 FROM enrolments WHERE user_id = ?1 AND study_id = ?2", {userId, *number})
                     .empty()) {
    return;
  }
  throw CallError{400, "The studyId must be the study you take part in"};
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
  if (standing.status == StudyStatus::invited) setStatus(state, userId, StudyStatus::screening);
  // A screening handed in is the study team's to review: a step that answers or goes back,
  // sent as a step of its own, changes nothing and says why (a repeat of the step that handed it
  // in meets its key first); its steps only show where it stands.
  const bool decided = standing.status > StudyStatus::screening && standing.status != StudyStatus::disqualified;
  if (decided && call.text("forward") != "NONE") {
    throw CallError{409, "Your screening answers are handed in already, so they cannot be changed here."};
  }
  Call shown = call;
  if (standing.status > StudyStatus::screening) shown.fields["forward"] = "NONE";
  // No closing message: the app's outcome screen then offers the screening photographs, where a
  // message would leave the participant on a screen without a way on.
  auto step = questionnaireStep(state, shown, "screening", 0, 0,
                                {.questionKey = "screeningQuestions",
                                 .answerKey = "screeningAnswers",
                                 .closingMessage = "",
                                 .checksAnswers = true});
  const bool disqualifiedNow =
      standing.status <= StudyStatus::screening && screeningAnswerMeets(state, userId, &ScreeningRule::disqualifies);
  if (disqualifiedNow) {
    setStatus(state, userId, StudyStatus::disqualified);
  } else if (step.finished && standing.status <= StudyStatus::screening) {
    setStatus(state, userId, StudyStatus::screened);
  }
  // A disqualifying answer ends the screening at once, with the outcome the app shows and its
  // way back to the study list.
  if (disqualifiedNow || standing.status == StudyStatus::disqualified) {
    step.data["message"] =
        "Thank you for your answers. This study is for people whose eczema a doctor has confirmed, so you cannot "
        "take part in it.";
    step.data["isDisqualified"] = true;
  }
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
                                           {"id", screeningReviewEntryId},
                                           {"imageType", "SCREENING"}}})}});
  }
  return dataReply(list);
}

Reply consentForm(StudyState& state, const Call& call) {
  const ConsentDocument due = dueConsent(state, participant(call));
  std::string content = due.html ? due.html : "";
  if (!due.html) {
    content = textOf(state.database().query("SELECT consent_html FROM studies WHERE id = ?1", {demoStudyId}).at(0).at(0));
  }
  return dataReply({{"createdDate", isoTime(0)},
                    {"id", due.id},
                    {"consentType", due.type},
                    {"content", content},
                    {"sections", ordered_json::array()}});
}

// The consent is kept as the form the participant was given, with its signatures as pictures.
// It is taken only from an approved participant, as the form now due, signed where that form is
// signed: the parent's consent by the parent, the assent and an adult's consent by the
// participant. A parent's consent for a minor leads to the minor's assent; any other form enrols.
Reply saveConsent(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const std::int64_t status = participation(state, userId).status;
  if (status == StudyStatus::notEligible || status == StudyStatus::disqualified) {
    return failureReply(400, "You cannot take part in this study");
  }
  // The consent that enrolled, sent again after its reply was lost: it is kept already.
  if (status == StudyStatus::enrolled) return acknowledgement("Consent saved successfully");
  if (status != StudyStatus::approved) {
    return failureReply(400, "Your consent can be given once the study team has approved your screening");
  }
  const ConsentDocument due = dueConsent(state, userId);
  const bool byParent = std::string_view(due.type) == parentConsentType;
  // A drawn signature as the app sends it: a JPEG picture, decoded whole before the lock.
  if (!hasMedia(call, byParent ? "parentSignature" : "patientSignature")) {
    // The parent's form sent again from its screen, once the assent is due.
    if (!byParent && std::string_view(due.type) == assentType && hasMedia(call, "parentSignature")) {
      return failureReply(400, "The parent's consent is saved. The assent needs the participant's own signature.");
    }
    return failureReply(400, "Signature is mandatory for the submission of consent");
  }
  Call kept = call;
  kept.fields["consentType"] = due.type;
  Transaction transaction(state.database());
  keepRecord(state, kept, "consent");
  if (!byParent) setStatus(state, userId, StudyStatus::enrolled);
  transaction.commit();
  return acknowledgement("Consent saved successfully");
}

namespace {

constexpr std::int64_t maximumScreeningPhotographs = 3;
constexpr const char* specialAreas = "Special Areas of Interest";

// The body parts the screening photographs are of, and the side of the body the list shows them on.
constexpr std::pair<const char*, const char*> screeningParts[] = {
    {"Face and Neck", "FRONT"}, {"Chest and Abdomen", "FRONT"}, {"Arms and Hands", "FRONT"},
    {"Back", "BACK"},           {"Back of Legs", "BACK"},       {specialAreas, "FRONT"}};

// The special area's two sides, each a picture of its own: the word the special-area screen sends,
// and the caption the picture is kept and listed under (which a retake from the account's
// screening photographs sends back).
struct SpecialAreaSide {
  const char* sent;
  const char* caption;
};
constexpr SpecialAreaSide specialAreaSides[] = {{"special_front_body", "Special Areas of Interest (front)"},
                                                {"special_back_body", "Special Areas of Interest (back)"}};

// Where a screening photograph is kept: its body part, or the side of the special area it names.
std::string screeningPartOf(const std::string& description) {
  for (const SpecialAreaSide& side : specialAreaSides) {
    if (description == side.sent || description == side.caption) return side.caption;
  }
  return description;
}

// The places a body part's entry counts: the part itself, or the special area's two sides and
// its pictures of no known side. Such a picture was kept before the area had two sides, under a
// record that named neither: it is listed and counted with the area, but it is no place of its
// own against the limit (it stands for one of the sides), and no photograph of either side takes
// its place.
// Whether a screening photograph kept under `part` is of one of the screening's parts or sides.
bool isScreeningPlace(const std::string& part) {
  for (const auto& [name, side] : screeningParts) {
    if (part == name && part != specialAreas) return true;
  }
  for (const SpecialAreaSide& side : specialAreaSides) {
    if (part == side.caption) return true;
  }
  return false;
}

// Refuses, with a 403 in words, screening photographs from a participant who has not started the
// screening or whom it turned away; once screened, the participant may retake them in the study.
void requireScreened(StudyState& state, std::int64_t userId) {
  const auto rows = state.database().query("SELECT status FROM enrolments WHERE user_id = ?1 AND study_id = ?2",
                                           {userId, demoStudyId});
  const std::int64_t status = rows.empty() ? StudyStatus::invited : integerOf(rows[0][0]);
  if (status == StudyStatus::invited) {
    throw CallError{403, "Screening photographs are taken after the screening questions. Please answer them first."};
  }
  if (status == StudyStatus::disqualified || status == StudyStatus::notEligible) {
    throw CallError{403, "Only a participant in the study's screening can send screening photographs."};
  }
}

// The id the parts list gives the part or side a screening photograph is kept under (a side has
// its area's); none for a place the list does not name.
std::optional<std::int64_t> listedIdOf(const std::string& place) {
  const bool side = std::any_of(std::begin(specialAreaSides), std::end(specialAreaSides),
                                [&place](const SpecialAreaSide& each) { return place == each.caption; });
  const std::string part = side ? specialAreas : place;
  for (std::size_t i = 0; i < std::size(screeningParts); ++i) {
    if (part == screeningParts[i].first) return static_cast<std::int64_t>(i) + 1;
  }
  return std::nullopt;
}

// Refuses an "id", as written, other than the one the parts list gives the photograph's part: the
// screening photograph screens send the id of the part in the list; the account's screening
// photographs, retaking a picture they name, the id of the screening review's entry, or none for
// an entry without one.
void requireIdOfItsPart(const Call& call, const std::string& place, bool retake) {
  const std::string id = call.text("id");
  if (id.empty()) return;
  const auto number = idNumber(id);
  if (number && (number == listedIdOf(place) || (retake && *number == screeningReviewEntryId))) {
    return;
  }
  throw CallError{400, "The id of a screening photograph must be the one the screening lists for its body part."};
}

std::vector<std::string> keptPlacesOf(const std::string& part) {
  if (part != specialAreas) return {part};
  std::vector<std::string> sides{specialAreas};
  for (const SpecialAreaSide& side : specialAreaSides) sides.emplace_back(side.caption);
  return sides;
}

}  // namespace

Reply bodyParts(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const auto& parts = screeningParts;
  ordered_json list = ordered_json::array();
  std::int64_t total = 0;
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    std::int64_t count = 0;
    for (const std::string& place : keptPlacesOf(parts[i].first)) {
      count += integerOf(
          state.database()
              .query("SELECT COUNT(*) FROM files WHERE user_id = ?1 AND kind = 'partImage' AND description = ?2",
                     {userId, place})
              .at(0)
              .at(0));
    }
    total += count;
    list.push_back({{"id", static_cast<std::int64_t>(i) + 1},
                    {"name", parts[i].first},
                    {"count", count},
                    {"description", parts[i].first},
                    {"type", parts[i].second}});
  }
  return dataReply({{"list", list}, {"totalCount", total}});
}

// A screening photograph is kept under its body part, and the special area's under its side, so
// the list counts each against the limit of three. A part or a side holds one picture however
// often it is sent: a retake, or the same photograph after a lost reply, takes the place of its
// picture, as of the one "prevFileName" names, but for a special-area picture of no known side,
// which stays beside it.
Reply savePartImage(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  requireScreened(state, userId);
  Database& database = state.database();
  const std::string named = call.text("prevFileName");
  const auto replaced = database.query(
      "SELECT description FROM files WHERE user_id = ?1 AND kind = 'partImage' AND stored_name = ?2", {userId, named});
  std::string part = screeningPartOf(call.text("description"));
  // Without words of its own, or with the special area's name, which names no side, a retake
  // takes the place of the picture it names.
  if ((part.empty() || part == specialAreas) && !replaced.empty()) part = textOf(replaced[0][0]);
  if (part == specialAreas) {
    return failureReply(400, "Please take the special area's photograph on its front or back side.");
  }
  // A retake replaces a picture of its own part or side (or the special area's of no known side,
  // which stays beside it), never another part's.
  if (!replaced.empty() && textOf(replaced[0][0]) != part && textOf(replaced[0][0]) != specialAreas) {
    return failureReply(400, "A screening photograph can only replace a photograph of the same body part.");
  }
  // A retake of a picture kept under other words (before they were checked) takes its place.
  const bool retakeOfKept = !replaced.empty() && textOf(replaced[0][0]) == part;
  if (!isScreeningPlace(part) && !retakeOfKept) {
    return failureReply(400, "A screening photograph must be of one of the body parts the screening lists.");
  }
  requireIdOfItsPart(call, part, !replaced.empty());
  Transaction transaction(database);
  const std::int64_t otherParts = integerOf(
      database
          .query("SELECT COUNT(DISTINCT description) FROM files WHERE user_id = ?1 AND kind = 'partImage' AND "
                 "description NOT IN (?2, ?4) AND stored_name != ?3",
                 {userId, part, named, std::string(specialAreas)})
          .at(0)
          .at(0));
  // The same limit as the app's photograph screen, whoever sends the photograph.
  if (otherParts >= maximumScreeningPhotographs) return failureReply(400, "Cannot upload more than 3 photos");
  const std::int64_t before = integerOf(
      database.query("SELECT COALESCE(MAX(id), 0) FROM files WHERE user_id = ?1 AND kind = 'partImage'", {userId}).at(0).at(0));
  keepRecord(state, call, "partImage");
  // Only the file this call stored, when it held a picture at all.
  database.run("UPDATE files SET description = ?1 WHERE user_id = ?2 AND kind = 'partImage' AND id > ?3",
               {part, userId, before});
  for (const Row& earlier : database.query(
           "SELECT stored_name FROM files WHERE user_id = ?1 AND kind = 'partImage' AND id <= ?2 AND "
           "(description = ?3 OR stored_name = ?4) AND description != ?5",
           {userId, before, part, named, std::string(specialAreas)})) {
    const std::string name = textOf(earlier[0]);
    database.run(
        "DELETE FROM records WHERE user_id = ?1 AND kind = 'partImage' AND "
        "CASE WHEN json_valid(fields) THEN json_extract(fields, '$.partImage') END = ?2",
        {userId, name});
    state.discardFile(userId, name);
  }
  transaction.commit();
  return acknowledgement("Image saved successfully");
}

Reply approval(StudyState& state, const Call& call) {
  const std::int64_t status = participation(state, participant(call)).status;
  const char* shown = status == StudyStatus::notEligible    ? "NOT_ELIGIBLE"
                      : status == StudyStatus::disqualified ? "DISQUALIFIED"
                      : status == StudyStatus::approved || status == StudyStatus::enrolled ? "ENROLLED"
                                                                                           : "PENDING";
  return dataReply({{"isSuccess", true}, {"status", shown}});
}

}  // namespace study_server
