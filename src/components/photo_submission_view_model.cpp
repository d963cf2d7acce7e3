#include "src/components/photo_submission_view_model.h"

#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"

namespace app {
namespace {

// The envelope's message, else the decoder's text; every reply that brings no result ends in a
// message, so the participant always learns the outcome.
std::string failureText(const std::optional<FailureModel>& failure, const std::optional<std::string>& errorText) {
  if (failure) return failure->error.message;
  return errorText.value_or(reply_texts::noDataFound);
}

}  // namespace

void PhotoSubmissionViewModel::fetchBodyPartList(BodyPartsCompletion completion) {
  Router router;
  router.requestData(WebApiType::GetBodyPartList(),
                     [completion](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
                       DataViewModel::decodeBodyPartList(
                           body, response, failure,
                           [completion](std::optional<PhotoSubmissionDataModel> model,
                                        std::optional<FailureModel> envelope, std::optional<std::string> errorText) {
                             if (model && model->data) return completion(std::nullopt, model->data);
                             completion(failureText(envelope, errorText), std::nullopt);
                           });
                     });
}

void PhotoSubmissionViewModel::savePartImage(const std::map<std::string, std::string>& body,
                                             SaveCompletion completion) {
  Router router;
  router.requestJSON(WebApiType::SavePartImage(body),
                     [completion](ReplyBody reply, ReplyResponse response, ReplyFailure failure) {
                       DataViewModel::decodePartImageReply(
                           reply, response, failure,
                           [completion](std::optional<ConsentDataModel> model, std::optional<FailureModel> envelope,
                                        std::optional<std::string> errorText) {
                             if (model) return completion(std::nullopt, model->data);
                             completion(failureText(envelope, errorText), std::nullopt);
                           });
                     });
}

}  // namespace app
