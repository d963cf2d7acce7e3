#pragma once

// The password the server takes at sign-in, for the walks of a password change.
#include <httplib.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {

// The status of a sign-in with `password` on the server, as from another phone.
inline int signInStatus(const LostReplyRoadsTest& test, const std::string& password) {
  httplib::Client client("127.0.0.1", test.server->port());
  const auto reply = client.Post("/api/qir/authenticate",
                                 nlohmann::json{{"email", LostReplyRoadsTest::email}, {"password", password}}.dump(),
                                 "application/json");
  return reply ? reply->status : 0;
}

// The sign-in with the new password that tells whether a password change whose reply was lost is
// in force (the walk's own sign-in is the first) never reaches the server: the change stays in doubt.
inline const FailedCall settlingSignInDropped{Fault::dropped, "POST", "qir/authenticate", 2};

// The words of a password change in doubt: it may be in force, and it is never told failed.
inline void toldInDoubt(const std::string& told) {
  EXPECT_THAT(told, testing::HasSubstr("may have been saved"));
  EXPECT_THAT(told, testing::HasSubstr("the app checks what the study holds"));
  EXPECT_THAT(told, testing::Not(testing::HasSubstr("The network connection was lost.")));
  EXPECT_THAT(told, testing::Not(testing::HasSubstr("Failed")));
}

// A registration found made by the sign-in with its address and password, with other details than
// the form's now: told it was saved as first given, then on to the code.
inline const std::vector<std::string> registrationToldAsFirstGiven = {
    "wait-for saved as first given 30", "snapshot-told", "alert OK", "wait-for Email code to 30", "snapshot-end"};

// One account, with the last name first sent ("Newmna"); the correction told unsent, never refused.
inline void expectTheRegistrationAsFirstGiven(const LostReplyRoadsTest& test) {
  EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 1);
  EXPECT_EQ(test.text("SELECT last_name FROM users"), "Newmna");
  EXPECT_EQ(callsMade(test, "POST", "qir/registerUser"), 1u) << "the registration once";
  EXPECT_EQ(test.output.find("already exists"), std::string::npos) << "the participant's own told as another's";
  EXPECT_THAT(test.shownAt("told"), testing::HasSubstr("Your registration details were saved as first given"));
  EXPECT_THAT(test.shownAtEnd(), testing::HasSubstr("ReceiveVerificationCodeViewController"));
}

}  // namespace e2e
