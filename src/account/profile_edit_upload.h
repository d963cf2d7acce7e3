#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "platform/net/url_request.h"
#include "src/components/screen_request.h"
#include "src/network/records/settings_data_model.h"

namespace app {

// One profile change as the profile screen's Save hands it over.
struct ProfileEdit {
  std::string userId;
  // The photo's JPEG bytes.
  std::optional<platform::Data> photo;
  std::string firstName;
  std::string lastName;
  // None when no password change is asked for.
  std::optional<std::string> oldPassword;
  std::string newPassword;
};

// The multipart POST of the edit to "users/editPatient/<user id>" with the bearer header; the
// photo is named after `now` in milliseconds.
platform::URLRequest profileEditRequest(const ProfileEdit& edit, platform::Date now, const std::string& idempotencyKey);

// What the participant is told about an upload.
struct ProfileEditOutcome {
  std::string title;
  std::string message;
  // The back end stored the edit.
  bool saved = false;
  // No reply came that the phone could read (none, no body, no JSON): whether the back end stored
  // the edit is not known.
  bool replyLost = false;
};

// What the participant is told of an edit the back end stored.
ProfileEditOutcome profileEditStored();

// Reads the reply: a record without an error refreshes the session keys it carries; anything
// else changes no key, and a body that cannot be read leaves the edit in doubt.
ProfileEditOutcome applyProfileEditReply(const std::optional<platform::Data>& body);

// Stores the names and photograph of the account record the settings calls answer with, as a
// profile edit's reply would: what the header and the side menu show.
void storeProfile(const SettingsModel& account);

// Sends the edit over the HTTP client; calls back once, on the main loop.
RequestStart profileEditStart(const ProfileEdit& edit, std::string idempotencyKey);

// The outcome of a sent edit, with the reply applied; a failed transfer is an outcome too, so the
// participant always hears how the upload went. A refusal that carries no account record is the
// back end's error envelope.
void decodeProfileEdit(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                       const ModelCallback<ProfileEditOutcome>& callback);

}  // namespace app
