/*
 * Turns decoder outcomes and request failures into the error text and model that a completion
 * takes. Both upload paths meet in handleUploadCompletion, photograph and head-area replies go
 * through relayTextOrData, and downloads are sorted in forwardResultOrError.
 */
#include "src/components/photo_reply_handling.h"

namespace app {

void handleUploadCompletion(
    const std::optional<ConsentDataModel>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>&,
    const std::function<void(std::optional<std::string>, std::optional<ConsentModel>)>& completion) {
  if (result) return completion(std::nullopt, result->data);
  // The refusal travels in the model's place with no error text, so a caller must look at
  // isSuccess before taking the photo as saved.
  if (failure) return completion(std::nullopt, ConsentModel{.isSuccess = false, .responseMessage = failure->error.message});
  completion(std::string(kPhotoSaveFailedText), std::nullopt);
}

void handleUploadFailure(const RequestFailure& failure,
                         const std::function<void(std::optional<std::string>, std::optional<ConsentModel>)>& completion) {
  std::optional<FailureModel> refusal;
  // Only a stated failure becomes an envelope, with code 0 where none came. Otherwise refusal
  // stays empty and the call below ends in kPhotoSaveFailedText.
  if (failure.stated) refusal = FailureModel{.error = {.code = failure.code.value_or(0), .message = failure.text}};
  handleUploadCompletion(std::nullopt, refusal, failure.text, completion);
}

void handlePhotographsResponse(
    const std::optional<PhotographDataModel>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<PhotographModel>)>& completion) {
  relayTextOrData(result, failure, errorText, completion);
}

void handleHeadAreaEstimationResponse(
    const std::optional<HeadAreaEstimationDataModel>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<HeadEstimationAreaModel>)>& completion) {
  relayTextOrData(result, failure, errorText, completion);
}

void forwardResultOrError(
    const std::optional<platform::Data>& result, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText,
    const std::function<void(std::optional<std::string>, std::optional<platform::Data>)>& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  // With no result either, the completion still runs, with both values empty.
  completion(std::nullopt, result);
}

}  // namespace app
