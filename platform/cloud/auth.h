#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

// A user of the cloud authentication.
struct CloudUser {
  std::string uid;
  std::optional<std::string> displayName;
};

// The cloud authentication. A custom token that a test or the deployment registered signs in
// its user; any other non-empty token signs in a user whose uid is derived from the token, so a
// demo run with a configured token has a stable chat; an empty token is refused. The signed-in
// user lives in the data folder, as the phone keeps it between launches.
class Auth {
 public:
  using SignInCompletion =
      std::function<void(const std::optional<CloudUser>& user, const std::optional<std::string>& error)>;

  static Auth& auth();

  std::optional<CloudUser> currentUser();
  // Answers on the main queue; on success the user is the current user.
  void signIn(const std::string& customToken, SignInCompletion completion);
  void signOut();

  // Tests: the user a token signs in, and the error every sign-in fails with (none to stop).
  void registerCustomToken(const std::string& token, CloudUser user);
  void failSignIn(std::optional<std::string> error) { signInError_ = std::move(error); }
  int signInCount() const { return signIns_; }
  void reset();

 private:
  Auth() = default;
  void follow();
  void store();

  std::optional<CloudUser> current_;
  std::map<std::string, CloudUser> tokens_;
  std::optional<std::string> signInError_;
  int signIns_ = 0;
};

}  // namespace platform
