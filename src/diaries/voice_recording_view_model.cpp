#include "src/diaries/voice_recording_view_model.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "src/base/alerts.h"
#include "src/base/app_config.h"
#include "src/base/loading_indicator.h"
#include "src/base/session_store.h"
#include "src/diaries/voice_upload_body.h"
#include "src/base/error_alert_title.h"

namespace app {

void VoiceRecordingViewModel::uploadVoiceRecording(const std::optional<platform::Data>& file, const std::string& title,
                                                   const std::string& path,
                                                   const std::shared_ptr<platform::UIView>& loaderView,
                                                   UploadCompletion completion) {
  showLoader(loaderView);
  std::weak_ptr<platform::UIView> weakView = loaderView;
  if (!platform::Reachability::shared().isReachable()) {
    platform::RunLoop::main().post([weakView, completion] {
      if (auto view = weakView.lock()) hideLoader(view);
      showAlert("Please check network connection.", "", "Retry");
      completion(std::nullopt);
    });
    return;
  }
  platform::URLRequest request(AppConfig::shared().apiBaseURL + path, "POST");
  request.headers.set("Content-Type", std::string("multipart/form-data; boundary=") + voiceUploadBoundary);
  request.headers.set("Authorization", "Bearer " + SessionStore::accessToken());
  request.body = voiceUploadBody(title, file, voiceUploadFileName(platform::Date::now()));
  platform::Log::info("Voice upload: POST " + path + ", " + std::to_string(request.body->size()) + " bytes");
  platform::HTTPClient::shared().send(std::move(request), [completion](platform::HTTPReply reply) {
    std::optional<std::string> failure;
    if (reply.error) {
      failure = reply.error->localizedDescription();
    } else if (!reply.data ||
               nlohmann::json::parse(reply.data->begin(), reply.data->end(), nullptr, false).is_discarded()) {
      failure = "Something went wrong";
    }
    platform::Log::info("Voice upload: status " + std::to_string(reply.response ? reply.response->statusCode : 0));
    if (failure) {
      showAlert(alertTitleForError(failure, ErrorTitleList::verificationChannel), "", "Retry");
      return completion(std::nullopt);
    }
    completion(std::move(reply.data));
  });
}

}  // namespace app
