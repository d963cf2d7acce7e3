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

}  // namespace e2e
