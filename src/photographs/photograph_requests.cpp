#include "src/photographs/photograph_requests.h"

#include <memory>

#include "platform/foundation/log.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"
#include "src/photographs/photo_reply_handling.h"

namespace app {

namespace {

// Calls the completion once: with what the adapter delivered, else with the unexpected-reply text.
template <class Result>
struct OneOutcome {
  std::function<void(std::optional<std::string>, std::optional<Result>)> completion;
  bool called = false;
  void operator()(std::optional<std::string> error, std::optional<Result> result) {
    called = true;
    completion(std::move(error), std::move(result));
  }
  void finish() {
    if (!called) completion(std::string(reply_texts::unexpectedReply), std::nullopt);
  }
};

TextParameters studyParameters() { return {{"studyId", storedStudyId().value_or("")}}; }

}  // namespace

void loadPhotographs(bool flare, PhotographsCompletion completion) {
  Router router;
  const WebApiType route =
      flare ? WebApiType::AllFlareBodyImages(studyParameters()) : WebApiType::AllBodyImages(studyParameters());
  router.requestJSONPassingErrorData(
      route, [flare, completion](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
        auto outcome = std::make_shared<OneOutcome<PhotographModel>>(OneOutcome<PhotographModel>{completion});
        auto adapt = [outcome](std::optional<PhotographDataModel> model, std::optional<FailureModel> envelope,
                               std::optional<std::string> errorText) {
          handlePhotographsResponse(model, envelope, errorText,
                                    [outcome](std::optional<std::string> error, std::optional<PhotographModel> result) {
                                      (*outcome)(std::move(error), std::move(result));
                                    });
        };
        if (flare) {
          DataViewModel::decodeFlareBodyImages(body, response, failure, adapt);
        } else {
          DataViewModel::decodeBodyImages(body, response, failure, adapt);
        }
        outcome->finish();
      });
}

void uploadPhotograph(bool flare, TextParameters body, UploadCompletion completion) {
  const auto photo = body.find("partImage");
  platform::Log::info("Photograph upload: " + std::to_string(photo == body.end() ? 0 : photo->second.size()) +
                      " characters");
  Router router;
  const WebApiType route =
      flare ? WebApiType::SaveFlareSurveyImage(std::move(body)) : WebApiType::SaveSurveyImage(std::move(body));
  router.requestJSON(route, [flare, completion](ReplyBody reply, ReplyResponse response, ReplyFailure failure) {
    auto adapt = [completion](std::optional<ConsentDataModel> model, std::optional<FailureModel> envelope,
                              std::optional<std::string> errorText) {
      handleUploadCompletion(model, envelope, errorText, completion);
    };
    if (flare) {
      DataViewModel::decodeFlareSurveyImageReply(reply, response, failure, adapt);
    } else {
      DataViewModel::decodeSurveyImageReply(reply, response, failure, adapt);
    }
  });
}

void downloadPhotograph(const std::string& imagePath, ImageDataCompletion completion) {
  Router router;
  router.requestData(WebApiType::GetSurveyImages({{"imagePath", imagePath}}),
                     [completion](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
                       DataViewModel::passSurveyImageData(
                           body, response, failure,
                           [completion](std::optional<platform::Data> data, std::optional<FailureModel> envelope,
                                        std::optional<std::string> errorText) {
                             forwardResultOrError(data, envelope, errorText, completion);
                           });
                     });
}

void saveHeadAreaEstimation(TextParameters body, EstimationCompletion completion) {
  Router router;
  router.requestJSON(
      WebApiType::SaveEstimationArea(std::move(body)),
      [completion](ReplyBody reply, ReplyResponse response, ReplyFailure failure) {
        auto outcome =
            std::make_shared<OneOutcome<HeadEstimationAreaModel>>(OneOutcome<HeadEstimationAreaModel>{completion});
        DataViewModel::decodeEstimationArea(
            reply, response, failure,
            [outcome](std::optional<HeadAreaEstimationDataModel> model, std::optional<FailureModel> envelope,
                      std::optional<std::string> errorText) {
              handleHeadAreaEstimationResponse(
                  model, envelope, errorText,
                  [outcome](std::optional<std::string> error, std::optional<HeadEstimationAreaModel> result) {
                    (*outcome)(std::move(error), std::move(result));
                  });
            });
        outcome->finish();
      });
}

}  // namespace app
