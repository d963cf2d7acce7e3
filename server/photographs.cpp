// The guided photographs, the gallery and the stored pictures served back.
#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

#include "server/demo_study.h"
#include "server/handlers.h"
#include "server/participation.h"
#include "server/sent_values.h"

namespace study_server {
namespace {

constexpr std::int64_t studyMonth = 30 * day;

// Where a guided photograph belongs: the app names a view by its title; the hub lists it under
// its section and part, the gallery under its own name for the section.
struct PhotographView {
  const char* title;
  const char* section;         // "fullBody", as the hub reads it
  const char* gallerySection;  // "FullBody", as the gallery reads it
  const char* part;            // "frontOfYourBody"
};

const PhotographView photographViews[] = {
    {"Front of your body", "fullBody", "FullBody", "frontOfYourBody"},
    {"Left side of your body", "fullBody", "FullBody", "leftSideOfYourBody"},
    {"Right side of your body", "fullBody", "FullBody", "rightSideOfYourBody"},
    {"Back of your body", "fullBody", "FullBody", "backOfYourBody"},
    {"Front of your upper body", "upperBody", "Upper Body", "frontOfYourUpperBody"},
    {"Left side of your upper body", "upperBody", "Upper Body", "leftSideofYourUpperBody"},
    {"Right side of your upper body", "upperBody", "Upper Body", "rightSideofYourUpperBody"},
    {"Back of upper body", "upperBody", "Upper Body", "backOfUpperBody"},
    {"Front of your lower body", "lowerBody", "Lower Body", "frontOfYourLowerBody"},
    {"Left side of your lower body", "lowerBody", "Lower Body", "leftSideOfYourLowerBody"},
    {"Right side of your lower body", "lowerBody", "Lower Body", "rightSideOfYourLowerBody"},
    {"Back of your lower body", "lowerBody", "Lower Body", "backOfYourLowerBody"},
    {"Front of head and neck", "headAndNeck", "Head And Neck", "frontOfHeadAndNeck"},
    {"Left side of head and neck", "headAndNeck", "Head And Neck", "leftSideOfHeadAndNeck"},
    {"Right side of head and neck", "headAndNeck", "Head And Neck", "rightSideOfHeadAndNeck"},
    {"Back of head and neck", "headAndNeck", "Head And Neck", "backOfHeadAndNeck"},
    {"Standardized close-up part 1", "standardizedCloseUp", "Standardized CloseUp", "part1"},
    {"Standardized close-up part 2", "standardizedCloseUp", "Standardized CloseUp", "part2"},
    {"Standardized close-up part 3", "standardizedCloseUp", "Standardized CloseUp", "part3"},
    {"Standardized close-up part 4", "standardizedCloseUp", "Standardized CloseUp", "part4"},
};

// A number kept in a record, whether stored as a JSON number or as its text.
std::optional<std::int64_t> numberIn(const ordered_json& record, const char* key) {
  const auto found = record.find(key);
  if (found == record.end()) return std::nullopt;
  if (found->is_number_integer()) return found->get<std::int64_t>();
  if (!found->is_string()) return std::nullopt;
  try {
    std::size_t used = 0;
    const std::string text = found->get<std::string>();
    const std::int64_t value = std::stoll(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

const PhotographView* viewNamed(const std::string& named) {
  for (const auto& view : photographViews) {
    if (named == view.title || named == view.part) return &view;
  }
  return nullptr;
}

// A saved photograph's view: the one the server filed it under, else the one its title (or
// description) names as the app sent it.
const PhotographView* viewOf(const ordered_json& record) {
  // A call's own fields may be of any type; only a text names a view.
  for (const char* key : {"view", "title", "description"}) {
    const auto named = record.find(key);
    if (named == record.end() || !named->is_string()) continue;
    if (const PhotographView* view = viewNamed(named->get<std::string>())) return view;
  }
  return nullptr;
}

// The folder part of a picture's path; the server finds a picture by its file name alone.
constexpr const char* pictureFolder = "surveyImages";

ordered_json pictureEntry(const ordered_json& record, std::int64_t userId, const std::string& pictureKey) {
  const std::string name = record.value("description", std::string("Optional"));
  const std::string created = isoTime(record["createdAt"].get<std::int64_t>());
  return {{"fileDescription", ordered_json::array({name})},
          {"lastModifiedDate", created.substr(0, 10) + " " + created.substr(11, 8)},
          {"createdDate", created},
          {"count", 1},
          {"description", name},
          {"userId", userId},
          {"filename", ordered_json::array({record.value(pictureKey, std::string())})},
          {"imageUrl", pictureFolder},
          {"name", name},
          {"studyId", demoStudyId},
          {"id", record["id"]},
          {"imageType", "image/jpeg"}};
}

bool belongsTo(const ordered_json& record, std::int64_t taskId) { return numberIn(record, "taskId") == taskId; }

std::optional<bool> photographsInView(StudyState& state, std::int64_t userId) {
  const auto rows = state.database().query("SELECT flare FROM photograph_task_in_view WHERE user_id = ?1", {userId});
  if (rows.empty()) return std::nullopt;
  return integerOf(rows[0][0]) != 0;
}

// The kind of task whose photographs the phone read or sent last, the task the participant is
// taking. Where the phone is is no part of what a call records: an undo never brings it back.
// Most reads find it noted already, and write nothing.
void notePhotographsInView(StudyState& state, std::int64_t userId, bool flare) {
  if (photographsInView(state, userId) == flare) return;
  const Unrecorded unrecorded(state.database());
  state.database().run(
      "INSERT INTO photograph_task_in_view (user_id, flare) VALUES (?1, ?2) "
      "ON CONFLICT (user_id) DO UPDATE SET flare = ?2",
      {userId, std::int64_t{flare}});
}

// The participant's photographs of the current photograph task (the flare one when `flare`)
// by section and view, the task's self-estimation and its optional photographs.
Reply bodyImagesOf(StudyState& state, const Call& call, bool flare) {
  const std::int64_t userId = participant(call);
  ordered_json sections{{"fullBody", ordered_json::object()},      {"upperBody", ordered_json::object()},
                        {"lowerBody", ordered_json::object()},     {"headAndNeck", ordered_json::object()},
                        {"standardizedCloseUp", ordered_json::object()}, {"optional", ordered_json::array()}};
  const auto task = currentPhotographTask(state, userId, flare);
  if (!task) return dataReply(sections);
  notePhotographsInView(state, userId, flare);
  // The newest picture of a view comes first: the hub and the reviews show entry 0.
  auto records = recordsOf(state, userId, "surveyImage");
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (!belongsTo(*record, task->taskId)) continue;
    if (const PhotographView* view = viewOf(*record)) {
      sections[view->section][view->part].push_back(pictureEntry(*record, userId, "partImage"));
    } else {
      sections["optional"].push_back(pictureEntry(*record, userId, "partImage"));
    }
  }
  const auto estimations = recordsOf(state, userId, "estimation");
  for (auto record = estimations.rbegin(); record != estimations.rend(); ++record) {
    if (!belongsTo(*record, task->taskId)) continue;
    sections["estimation"] = {{"month", 1},
                              {"patientId", userId},
                              {"rangeMaxVal", record->value("rangeMaxVal", std::string())},
                              {"selfEstimationId", std::to_string((*record)["id"].get<std::int64_t>())},
                              {"week", task->week}};
    break;
  }
  return dataReply(sections);
}

// The record of the participant's photograph stored under `fileName`, if any.
std::optional<ordered_json> photographStoredAs(StudyState& state, std::int64_t userId, const std::string& fileName) {
  if (fileName.empty()) return std::nullopt;
  for (auto& record : recordsOf(state, userId, "surveyImage")) {
    if (record.value("partImage", std::string()) == fileName) return record;
  }
  return std::nullopt;
}

// Refuses an "id" that names none of the participant's photographs: the screens send it empty.
void requireOwnPhotographId(StudyState& state, std::int64_t userId, const Call& call) {
  const std::string id = call.text("id");
  if (id.empty()) return;
  const auto number = wholeNumber(id);
  if (!number || state.database()
                     .query("SELECT 1 FROM records WHERE id = ?1 AND user_id = ?2 AND kind = 'surveyImage'",
                            {*number, userId})
                     .empty()) {
    throw CallError{400, "The id of a photograph must be empty or name one of your photographs"};
  }
}

// The scalp's close-ups, each one picture of its side of the head, as the scalp questions send
// them: a title, and the side (its slot) as the description. (The body map's optional
// photographs, several of one area a visit, hold no slot.)
struct ScalpSlot {
  const char* title;
  const char* slot;
};
const ScalpSlot scalpSlots[] = {{"Optional Right side part", "optionalRightSideOfHead"},
                                {"Optional Left side part", "optionalLeftSideOfHead"}};

// The scalp's slot a record holds, by its description; empty for any other.
std::string optionalSlotOf(const ordered_json& record) {
  const auto described = record.find("description");
  if (described == record.end() || !described->is_string()) return "";
  for (const ScalpSlot& scalp : scalpSlots) {
    if (described->get<std::string>() == scalp.slot) return scalp.slot;
  }
  return "";
}

// The areas of the body map, front and back, whose optional photographs are titled "Optional"
// and described by the area's code.
constexpr std::string_view bodyMapAreas[] = {
    "front_head", "back_head", "front_trunk", "back_trunk", "front-groin", "back_buttocks", "front_genitalia",
    "front_right_lower_leg", "back_right_lower_leg", "front_left_lower_leg", "back_left_lower_leg",
    "front_right_thigh", "back_right_thigh", "front_left_thigh", "back_left_thigh", "front_right_foot",
    "back_right_foot", "front_left_foot", "back_left_foot", "front_left_upper_arm", "back_left_upper_arm",
    "front_right_upper_arm", "back_right_upper_arm", "front_left_lower_arm", "back_left_lower_arm",
    "front_right_lower_arm", "back_right_lower_arm", "front_left_hand", "back_left_hand", "front_right_hand",
    "back_right_hand", "full_front", "full_back"};

bool isBodyMapArea(std::string_view area) {
  return std::find(std::begin(bodyMapAreas), std::end(bodyMapAreas), area) != std::end(bodyMapAreas);
}

// Refuses a body map photograph of an area the body map does not show.
void requireBodyMapArea(const Call& call) {
  if (!isBodyMapArea(call.text("description"))) {
    throw CallError{400, "A body map photograph is described by the area of the body map it shows"};
  }
}

// What a photograph sent is of, in the words of the screen that sent it: one of the task's views,
// a side of the scalp, or else an area of the body map's optional photographs.
struct SentPhotograph {
  const PhotographView* view = nullptr;
  std::string slot;
};

// Refuses a photograph no screen sends: a title that names none of the task's views, a
// description that is not the one its screen gives that title, or the body map's optional
// photograph on the flare task, whose screens never send one.
SentPhotograph sentPhotograph(const Call& call, bool flare) {
  const std::string title = call.text("title");
  const std::string description = call.text("description");
  for (const auto& view : photographViews) {
    if (title != view.title) continue;
    // The capture screen and the reviews describe a view by its title.
    if (call.fields.contains("description") && description != title) {
      throw CallError{400, "A photograph of a view is described by the view's title"};
    }
    return {&view, ""};
  }
  for (const ScalpSlot& scalp : scalpSlots) {
    if (title != scalp.title) continue;
    if (description != scalp.slot) throw CallError{400, "A photograph of the scalp is described by its side"};
    return {nullptr, scalp.slot};
  }
  if (title == "Optional" && !flare) {
    if (!isBodyMapArea(description)) {
      throw CallError{400, "An optional photograph is described by the area of the body map it shows"};
    }
    return {};
  }
  throw CallError{400, "The title must name a view of the photograph task"};
}

// Whether a stored photograph is of the view (or the scalp's side) a photograph sent is of. The
// body map's optional photographs are each their own.
bool ofTheSamePlace(const SentPhotograph& sent, const ordered_json& record) {
  if (sent.view) return viewOf(record) == sent.view;
  return !sent.slot.empty() && optionalSlotOf(record) == sent.slot;
}

// Refuses a retake whose "prevFileName" names a photograph another screen put elsewhere: one of
// the other task (weekly or flare), or of another view or side. The body map's optional
// photographs, each their own, may name one another.
void requireRetakeInPlace(const SentPhotograph& sent, const ordered_json& named, bool flare) {
  const auto taskId = numberIn(named, "taskId");
  if (!taskId || isFlareTask(*taskId) != flare) {
    throw CallError{400, flare ? "A flare photograph can only replace a photograph of your flare task"
                               : "A weekly photograph can only replace a photograph of your weekly task"};
  }
  if (viewOf(named) != sent.view || optionalSlotOf(named) != sent.slot) {
    throw CallError{400, "A photograph can only replace a photograph of the same view"};
  }
}

// The photographs a new one filed as `filed` takes the place of: the one it replaces, and whatever
// else its task holds for its view (or its scalp's side), since a view holds one picture however
// often it is sent.
std::vector<ordered_json> picturesInPlaceOf(StudyState& state, std::int64_t userId, const SentPhotograph& sent,
                                            const ordered_json& filed, const std::optional<ordered_json>& replaced) {
  std::vector<ordered_json> found;
  if (replaced) found.push_back(*replaced);
  const auto taskId = numberIn(filed, "taskId");
  if ((!sent.view && sent.slot.empty()) || !taskId) return found;
  for (auto& record : recordsOf(state, userId, "surveyImage")) {
    if (belongsTo(record, *taskId) && ofTheSamePlace(sent, record) && (!replaced || record["id"] != (*replaced)["id"])) {
      found.push_back(std::move(record));
    }
  }
  return found;
}

// Files a guided photograph under its own view, in the current photograph task and its week. A
// replacement ("prevFileName") names a stored photograph of the participant's, of the same task
// (weekly or flare) and view, or it is refused; it takes that photograph's place in its task. Two
// retakes of one view sent together both name the
// picture they saw, so the second finds it gone and is refused.
Reply savePhotograph(StudyState& state, const Call& call, bool flare) {
  const std::int64_t userId = participant(call);
  const SentPhotograph sent = sentPhotograph(call, flare);
  requireOwnPhotographId(state, userId, call);
  const std::string previous = call.text("prevFileName");
  const auto named = photographStoredAs(state, userId, previous);
  if (!previous.empty() && !named) {
    throw CallError{400, "The photograph this one was to replace is not one of your stored photographs: "
                         "please open your photographs again"};
  }
  if (named) requireRetakeInPlace(sent, *named, flare);
  const auto replaced = named && ofTheSamePlace(sent, *named) ? named : std::nullopt;
  Call filed = call;
  // Where a photograph is filed is the server's to say, never the caller's.
  for (const char* key : {"taskId", "week", "view"}) filed.fields.erase(key);
  if (replaced) {
    for (const char* key : {"taskId", "week"}) {
      if (replaced->contains(key)) filed.fields[key] = (*replaced)[key];
    }
  } else {
    const auto task = currentPhotographTask(state, userId, flare);
    if (!task) throw CallError{400, "There is no photograph task to file this photograph under"};
    filed.fields["taskId"] = task->taskId;
    filed.fields["week"] = task->week;
  }
  if (sent.view) filed.fields["view"] = sent.view->part;
  Transaction transaction(state.database());
  const std::int64_t kept = keepRecord(state, filed, "surveyImage");
  for (const ordered_json& earlier : picturesInPlaceOf(state, userId, sent, filed.fields, replaced)) {
    if (earlier["id"] == kept) continue;
    state.database().run("DELETE FROM records WHERE id = ?1 AND user_id = ?2", {earlier["id"].get<std::int64_t>(), userId});
    state.discardFile(userId, earlier.value("partImage", std::string()));
  }
  transaction.commit();
  notePhotographsInView(state, userId, flare);
  return acknowledgement("Image saved successfully");
}

// Study months count from enrolment, thirty days each, the first one "1".
std::int64_t studyStart(StudyState& state, std::int64_t userId) {
  const auto enrolled = state.database().query(
      "SELECT enrolled_at FROM enrolments WHERE user_id = ?1 AND enrolled_at IS NOT NULL", {userId});
  return enrolled.empty() ? StudyState::now() : integerOf(enrolled[0][0]);
}

std::int64_t monthOf(std::int64_t time, std::int64_t start) {
  return std::max<std::int64_t>(1, (time - start) / studyMonth + 1);
}

}  // namespace

Reply bodyImages(StudyState& state, const Call& call) { return bodyImagesOf(state, call, false); }
Reply flareBodyImages(StudyState& state, const Call& call) { return bodyImagesOf(state, call, true); }

Reply saveSurveyImage(StudyState& state, const Call& call) { return savePhotograph(state, call, false); }
Reply saveFlareSurveyImage(StudyState& state, const Call& call) { return savePhotograph(state, call, true); }

namespace {

// How far a photograph task has come: its views stored of those asked for and, for a participant
// asked the scalp questions and the head-area estimate after the close-ups, the estimate that
// ends them, once given.
struct PhotographTaskState {
  std::int64_t stored = 0;
  std::int64_t asked = 0;
  bool estimateAsked = false;
  std::optional<std::int64_t> estimate;  // the id of its estimate's record
  std::int64_t latestPhotograph = 0;      // the id of its newest photograph's record, 0 for none

  bool photographed() const { return stored >= asked; }
};

PhotographTaskState photographTaskState(StudyState& state, std::int64_t userId, std::int64_t taskId) {
  std::set<std::string> views;
  PhotographTaskState task;
  for (const auto& record : recordsOf(state, userId, "surveyImage")) {
    if (!belongsTo(record, taskId)) continue;
    if (const PhotographView* view = viewOf(record)) views.insert(view->part);
    task.latestPhotograph = std::max(task.latestPhotograph, record["id"].get<std::int64_t>());
  }
  // A healthy control is asked for the first four sections only, and no close-ups, scalp
  // questions or estimate.
  const auto conditions = state.database().query("SELECT health_conditions FROM users WHERE id = ?1", {userId});
  const bool healthy = !conditions.empty() && textOf(conditions[0][0]) == "HEALTHY_CONTROL";
  task.asked = static_cast<std::int64_t>(std::size(photographViews)) - (healthy ? 4 : 0);
  for (const auto& view : photographViews) {
    if (healthy && std::string_view(view.section) == "standardizedCloseUp") continue;
    task.stored += views.contains(view.part);
  }
  task.estimateAsked = !healthy;
  for (const auto& record : recordsOf(state, userId, "estimation")) {
    if (belongsTo(record, taskId)) task.estimate = record["id"].get<std::int64_t>();
  }
  return task;
}

// The photograph task an estimate is filed on, or why it cannot be: the task it names (the one
// its hub was opened for), which must be one of the participant's in progress with its
// photographs all stored. Without a name (a phone that knows no such header), the estimate
// follows the photographs the participant is taking: the task in progress whose photographs the
// phone read or sent last (its hub, capture screens and reviews read them), where it can take an
// estimate; else the one waiting for its estimate, of two the one photographed last; else, none
// waiting, the one holding an estimate, of two the one photographed last. `estimate`
// is the estimate the task already holds, which the new one corrects (a task holds one).
struct EstimateTarget {
  std::int64_t taskId = 0;
  std::optional<std::int64_t> estimate;
  std::optional<Reply> refusal;
  bool flare = false;
  std::int64_t latestPhotograph = 0;
};

EstimateTarget refusedWith(Reply refusal) {
  EstimateTarget target;
  target.refusal = std::move(refusal);
  return target;
}

constexpr const char* photographsFirst = "The head-area estimate follows the task's photographs: please take them first";

EstimateTarget estimateTarget(StudyState& state, std::int64_t userId, std::optional<std::int64_t> named) {
  std::vector<EstimateTarget> waiting, given;
  Reply namedRefusal = failureReply(404, "That is not a photograph task of yours in progress");
  for (const bool flare : {false, true}) {
    const auto task = currentPhotographTask(state, userId, flare);
    if (!task) continue;
    const PhotographTaskState progress = photographTaskState(state, userId, task->taskId);
    const bool ready = progress.photographed() && progress.estimateAsked;
    if (named == task->taskId) {
      if (ready) return {task->taskId, progress.estimate, std::nullopt};
      namedRefusal = progress.estimateAsked
                         ? failureReply(409, photographsFirst)
                         : failureReply(409, "This photograph task asks for no head-area estimate");
    }
    if (ready) {
      (progress.estimate ? given : waiting)
          .push_back({task->taskId, progress.estimate, std::nullopt, flare, progress.latestPhotograph});
    }
  }
  if (named) return refusedWith(namedRefusal);
  if (const auto inView = photographsInView(state, userId)) {
    for (const auto* ready : {&waiting, &given}) {
      for (const EstimateTarget& target : *ready) {
        if (target.flare == *inView) return target;
      }
    }
  }
  const auto& candidates = waiting.empty() ? given : waiting;
  if (candidates.empty()) return refusedWith(failureReply(409, photographsFirst));
  return *std::max_element(candidates.begin(), candidates.end(), [](const EstimateTarget& a, const EstimateTarget& b) {
    return a.latestPhotograph < b.latestPhotograph;
  });
}

}  // namespace

// The estimate counts as one step after the photographs, so a task whose photographs are all
// stored stays open, short of 100, until it is given.
std::int64_t photographTaskProgress(StudyState& state, std::int64_t userId, std::int64_t taskId) {
  const PhotographTaskState task = photographTaskState(state, userId, taskId);
  const std::int64_t steps = task.asked + (task.estimateAsked ? 1 : 0);
  const std::int64_t done = std::min(task.stored, task.asked) + (task.estimateAsked && task.estimate ? 1 : 0);
  return done * 100 / steps;
}

Reply saveAffectedImage(StudyState& state, const Call& call) {
  requireBodyMapArea(call);
  // The body map sends its photographs of areas as this one type.
  requireOneOf(call, "imageType", {"AFFECTEDAREAS"}, "The imageType of a body map photograph must be AFFECTEDAREAS");
  keepRecord(state, call, "affectedImage");
  return acknowledgement("Image saved successfully");
}

Reply saveGalleryImage(StudyState& state, const Call& call) {
  requireBodyMapArea(call);
  requireOwnStudy(state, participant(call), call.text("studyId"));
  keepRecord(state, call, "galleryImage");
  return acknowledgement("Image saved successfully");
}

// An estimate that names one ("estimationId") corrects it in place, on its task; one that names
// none is filed on the task the phone tells (taskIdHeader), or, when it tells none, as for a phone
// that knows no such header, on the task whose photographs the participant is taking
// (`estimateTarget`). A task's estimate is only ever its own: one that follows its photographs, or
// a correction of it.
Reply saveEstimation(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  // One of the screen's ten answers: none to nine handprints, the last meaning nine or more.
  requireOneOf(call, "rangeMaxVal", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
               "The head-area estimate must be a number of handprints from 0 to 9");
  std::optional<std::int64_t> namedTask;
  if (const std::string told = call.toldText(taskIdHeader); !told.empty()) {
    namedTask = idNumber(told);
    if (!namedTask) {
      return failureReply(400, std::string("The ") + taskIdHeader + " header must be the number of a photograph task");
    }
  }
  std::optional<std::int64_t> corrected;
  if (!call.text("estimationId").empty()) {
    corrected = call.number("estimationId");
    if (!corrected) return failureReply(400, "The estimationId must be the number of an estimate");
    const auto kept = state.database().query(
        "SELECT fields FROM records WHERE id = ?1 AND user_id = ?2 AND kind = 'estimation'", {*corrected, userId});
    if (kept.empty()) return failureReply(404, "There is no such estimate to correct");
    const auto fields = ordered_json::parse(textOf(kept[0][0]), nullptr, false);
    if (namedTask && fields.is_object() && !belongsTo(fields, *namedTask)) {
      return failureReply(409, "That estimate belongs to another photograph task");
    }
  }
  // The estimate's id is the record's own, not a member it keeps.
  Call filed = call;
  filed.fields.erase("estimationId");
  if (!corrected) {
    const EstimateTarget target = estimateTarget(state, userId, namedTask);
    if (target.refusal) return *target.refusal;
    filed.fields["taskId"] = target.taskId;
    corrected = target.estimate;
  }
  const std::int64_t id =
      corrected ? keepOrUpdateRecord(state, filed, "estimation", *corrected) : keepRecord(state, filed, "estimation");
  return dataReply({{"createdDate", isoTime(StudyState::now())},
                    {"selfEstimationId", id},
                    {"patientId", userId},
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
  const auto file = state.storedFile(name);
  if (!file) return failureReply(404, "No such picture");
  const bool png = name.ends_with(".png");
  return Reply{200, "", png ? "image/png" : name.ends_with(".m4a") ? "audio/mp4" : "image/jpeg", *file};
}

// The study months so far, each "Completed" once it holds a photograph, else "Pending".
Reply weeksAndStatus(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const std::int64_t start = studyStart(state, userId);
  std::set<std::int64_t> photographed;
  for (const char* kind : {"surveyImage", "galleryImage"}) {
    for (const auto& record : recordsOf(state, userId, kind)) {
      photographed.insert(monthOf(record["createdAt"].get<std::int64_t>(), start));
    }
  }
  ordered_json months = ordered_json::object();
  const std::int64_t current = monthOf(StudyState::now(), start);
  for (std::int64_t month = 1; month <= current; ++month) {
    months[std::to_string(month)] = photographed.contains(month) ? "Completed" : "Pending";
  }
  return dataReply(months);
}

// One study month's photographs by section and part, as the gallery's strips read them. The
// app asks for a month by its key plus one.
Reply monthPhotos(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  // Asked for by the app as a study month from 1; anything past a century of months is no month.
  constexpr std::int64_t latestMonth = 1200;
  const std::optional<std::int64_t> asked = call.text("month").empty() ? 1 : call.number("month");
  if (!asked || *asked < 1 || *asked > latestMonth) {
    return failureReply(400, "The month must be a study month from 1 to " + std::to_string(latestMonth));
  }
  const std::int64_t month = *asked - 1;
  const std::int64_t start = studyStart(state, userId);
  ordered_json sections{{"FullBody", ordered_json::object()},
                        {"Head And Neck", ordered_json::object()},
                        {"Lower Body", ordered_json::object()},
                        {"Standardized CloseUp", ordered_json::object()},
                        {"Upper Body", ordered_json::object()},
                        {"additionalImages", {{"additionalImages", ordered_json::array()}}}};
  auto records = recordsOf(state, userId, "surveyImage");
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (monthOf((*record)["createdAt"].get<std::int64_t>(), start) != month) continue;
    if (const PhotographView* view = viewOf(*record)) {
      sections[view->gallerySection][view->part].push_back(pictureEntry(*record, userId, "partImage"));
    }
  }
  // The affected-area photographs the participant kept in the gallery.
  for (const auto& kept : recordsOf(state, userId, "galleryImage")) {
    if (monthOf(kept["createdAt"].get<std::int64_t>(), start) != month) continue;
    sections["additionalImages"]["additionalImages"].push_back(pictureEntry(kept, userId, "partImage"));
  }
  return dataReply(sections);
}

Reply imageQualitySettings(StudyState&, const Call&) {
  return dataReply({{"quality", "0.5"}, {"sharpness", "0.5"}, {"brightness", "0.3"}});
}

Reply photographInstructionsPage(StudyState&, const Call&) {
  return Reply{200,
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Taking your photographs</title></head>"
               "<body><h2>Taking your photographs</h2>"
               "<p>Each week you take the same five sections of photographs: full body, upper body, lower body, "
               "head and neck, and four close-ups where your eczema is worst.</p>"
               "<ul><li>Stand in good, even light, with a plain wall behind you.</li>"
               "<li>Hold the phone an arm's length away, or ask someone to help.</li>"
               "<li>Keep the affected skin in the frame and the picture sharp.</li></ul>"
               "<p>You can review every photograph and retake it before you submit the task.</p></body></html>",
               "text/html; charset=utf-8"};
}

Reply photoInstructions(StudyState&, const Call&) {
  return dataReply(ordered_json::array(
      {"Stand in good, even light.", "Hold the phone an arm's length away.", "Keep the affected skin in the frame."}));
}

}  // namespace study_server
