#include "src/account/profile_edit_upload.h"

#include <algorithm>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/log.h"
#include "platform/net/multipart_form_data.h"
#include "src/network/records/my_account_data_model.h"
#include "src/base/account_names.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/idempotency_key.h"
#include "src/network/http_start.h"

namespace app {

namespace {

constexpr const char* editPatientPath = "users/editPatient/";

ProfileEditOutcome failed(std::string message) { return {"Failed", std::move(message)}; }

// A reply with nothing the phone can read tells nothing of the edit, which may be stored.
ProfileEditOutcome unread() {
  ProfileEditOutcome outcome = failed("Something went wrong");
  outcome.replyLost = true;
  return outcome;
}

// The status of an edit refused because the account already holds the new password it asks for:
// the change is made, and only its title tells it so, the back end's words the rest.
constexpr std::int64_t passwordAlreadyChanged = 409;

// Only what the record carries is written; a missing member leaves the stored value.
void storeText(const std::optional<std::string>& value, const StoredText& stored) {
  if (value) stored.set(*value);
}

void storeNamesAndPhoto(const std::optional<std::string>& firstName, const std::optional<std::string>& lastName,
                        const std::optional<std::string>& imageUrl, const std::optional<std::string>& imageName) {
  if (firstName || lastName) {
    Stored::userName.set(firstName.value_or("") + " " + lastName.value_or(""));
    storeAccountNames({firstName.value_or(""), lastName.value_or("")});
  }
  storeText(imageUrl, Stored::imageURL);
  storeText(imageName, Stored::imageName);
}

void storeRecord(const DataClass& record) {
  if (record.authToken) SessionStore::setAccessToken(*record.authToken);
  storeNamesAndPhoto(record.firstName, record.lastName, record.imageUrl, record.imageName);
  storeText(record.email, Stored::emailID);
  storeText(record.phoneNumber, Stored::phone);
  Stored::isNewUser.set(false);
  storeText(record.userStatus, Stored::userApprovalStatus);
  if (record.id) Stored::userIdNumber.set(*record.id);
}

// The back end's error envelope alone, without the account record a refused edit comes back with:
// a refusal the edit never reached (the session ended, a correction too late, no room to store).
std::optional<FailureModel> refusalWithoutAccount(const ReplyBody& body) {
  if (!body || platform::JSONDecoder::decode<MyAccountDataModel>(*body).ok()) return std::nullopt;
  auto envelope = platform::JSONDecoder::decode<FailureModel>(*body);
  if (!envelope.ok()) return std::nullopt;
  return std::move(envelope).value();
}

}  // namespace

void storeProfile(const SettingsModel& account) {
  storeNamesAndPhoto(account.firstName, account.lastName, account.imageURL, account.imageName);
}

platform::URLRequest profileEditRequest(const ProfileEdit& edit, platform::Date now, const std::string& idempotencyKey) {
  std::vector<std::string_view> contents = {edit.firstName, edit.lastName, edit.newPassword};
  if (edit.oldPassword) contents.push_back(*edit.oldPassword);
  if (edit.photo) contents.emplace_back(reinterpret_cast<const char*>(edit.photo->data()), edit.photo->size());
  platform::MultipartFormData form(platform::MultipartFormData::boundaryAvoiding(contents, [] { return platform::MultipartFormData().boundary(); }));
  form.append("firstName", edit.firstName);
  form.append("lastName", edit.lastName);
  if (edit.oldPassword) form.append("oldPassword", *edit.oldPassword);
  form.append("newPassword", edit.newPassword);
  if (edit.photo) {
    const auto milliseconds = static_cast<std::int64_t>(now.timeIntervalSince1970() * 1000);
    form.appendFile("file", "image" + std::to_string(milliseconds) + ".png", "application/octet-stream", *edit.photo);
  } else {
    form.appendFile("file", "", "application/octet-stream", {});
  }
  platform::URLRequest request(AppConfig::shared().apiBaseURL + editPatientPath + edit.userId, "POST");
  request.setMultipartBody(form);
  request.headers.set("Authorization", "Bearer " + SessionStore::accessToken());
  addIdempotencyKey(request.headers, idempotencyKey);
  return request;
}

ProfileEditOutcome profileEditStored() { return {"Success", "Profile Updated successfully", true}; }

ProfileEditOutcome applyProfileEditReply(const std::optional<platform::Data>& body) {
  if (!body) return unread();
  auto reply = platform::JSONDecoder::decode<MyAccountDataModel>(*body);
  if (!reply.ok()) {
    platform::Log::error("Profile edit reply could not be read: " + reply.error().debugDescription());
    return unread();
  }
  if (const auto& error = reply.value().error) {
    if (error->code == passwordAlreadyChanged) return {"Password Already Changed", error->message};
    return failed(error->message);
  }
  storeRecord(reply.value().data);
  return profileEditStored();
}

RequestStart profileEditStart(const ProfileEdit& edit, std::string idempotencyKey) {
  return [edit, idempotencyKey = std::move(idempotencyKey)](NetworkRouterCompletion completion) {
    auto request = profileEditRequest(edit, platform::Date::now(), idempotencyKey);
    platform::Log::info("POST " + std::string(editPatientPath) + " (" +
                        std::to_string(request.body ? request.body->size() : 0) + " bytes)");
    httpStart(std::move(request))(std::move(completion));
  };
}

void decodeProfileEdit(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                       const ModelCallback<ProfileEditOutcome>& callback) {
  if (failure) {
    platform::Log::error("Profile edit failed: " + failure->localizedDescription());
    ProfileEditOutcome outcome = failed(failure->localizedDescription());
    outcome.replyLost = failure->kind() == RequestError::Kind::transport;
    return callback(std::move(outcome), std::nullopt, std::nullopt);
  }
  if (response) {
    platform::Log::info("Profile edit reply " + std::to_string(response->statusCode) + " (" +
                        std::to_string(body ? body->size() : 0) + " bytes)");
  }
  // Handed on as the envelope it is, so the road tells it in its words (or leads to sign-in).
  if (auto refusal = refusalWithoutAccount(body)) return callback(std::nullopt, std::move(refusal), std::nullopt);
  callback(applyProfileEditReply(body), std::nullopt, std::nullopt);
}

}  // namespace app
