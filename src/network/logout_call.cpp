#include "src/network/logout_call.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/log.h"
#include "platform/security/keychain.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/idempotency_key.h"
#include "src/network/router.h"

namespace app {
namespace {

using nlohmann::json;

// Far more than a phone signs out without a network; the oldest goes first.
constexpr std::size_t mostKept = 8;

struct Unanswered {
  std::string token;
  std::string key;
  std::string backEnd;
};

std::mutex& keptGuard() {
  static std::mutex guard;
  return guard;
}

// The keys of the logouts out now; under `keptGuard`.
std::set<std::string>& outNow() {
  static std::set<std::string> keys;
  return keys;
}

// Under `keptGuard`. What cannot be read is dropped: a token that cannot be sent ends nothing.
std::vector<Unanswered> readKept() {
  std::vector<Unanswered> kept;
  const auto stored = platform::Keychain::standard().get(KeychainItem::unansweredLogouts);
  if (!stored) return kept;
  const json list = json::parse(*stored, nullptr, false);
  if (!list.is_array()) return kept;
  for (const json& entry : list) {
    if (!entry.is_object()) continue;
    Unanswered logout{entry.value("token", ""), entry.value("key", ""), entry.value("backEnd", "")};
    if (logout.token.empty() || !isIdempotencyKeyText(logout.key)) continue;
    kept.push_back(std::move(logout));
  }
  return kept;
}

// Under `keptGuard`.
void writeKept(const std::vector<Unanswered>& kept) {
  auto& keychain = platform::Keychain::standard();
  if (kept.empty()) {
    keychain.remove(KeychainItem::unansweredLogouts);
    return;
  }
  json list = json::array();
  for (const auto& logout : kept) {
    list.push_back({{"token", logout.token}, {"key", logout.key}, {"backEnd", logout.backEnd}});
  }
  if (!keychain.set(list.dump(), KeychainItem::unansweredLogouts)) {
    platform::Log::warning("A logout not yet answered could not be kept; it is not sent again");
  }
}

void keep(Unanswered logout) {
  const std::lock_guard lock(keptGuard());
  auto kept = readKept();
  kept.push_back(std::move(logout));
  if (kept.size() > mostKept) kept.erase(kept.begin(), kept.end() - mostKept);
  writeKept(kept);
}

void forget(const std::string& key) {
  const std::lock_guard lock(keptGuard());
  auto kept = readKept();
  std::erase_if(kept, [&key](const Unanswered& logout) { return logout.key == key; });
  writeKept(kept);
}

// Whether the back end has answered the logout: any status below 500 is its own word on the
// session, ended now or before; a 5xx may be a gateway's, and no response is no answer.
bool answered(const std::optional<platform::HTTPURLResponse>& response) {
  return response && response->statusCode < 500;
}

void send(const Unanswered& logout, NetworkRouterCompletion then) {
  {
    const std::lock_guard lock(keptGuard());
    outNow().insert(logout.key);
  }
  auto route = WebApiType::UserLogout().withIdempotencyKey(logout.key);
  if (!logout.token.empty()) route = route.inSession(logout.token);
  Router().requestJSON(route, [key = logout.key, then = std::move(then)](
                                  std::optional<platform::Data> body, std::optional<platform::HTTPURLResponse> response,
                                  std::optional<RequestError> failure) {
    {
      const std::lock_guard lock(keptGuard());
      outNow().erase(key);
    }
    if (answered(response)) forget(key);
    if (then) then(std::move(body), std::move(response), std::move(failure));
  });
}

}  // namespace

void sendLogout(NetworkRouterCompletion then) {
  const auto token = SessionStore::storedAccessToken();
  const Unanswered logout{token.value_or(""), newIdempotencyKey(), AppConfig::shared().apiBaseURL};
  // Kept before it leaves: the program may end before any reply comes.
  if (!logout.token.empty()) keep(logout);
  send(logout, std::move(then));
}

void sendUnansweredLogouts() {
  std::vector<Unanswered> due;
  {
    const std::lock_guard lock(keptGuard());
    const std::string& backEnd = AppConfig::shared().apiBaseURL;
    for (auto& logout : readKept()) {
      if (logout.backEnd == backEnd && !outNow().contains(logout.key)) due.push_back(std::move(logout));
    }
  }
  for (const auto& logout : due) send(logout, nullptr);
}

}  // namespace app
