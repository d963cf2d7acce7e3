#include "src/account/profile_edit_upload.h"

#include <algorithm>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/http_client.h"
#include "platform/net/multipart_form_data.h"
#include "src/network/records/my_account_data_model.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"

namespace app {

using platform::UserDefaults;

namespace {

constexpr const char* editPatientPath = "users/editPatient/";

bool occursIn(std::string_view content, const std::string& boundary) {
  return std::search(content.begin(), content.end(), boundary.begin(), boundary.end()) != content.end();
}

ProfileEditOutcome failed(std::string message) { return {"Failed", std::move(message)}; }

void storeText(const std::optional<std::string>& value, const char* key) {
  if (value) UserDefaults::standard().set(*value, key);
}

void storeRecord(const DataClass& record) {
  auto& defaults = UserDefaults::standard();
  if (record.authToken) SessionStore::setAccessToken(*record.authToken);
  if (record.firstName || record.lastName) {
    defaults.set(record.firstName.value_or("") + " " + record.lastName.value_or(""), SessionKey::userName);
  }
  storeText(record.email, SessionKey::emailID);
  storeText(record.phoneNumber, SessionKey::phone);
  defaults.set(false, SessionKey::isNewUser);
  storeText(record.userStatus, SessionKey::userApprovalStatus);
  if (record.id) defaults.set(*record.id, SessionKey::userId);
  storeText(record.imageUrl, SessionKey::imageURL);
  storeText(record.imageName, SessionKey::imageName);
}

}  // namespace

std::string boundaryAvoiding(const std::vector<std::string_view>& contents,
                             const std::function<std::string()>& nextCandidate) {
  for (;;) {
    std::string candidate = nextCandidate();
    if (std::none_of(contents.begin(), contents.end(),
                     [&](std::string_view content) { return occursIn(content, candidate); })) {
      return candidate;
    }
  }
}

platform::URLRequest profileEditRequest(const ProfileEdit& edit, platform::Date now) {
  std::vector<std::string_view> contents = {edit.firstName, edit.lastName, edit.newPassword};
  if (edit.oldPassword) contents.push_back(*edit.oldPassword);
  if (edit.photo) contents.emplace_back(reinterpret_cast<const char*>(edit.photo->data()), edit.photo->size());
  platform::MultipartFormData form(boundaryAvoiding(contents, [] { return platform::MultipartFormData().boundary(); }));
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
  return request;
}

ProfileEditOutcome applyProfileEditReply(const std::optional<platform::Data>& body) {
  if (!body) return failed("Something went wrong");
  auto reply = platform::JSONDecoder::decode<MyAccountDataModel>(*body);
  if (!reply.ok()) {
    platform::Log::error("Profile edit reply could not be read: " + reply.error().debugDescription());
    return failed("Something went wrong");
  }
  if (reply.value().error) return failed(reply.value().error->message);
  storeRecord(reply.value().data);
  return {"Success", "Profile Updated successfully"};
}

void sendProfileEdit(const ProfileEdit& edit, std::function<void(ProfileEditOutcome)> completion) {
  auto request = profileEditRequest(edit, platform::Date::now());
  platform::Log::info("POST " + std::string(editPatientPath) + " (" +
                      std::to_string(request.body ? request.body->size() : 0) + " bytes)");
  platform::HTTPClient::shared().send(std::move(request), [completion](platform::HTTPReply reply) {
    if (reply.error) {
      platform::Log::error("Profile edit failed: " + reply.error->localizedDescription());
      return completion(failed(reply.error->localizedDescription()));
    }
    if (reply.response) {
      platform::Log::info("Profile edit reply " + std::to_string(reply.response->statusCode) + " (" +
                          std::to_string(reply.data ? reply.data->size() : 0) + " bytes)");
    }
    completion(applyProfileEditReply(reply.data));
  });
}

}  // namespace app
