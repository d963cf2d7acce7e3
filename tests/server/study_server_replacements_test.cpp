// What the server keeps when something takes the place of what it kept: a retaken or replaced
// picture leaves no file, row or address behind and a view keeps one picture however retakes
// cross, a day of health data sent again is one day whatever form its date came in, the
// screening photographs stop at three, a profile photograph must be a picture, and a forgotten
// password is reset through a mail in the outbox, by registration's rule and never for a
// participant who has left.
#include <gmock/gmock.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <thread>

#include "platform/security/base64.h"
#include "server/account_bounds.h"
#include "server/database.h"
#include "server/migrations.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;

class StudyServerReplacementTest : public StudyServerTest {
 protected:
  std::vector<std::string> filesOnDisk() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "files")) names.push_back(entry.path().filename().string());
    return names;
  }
  std::int64_t fileRows() {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::integerOf(database.query("SELECT COUNT(*) FROM files").at(0).at(0));
  }
  bool onDisk(const std::string& name) const { return fs::exists(folder / "files" / name); }
  // A GET with the current session, by the picture's stored name.
  int pictureStatus(const std::string& name) {
    return call("GET", "/api/kestrin/surveyImages/getImage?imagePath=surveyImages/" + name)->status;
  }
  // The profile edit as the app sends it: a multipart form with the photograph's bytes.
  httplib::Result editProfile(const std::string& photo) {
    httplib::Client client = loopbackClient();
    const httplib::MultipartFormDataItems form{{"firstName", "Dana", "", ""},
                                               {"lastName", "Demo", "", ""},
                                               {"newPassword", "", "", ""},
                                               {"file", photo, "image1700000000000.png", "application/octet-stream"}};
    return client.Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + token}}, form);
  }
  static std::string photoBytes() {
    const auto bytes = platform::base64Decode(photoBase64()).value();
    return std::string(bytes.begin(), bytes.end());
  }
  // The kept name of the newest record of `kind`'s field.
  std::string storedName(const std::string& kind, const std::string& field) {
    study_server::Database database(folder / "study.sqlite3");
    const auto rows = database.query("SELECT fields FROM records WHERE kind = ?1 ORDER BY id DESC LIMIT 1", {kind});
    return rows.empty() ? "" : json::parse(study_server::textOf(rows[0][0])).value(field, "");
  }
};

TEST_F(StudyServerReplacementTest, AReplacedPictureLeavesNoFileRowOrAddressBehind) {
  signUp();
  enrol();
  const auto surveyPhotograph = [this](const std::string& previous) {
    data("POST", "/api/qir/surveyImage/save-survey-image",
         {{"title", "Front of your body"}, {"partImage", photoBase64()}, {"prevFileName", previous}});
    return storedName("surveyImage", "partImage");
  };
  const auto screeningPhotograph = [this](const std::string& previous) {
    data("POST", "/api/images/save-part-image",
         {{"description", "Back"}, {"id", ""}, {"partImage", photoBase64()}, {"prevFileName", previous}});
    return storedName("partImage", "partImage");
  };
  const auto adverseEventPhoto = [this](const std::string& previous) {
    json body{{"description", "Rash"}, {"photo", photoBase64()}};
    if (!previous.empty()) {
      study_server::Database database(folder / "study.sqlite3");
      body["id"] = std::to_string(study_server::integerOf(
          database.query("SELECT id FROM records WHERE kind = 'adverseEvent' ORDER BY id DESC LIMIT 1").at(0).at(0)));
    }
    data("POST", "/api/adverseEvents/saveAdverseEvents", body);
    return storedName("adverseEvent", "photo");
  };
  const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>> roads{
      {"guided photograph retaken", surveyPhotograph},
      {"screening photograph retaken", screeningPhotograph},
      {"adverse event edited with a new photo", adverseEventPhoto}};
  for (const auto& [road, replace] : roads) {
    SCOPED_TRACE(road);
    const std::string first = replace("");
    ASSERT_TRUE(onDisk(first));
    EXPECT_EQ(pictureStatus(first), 200);
    const std::string second = replace(first);
    ASSERT_NE(second, first);
    EXPECT_TRUE(onDisk(second));
    EXPECT_FALSE(onDisk(first));
    EXPECT_EQ(pictureStatus(first), 404);
    EXPECT_EQ(pictureStatus(second), 200);
    EXPECT_EQ(static_cast<std::int64_t>(filesOnDisk().size()), fileRows()) << "no file without its row";
  }
}

// Two retakes of one view sent together both name the picture the hub showed: the first takes its
// place, the second finds it gone and is refused in words, and nothing of it stays behind.
TEST_F(StudyServerReplacementTest, TwoRetakesOfOneViewAtOnceLeaveOnePicture) {
  signUp();
  enrol();
  const std::string photo = photoBase64();
  const auto save = [this, &photo](const std::string& previous) {
    httplib::Client client = loopbackClient();
    json body{{"title", "Front of your body"}, {"description", "Front of your body"}, {"partImage", photo}};
    if (!previous.empty()) body["prevFileName"] = previous;
    return client.Post("/api/qir/surveyImage/save-survey-image", {{"Authorization", "Bearer " + token}}, body.dump(),
                       "application/json");
  };
  const auto front = [this] { return data("POST", "/api/qir/surveyImage/getAllImages?studyId=1")["fullBody"]["frontOfYourBody"]; };
  ASSERT_EQ(save("")->status, 200);
  const std::string first = front().at(0)["filename"][0];
  const std::int64_t filesBefore = fileRows();

  std::vector<std::thread> retakes;
  std::atomic<int> saved = 0, refused = 0;
  for (int i = 0; i < 2; ++i) {
    retakes.emplace_back([&] {
      const auto reply = save(first);
      saved += reply && reply->status == 200;
      refused += reply && reply->status == 400 && reply->body.find("not one of your stored photographs") != std::string::npos;
    });
  }
  for (auto& retake : retakes) retake.join();
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(refused, 1);

  const json kept = front();
  ASSERT_EQ(kept.size(), 1u) << kept;
  const std::string picture = kept[0]["filename"][0];
  EXPECT_NE(picture, first);
  EXPECT_EQ(fileRows(), filesBefore) << "one picture in the place of one";
  EXPECT_TRUE(onDisk(picture));
  EXPECT_FALSE(onDisk(first));
  EXPECT_EQ(pictureStatus(picture), 200);
}

TEST_F(StudyServerReplacementTest, AFourthScreeningPartIsRefusedButARetakeIsNot) {
  signUp();
  answerEveryScreeningQuestion();
  const auto save = [this](const std::string& part, const std::string& previous) {
    return call("POST", "/api/images/save-part-image",
                {{"description", part}, {"id", ""}, {"partImage", photoBase64()}, {"prevFileName", previous}});
  };
  for (const char* part : {"Back", "Arms and Hands", "special_back_body"}) ASSERT_EQ(save(part, "")->status, 200);
  const auto fourth = save("Face and Neck", "");
  EXPECT_EQ(fourth->status, 400);
  EXPECT_EQ(json::parse(fourth->body)["error"]["message"], "Cannot upload more than 3 photos");
  EXPECT_EQ(data("GET", "/api/images/get-body-parts/1")["totalCount"], 3);
  EXPECT_EQ(filesOnDisk().size(), 3u);

  ASSERT_EQ(save("", storedName("partImage", "partImage"))->status, 200) << "a retake takes a place already counted";
  ASSERT_EQ(save("Back", "")->status, 200) << "a part sent again takes its own place";
  ASSERT_EQ(save("special_back_body", "")->status, 200) << "the special area's side sent again takes its own place";
  EXPECT_EQ(save("special_front_body", "")->status, 400) << "the special area's other side is a fourth picture";
  EXPECT_EQ(data("GET", "/api/images/get-body-parts/1")["totalCount"], 3);
  EXPECT_EQ(filesOnDisk().size(), 3u);
}

TEST_F(StudyServerReplacementTest, AProfilePhotographMustBeAWholeJpegPicture) {
  signUp();
  std::string tooLarge = photoBytes();
  // The frame header's height and width say 8000 by 8000: 64 million pixels.
  const auto frame = tooLarge.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  tooLarge.replace(frame + 5, 4, "\x1F\x40\x1F\x40");
  const std::string cut = photoBytes().substr(0, photoBytes().size() / 2);
  const std::vector<std::pair<const char*, std::string>> refused{
      {"a page", "<html><script>alert(1)</script></html>"},
      {"a PNG signature and nothing else", "\x89PNG\r\n\x1a\n"},
      {"a JPEG start and then a page", "\xFF\xD8<html></html>"},
      {"a JPEG cut in half", cut},
      {"a JPEG larger than the pixel bound", tooLarge}};
  for (const auto& [what, bytes] : refused) {
    SCOPED_TRACE(what);
    const auto reply = editProfile(bytes);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    const json body = json::parse(reply->body);
    // With the account beside the error, the app shows the message.
    EXPECT_THAT(body["error"]["message"].get<std::string>(), HasSubstr("could not be read as a JPEG picture"));
    EXPECT_FALSE(body["data"]["roles"].empty());
  }
  EXPECT_TRUE(filesOnDisk().empty());

  const auto first = editProfile(photoBytes());
  ASSERT_EQ(first->status, 200) << first->body;
  const std::string firstName = json::parse(first->body)["data"]["imageName"];
  EXPECT_TRUE(firstName.ends_with(".jpg"));
  httplib::Client client = loopbackClient();
  const auto served = client.Get("/pictures/" + firstName);
  ASSERT_EQ(served->status, 200);
  EXPECT_EQ(served->get_header_value("Content-Type"), "image/jpeg");
  EXPECT_EQ(served->get_header_value("X-Content-Type-Options"), "nosniff");

  // A new photograph takes the old one's place.
  const auto second = editProfile(photoBytes());
  ASSERT_EQ(second->status, 200);
  EXPECT_EQ(client.Get("/pictures/" + firstName)->status, 404);
  EXPECT_EQ(client.Get("/pictures/" + json::parse(second->body)["data"]["imageName"].get<std::string>())->status, 200);
  EXPECT_EQ(filesOnDisk().size(), 1u);
}

TEST_F(StudyServerReplacementTest, EveryStoredFileIsServedWithNosniff) {
  signUp();
  enrol();
  data("POST", "/api/qir/surveyImage/save-survey-image", {{"title", "Front of your body"}, {"partImage", photoBase64()}});
  const auto reply = call("GET", "/api/kestrin/surveyImages/getImage?imagePath=" + storedName("surveyImage", "partImage"));
  ASSERT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("X-Content-Type-Options"), "nosniff");
}

TEST_F(StudyServerReplacementTest, ADaySentAgainTakesThePlaceOfTheDayKept) {
  signUp();
  enrol(false);
  const auto week = [](int steps) {
    json days = json::array();
    for (int day = 1; day <= 7; ++day) {
      days.push_back({{"date", "2026-03-0" + std::to_string(day)}, {"steps", std::to_string(steps + day)},
                      {"time", "420:400"}, {"status", "InBed:Asleep"}});
    }
    return days;
  };
  httplib::Client client = loopbackClient();
  for (int steps : {1000, 2000}) {
    ASSERT_EQ(client.Post("/api/appleHealth/saveAppleHeathAndSleepData", {{"Authorization", "Bearer " + token}},
                          week(steps).dump(), "application/json")
                  ->status,
              200);
  }
  // A sleep record of its own for a day kept joins that day.
  data("POST", "/api/patientSleep/saveSleepInfo", {{"date", "2026-03-01"}, {"time", "480:450"}});
  const json health = data("GET", "/api/appleHealth/getPatientAppleHeathInfo/1/week");
  ASSERT_EQ(health.size(), 7u);
  EXPECT_EQ(health[0]["date"], "2026-03-01");
  EXPECT_EQ(health[0]["steps"], "2001") << "the newest upload's measures";
  const json sleep = data("GET", "/api/patientSleep/getPatientSleepInfo/1/week");
  ASSERT_EQ(sleep.size(), 7u);
  EXPECT_EQ(sleep[0]["time"], "480:450");
  EXPECT_EQ(sleep[1]["time"], "420:400");
}

// A day sent whole with nothing in it (its samples moved to the next day with the phone's zone)
// keeps no record: the one kept goes, so the days kept add up to the samples. A call that names
// only some measures still adds them to the day.
TEST_F(StudyServerReplacementTest, ADaySentWithNothingInItKeepsNoRecord) {
  signUp();
  enrol(false);
  const auto day = [](const char* date, const char* steps, const char* time) {
    return json{{"date", date}, {"steps", steps}, {"exercise", "0"}, {"move", "0"},
                {"stand", "0"},  {"time", time},   {"status", "InBed:Asleep"}};
  };
  httplib::Client client = loopbackClient();
  const auto upload = [&](const json& days) {
    ASSERT_EQ(client.Post("/api/appleHealth/saveAppleHeathAndSleepData", {{"Authorization", "Bearer " + token}},
                          days.dump(), "application/json")
                  ->status,
              200);
  };
  upload(json::array(
      {day("2026-03-01", "100", "0:0"), day("2026-03-02", "1000", "0:0"), day("2026-03-03", "0", "30:0")}));
  upload(json::array(
      {day("2026-03-01", "0", "0:0"), day("2026-03-02", "1100", "0:0"), day("2026-03-04", "0.0", "0:0")}));
  data("POST", "/api/patientSleep/saveSleepInfo", {{"date", "2026-03-05"}, {"time", "0:0"}});
  std::vector<std::string> listed;
  for (const json& kept : data("GET", "/api/appleHealth/getPatientAppleHeathInfo/1/week")) {
    listed.push_back(kept["date"].get<std::string>() + " " + kept["steps"].get<std::string>());
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"2026-03-02 1100", "2026-03-03 0", "2026-03-05 0"}))
      << "the emptied day gone, the day of sleep alone kept, the sleep record of its own kept";
}

// A day synced late (a phone that was off, a day the store filled in later) is listed in its place
// among the days, for the activity and the sleep chart alike.
TEST_F(StudyServerReplacementTest, DaysAreListedInDayOrderWhenEverTheyWereSynced) {
  signUp();
  enrol(false);
  httplib::Client client = loopbackClient();
  for (const auto& dates : {std::vector<std::string>{"2026-03-05", "2026-03-07"},
                            std::vector<std::string>{"2026-03-06", "2026-03-04"}}) {
    json days = json::array();
    for (const auto& date : dates) days.push_back({{"date", date}, {"steps", "1"}, {"time", "420:400"}});
    ASSERT_EQ(client.Post("/api/appleHealth/saveAppleHeathAndSleepData", {{"Authorization", "Bearer " + token}},
                          days.dump(), "application/json")
                  ->status,
              200);
  }
  for (const char* listing : {"/api/appleHealth/getPatientAppleHeathInfo/1/week", "/api/patientSleep/getPatientSleepInfo/1/week"}) {
    std::vector<std::string> listed;
    for (const json& day : data("GET", listing)) listed.push_back(day["date"]);
    EXPECT_EQ(listed, (std::vector<std::string>{"2026-03-04", "2026-03-05", "2026-03-06", "2026-03-07"})) << listing;
  }
}

TEST_F(StudyServerReplacementTest, DaysKeptTwiceBeforeAreKeptOnceAfterTheUpgrade) {
  signUp();
  server.reset();
  {
    // The database as it was before a day was kept once: no index, two records of one day. Then
    // the migration that keeps a day once, as an upgrade runs it.
    study_server::Database database(folder / "study.sqlite3");
    database.script("DROP INDEX health_record_per_day; DROP TABLE password_resets;");
    for (const char* steps : {"10", "20"}) {
      database.run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'health', ?1, 0)",
                   {json{{"date", "2026-03-01"}, {"steps", steps}}.dump()});
    }
    const auto& migrations = study_server::migrations();
    const auto keepsADayOnce = std::find_if(migrations.begin(), migrations.end(), [](std::string_view text) {
      return text.find("CREATE UNIQUE INDEX health_record_per_day") != std::string_view::npos;
    });
    ASSERT_NE(keepsADayOnce, migrations.end());
    database.script(*keepsADayOnce);
  }
  restart();
  const json health = data("GET", "/api/appleHealth/getPatientAppleHeathInfo/1/week");
  ASSERT_EQ(health.size(), 1u);
  EXPECT_EQ(health[0]["steps"], "20");
}

// A day's date is kept in one form, "2026-12-12", whatever blanks or time came with it; a text that
// names no day is refused and the upload keeps nothing.
TEST_F(StudyServerReplacementTest, ADayIsKeptUnderItsDateAloneWhateverFormItCameIn) {
  signUp();
  enrol(false);
  const auto upload = [this](const json& days) {
    httplib::Client client = loopbackClient();
    return client.Post("/api/appleHealth/saveAppleHeathAndSleepData", {{"Authorization", "Bearer " + token}},
                       days.dump(), "application/json");
  };
  const std::vector<std::string> sameDay{"2026-12-12", "2026-12-12 00:00:00", " 2026-12-12", "2026-12-12T08:00:00.000+0000",
                                         "2026-12-12\n"};
  for (std::size_t i = 0; i < sameDay.size(); ++i) {
    ASSERT_EQ(upload(json::array({{{"date", sameDay[i]}, {"steps", std::to_string(100 + i)}}}))->status, 200) << sameDay[i];
  }
  for (const char* refused : {"12/12/2026", "2026-13-01", "2026-02-30", "2026-12-12x", "2026-1-12", "yesterday"}) {
    const auto reply = upload(json::array({{{"date", "2026-12-13"}, {"steps", "1"}}, {{"date", refused}, {"steps", "1"}}}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << refused;
    EXPECT_THAT(reply->body, HasSubstr("The date of each day must read as yyyy-MM-dd")) << refused;
  }
  const json health = data("GET", "/api/appleHealth/getPatientAppleHeathInfo/1/week");
  ASSERT_EQ(health.size(), 1u) << health;
  EXPECT_EQ(health[0]["date"], "2026-12-12");
  EXPECT_EQ(health[0]["dateTime"], "2026-12-12 00:00:00");
  EXPECT_EQ(health[0]["steps"], "104") << "the newest upload's measures";
}

TEST_F(StudyServerReplacementTest, DaysKeptUnderSeveralFormsBeforeAreOneDayAfterTheUpgrade) {
  signUp();
  server.reset();
  {
    study_server::Database database(folder / "study.sqlite3");
    const char* forms[][2] = {{" 2026-12-12", "10"}, {"2026-12-12 00:00:00", "20"}, {"2026-12-12", "30"},
                              {"2026-12-11T23:00:00", "40"}, {"someday", "50"}};
    for (const auto& [date, steps] : forms) {
      database.run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'health', ?1, 0)",
                   {json{{"date", date}, {"steps", steps}}.dump()});
    }
    const auto& migrations = study_server::migrations();
    const auto oneForm = std::find_if(migrations.begin(), migrations.end(), [](std::string_view text) {
      return text.find("CREATE TEMP TABLE health_days") != std::string_view::npos;
    });
    ASSERT_NE(oneForm, migrations.end());
    database.script(*oneForm);
  }
  restart();
  std::map<std::string, std::string> steps;
  for (const json& day : data("GET", "/api/appleHealth/getPatientAppleHeathInfo/1/week")) steps[day["date"]] = day["steps"];
  EXPECT_EQ(steps, (std::map<std::string, std::string>{{"2026-12-11", "40"}, {"2026-12-12", "30"}, {"someday", "50"}}));
}

class StudyServerPasswordResetTest : public StudyServerTest {
 protected:
  // The mails in the outbox, the oldest first.
  std::vector<fs::path> mails() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder / "outbox")) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::string linkIn(const fs::path& mailFile) {
    std::ifstream file(mailFile);
    const std::string mail{std::istreambuf_iterator<char>(file), {}};
    const auto start = mail.find("http://");
    return start == std::string::npos ? "" : mail.substr(start, mail.find("\r\n", start) - start);
  }
  // The status of the page a link opens.
  int pageStatus(const std::string& link) const {
    const auto page = loopbackClient().Get(link.substr(link.find("/password")));
    return page ? page->status : 0;
  }
  json askForReset(const std::string& email) {
    token.clear();
    return data("POST", "/api/password/forget-password", {{"email", email}});
  }
  httplib::Result choose(const std::string& link, const std::string& password, const std::string& confirmation) {
    httplib::Client client = loopbackClient();
    client.set_interface(callerAddress);
    const std::string token = link.substr(link.find("token=") + 6);
    return client.Post("/password/reset", httplib::MultipartFormDataItems{{"token", token, "", ""},
                                                                           {"password", password, "", ""},
                                                                           {"confirmation", confirmation, "", ""}});
  }
  // The link of the one mail in the outbox.
  std::string onlyLink() const {
    const auto found = mails();
    return found.size() == 1u ? linkIn(found[0]) : "";
  }
  int signInStatus(const std::string& password) {
    token.clear();
    return call("POST", "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", password}})->status;
  }
};

TEST_F(StudyServerPasswordResetTest, TheMailInTheOutboxResetsThePasswordOnce) {
  signUp();
  const std::string signedIn = token;
  // An unknown address gets the same answer and no mail.
  const json unknown = askForReset("nobody@example.org");
  EXPECT_EQ(unknown["isSuccess"], true);
  EXPECT_TRUE(mails().empty());
  EXPECT_EQ(askForReset("Demo@Example.org"), unknown);
  ASSERT_EQ(mails().size(), 1u);
  std::ifstream file(mails()[0]);
  const std::string mail{std::istreambuf_iterator<char>(file), {}};
  EXPECT_THAT(mail, HasSubstr("To: demo@example.org\r\n"));
  const std::string prefix = "http://127.0.0.1:" + std::to_string(server->port()) + "/password/reset?token=";
  const auto start = mail.find(prefix);
  ASSERT_NE(start, std::string::npos) << mail;
  const std::string link = mail.substr(start, mail.find("\r\n", start) - start);
  EXPECT_EQ(console.find(link.substr(prefix.size())), std::string::npos) << "the token is in the mail only";
  {
    study_server::Database database(folder / "study.sqlite3");
    EXPECT_TRUE(database.query("SELECT 1 FROM password_resets WHERE token_digest = ?1", {link.substr(prefix.size())})
                    .empty())
        << "kept as its digest";
  }

  httplib::Client client = loopbackClient();
  const auto page = client.Get(link.substr(link.find("/password")));
  ASSERT_EQ(page->status, 200);
  EXPECT_THAT(page->body, HasSubstr("name=\"password\""));
  EXPECT_EQ(choose(link, "short", "short")->status, 400);
  EXPECT_EQ(choose(link, "NewSecret#1", "NewSecret#2")->status, 400);
  EXPECT_EQ(signInStatus("Secret#12"), 200) << "nothing changed yet";
  ASSERT_EQ(choose(link, "NewSecret#1", "NewSecret#1")->status, 200);

  EXPECT_EQ(signInStatus("Secret#12"), 401);
  EXPECT_EQ(signInStatus("NewSecret#1"), 200);
  token = signedIn;
  EXPECT_EQ(call("GET", "/api/study/fetchStudies")->status, 401) << "the sessions of the old password ended";
  EXPECT_EQ(choose(link, "OtherSecret#2", "OtherSecret#2")->status, 404) << "a link works once";
  EXPECT_EQ(client.Get(link.substr(link.find("/password")))->status, 404);
}

// A phone whose session a new password ended is told so on its next call, whether the password
// was chosen through the mailed link or changed on another phone, whose sign-in ended the session
// first; the session that changed it stays.
TEST_F(StudyServerPasswordResetTest, ASessionANewPasswordEndedIsToldThePasswordWasChanged) {
  constexpr const char* passwordChanged =
      "Your password was changed, so this session has ended. Please log in again with the new password.";
  const auto errorOf = [this](const std::string& session) {
    token = session;
    const auto reply = call("GET", "/api/study/fetchStudies");
    const json body = json::parse(reply->body, nullptr, false);
    return std::pair(reply->status, body.contains("error") ? body["error"].value("message", "") : "");
  };
  // Each account's password changed to "NewSecret#1"; the session still open after it, if any.
  const struct {
    const char* email;
    std::function<std::string()> change;
  } changes[] = {
      {"demo@example.org",
       [this] {
         askForReset("demo@example.org");
         EXPECT_EQ(choose(onlyLink(), "NewSecret#1", "NewSecret#1")->status, 200);
         return std::string();
       }},
      {"lee@example.org",
       [this] {
         signIn("lee@example.org");
         const httplib::MultipartFormDataItems form{{"firstName", "Lee", "", ""},
                                                    {"lastName", "Demo", "", ""},
                                                    {"oldPassword", "Secret#12", "", ""},
                                                    {"newPassword", "NewSecret#1", "", ""}};
         const auto edited = loopbackClient().Post("/api/users/editPatient/2", {{"Authorization", "Bearer " + token}}, form);
         EXPECT_EQ(edited ? edited->status : 0, 200);
         return token;
       }},
  };
  for (const auto& [email, change] : changes) {
    SCOPED_TRACE(email);
    signUp(email);
    const std::string phone = token;
    const std::string changer = change();
    EXPECT_EQ(errorOf(phone), std::pair(401, std::string(passwordChanged)));
    if (!changer.empty()) {
      EXPECT_EQ(errorOf(changer).first, 200) << "the session that changed it stays";
    }
    study_server::Database database(folder / "study.sqlite3");
    const auto ended = database.query("SELECT why FROM ended_sessions WHERE token_digest = sha256_hex(?1)", {phone});
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(study_server::textOf(ended[0][0]), "passwordChanged");
    token.clear();
    EXPECT_EQ(call("POST", "/api/qir/authenticate", {{"email", email}, {"password", "NewSecret#1"}})->status, 200);
  }
}

// Every mail's link works until it expires or one of the account's links is used: a newer mail
// voids no older one.
TEST_F(StudyServerPasswordResetTest, EveryLinkWorksUntilItExpiresOrOneIsUsed) {
  signUp();
  for (int ask = 0; ask < 3; ++ask) {
    askForReset("demo@example.org");
    study_server::StudyState::moveClockOn(5 * 60);
  }
  std::vector<std::string> links;
  for (const auto& mail : mails()) links.push_back(linkIn(mail));
  ASSERT_EQ(links.size(), 3u);
  for (const auto& link : links) EXPECT_EQ(pageStatus(link), 200) << "a newer mail voids no older one";
  {
    study_server::Database database(folder / "study.sqlite3");
    database.run("UPDATE password_resets SET expires_at = ?1 WHERE rowid = (SELECT MIN(rowid) FROM password_resets)",
                 {std::int64_t{1}});
  }
  EXPECT_EQ(choose(links[0], "NewSecret#1", "NewSecret#1")->status, 404) << "an expired link";
  EXPECT_EQ(signInStatus("Secret#12"), 200);
  ASSERT_EQ(choose(links[1], "NewSecret#1", "NewSecret#1")->status, 200) << "an older live one";
  EXPECT_EQ(pageStatus(links[2]), 404) << "once one is used, the others are spent with it";
  EXPECT_EQ(choose(links[2], "OtherSecret#2", "OtherSecret#2")->status, 404);
  EXPECT_EQ(signInStatus("NewSecret#1"), 200);
}

TEST_F(StudyServerPasswordResetTest, ThePageHoldsANewPasswordToTheRegistrationsRule) {
  signUp();
  askForReset("demo@example.org");
  const std::string link = onlyLink();
  ASSERT_FALSE(link.empty());
  const struct {
    std::string password;
    bool kept;
  } cases[] = {{"Ab#1xyz", false},        {"NewSecret1", false},   {"newsecret#1", false}, {"NEWSECRET#1", false},
               {"NewSecret#x", false},    {"New Secret#1", false}, {"NewSecret-1", false},
               {"Ab#1" + std::string(125, 'x'), false},             {"NewSecret#1", true}};
  for (const auto& [password, kept] : cases) {
    const auto reply = choose(link, password, password);
    ASSERT_TRUE(reply) << password;
    EXPECT_EQ(reply->status, kept ? 200 : 400) << password;
    if (!kept) {
      EXPECT_THAT(reply->body, HasSubstr("Password must be a minimum of 8 characters")) << password;
    }
    EXPECT_EQ(signInStatus(kept ? password : "Secret#12"), 200) << password;
  }
}

TEST_F(StudyServerPasswordResetTest, ALinkSentBeforeAWithdrawalOpensNothingAfterIt) {
  signUp();
  askForReset("demo@example.org");
  const std::string link = onlyLink();
  ASSERT_FALSE(link.empty());
  signIn();
  data("POST", "/api/users/withdrawalAccount", {{"reason", "Moving"}});
  httplib::Client client = loopbackClient();
  EXPECT_EQ(client.Get(link.substr(link.find("/password")))->status, 404);
  EXPECT_EQ(choose(link, "NewSecret#1", "NewSecret#1")->status, 404);
  token.clear();
  const auto reply = call("POST", "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", "Secret#12"}});
  EXPECT_THAT(reply->body, HasSubstr("Your account is deactivated")) << "the password it had still opens nothing";
}

// An account is mailed once each five minutes, whoever asks: the mail sent then still works.
TEST_F(StudyServerPasswordResetTest, AnAccountGetsOneMailEachFiveMinutesWithTheSameAnswerToEveryAsk) {
  signUp();
  const json answer = askForReset("nobody@example.org");
  for (int ask = 0; ask < 5; ++ask) {
    callerAddress = "127.0.0." + std::to_string(2 + ask);
    EXPECT_EQ(askForReset("demo@example.org"), answer) << ask;
  }
  EXPECT_EQ(mails().size(), 1u);
  EXPECT_THAT(console, HasSubstr("No password reset mail for demo@example.org: the one mailed within five minutes still works"));
  study_server::StudyState::moveClockOn(5 * 60);
  askForReset("demo@example.org");
  EXPECT_EQ(mails().size(), 2u) << "five minutes later the next one goes";
}

// A stranger who knows the owner's password uses up the day's codes, then tries wrong passwords
// and asks for reset mails from a hundred addresses for three hours, and keeps on. The owner, at a
// new address, finds a live link in the mailbox, chooses a new password and signs in from there
// within minutes; the stranger is out with the old password. What the strangers leave in the
// bounds' store goes a day after they stop, and a known address after its life.
TEST_F(StudyServerPasswordResetTest, AStrangerFromAHundredAddressesLeavesTheOwnerAWayBackInWithinMinutes) {
  signUp();
  const auto post = [](httplib::Client& client, const std::string& path, const json& body,
                       const httplib::Headers& headers = {}) {
    const auto reply = client.Post(path, headers, body.is_null() ? "" : body.dump(), "application/json");
    return reply ? reply->status : 0;
  };
  httplib::Client knower = loopbackClient();
  knower.set_interface("127.0.3.1");
  knower.set_keep_alive(true);
  knower.set_tcp_nodelay(true);
  const auto knowerSignsIn = [&] {
    const auto reply = knower.Post("/api/qir/authenticate", json{{"email", "demo@example.org"}, {"password", "Secret#12"}}.dump(),
                                   "application/json");
    if (!reply || reply->status != 200) return httplib::Headers{};
    return httplib::Headers{{"Authorization", "Bearer " + json::parse(reply->body)["data"]["authToken"].get<std::string>()}};
  };
  const httplib::Headers knowerSession = knowerSignsIn();
  ASSERT_FALSE(knowerSession.empty());
  // The day's five codes, each with two wrong tries: ten, the day's bound on wrong codes.
  for (int code = 0; code < 5; ++code) {
    EXPECT_EQ(post(knower, "/api/otp/sendOtp?type=email", nullptr, knowerSession), 200) << code;
    for (int wrong = 0; wrong < 2; ++wrong) post(knower, "/api/otp/verifyOtp", {{"code", "0000"}}, knowerSession);
  }
  EXPECT_EQ(post(knower, "/api/otp/sendOtp?type=email", nullptr, knowerSession), 429) << "the day's codes are used up";

  std::vector<std::unique_ptr<httplib::Client>> strangers;
  for (int address = 1; address <= 100; ++address) {
    strangers.push_back(std::make_unique<httplib::Client>("127.0.0.1", server->port()));
    strangers.back()->set_interface("127.0.1." + std::to_string(address));
    strangers.back()->set_keep_alive(true);
    strangers.back()->set_tcp_nodelay(true);
  }
  int guess = 0;
  // Each address a wrong password and a reset mail, and the knower's password, as fast as the
  // server answers.
  const auto strangersTry = [&] {
    for (auto& stranger : strangers) {
      post(*stranger, "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", "Guess#" + std::to_string(++guess)}});
      post(*stranger, "/api/password/forget-password", {{"email", "demo@example.org"}});
    }
    knowerSignsIn();
  };
  // Every ten minutes for three hours; the owner comes five minutes after the last.
  for (int minute = 0; minute < 3 * 60; minute += 10) {
    strangersTry();
    study_server::StudyState::moveClockOn(minute + 10 < 3 * 60 ? 10 * 60 : 5 * 60);
  }
  EXPECT_LE(mails().size(), 3u * 12) << "one mail each five minutes at most";

  // Each of the owner's steps a minute after the one before, the strangers trying in between.
  callerAddress = "127.0.2.1";
  askForReset("demo@example.org");
  strangersTry();
  study_server::StudyState::moveClockOn(60);
  const std::string link = linkIn(mails().back());
  EXPECT_EQ(pageStatus(link), 200) << "the newest mail's link works, whoever asked for it";
  ASSERT_EQ(choose(link, "NewSecret#1", "NewSecret#1")->status, 200);
  strangersTry();
  study_server::StudyState::moveClockOn(60);
  EXPECT_EQ(post(knower, "/api/otp/sendOtp?type=email", nullptr, knowerSession), 401) << "the knower's session ended";
  strangersTry();
  EXPECT_TRUE(knowerSignsIn().empty()) << "the old password opens nothing";
  signIn("demo@example.org", "NewSecret#1");
  EXPECT_EQ(call("GET", "/api/study/fetchStudies")->status, 200) << "the owner is in, two minutes after asking";

  // A day after the strangers stopped, one more wrong password leaves only its own rows; the
  // owner's addresses are forgotten after their life, the one a new code comes from kept.
  study_server::StudyState::moveClockOn(24 * 60 * 60);
  callerAddress = "127.0.4.1";
  EXPECT_EQ(signInStatus("Guess#0"), 401);
  study_server::Database database(folder / "study.sqlite3");
  EXPECT_EQ(study_server::integerOf(database.query("SELECT COUNT(*) FROM growing_bounds").at(0).at(0)), 3)
      << "the address's, the account's from it and the account's: the strangers' went";
  study_server::StudyState::moveClockOn(study_server::knownAddressLifetime);
  callerAddress = "127.0.5.1";
  signIn("demo@example.org", "NewSecret#1");
  const auto known = database.query("SELECT address FROM known_addresses");
  ASSERT_EQ(known.size(), 1u);
  EXPECT_EQ(study_server::textOf(known[0][0]), "127.0.5.1");
}

TEST_F(StudyServerReplacementTest, SignInAnswersInTheWordsTheSignInScreenShows) {
  signUp("kept@example.org");
  signUp("left@example.org");
  data("POST", "/api/users/withdrawalAccount", {{"reason", "Moving"}});
  token.clear();
  struct Case {
    const char* email;
    const char* password;
    const char* message;
  };
  const Case cases[] = {
      {"nobody@example.org", "Secret#12", "User not found"},
      {"kept@example.org", "Secret#13", "Bad credentials"},
      {"left@example.org", "Secret#13", "Bad credentials"},
      {"left@example.org", "Secret#12",
       "Your account is deactivated. Please contact the study team if you wish to rejoin."}};
  for (const Case& attempt : cases) {
    const auto reply = call("POST", "/api/qir/authenticate", {{"email", attempt.email}, {"password", attempt.password}});
    EXPECT_EQ(reply->status, 401) << attempt.email;
    EXPECT_EQ(json::parse(reply->body)["error"]["message"], attempt.message) << attempt.email << " " << attempt.password;
  }
  study_server::Database database(folder / "study.sqlite3");
  EXPECT_EQ(study_server::integerOf(database.query("SELECT COUNT(*) FROM sessions").at(0).at(0)), 1)
      << "only the session the kept participant signed up with";
}

}  // namespace
}  // namespace study_server_test
