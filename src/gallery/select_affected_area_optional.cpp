// The body map's optional-photograph mode: up to three optional photographs of the photograph
// task, each labelled with the area it shows.
#include "platform/foundation/user_defaults.h"
#include "platform/net/reachability.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/session_store.h"
#include "src/gallery/gallery_requests.h"
#include "src/gallery/select_affected_area_view_controller.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"

namespace app {

namespace {

// How many optional photographs one visit takes.
constexpr std::int64_t optionalPhotoAllowance = 3;

}  // namespace

void SelectAffectedAreaViewController::takeOptionalPhoto() {
  if (imgCount >= optionalPhotoAllowance) return;
  uploadOptionalPhoto(selBodyImg, rules.photoDes);
}

void SelectAffectedAreaViewController::uploadOptionalPhoto(const std::string& partImage,
                                                           const std::string& description) {
  showLoader(view());
  if (!platform::Reachability::shared().isReachable()) {
    hideLoader(view());
    return showAlert("Please check network connection.", "", "Retry");
  }
  std::weak_ptr<SelectAffectedAreaViewController> weak = sharedAs<SelectAffectedAreaViewController>();
  Router router;
  router.requestJSON(WebApiType::SaveSurveyImage(
                         {{"description", description}, {"id", ""}, {"partImage", partImage}, {"title", "Optional"}}),
                     [weak, description](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
                       DataViewModel::decodeSurveyImageReply(
                           body, response, failure,
                           [weak, description](std::optional<ConsentDataModel> model, std::optional<FailureModel>,
                                               std::optional<std::string>) {
                             auto self = weak.lock();
                             if (!self) return;
                             // Every failed photo save reaches the screen with this one text.
                             if (!model)
                               return self->handleOptionalPhotoReply("The network connection was lost.", std::nullopt,
                                                                     description);
                             self->handleOptionalPhotoReply(std::nullopt, model->data, description);
                           });
                     });
}

void SelectAffectedAreaViewController::handleOptionalPhotoReply(const std::optional<std::string>& errorText,
                                                                const std::optional<ConsentModel>& reply,
                                                                const std::string& description) {
  hideLoader(view());
  if (errorText) return showPhotoRequestError(*errorText);
  if (!reply) return;
  if (!reply->isSuccess) return showUploadFailure();
  rules.selImgDes.push_back(description);
  refreshPartButtons();
  ++imgCount;
  const std::string taskId = platform::UserDefaults::standard().stringForKey(SessionKey::photogrpahTaskId).value_or("");
  platform::UserDefaults::standard().set(taskId + "_true", SessionKey::optionalStatus);
  if (imgCount >= optionalPhotoAllowance) return showAlertThenContinue("Data saved successfully", "");
  showAlert("Data saved successfully", "", "OK");
}

void SelectAffectedAreaViewController::showUploadFailure() {
  hideLoader(view());
  showAlertThenContinue("The network connection was lost.", "");
}

}  // namespace app
