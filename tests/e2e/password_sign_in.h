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

}  // namespace e2e
