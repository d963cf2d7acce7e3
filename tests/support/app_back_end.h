#pragma once

#include "platform/net/reachability.h"
#include "src/base/app_config.h"
#include "tests/support/test_back_end.h"

namespace testing_support {

// A test back end that the app's request road talks to for the life of this object: the base
// URLs point at it, and the settings and reachability are as they were once it goes.
class AppBackEnd {
 public:
  AppBackEnd() : saved_(app::AppConfig::shared()) {
    app::AppConfig::shared().apiBaseURL = server.baseURL() + "api/";
    app::AppConfig::shared().developmentBaseURL = server.baseURL() + "dev/";
    // The pages the app opens in its web view come from here too, never from outside.
    app::AppConfig::shared().privacyPolicyURL = server.baseURL() + "pages/privacy-policy";
    app::AppConfig::shared().termsURL = server.baseURL() + "pages/terms-and-conditions";
  }
  ~AppBackEnd() {
    app::AppConfig::shared() = saved_;
    platform::Reachability::shared().setReachable(true);
  }
  AppBackEnd(const AppBackEnd&) = delete;
  AppBackEnd& operator=(const AppBackEnd&) = delete;

  // Scripts `method` on the catalogue path `path` ("qir/authenticate").
  void reply(const std::string& method, const std::string& path, ScriptedReply reply) {
    server.reply(method, "/api/" + path, std::move(reply));
  }
  void replyInTurn(const std::string& method, const std::string& path, std::vector<ScriptedReply> replies) {
    server.replyInTurn(method, "/api/" + path, std::move(replies));
  }
  std::vector<ReceivedRequest> requests() const { return server.requests(); }

  TestBackEnd server;

 private:
  app::AppConfig saved_;
};

}  // namespace testing_support
