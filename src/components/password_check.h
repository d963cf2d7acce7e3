#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "src/components/screen_request.h"
#include "src/network/records/success_model.h"

namespace app {

// What a sign-in with an address and a password tells, taken as a read: whether they sign in now.
// No read of the back end shows a password, so a password change or a registration whose reply
// was lost is settled by this, never by sending it again. The session such a sign-in opens is
// never the phone's: the phone keeps its own.
struct PasswordCheck {
  bool signsIn = false;
  // The sign-in's reply where they sign in: the account as the back end holds it.
  std::optional<LoginDataClass> account;
};

// The sign-in of `email` with `password`, as the sign-in screen sends it.
WebApiType signInRoute(const std::string& email, const std::string& password);
RequestStart passwordCheckStart(const std::string& email, const std::string& password);

// The sign-in's reply as a check: the credentials refused in the sign-in's own words, exactly ("Bad
// credentials", "User not found"), is a value that says no; any other failure (no reply, a wait
// whatever its words, a deactivated account) fails the read, told as a text and never as the back end's envelope, so
// that a refusal of a sign-in is never taken for the end of the phone's own session.
void decodePasswordCheck(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                         const ModelCallback<PasswordCheck>& callback);

// A read made after the check of a password: the check's outcome beside the read's model.
template <typename Model>
struct Checked {
  PasswordCheck check;
  Model read;
};

template <typename Model>
struct CheckedRead {
  RequestStart start;
  ReplyDecoder<Checked<Model>> decode;
};

// An address and the password to check with it.
struct Credentials {
  std::string email;
  std::string password;
};

// `read` (decoded by `decode`) sent once the check of `credentials` has told yes or no; a check
// that cannot tell fails the whole read with its text, and `read` is not sent. Without
// credentials `read` goes alone, beside a check that told nothing of a password.
template <typename Model>
CheckedRead<Model> afterPasswordCheck(std::optional<Credentials> credentials, RequestStart read,
                                      ReplyDecoder<Model> decode) {
  // What the check told, for the decoder of the read that follows it.
  using Told = std::variant<std::monostate, PasswordCheck, std::string>;
  auto told = std::make_shared<Told>();
  if (!credentials) *told = PasswordCheck{};
  RequestStart start = [credentials = std::move(credentials), read = std::move(read),
                        told](NetworkRouterCompletion done) {
    if (!credentials) return read(done);
    passwordCheckStart(credentials->email, credentials->password)([read, told, done](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
      decodePasswordCheck(body, response, failure,
                          [read, told, done, body, response, failure](std::optional<PasswordCheck> check,
                                                                      std::optional<FailureModel>,
                                                                      std::optional<std::string> text) {
                            if (!check) {
                              *told = text.value_or("");
                              return done(body, response, failure);
                            }
                            *told = std::move(*check);
                            read(done);
                          });
    });
  };
  ReplyDecoder<Checked<Model>> checkedDecode = [told, decode = std::move(decode)](
                                                   const ReplyBody& body, const ReplyResponse& response,
                                                   const ReplyFailure& failure,
                                                   const ModelCallback<Checked<Model>>& callback) {
    if (const auto* text = std::get_if<std::string>(told.get())) return callback(std::nullopt, std::nullopt, *text);
    const auto* check = std::get_if<PasswordCheck>(told.get());
    if (!check) return callback(std::nullopt, std::nullopt, std::string("The sign-in could not be read"));
    decode(body, response, failure,
           [check = *check, callback](std::optional<Model> model, std::optional<FailureModel> envelope,
                                      std::optional<std::string> text) {
             if (!model) return callback(std::nullopt, std::move(envelope), std::move(text));
             callback(Checked<Model>{check, std::move(*model)}, std::nullopt, std::nullopt);
           });
  };
  return {std::move(start), std::move(checkedDecode)};
}

}  // namespace app
