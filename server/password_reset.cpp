// A forgotten password: the mail with a reset link, kept in the outbox, and the page the link
// opens, where a new password is chosen once.
#include "server/account_bounds.h"
#include "server/handlers.h"
#include "server/passwords.h"

namespace study_server {
namespace {

constexpr std::int64_t resetLinkLifetime = 60 * 60;

// The account a live reset token opens, if any; a token is only ever looked up by its digest.
std::optional<std::int64_t> accountOfResetToken(StudyState& state, const std::string& token) {
  if (token.size() != 64 || token.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  // A participant who has left the study is reset by no link, whenever it was sent.
  const auto rows = state.database().query(
      "SELECT r.user_id FROM password_resets r JOIN users u ON u.id = r.user_id "
      "WHERE r.token_digest = ?1 AND r.expires_at > ?2 AND u.withdrawn = 0",
      {tokenDigest(token), StudyState::now()});
  if (rows.empty()) return std::nullopt;
  return integerOf(rows[0][0]);
}

Reply resetForm(const std::string& token, const std::string& problem, int status) {
  Reply reply = htmlPage(
      "Choose a new password",
      (problem.empty() ? "" : "<p><strong>" + problem + "</strong></p>") +
          "<form method=\"post\" action=\"/password/reset\" enctype=\"multipart/form-data\">"
          "<input type=\"hidden\" name=\"token\" value=\"" + token + "\">"
          "<p><label>New password <input type=\"password\" name=\"password\" autocomplete=\"new-password\"></label></p>"
          "<p><label>The same again <input type=\"password\" name=\"confirmation\" autocomplete=\"new-password\"></label></p>"
          "<p><button type=\"submit\">Change password</button></p></form>");
  reply.status = status;
  return reply;
}

Reply deadLink() {
  Reply reply = htmlPage("This link no longer works",
                         "<p>A reset link works once, for an hour. Ask for a new one from the app's sign-in screen.</p>");
  reply.status = 404;
  return reply;
}

bool isMailAddress(const std::string& address) {
  for (const char c : address) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return address.find('@') != std::string::npos;
}

// Within five minutes of the account's last mail no other goes, since that one's link still
// works; the answer is the same as ever, so it still tells nobody whether the address has an
// account.
void mailResetLink(StudyState& state, std::int64_t userId, const std::string& address) {
  if (const std::int64_t wait = AccountBounds(state.database()).takeResetMail(userId); wait > 0) {
    state.announce("No password reset mail for " + address +
                   ": the one mailed within five minutes still works; the next may go in " + waitText(wait));
    return;
  }
  const std::string token = randomHex(32);
  Transaction transaction(state.database());
  // Every link works until it expires or one of them is used: a newer mail voids none, so that
  // asking again never takes a link from its owner. The expired ones go.
  state.database().run("DELETE FROM password_resets WHERE expires_at <= ?1", {StudyState::now()});
  state.database().run("INSERT INTO password_resets (token_digest, user_id, expires_at) VALUES (?1, ?2, ?3)",
                       {tokenDigest(token), userId, StudyState::now() + resetLinkLifetime});
  transaction.commit();
  // Mailed once the token is kept, so a link never names a token that is not.
  const std::string mail = state.deliverMail(
      address, "Reset your password",
      "Hello,\r\n\r\nsomeone asked to reset the password of the study account of this address. To choose a new "
      "password, open this link within an hour:\r\n\r\n" +
          state.address() + "/password/reset?token=" + token +
          "\r\n\r\nThe link works once. If you did not ask for it, ignore this mail: your password stays as it is."
          "\r\n\r\nThe Demo Eczema Study team\r\n");
  state.announce("Password reset mail for " + address + " is in the outbox: " + mail);
}

}  // namespace

Reply resetPassword(StudyState& state, const Call& call) {
  forgetAccountsNeverVerified(state);
  const auto rows = state.database().query("SELECT id, email FROM users WHERE email = ?1 AND withdrawn = 0",
                                           {call.text("email")});
  if (!rows.empty() && isMailAddress(textOf(rows[0][1]))) {
    mailResetLink(state, integerOf(rows[0][0]), textOf(rows[0][1]));
  }
  // The same answer for any address, so it tells nobody which addresses have accounts.
  return acknowledgement("If an account exists for this address, a link to reset its password has been sent to it");
}

Reply passwordResetPage(StudyState& state, const Call& call) {
  const std::string token = call.text("token");
  if (!accountOfResetToken(state, token)) return deadLink();
  return resetForm(token, "", 200);
}

Reply changeForgottenPassword(StudyState& state, const Call& call) {
  const std::string token = call.text("token");
  const auto userId = accountOfResetToken(state, token);
  if (!userId) return deadLink();
  const std::string password = call.text("password");
  if (!meetsPasswordRule(password)) {
    // The symbols as the page shows them: "&" written as HTML.
    return resetForm(token, std::string(passwordRuleText) + " The special characters are $@!%*?&amp;#.", 400);
  }
  if (password != call.text("confirmation")) return resetForm(token, "The two passwords differ", 400);
  Transaction transaction(state.database());
  // Every link of the account is spent, and whoever held the old password is signed out, waiting
  // for a code or not. The address the owner, who has the mail, chose the password from is
  // theirs, as one they entered a code from is.
  keepNewPassword(state, *userId, password);
  state.database().run("DELETE FROM password_resets WHERE user_id = ?1", {*userId});
  AccountBounds(state.database()).knowAddress(*userId, call.address);
  transaction.commit();
  return htmlPage("Your password has been changed", "<p>Sign in with the new password in the app.</p>");
}

}  // namespace study_server
