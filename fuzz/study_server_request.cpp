// The study server's reading of a request: any method, path, query, bearer and body get an
// answer (a 400 with its reason for a body it cannot read), never a crash, and a 5xx never.
// Input: the first line is "METHOD PATH?QUERY", the second the Authorization header ("Bearer
// signed-in" stands for the session of a participant the harness signed up), the rest the body.
// An input that ends that session (a sign-out, a withdrawal, a new password) is followed by a new
// one, so every input finds the participant signed in.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "fuzz/support/harness.h"
#include "server/dispatcher.h"
#include "server/handlers.h"

namespace {

struct Server {
  Server() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velm-fuzz-server-XXXXXX").string();
    velm_fuzz::require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    folder = pattern;
    study_server::ServerSettings settings;
    settings.dataDir = folder;
    settings.demoCode = "2468";
    settings.approvalDelaySeconds = 0;
    state = std::make_unique<study_server::StudyState>(settings, [](const std::string&) {});
    dispatcher = std::make_unique<study_server::Dispatcher>(*state);
    keepSignedIn();
  }
  // Signs the participant in again when the last input ended the session: with the password
  // while the account takes it and its verification does not wait (inputs may have spent its
  // codes), else as a participant of a new account.
  void keepSignedIn() {
    if (signedIn()) return;
    const auto form = [this] { return R"({"email":")" + email() + R"(","password":"Secret#12","dateOfBirth":"02/28/1990"})"; };
    if (!verifiedAfter(dispatcher->answer({"POST", "/api/qir/authenticate", {}, "", form(), {}, "127.0.0.1", {}}))) {
      ++accounts;
      verifiedAfter(dispatcher->answer({"POST", "/api/qir/registerUser", {}, "", form(), {}, "127.0.0.1", {}}));
    }
    velm_fuzz::require(signedIn(), "the harness's participant is signed in");
  }
  // The session of a sign-in's reply, once its code is accepted.
  bool verifiedAfter(const study_server::Reply& reply) {
    if (reply.status != 200) return false;
    token = nlohmann::json::parse(reply.body)["data"]["authToken"].get<std::string>();
    dispatcher->answer({"POST", "/api/otp/sendOtp", {{"type", "email"}}, "Bearer " + token, "", {}, "127.0.0.1", {}});
    dispatcher->answer({"POST", "/api/otp/verifyOtp", {}, "Bearer " + token, R"({"code":"2468"})", {}, "127.0.0.1", {}});
    return signedIn();
  }
  bool signedIn() {
    if (token.empty()) return false;
    std::lock_guard guard(state->lock());
    const auto session = study_server::sessionOf(*state, token);
    return session && session->verified;
  }
  std::string email() const { return "fuzz-" + std::to_string(accounts) + "@example.org"; }
  ~Server() {
    dispatcher.reset();
    state.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  std::unique_ptr<study_server::StudyState> state;
  std::unique_ptr<study_server::Dispatcher> dispatcher;
  std::string token;
  int accounts = 0;
};

std::string_view nextLine(std::string_view& text) {
  const auto end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Server server;
  server.keepSignedIn();
  std::string_view input = velm_fuzz::textOf(data, size);
  std::string_view target = nextLine(input);
  const std::string_view authorization = nextLine(input);

  study_server::Request request;
  request.method = std::string(target.substr(0, target.find(' ')));
  target.remove_prefix(target.find(' ') == std::string_view::npos ? target.size() : target.find(' ') + 1);
  const auto question = target.find('?');
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) {
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
      const std::string_view pair = query.substr(0, query.find('&'));
      query.remove_prefix(std::min(query.size(), pair.size() + 1));
      const auto equals = pair.find('=');
      request.query[std::string(pair.substr(0, equals))] =
          equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1));
    }
  }
  request.authorization = authorization == "Bearer signed-in" ? "Bearer " + server.token : std::string(authorization);
  request.body = std::string(input);

  const study_server::Reply reply = server.dispatcher->answer(request);
  velm_fuzz::require(reply.status >= 200 && reply.status < 500, "every request gets an answer other than a 5xx");
  if (reply.status == 400) {
    const auto parsed = nlohmann::json::parse(reply.body, nullptr, false);
    velm_fuzz::require(parsed.is_object() && parsed.contains("error"), "a 400 carries its reason");
  }
  return 0;
}
