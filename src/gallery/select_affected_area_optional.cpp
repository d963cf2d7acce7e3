// The body map's optional-photograph mode: up to three optional photographs of the photograph
// task, each labelled with the area it shows.
#include "src/base/alerts.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/gallery/gallery_requests.h"
#include "src/gallery/select_affected_area_view_controller.h"
#include "src/network/data_view_model.h"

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
  requestForScreen(
      sharedAs<SelectAffectedAreaViewController>(),
      WebApiType::SaveSurveyImage({{"description", description}, {"id", ""}, {"partImage", partImage}, {"title", "Optional"}}),
      &DataViewModel::decodeSurveyImageReply,
      [description](SelectAffectedAreaViewController& screen, ConsentDataModel reply) {
        screen.handleOptionalPhotoReply(reply.data, description);
      },
      [](SelectAffectedAreaViewController&, const RequestFailure& failure) { showPhotoRequestFailure(failure); },
      {.submission = photographKey("SaveSurveyImage", "Optional " + description, partImage)});
}

void SelectAffectedAreaViewController::handleOptionalPhotoReply(const ConsentModel& reply,
                                                                const std::string& description) {
  if (!reply.isSuccess) return showUploadFailure(reply.responseMessage);
  rules.selImgDes.push_back(description);
  refreshPartButtons();
  ++imgCount;
  Stored::optionalStatus.set(Stored::photogrpahTaskId.valueOr("") + "_true");
  if (imgCount >= optionalPhotoAllowance) return showAlertThenContinue("Data saved successfully", "");
  showAlert("Data saved successfully", "", "OK");
}

void SelectAffectedAreaViewController::showUploadFailure(const std::string& responseMessage) {
  showAlertThenContinue(responseMessage.empty() ? "The network connection was lost." : responseMessage, "");
}

}  // namespace app
