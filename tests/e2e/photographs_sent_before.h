#pragma once

// Photographs another phone of the participant's sent before a walk: posted over the server's own
// calls in the session enrolment left.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/graphics/image.h"
#include "platform/security/base64.h"
#include "tests/support/photograph_view_titles.h"

namespace e2e {

// A small photograph as the camera's JPEG, in Base64.
inline std::string seededPhotograph() {
  const platform::Data grey(32 * 24 * 4, 128);
  const auto image = platform::UIImage::withCGImage(platform::CGImage::create(32, 24, grey, 32 * 4));
  return platform::base64Encode(image->jpegData(1.0));
}

// Posts `body` to `path` under "/api/" of the server at `port` with the bearer `token`; fails the
// test unless it is accepted.
inline void postAsEnrolled(int port, const std::string& token, const std::string& path, const nlohmann::json& body) {
  httplib::Client client("127.0.0.1", port);
  const auto reply = client.Post("/api/" + path, {{"Authorization", "Bearer " + token}}, body.dump(), "application/json");
  ASSERT_TRUE(reply && reply->status == 200) << path << ": " << (reply ? reply->body : "no reply");
}

// The views of a photograph task's first `sections` stored (every view unless told), the flare
// task's through its own call.
inline void photographViews(int port, const std::string& token, bool flare,
                            std::size_t sections = testing_support::photographViewTitles.size()) {
  for (std::size_t section = 0; section < sections; ++section) {
    for (const char* view : testing_support::photographViewTitles[section]) {
      postAsEnrolled(port, token, flare ? "flareTask/save-flare-image" : "qir/surveyImage/save-survey-image",
                     {{"title", view}, {"description", view}, {"id", ""}, {"partImage", seededPhotograph()}});
    }
  }
}

}  // namespace e2e
