// A request is bounded by what the app sends: a body of very many members, a health upload
// of more days than a phone catches up on, and a number past any the screens send are refused in
// words, and a body-map photograph is kept only of an area and type the body map sends.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "server/database.h"
#include "src/gallery/body_map_keep.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

std::string refusalOf(const httplib::Result& reply) {
  const json body = json::parse(reply->body, nullptr, false);
  return body.is_object() && body.contains("error") ? body["error"].value("message", "") : "";
}

class StudyServerWorkBoundsTest : public StudyServerTest {
 protected:
  std::int64_t recordsOf(const std::string& kind) {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::integerOf(
        database.query("SELECT COUNT(*) FROM records WHERE kind = ?1", {kind}).at(0).at(0));
  }
  std::size_t filesOnDisk() const {
    std::size_t found = 0;
    if (!std::filesystem::exists(folder / "files")) return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "files")) found += entry.is_regular_file();
    return found;
  }
};

// Each member of an object is read once: 50,000 of them are refused before any handler looks
// them up one by one, with no session needed to send them (a form of as many parts is refused
// as its 101st arrives: study_server_form_bounds_test.cpp).
TEST_F(StudyServerWorkBoundsTest, ABodyOfFiftyThousandMembersIsRefusedInWords) {
  json members = json::object();
  for (int i = 0; i < 50'000; ++i) members["member" + std::to_string(i)] = i;
  httplib::Client client = loopbackClient();
  const auto json = client.Post("/api/qir/authenticate", members.dump(), "application/json");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->status, 400);
  EXPECT_EQ(refusalOf(json), "An object of the request body holds more than 1000 members");

  // A member named twice is one member, holding the value named last.
  const auto twice =
      client.Post("/api/qir/authenticate", R"({"email":"a@example.org","email":"demo@example.org","password":"Wrong#12"})",
                  "application/json");
  ASSERT_TRUE(twice);
  EXPECT_NE(twice->status, 400) << twice->body;
}

// The gallery's month comes as a number the server counts with: one past any study month, the
// lowest number there is among them, is refused in words, and the server answers on.
TEST_F(StudyServerWorkBoundsTest, AMonthPastAnyStudyMonthIsRefusedInWords) {
  signUp();
  const std::string path = "/api/affectedAreaImage/getImagesByMonthForQirStudy?month=";
  for (const char* month : {"-9223372036854775808", "9223372036854775807", "0", "-1", "1201", "twelve"}) {
    SCOPED_TRACE(month);
    const auto reply = call("GET", path + month);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    EXPECT_EQ(refusalOf(reply), "The month must be a study month from 1 to 1200");
  }
  for (const char* month : {"1", "2", "1200"}) {
    SCOPED_TRACE(month);
    EXPECT_EQ(call("GET", path + month)->status, 200);
  }
}

// A health upload holds at most 400 days (the app sends a month at most; a re-install catches up
// more): one more is refused whole, and nothing of it is kept.
TEST_F(StudyServerWorkBoundsTest, AHealthUploadPastFourHundredDaysIsRefusedWhole) {
  signUp();
  enrol(false);
  const auto upload = [this](int days) {
    json list = json::array();
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    for (int i = 0; i < days; ++i) {
      const std::chrono::year_month_day date{today - std::chrono::days(i)};
      char text[16];
      std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
      list.push_back({{"date", text}, {"steps", "4000"}, {"exercise", "10"}, {"move", "200"}, {"stand", "8"},
                      {"status", "InBed:Asleep"}, {"time", "420:390"}, {"studyId", "1"}});
    }
    return call("POST", "/api/appleHealth/saveAppleHeathAndSleepData", list);
  };
  const auto refused = upload(401);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413);
  EXPECT_EQ(refusalOf(refused), "A health upload holds at most 400 days: please send the others in another upload");
  EXPECT_EQ(recordsOf("health"), 0);

  const auto kept = upload(400);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 200) << kept->body;
  EXPECT_EQ(recordsOf("health"), 400);
}

// The body map's two routes keep an area of the body map, of the one type it sends, and nothing
// else: a refused photograph leaves no record and no file.
TEST_F(StudyServerWorkBoundsTest, ABodyMapPhotographOfNoAreaOrAnotherTypeIsRefusedAndNothingIsKept) {
  signUp();
  enrol(false);
  const std::size_t filesBefore = filesOnDisk();
  const auto sent = [](const app::TextParameters& parameters) {
    json body = json::object();
    for (const auto& [name, value] : parameters) body[name] = value;
    return body;
  };
  const std::string noArea = "A body map photograph is described by the area of the body map it shows";
  app::BodyMapKeep keep;
  keep.begin("front_tail", photoBase64(), true);
  json otherType = sent(app::BodyMapKeep::areaBody("front_head", photoBase64()));
  otherType["imageType"] = "front_tail";
  json noType = otherType;
  noType.erase("imageType");
  expectRefused({
      {"an area that is none", "/api/images/save-affected-image",
       sent(app::BodyMapKeep::areaBody("front_tail", photoBase64())), noArea},
      {"no area", "/api/images/save-affected-image", sent(app::BodyMapKeep::areaBody("", photoBase64())), noArea},
      {"another type", "/api/images/save-affected-image", otherType,
       "The imageType of a body map photograph must be AFFECTEDAREAS"},
      {"no type", "/api/images/save-affected-image", noType,
       "The imageType of a body map photograph must be AFFECTEDAREAS"},
      {"a gallery copy of an area that is none", "/api/affectedAreaImage/saveAffectedAreaImage",
       sent(keep.galleryCopyBody("1")), noArea},
  });
  EXPECT_EQ(recordsOf("affectedImage"), 0);
  EXPECT_EQ(recordsOf("galleryImage"), 0);
  EXPECT_EQ(filesOnDisk(), filesBefore) << "no picture of a refused call stays behind";

  keep.begin("back_left_hand", photoBase64(), true);
  EXPECT_EQ(call("POST", "/api/images/save-affected-image", sent(app::BodyMapKeep::areaBody("back_left_hand", photoBase64())))->status, 200);
  EXPECT_EQ(call("POST", "/api/affectedAreaImage/saveAffectedAreaImage", sent(keep.galleryCopyBody("1")))->status, 200);
  EXPECT_EQ(recordsOf("affectedImage"), 1);
  EXPECT_EQ(recordsOf("galleryImage"), 1);
}

}  // namespace
}  // namespace study_server_test
