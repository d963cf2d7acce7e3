// The registration keeps each member of the sign-up form that makes the account, as sent, and the
// table of routes names every member it leaves: a member the form adds fails here until the table
// says what becomes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "server/database.h"
#include "server/sent_values.h"
#include "src/signin/sign_up_form_rules.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

using StudyServerRegistrationMembersTest = StudyServerTest;

TEST_F(StudyServerRegistrationMembersTest, TheRegistrationKeepsWhatMakesTheAccountAndNamesWhatItLeaves) {
  const app::SignUpTexts texts{"Dana", "Demo", "1990", "02", "28", "1", "555", "0100123", "dana@example.org", "Secret#12"};
  // The body comes from the app's own form rules, not from a list written here, so a member added
  // to the form reaches the loop below by itself.
  json sent = app::SignUpFormRules::requestBody(texts, "Healthy control", "a-device-token");
  const auto& members = study_server::recordingForm(study_server::FormName::Register).members;
  const std::set<std::string> leftByTheTable{"deviceId", "phoneCode", "userRoles"};
  for (const auto& [member, value] : sent.items()) {
    const bool kept = std::find(members.begin(), members.end(), member) != members.end();
    // Exactly one of the two must hold. "email" is kept and not listed, "deviceId" is listed and
    // not kept; a new member in neither place gives false and false and fails, as does one in
    // both.
    EXPECT_NE(kept, leftByTheTable.contains(member)) << member << " is neither kept nor named as left";
  }

  // Added after the loop, so it isn't judged there: a member the form never sends must not keep
  // the registration from answering 200.
  sent["isAdmin"] = "true";
  httplib::Client client = loopbackClient();
  const auto registered = client.Post("/api/qir/registerUser", sent.dump(), "application/json");
  ASSERT_TRUE(registered && registered->status == 200) << (registered ? registered->body : "");
  study_server::Database database(folder / "study.sqlite3");
  // The form's member names against the columns that hold them. The password is left to the
  // sign-in at the end.
  const std::map<std::string, std::string> columns{{"email", "email"},         {"firstName", "first_name"},
                                                   {"lastName", "last_name"},  {"phone", "phone"},
                                                   {"dateOfBirth", "date_of_birth"}, {"healthConditions", "health_conditions"}};
  for (const auto& [member, column] : columns) {
    // A column name can't be bound as a parameter, so it is joined into the text from the fixed
    // map above; the email is bound.
    const auto row = database.query("SELECT " + column + " FROM users WHERE email = ?1", {texts.email});
    ASSERT_EQ(row.size(), 1u);
    // Compared with the body as sent and not with `texts`, since the form's rules may join or
    // rewrite what was typed.
    EXPECT_EQ(study_server::textOf(row[0][0]), sent[member].get<std::string>()) << member;
  }
  const auto signedIn =
      client.Post("/api/qir/authenticate", json{{"email", texts.email}, {"password", texts.password}}.dump(), "application/json");
  EXPECT_TRUE(signedIn && signedIn->status == 200) << "the password is kept";
}

}  // namespace
}  // namespace study_server_test
