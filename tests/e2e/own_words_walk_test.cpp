// A choice that takes the participant's own words, walked on the program's screens against the
// study server: the participant information's "Something else" shows its field, and the words
// typed there are stored with the ticked choices.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "server/database.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
// Named, not anonymous: the build joins several walks into one unit.
namespace own_words {

using testing::HasSubstr;

constexpr const char* email = "ola@example.org";
constexpr const char* password = "Secret#O4";

class OwnWordsWalkTest : public ParticipantWalkTest {};

TEST_F(OwnWordsWalkTest, SomethingElseKeepsTheWordsTyped) {
  enrolThroughTheServer(email, password);
  // The participant information is asked again on the phone, from its first question.
  forgetParticipantInformation();
  std::vector<std::string> script = firstStart(email, password);
  // The health question and the week's tasks come once the participant information is done.
  script.resize(script.size() - 3);
  for (const std::string& line : std::vector<std::string>{
           "wait-for Participant Information survey", "alert OK", "wait-for Demo item H1", "wait-for-gone Loading",
           "tap Asthma", "tap Something else", "type #blankTextField Hives in summer", "done",
           snapshot("own-words-1-something-else"), "tap #nextBtn", "wait-for Demo item H2", "tap As a child",
           "tap #nextBtn", "wait-for Demo item H3", "tap No", "tap #nextBtn",
           "wait-for Participant Information Survey was successfully completed.", "alert OK"}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(printedAt("own-words-1-something-else"), HasSubstr("\"Hives in summer\" #blankTextField"));

  study_server::Database database(folder / "server" / "study.sqlite3");
  const auto rows = database.query(
      "SELECT answer, other_texts FROM answers WHERE questionnaire = 'medicalHistory' AND position = 0");
  ASSERT_EQ(rows.size(), 1u) << "H1 has no answer";
  EXPECT_EQ(study_server::textOf(rows[0][0]), "2201,2205") << "Asthma and Something else";
  const auto words = nlohmann::json::parse(study_server::textOf(rows[0][1]), nullptr, false);
  EXPECT_EQ(words, (nlohmann::json{{"2205", "Hives in summer"}})) << study_server::textOf(rows[0][1]);
}

}  // namespace own_words
}  // namespace e2e
