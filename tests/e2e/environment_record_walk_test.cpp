// The environment screen records the day's weather as it shows it: every member it sends kept by
// the study server as sent, the forecast's temperatures and date among them; the day's health
// synced after it is kept as the phone's zone names it.
#include <gmock/gmock.h>

#include <ctime>
#include <fstream>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

class EnvironmentRecordWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "rowan@example.org";
  static constexpr const char* password = "Secret#64";

  // Yesterday's steps and night in the phone's health store.
  void healthOfYesterday() {
    const std::int64_t yesterday = std::time(nullptr) / 86400 * 86400 - 86400;
    const nlohmann::json days{
        {"steps", nlohmann::json::array({{{"start", yesterday + 9 * 3600}, {"end", yesterday + 10 * 3600}, {"value", 6400}}})},
        {"sleep", nlohmann::json::array({{{"start", yesterday}, {"end", yesterday + 6 * 3600}, {"value", "Asleep Core"}}})},
        {"activitySummaries", nlohmann::json::array()}};
    std::ofstream(folder / "health.json") << days.dump();
    programSettings.push_back("VELM_HEALTH_DATA_FILE=" + (folder / "health.json").string());
  }
};

TEST_F(EnvironmentRecordWalkTest, TheDaysWeatherIsKeptWithEveryMemberTheScreenSends) {
  enrolThroughTheServer(email, password);
  healthOfYesterday();
  std::vector<std::string> script = firstStart(email, password);
  // The sync after the record is answered after it, so the record is stored by then.
  for (const char* line : {"tap Data", "wait-for Environmental Factors", "tap Environmental Factors", "wait-for Temperature",
                           "wait-for Tree"}) {
    script.push_back(line);
  }
  script.push_back(snapshot("environment-1-weather"));
  for (const char* line : {"tap Back", "wait-for Sync Data", "tap Sync Data", "wait-for Data Saved Successfully", "alert Ok"}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(printedAt("environment-1-weather"), HasSubstr("48 F to 66 F"));

  const auto records = storedRecords("environment");
  ASSERT_EQ(records.size(), 1u);
  const nlohmann::json& kept = records[0];
  EXPECT_EQ(kept.size(), 12u) << "its twelve members: " << kept.dump();
  const nlohmann::json expected{{"airQuality", "42"}, {"grass", "38"},  {"mold", "1200"},     {"ragweed", "2"},
                                {"tree", "65"},       {"uvIndex", "5"}, {"minTemp", "48F"},   {"maxTemp", "66F"},
                                {"studyId", "1"}};
  for (const auto& [member, value] : expected.items()) EXPECT_EQ(kept.value(member, ""), value) << member;
  EXPECT_EQ(kept.value("dateTime", "").substr(0, 4), kept.value("date", "").substr(6, 4)) << kept.dump();
  EXPECT_EQ(kept.value("date", "").size(), 10u) << "MM/dd/yyyy: " << kept.dump();
  EXPECT_FALSE(kept.value("patientId", "").empty());

  const auto days = storedRecords("health");
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].value("steps", ""), "6400");
  EXPECT_FALSE(days[0].contains("userId") && days[0]["userId"] != kept["patientId"]) << "the participant's own";
}

}  // namespace
}  // namespace e2e
