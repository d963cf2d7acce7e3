// The guided photograph routes keep only the photographs the app's screens send: a view by its
// title, a side of the scalp, the body map's optional photographs of an area; each is filed under
// its own view, and a "prevFileName" that names none of the participant's stored photographs,
// or one of another view or task, is refused in words.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "server/database.h"
#include "src/gallery/body_map_rules.h"
#include "src/photographs/photograph_requests.h"
#include "src/photographs/photograph_sections.h"
#include "src/photographs/review_retake_texts.h"
#include "src/photographs/scalp_question_rules.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

constexpr const char* weeklyRoute = "/api/qir/surveyImage/save-survey-image";
constexpr const char* flareRoute = "/api/flareTask/save-flare-image";

class StudyServerPhotographViewsTest : public StudyServerTest {
 protected:
  static const char* hubOf(const std::string& route) {
    return route == flareRoute ? "/api/flareTask/getAllImages?studyId=1" : "/api/qir/surveyImage/getAllImages?studyId=1";
  }
  json hub(const std::string& route) { return data("POST", hubOf(route)); }
  // The stored file of a view in the hub's reply, "" when it holds none.
  static std::string fileOf(const json& hub, const char* section, const char* part) {
    const json list = hub[section].value(part, json::array());
    return list.empty() ? "" : list.at(0).at("filename").at(0).get<std::string>();
  }
  std::int64_t storedPhotographs() {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::integerOf(
        database.query("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage'").at(0).at(0));
  }
  // The stored name of the newest photograph's picture.
  std::string newestPicture() {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::textOf(database
                                    .query("SELECT json_extract(fields, '$.partImage') FROM records "
                                           "WHERE kind = 'surveyImage' ORDER BY id DESC LIMIT 1")
                                    .at(0)
                                    .at(0));
  }
  std::size_t filesOnDisk() const {
    std::size_t found = 0;
    if (!std::filesystem::exists(folder / "files")) return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "files")) found += entry.is_regular_file();
    return found;
  }
  static json viewBody(const std::string& title, const std::string& previous = "") {
    return app::photographUploadBody(title, title, photoBase64(),
                                     previous.empty() ? std::nullopt : std::optional<std::string>(previous));
  }
};

TEST_F(StudyServerPhotographViewsTest, APhotographNoScreenSendsIsRefusedInWordsAndNothingIsStored) {
  signUp("other@example.org");
  enrol(false);
  ASSERT_EQ(call("POST", weeklyRoute, viewBody("Front of your body"))->status, 200);
  const std::string othersFile = fileOf(hub(weeklyRoute), "fullBody", "frontOfYourBody");
  ASSERT_FALSE(othersFile.empty());
  signUp();
  enrol(false);
  const std::int64_t photographsBefore = storedPhotographs();
  const std::size_t filesBefore = filesOnDisk();

  const std::string noView = "The title must name a view of the photograph task";
  const std::string notStored = "The photograph this one was to replace is not one of your stored photographs: "
                                "please open your photographs again";
  const auto optional = [](const std::string& description) {
    return json{{"description", description}, {"id", ""}, {"partImage", photoBase64()}, {"title", "Optional"}};
  };
  for (const char* route : {weeklyRoute, flareRoute}) {
    SCOPED_TRACE(route);
    expectRefused({
        {"a title that is no view", route, viewBody("Selfie"), noView},
        {"a view by its part's name", route, viewBody("frontOfYourBody"), noView},
        {"a view described as another", route, app::photographUploadBody("Front of your body", "Back of your body", photoBase64()),
         "A photograph of a view is described by the view's title"},
        {"a side of the scalp described as the other",
         route, app::photographUploadBody("Optional Right side part", "optionalLeftSideOfHead", photoBase64()),
         "A photograph of the scalp is described by its side"},
        {"a body map's area that is none", route, optional("Selfie"),
         route == flareRoute ? noView : "An optional photograph is described by the area of the body map it shows"},
        {"a replacement of no stored photograph", route, viewBody("Front of your body", "no-such-file.jpg"), notStored},
        {"a replacement of another participant's photograph", route, viewBody("Front of your body", othersFile),
         notStored},
    });
  }
  // The flare task's screens send no body-map photographs.
  expectRefused({{"a body map's area on the flare task", flareRoute, optional("front_head"), noView}});

  EXPECT_EQ(storedPhotographs(), photographsBefore);
  EXPECT_EQ(filesOnDisk(), filesBefore) << "no picture of a refused call stays behind";
  for (const char* route : {weeklyRoute, flareRoute}) {
    const json shown = hub(route);
    EXPECT_TRUE(shown["fullBody"].empty()) << shown;
    EXPECT_TRUE(shown["optional"].empty()) << shown;
  }
}

// A retake names a photograph of its own task and view: one naming a picture of another view, or
// of the other task (weekly or flare) of the same view, is refused in words, and every picture
// stays where it was.
TEST_F(StudyServerPhotographViewsTest, ARetakeNamingAPictureOfAnotherViewOrTaskIsRefusedAndEachStays) {
  signUp();
  enrol(false);
  for (const char* route : {weeklyRoute, flareRoute}) {
    ASSERT_EQ(call("POST", route, viewBody("Front of your body"))->status, 200);
    ASSERT_EQ(call("POST", route, viewBody("Left side of your body"))->status, 200);
  }
  const json weekly = hub(weeklyRoute), flare = hub(flareRoute);
  const auto front = [](const json& shown) { return fileOf(shown, "fullBody", "frontOfYourBody"); };
  const auto left = [](const json& shown) { return fileOf(shown, "fullBody", "leftSideOfYourBody"); };
  const std::string sameView = "A photograph can only replace a photograph of the same view";
  expectRefused({
      {"a weekly front naming the weekly left", weeklyRoute, viewBody("Front of your body", left(weekly)), sameView},
      {"a flare front naming the flare left", flareRoute, viewBody("Front of your body", left(flare)), sameView},
      {"a weekly front naming the flare front", weeklyRoute, viewBody("Front of your body", front(flare)),
       "A weekly photograph can only replace a photograph of your weekly task"},
      {"a flare front naming the weekly front", flareRoute, viewBody("Front of your body", front(weekly)),
       "A flare photograph can only replace a photograph of your flare task"},
  });
  EXPECT_EQ(hub(weeklyRoute), weekly);
  EXPECT_EQ(hub(flareRoute), flare);
  for (const json* shown : {&weekly, &flare}) {
    for (const std::string& file : {front(*shown), left(*shown)}) {
      EXPECT_TRUE(std::filesystem::exists(folder / "files" / file)) << file;
    }
  }
  // Its own task's picture of its own view it replaces.
  ASSERT_EQ(call("POST", weeklyRoute, viewBody("Front of your body", front(weekly)))->status, 200);
  EXPECT_NE(front(hub(weeklyRoute)), front(weekly));
  EXPECT_EQ(hub(flareRoute), flare);
}

// A retake sent under its key, whose reply was lost: the same call again gets the first reply
// though the file it named is gone; the same shot naming what the review read since (the retake
// itself) corrects it, the view keeping one picture; naming the file the first replaced is
// refused in words and changes nothing.
TEST_F(StudyServerPhotographViewsTest, AKeyedRetakeRepeatedOrCorrectedKeepsOnePictureInItsView) {
  signUp();
  enrol(false);
  ASSERT_EQ(call("POST", weeklyRoute, viewBody("Front of your body"))->status, 200);
  const std::string first = newestPicture();
  const auto keyed = [this](const json& body) {
    httplib::Client client = loopbackClient();
    return client.Post(weeklyRoute, {{"Authorization", "Bearer " + token}, {"Idempotency-Key", "retake-of-the-front"}},
                       body.dump(), "application/json");
  };
  const auto front = [this] { return hub(weeklyRoute)["fullBody"]["frontOfYourBody"]; };

  const auto retake = keyed(viewBody("Front of your body", first));
  ASSERT_EQ(retake->status, 200) << retake->body;
  const std::string retaken = newestPicture();
  const auto repeat = keyed(viewBody("Front of your body", first));
  EXPECT_EQ(repeat->status, 200) << repeat->body;
  EXPECT_EQ(repeat->body, retake->body);
  ASSERT_EQ(front().size(), 1u);
  EXPECT_EQ(fileOf(hub(weeklyRoute), "fullBody", "frontOfYourBody"), retaken) << "the repeat changed nothing";

  const auto corrected = keyed(viewBody("Front of your body", retaken));
  EXPECT_EQ(corrected->status, 200) << corrected->body;
  ASSERT_EQ(front().size(), 1u);
  const std::string kept = fileOf(hub(weeklyRoute), "fullBody", "frontOfYourBody");

  const auto refused = keyed(viewBody("Front of your body", "someone-elses.jpg"));
  EXPECT_EQ(refused->status, 400);
  EXPECT_THAT(refused->body, testing::HasSubstr("not one of your stored photographs"));
  ASSERT_EQ(front().size(), 1u);
  EXPECT_EQ(fileOf(hub(weeklyRoute), "fullBody", "frontOfYourBody"), kept);
  EXPECT_EQ(storedPhotographs(), 1);
  study_server::Database database(folder / "study.sqlite3");
  EXPECT_EQ(study_server::integerOf(database.query("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'").at(0).at(0)), 1)
      << "one picture in the view, besides those held for the key";
}

// Every photograph the app's screens build is kept: each view from the capture screen, its retake
// from a review naming the stored file, both sides of the scalp, and the body map's optional
// photograph of every area, front and back.
TEST_F(StudyServerPhotographViewsTest, EveryPhotographTheScreensSendIsKept) {
  signUp();
  enrol(false);
  app::ScalpQuestionRules scalp;
  std::vector<app::ScalpQuestionRules::Question> scalpQuestions;
  for (scalp.setupQuestion(); scalp.question(); scalp.nextQuestion(), scalp.setupQuestion()) {
    scalpQuestions.push_back(*scalp.question());
  }
  ASSERT_EQ(scalpQuestions.size(), 2u);

  for (const char* route : {weeklyRoute, flareRoute}) {
    SCOPED_TRACE(route);
    std::vector<std::string> storedNames;
    for (int section = 0; section < app::kPhotographSectionCount; ++section) {
      for (const std::string& title : app::sectionViewTitles(section)) {
        const auto reply = call("POST", route, app::photographUploadBody(title, title, photoBase64()));
        EXPECT_EQ(reply->status, 200) << title << ": " << reply->body;
        storedNames.push_back(newestPicture());
      }
    }
    for (int section = 0; section < app::kPhotographSectionCount; ++section) {
      for (int view = 0; view < app::kViewsPerSection; ++view) {
        const auto texts = app::sectionRetakeTexts(section, view);
        ASSERT_TRUE(texts);
        const std::string& stored = storedNames.at(static_cast<std::size_t>(section * app::kViewsPerSection + view));
        const auto reply =
            call("POST", route, app::photographUploadBody(texts->title, texts->description, photoBase64(), stored));
        EXPECT_EQ(reply->status, 200) << texts->title << ": " << reply->body;
        EXPECT_FALSE(std::filesystem::exists(folder / "files" / stored)) << texts->title << " took its place";
      }
    }
    for (const auto& question : scalpQuestions) {
      const auto reply = call("POST", route, app::photographUploadBody(question.photoTitle, question.photoDesc, photoBase64()));
      EXPECT_EQ(reply->status, 200) << question.photoTitle << ": " << reply->body;
    }
    const json shown = hub(route);
    for (const char* section : {"fullBody", "upperBody", "lowerBody", "headAndNeck", "standardizedCloseUp"}) {
      ASSERT_EQ(shown[section].size(), 4u) << section;
      for (const auto& [part, pictures] : shown[section].items()) EXPECT_EQ(pictures.size(), 1u) << part;
    }
    EXPECT_EQ(shown["optional"].size(), scalpQuestions.size());
  }

  std::size_t areas = 0;
  for (const app::BodyAreaRow& row : app::bodyAreaRows()) {
    for (const char* code : {row.frontCode, row.backCode}) {
      if (*code == '\0') continue;
      ++areas;
      const auto reply = call("POST", weeklyRoute,
                              {{"description", code}, {"id", ""}, {"partImage", photoBase64()}, {"title", "Optional"}});
      EXPECT_EQ(reply->status, 200) << code << ": " << reply->body;
    }
  }
  EXPECT_EQ(hub(weeklyRoute)["optional"].size(), scalpQuestions.size() + areas);
}

}  // namespace
}  // namespace study_server_test
