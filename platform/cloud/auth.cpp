/*
 * Answers sign-ins inside the process, from a table of registered tokens or with a uid hashed from
 * the token, and keeps the signed-in user in auth.json. Each call of `auth()` first checks the
 * data root, and after a change replaces the state in memory with what the new root's file holds.
 * A change of user is stored at once, while the caller hears the outcome later, from the main run
 * loop.
 */
#include "platform/cloud/auth.h"

#include <cstdint>
#include <cstdio>

#include "platform/cloud/cloud_folder.h"
#include "platform/foundation/run_loop.h"

namespace platform {

namespace {

CloudFolder& authFolder() {
  static CloudFolder folder("auth.json");
  return folder;
}

// FNV-1a, so the same token gives the same uid in every run.
std::string uidForToken(const std::string& token) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : token) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  // Sixteen hex digits for 64 bits, plus the terminating null. The zero padding gives each uid the
  // same length, 22 characters with "local-".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("local-") + text;
}

}  // namespace

Auth& Auth::auth() {
  static Auth shared;
  shared.follow();
  return shared;
}

void Auth::follow() {
  // The first call counts as a change too, as no root is remembered yet, so it reads the user
  // stored by an earlier run.
  if (!authFolder().rootChanged()) return;
  current_.reset();
  tokens_.clear();
  signInError_.reset();
  signIns_ = 0;
  const auto stored = authFolder().load();
  if (stored.is_object() && stored.contains("uid") && stored["uid"].is_string()) {
    CloudUser user{stored["uid"].get<std::string>(), std::nullopt};
    if (stored.contains("displayName") && stored["displayName"].is_string()) {
      user.displayName = stored["displayName"].get<std::string>();
    }
    current_ = user;
  }
}

void Auth::store() {
  // Signed out is stored as an empty object, which `follow()` reads back as no user.
  nlohmann::json stored = nlohmann::json::object();
  if (current_) {
    stored["uid"] = current_->uid;
    if (current_->displayName) stored["displayName"] = *current_->displayName;
  }
  authFolder().save(stored);
}

std::optional<CloudUser> Auth::currentUser() { return current_; }

void Auth::signIn(const std::string& customToken, SignInCompletion completion) {
  ++signIns_;
  std::optional<CloudUser> user;
  // A set error wins over any token and leaves the current user as it was.
  std::optional<std::string> error = signInError_;
  if (!error) {
    if (auto registered = tokens_.find(customToken); registered != tokens_.end()) {
      user = registered->second;
    } else if (!customToken.empty()) {
      user = CloudUser{uidForToken(customToken), std::nullopt};
    } else {
      error = "The custom token format is incorrect. Please check the documentation.";
    }
  }
  if (user) {
    current_ = user;
    store();
  }
  RunLoop::main().post([user, error, completion = std::move(completion)] {
    if (completion) completion(user, error);
  });
}

void Auth::signOut() {
  current_.reset();
  store();
}

void Auth::registerCustomToken(const std::string& token, CloudUser user) { tokens_[token] = std::move(user); }

void Auth::reset() {
  current_.reset();
  tokens_.clear();
  signInError_.reset();
  signIns_ = 0;
  store();
}

}  // namespace platform
