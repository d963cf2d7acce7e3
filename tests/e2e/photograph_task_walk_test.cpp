// A participant's photograph task walked through the program's screens against the study
// server: every section from the first photograph, a close-up and a full-body retake seen in
// their reviews, the scalp questions and the head-area estimate back to the hub, Submit; then the
// next week's task, open with nothing ticked, and a flare photograph task reviewed and retaken. A
// library photograph whose quality check is refused is not stored.
#include <gmock/gmock.h>

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "server/database.h"
#include "tests/e2e/participant_walk.h"
#include "tests/support/photograph_view_titles.h"
#include "tests/support/snapshot_folder.h"

namespace e2e {
namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::Not;

constexpr const char* email = "pat@example.org";
constexpr const char* password = "Secret#56";

const auto& sectionViews = testing_support::photographViewTitles;

// The start after a sign-in on this phone opens the tabs, enrolled, behind the lock.
const std::string passcodeToHome =
    "wait-for Enter personal passcode\ntype #passcodeTextField1 2580\ntap #submitBtn\nwait-for Apple health\n"
    "alert NO\nwait-for POEM\n";

// A screen once its requests have answered; a review once its four photographs have arrived.
const std::string answered = "wait-for-gone Loading\n";
const std::string photographsShown =
    answered + "wait-for #storedPhoto1\nwait-for #storedPhoto2\nwait-for #storedPhoto3\nwait-for #storedPhoto4\n";

// A photograph chosen from the phone's library (its third, soft-focused), which the image-quality
// service finds blurry; the participant uses it anyway and it is saved.
const std::string photographWalkLibraryShot =
    "wait-for [Gallery]\nalert Gallery\nwait-for #libraryPhoto3\ntap #libraryPhoto3\n"
    "wait-for Image is blurry, please retake or choose another one.\nalert Use\n"
    "wait-for Photo successfully saved.\n";
// The full body's left side, which the first week takes from the library.
constexpr std::size_t photographWalkLibraryView = 1;

// The four views of a section, each photographed and saved; the fourth's OK moves on. With
// `fromLibrary`, the section's `photographWalkLibraryView` is chosen from the library.
std::string photographSection(std::size_t section, bool fromLibrary = false) {
  std::string script = "wait-for " + std::string(sectionViews[section][0]) + "\n";
  for (std::size_t view = 0; view < sectionViews[section].size(); ++view) {
    const bool library = fromLibrary && view == photographWalkLibraryView;
    script += std::string("tap ") + sectionViews[section][view] + "\n" +
              (library ? photographWalkLibraryShot : cameraShot("Photo successfully saved.")) + "alert OK\n";
  }
  return script;
}

// Every guided photograph's stored name the server has held while it runs, read from its
// database as the walk goes on, so the names a retake replaced are known after it.
class StoredPhotographWatch {
 public:
  explicit StoredPhotographWatch(std::filesystem::path database)
      : database_(std::move(database)), watcher_([this] { watch(); }) {}
  ~StoredPhotographWatch() {
    stopping_ = true;
    watcher_.join();
  }
  std::set<std::string> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void watch() {
    while (!stopping_) {
      sqlite3* handle = nullptr;
      if (sqlite3_open_v2(database_.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(handle, 100);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(handle, "SELECT stored_name FROM files WHERE kind = 'surveyImage'", -1, &query, nullptr);
        while (query && sqlite3_step(query) == SQLITE_ROW) {
          std::lock_guard lock(mutex_);
          seen_.insert(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        }
        sqlite3_finalize(query);
      }
      sqlite3_close(handle);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  std::filesystem::path database_;
  std::mutex mutex_;
  std::set<std::string> seen_;
  std::atomic<bool> stopping_ = false;
  std::thread watcher_;
};

class PhotographTaskWalkTest : public ParticipantWalkTest {
 protected:
  // The guided photographs' files in the server's folder.
  std::set<std::string> photographFilesOnDisk() const {
    std::set<std::string> names;
    if (!std::filesystem::exists(folder / "server" / "files")) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "server" / "files")) {
      if (entry.path().filename().string().starts_with("surveyImage_")) names.insert(entry.path().filename().string());
    }
    return names;
  }
  // The files the server holds back for a key that could still undo the call that let them go.
  std::set<std::string> heldFiles() const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    std::set<std::string> names;
    for (const auto& row : database.query("SELECT stored_name FROM held_files")) {
      names.insert(study_server::textOf(row.at(0)));
    }
    return names;
  }

  std::string shot(const std::string& step) const {
    return "snapshot " + testing_support::snapshotPath(folder, "photographs-walk-" + step).string() + "\n";
  }
  std::string at(const std::string& step) const {
    std::string command = shot(step);
    command.pop_back();
    return screenAfter(command);
  }
  json stored(const std::string& method, const std::string& path) const {
    return storedData(email, password, method, path);
  }
  // The one photograph stored for each view of a hub reply, in section order; fails the test
  // for a view with none or several.
  static std::vector<json> onePerView(const json& hub) {
    static const std::array<std::pair<const char*, std::array<const char*, 4>>, 5> keys{{
        {"fullBody", {"frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody", "backOfYourBody"}},
        {"upperBody",
         {"frontOfYourUpperBody", "leftSideofYourUpperBody", "rightSideofYourUpperBody", "backOfUpperBody"}},
        {"lowerBody",
         {"frontOfYourLowerBody", "leftSideOfYourLowerBody", "rightSideOfYourLowerBody", "backOfYourLowerBody"}},
        {"headAndNeck", {"frontOfHeadAndNeck", "leftSideOfHeadAndNeck", "rightSideOfHeadAndNeck", "backOfHeadAndNeck"}},
        {"standardizedCloseUp", {"part1", "part2", "part3", "part4"}},
    }};
    std::vector<json> photographs;
    for (const auto& [section, views] : keys) {
      for (const char* view : views) {
        const json list = hub.contains(section) ? hub[section].value(view, json::array()) : json::array();
        EXPECT_EQ(list.size(), 1u) << section << "." << view;
        photographs.push_back(list.empty() ? json() : list[0]);
      }
    }
    return photographs;
  }
};

TEST_F(PhotographTaskWalkTest, EverySectionRetakesScalpAndEstimateThenTheNextWeekAndAFlareTask) {
  enrolThroughTheServer(email, password);

  // The first week: all five sections on one capture screen, the close-up review with a retake
  // of the trunk, the scalp questions and the estimate, which return to the hub.
  std::string first = "type #securityKeyTextField " + std::string(accessCode) + "\ntap #submitBtn\n";
  for (const auto& line : signInCommands(email, password)) first += line + "\n";
  first += "tap Photographs\nwait-for Full Body\n" + answered + shot("1-hub") + "tap Full Body\n";
  for (std::size_t section = 0; section < sectionViews.size(); ++section) {
    first += photographSection(section, section == 0);
  }
  first += "wait-for Upper Extremity\n" + photographsShown + shot("2-close-up-review") +
           "tap #img2\nwait-for Retake\ntap Retake\n" + cameraShot("Close-up photograph saved successfully") +
           "alert OK\n" + photographsShown + shot("3-close-up-after-retake") +
           "tap Continue\nwait-for Do you have eczema on the right side of your scalp?\n" + shot("4-scalp") +
           "tap No\ntap Next\nwait-for left side of your scalp\ntap No\ntap Next\nwait-for handprints\n" +
           "tap #twoBtn\ntap #fiveBtn\ntap #twoBtn\n" + shot("5-estimate") +
           "tap Next\nwait-for Data saved successfully\nalert OK\nwait-for Submit\n" + answered +
           shot("5-hub-complete");
  // The full body's review, a retake of its front, seen in the review; then Submit.
  auto watch = std::make_unique<StoredPhotographWatch>(folder / "server" / "study.sqlite3");
  ASSERT_EQ(walk(first + "tap Full Body\nwait-for Section 1 Review\n" + photographsShown + shot("6-review") +
                 "tap #fullFrontBtn\nwait-for Retake\ntap Retake\n" + cameraShot("Photo successfully saved.") +
                 "alert OK\n" + photographsShown + shot("7-review-after-retake") +
                 "tap #backBtn\nwait-for Submit\ntap Submit\nwait-for Photograph module is completed\nalert OK\n" +
                 declineHealthSync + "tap #completedTasks\nwait-for Photographs\n" + answered + "wait-for 100%\n" +
                 shot("8-completed")),
            0)
      << output;
  const std::set<std::string> held = watch->seen();
  watch.reset();
  EXPECT_THAT(at("2-close-up-review"), HasSubstr("CloseUpReviewViewController"));
  EXPECT_THAT(at("4-scalp"), HasSubstr("Optional Photos For Section 1"));
  // The estimate ends at the hub the task started from: the stack did not grow.
  EXPECT_THAT(at("5-hub-complete"), HasSubstr("HomeViewController > PhotographViewController]"));
  EXPECT_THAT(at("5-hub-complete"), HasSubstr("UILabel \"4 photos where YOUR disease is the worst\" #studyTitleLbl\n"
                                              "            UIImageView #sectionComplete"));

  EXPECT_THAT(at("6-review"), HasSubstr("Section 1 Review"));
  EXPECT_THAT(at("7-review-after-retake"), HasSubstr("UIImageView #storedPhoto1"));
  EXPECT_THAT(at("8-completed"), HasSubstr("Photographs"));
  EXPECT_THAT(at("8-completed"), HasSubstr("\"100%\"")) << "the ring counted up before its picture";

  // Each retake took the place of its photograph: one record per view, the two retaken ones
  // (the full body's front, then the trunk's close-up before it) the newest.
  const json firstWeek = stored("POST", "qir/surveyImage/getAllImages?studyId=1");
  const std::vector<json> photographs = onePerView(firstWeek);
  ASSERT_EQ(photographs.size(), 20u);
  constexpr std::size_t front = 0, trunk = 17;
  EXPECT_GT(photographs[front]["id"], photographs[trunk]["id"]);
  for (std::size_t view = 1; view < photographs.size(); ++view) {
    if (view != trunk) {
      EXPECT_LT(photographs[view]["id"], photographs[trunk]["id"]) << view;
    }
  }
  EXPECT_TRUE(firstWeek["optional"].empty()) << firstWeek["optional"];
  // The two retaken photographs are served no more and gone from the disk: a view's retake is
  // corrected over what it replaced, so no key holds a replaced one. One file a view.
  std::set<std::string> current;
  for (const json& photograph : photographs) current.insert(photograph["filename"][0].get<std::string>());
  std::vector<std::string> replaced;
  for (const auto& name : held) {
    if (!current.contains(name)) replaced.push_back(name);
  }
  EXPECT_EQ(replaced.size(), 2u);
  EXPECT_EQ(photographFilesOnDisk(), current);
  EXPECT_TRUE(heldFiles().empty());
  for (const auto& name : replaced) {
    EXPECT_EQ(statusInSession("kestrin/surveyImages/getImage?imagePath=surveyImages/" + name), 404) << name;
  }
  EXPECT_EQ(statusInSession("kestrin/surveyImages/getImage?imagePath=surveyImages/" + *current.begin()), 200);
  // The library photograph was rated by the service, then stored as it is (480 by 360, where
  // the camera's frames are 1280 by 720).
  EXPECT_THAT(server->console(), HasSubstr("POST /quality/1.0/check.json 200"));
  const auto picture = [this](const json& photograph) {
    const std::string name = photograph["filename"][0].get<std::string>();
    std::ifstream file(folder / "server" / "files" / name, std::ios::binary);
    return platform::UIImage::fromData(
        platform::Data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
  };
  const auto fromLibrary = picture(photographs[photographWalkLibraryView]);
  ASSERT_TRUE(fromLibrary) << photographs[photographWalkLibraryView];
  EXPECT_EQ(fromLibrary->pixelSize().width, 480);
  EXPECT_EQ(fromLibrary->pixelSize().height, 360);
  const auto fromCamera = picture(photographs[photographWalkLibraryView + 1]);
  ASSERT_TRUE(fromCamera);
  EXPECT_EQ(fromCamera->pixelSize().width, 1280) << "a camera photograph beside it";
  // 2, 5, then 2 again: the answer marked last is the one stored.
  EXPECT_THAT(at("5-estimate"), HasSubstr("HeadAreaEstViewController"));
  EXPECT_EQ(firstWeek["estimation"]["rangeMaxVal"], "2");
  json tasks = stored("GET", "qir/patient/task-list");
  for (const auto& task : tasks["list"]) {
    if (task["taskId"] == 103) {
      EXPECT_EQ(task["taskStatus"], "completed") << task;
    }
  }

  // The second week: its photograph task is open with nothing ticked. The flare photograph task
  // keeps its own photographs, loaded, saved and retaken through the flare calls.
  {
    // The rest of the first week's tasks are done too, so the next week's lead the list.
    study_server::Database database(folder / "server" / "study.sqlite3");
    for (const std::int64_t taskId : {101, 102, 104, 105, 106, 107}) {
      database.run("INSERT INTO records (user_id, kind, fields, created_at) SELECT id, 'taskDone', ?1, 0 FROM users "
                   "WHERE email = ?2",
                   {json{{"taskId", taskId}}.dump(), std::string(email)});
    }
  }
  moveEnrolmentBack(7);
  ASSERT_EQ(walk(passcodeToHome + "tap Photographs\nwait-for Full Body\n" + answered + shot("9-next-week-hub") +
                 "tap #backBtn\n" + declineHealthSync + "tap #flareTasks\nwait-for Voice diary\n" +
                 "tap Photographs\nwait-for Full Body\n" + answered + "tap Full Body\n" + photographSection(0) +
                 "wait-for Front of your upper body\ntap #backBtn\nwait-for #sectionComplete\n" + answered +
                 shot("10-flare-hub") + "tap Full Body\nwait-for Section 1 Review\n" + photographsShown +
                 "tap #fullLeftSideBtn\nwait-for Retake\ntap Retake\n" + cameraShot("Photo successfully saved.") +
                 "alert OK\n" + photographsShown + shot("11-flare-review-after-retake")),
            0)
      << output;
  EXPECT_THAT(at("9-next-week-hub"), HasSubstr("Upper Body"));
  EXPECT_THAT(at("9-next-week-hub"), Not(HasSubstr("#sectionComplete")));
  EXPECT_THAT(at("9-next-week-hub"), Not(HasSubstr("Submit")));
  EXPECT_THAT(at("10-flare-hub"), HasSubstr("#sectionComplete"));
  const json flare = stored("POST", "flareTask/getAllImages?studyId=1");
  ASSERT_EQ(flare["fullBody"]["leftSideOfYourBody"].size(), 1u);
  EXPECT_GT(flare["fullBody"]["leftSideOfYourBody"][0]["id"], flare["fullBody"]["backOfYourBody"][0]["id"]);
  EXPECT_TRUE(stored("POST", "qir/surveyImage/getAllImages?studyId=1")["fullBody"].empty());
  const std::string console = server->console();
  EXPECT_THAT(console, HasSubstr("POST /api/flareTask/getAllImages 200"));
  EXPECT_THAT(console, HasSubstr("POST /api/flareTask/save-flare-image 200"));
}

// A participant leaves after the twentieth photograph (Back from the close-up review, Back from
// the hub) and ends the program: the task is still pending, short of its estimate. At the next
// start the hub's Submit leads to the scalp questions and the estimate, which end the task.
TEST_F(PhotographTaskWalkTest, LeftAfterTheLastPhotographTheEstimateIsGivenLaterAndEndsTheTask) {
  enrolThroughTheServer(email, password);
  const auto photographTask = [this] {
    const json tasks = stored("GET", "qir/patient/task-list");
    for (const json& task : tasks["list"]) {
      if (task["taskId"] == 103) return task;
    }
    return json();
  };
  std::string first = "type #securityKeyTextField " + std::string(accessCode) + "\ntap #submitBtn\n";
  for (const auto& line : signInCommands(email, password)) first += line + "\n";
  first += "tap Photographs\nwait-for Full Body\n" + answered + "tap Full Body\n";
  for (std::size_t section = 0; section < sectionViews.size(); ++section) first += photographSection(section);
  first += "wait-for Upper Extremity\n" + photographsShown + "tap #backBtn\nwait-for Submit\n" + answered +
           "tap #backBtn\n" + declineHealthSync + "wait-for Photographs\n" + answered + shot("left-1-home");
  ASSERT_EQ(walk(first), 0) << output;
  EXPECT_EQ(photographTask()["taskStatus"], "current");
  EXPECT_EQ(photographTask()["taskPercentage"], 95);
  EXPECT_FALSE(stored("POST", "qir/surveyImage/getAllImages?studyId=1").contains("estimation"));
  EXPECT_THAT(at("left-1-home"), HasSubstr("95%"));

  ASSERT_EQ(walk(passcodeToHome + "tap Photographs\nwait-for Submit\n" + answered + shot("left-2-hub") +
                 "tap Submit\nwait-for Do you have eczema on the right side of your scalp?\n" + shot("left-3-scalp") +
                 "tap No\ntap Next\nwait-for left side of your scalp\ntap No\ntap Next\nwait-for handprints\n" +
                 "tap #threeBtn\ntap Next\nwait-for Data saved successfully\nalert OK\nwait-for Submit\n" + answered +
                 "tap Submit\nwait-for Photograph module is completed\nalert OK\n" + declineHealthSync +
                 "tap #completedTasks\nwait-for Photographs\n" + answered + "wait-for 100%\n" + shot("left-4-completed")),
            0)
      << output;
  EXPECT_EQ(stored("POST", "qir/surveyImage/getAllImages?studyId=1")["estimation"]["rangeMaxVal"], "3");
  EXPECT_EQ(photographTask()["taskStatus"], "completed");
  EXPECT_EQ(photographTask()["taskPercentage"], 100);
  EXPECT_THAT(at("left-4-completed"), HasSubstr("Photographs"));
  EXPECT_THAT(at("left-4-completed"), HasSubstr("\"100%\"")) << "the ring counted up before its picture";
}

// The image-quality service refuses the app's account: the library photograph's alert says so,
// and its OK only closes it. Nothing reaches the study server, and the view can be chosen again.
TEST_F(PhotographTaskWalkTest, ALibraryPhotographTheQualityCheckRefusesIsNotStored) {
  programSettings = {"VELM_IMAGE_QUALITY_SECRET=not-the-service-secret"};
  enrolThroughTheServer(email, password);
  std::string script = "type #securityKeyTextField " + std::string(accessCode) + "\ntap #submitBtn\n";
  for (const auto& line : signInCommands(email, password)) script += line + "\n";
  script += "tap Photographs\nwait-for Full Body\n" + answered + "tap Full Body\nwait-for Left side of your body\n" +
            "tap Left side of your body\nwait-for [Gallery]\nalert Gallery\nwait-for #libraryPhoto3\n" +
            "tap #libraryPhoto3\nwait-for Invalid api_user or api_secret\n" + shot("refused-check") + "alert OK\n" +
            answered + shot("refused-check-closed") +
            "tap Left side of your body\nwait-for [Gallery]\nalert Cancel\n" + answered;
  ASSERT_EQ(walk(script), 0) << output;
  EXPECT_THAT(server->console(), HasSubstr("POST /quality/1.0/check.json 401"));
  EXPECT_THAT(server->console(), Not(HasSubstr("save-survey-image")));
  EXPECT_THAT(output, Not(HasSubstr("Photo successfully saved.")));
  EXPECT_THAT(at("refused-check-closed"), HasSubstr("FullBodyViewController"));
  EXPECT_TRUE(stored("POST", "qir/surveyImage/getAllImages?studyId=1")["fullBody"].empty());
  EXPECT_TRUE(photographFilesOnDisk().empty());
}

// The instructions screen shows the server's page; the topic table stays hidden behind it.
TEST_F(PhotographTaskWalkTest, TheInstructionsShowTheServersPageAlone) {
  enrolThroughTheServer(email, password);
  std::string script = "type #securityKeyTextField " + std::string(accessCode) + "\ntap #submitBtn\n";
  for (const auto& line : signInCommands(email, password)) script += line + "\n";
  script += "tap Photographs\nwait-for Photograph Instructions\n" + answered +
            "tap Photograph Instructions\nwait-for #instructionWebview\n" + answered +
            "wait-for Taking your photographs\n" + shot("instructions");
  ASSERT_EQ(walk(script), 0) << output;
  EXPECT_THAT(at("instructions"), HasSubstr("Hold the phone an arm's length away"));
  EXPECT_THAT(at("instructions"), Not(HasSubstr("Getting ready")));
  EXPECT_THAT(server->console(), HasSubstr("GET /api/qir/photographInstructions 200"));
}

}  // namespace
}  // namespace e2e
