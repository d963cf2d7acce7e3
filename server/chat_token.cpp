// The chat token that the app's chat signs in with, handed to the signed-in participant.
#include <openssl/rand.h>

#include "server/handlers.h"

namespace study_server {
namespace {

// 32 random bytes as text, as the session tokens are.
std::string newChatToken() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw CallError{500, "No random source"};
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char byte : bytes) {
    token += digits[byte >> 4];
    token += digits[byte & 15];
  }
  return token;
}

}  // namespace

Reply chatToken(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  auto& database = state.database();
  database.run("INSERT OR IGNORE INTO chat_tokens (user_id, token, created_at) VALUES (?1, ?2, ?3)",
               {userId, newChatToken(), StudyState::now()});
  const auto rows = database.query("SELECT token FROM chat_tokens WHERE user_id = ?1", {userId});
  if (rows.empty()) throw CallError{500, "The chat token was not kept"};
  return dataReply({{"chatToken", textOf(rows.front()[0])}});
}

}  // namespace study_server
