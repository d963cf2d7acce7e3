#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/components/screen_request.h"
#include "src/network/idempotency_key.h"
#include "src/network/reply_callbacks.h"
#include "src/network/records/signup_success_model.h"
#include "src/network/records/success_model.h"
#include "src/network/web_api_type.h"

namespace app {

// What became of a Sign Up: registered (by its reply, or found by a sign-in with its address and
// password, `asFirstGiven` where the account holds other details than the form's now), refused with
// the back end's reason (`failure`), or in doubt: no reply came that tells, nor a read since.
struct SignUpOutcome {
  std::optional<RequestFailure> failure = std::nullopt;
  bool inDoubt = false;
  bool asFirstGiven = false;
  // Found by a sign-in with the password the registration went out with, not the one typed now.
  bool firstPassword = false;
  // Refused as an address with an account while an earlier registration of it from this phone was
  // in doubt: that one may have made the account, with the password it went out with.
  bool earlierSignUpMayHaveMadeIt = false;
};

// The registration reply and the new participant's session keys.
class SignupViewModel {
 public:
  using Completion = std::function<void(SignUpOutcome)>;

  // Sends the registration through the road on behalf of `screen` (its loader, its life; offline,
  // it says so and sends nothing); an accepted one writes the session first. A registration of the
  // address in doubt is never sent again before a sign-in with its address and password tells
  // whether the back end holds it: held, the session the sign-in opened is the participant's and
  // nothing is sent; not held, it goes as it stands; the sign-in failing too, nothing goes. Sent so
  // and refused as an address with an account, the earlier one may have arrived since the sign-in:
  // a sign-in after the refusal tells whether the account is the participant's.
  void signUp(const std::shared_ptr<platform::UIViewController>& screen, const Parameters& body, Completion completion);

  // Decodes the registration reply and writes the session. A reply without the token, the names,
  // the user id or the date of birth writes nothing and fails as not understood.
  static void decodeRegistration(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                 const ModelCallback<SignupSuccessModel>& callback);
  // The reply step of the registration: what `DataViewModel::decodeSignUp` reported, into the session.
  static void handleSignUpResponse(const std::optional<SignupSuccessModel>& model,
                                   const std::optional<FailureModel>& envelope, const std::optional<std::string>& text,
                                   const ModelCallback<SignupSuccessModel>& callback);
};

// Whether the account a sign-in found holds the details `body` registers.
bool holdsTheDetails(const LoginDataClass& account, const Parameters& body);

// The registration of `email` this phone is making: Sign Up again for that address before its
// reply came (lost, held past the time-out, dropped), from the same form or a new one, with the
// other words corrected or not, and after a restart too, names the same registration, so the back
// end makes it once and takes other words as its correction. Another address is another
// registration, another person's, and leaves the first as it was. Its reply ends it as a form's
// does (accepted, or refused with 409 as an address that exists): the next sign-up on the phone is
// another registration.
std::shared_ptr<SubmissionKey> registrationKey(std::string email);

// The owner of `email` signed in: the account is made, so a registration of it from this phone in
// doubt (or left) is stored, and theirs to be told so ("Your registration details are saved.") on
// the next screen that holds nothing of theirs; nothing of it stays with no participant.
void registrationSettledBySignIn(const std::string& email);

}  // namespace app
