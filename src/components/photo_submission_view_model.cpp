#include "src/components/photo_submission_view_model.h"

#include "src/base/session_store.h"
#include "src/components/screening_photo_list.h"
#include "src/components/read_back.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

WebApiType screeningReviewRoute() {
  const auto userId = storedUserId();
  return WebApiType::GetScreeningData({{"studyId", storedStudyId().value_or("")},
                                       {"type", "screening"},
                                       {"userId", userId ? std::to_string(*userId) : ""}});
}

void PhotoSubmissionViewModel::fetchBodyPartList(const std::shared_ptr<platform::UIViewController>& screen,
                                                 Completion<PhotoSubmissionModel> completion) {
  requestForScreen<platform::UIViewController, PhotoSubmissionDataModel>(
      screen, WebApiType::GetBodyPartList(), &DataViewModel::decodeBodyPartList,
      [completion](platform::UIViewController&, const PhotoSubmissionDataModel& reply) {
        // A reply without its list still ends in a word to the participant.
        if (!reply.data) return completion(std::string(reply_texts::noDataFound), std::nullopt);
        completion(std::nullopt, reply.data);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

void PhotoSubmissionViewModel::savePartImage(const std::shared_ptr<platform::UIViewController>& screen,
                                             const std::map<std::string, std::string>& body,
                                             Completion<ConsentModel> completion, const RequestOptions& options,
                                             std::function<void(bool saved)> heard) {
  const auto field = [&body](const std::string& name) -> std::string_view {
    const auto found = body.find(name);
    return found == body.end() ? std::string_view() : std::string_view(found->second);
  };
  // The place the photograph is kept names its slot: the same photograph of the same place sent
  // again is a repeat, a retake or another place a thing of its own. A place holds one picture,
  // so a retake lets its earlier photographs' keys go. The place is the description the back end
  // keeps it under: a part's name, or a side of the special area, whose two sides share the part's
  // id; only a photograph without one is known by its part's id.
  const std::string_view description = field("description");
  const std::string_view place = description.empty() ? field("id") : description;
  RequestOptions keyed = options;
  keyed.submission = heldViewPhotographKey("SavePartImage", place, field("partImage"));
  lastPicture_ = std::string(field("partImage"));
  lastPlace_ = screeningCaptionOf(std::string(place));
  sent_.leaving(keyed.submission, lastPicture_);
  requestForScreen<platform::UIViewController, ConsentDataModel>(
      screen,
      routerStart(WebApiType::SavePartImage(body).withIdempotencyKey(keyed.submission->key()), RouterSend::json),
      [heard](const ReplyBody& reply, const ReplyResponse& response, const ReplyFailure& failure,
              const ModelCallback<ConsentDataModel>& callback) {
        DataViewModel::decodePartImageReply(reply, response, failure, [heard, callback](auto model, auto envelope, auto text) {
          if (heard) heard(model && model->data.isSuccess);
          callback(std::move(model), std::move(envelope), std::move(text));
        });
      },
      [completion](platform::UIViewController&, const ConsentDataModel& reply) { completion(std::nullopt, reply.data); },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      keyed);
}

std::optional<UnsentThing> PhotoSubmissionViewModel::photographInDoubt() const {
  if (lastPicture_.empty() || sent_.outcome(lastPicture_) != SendOutcome::maybeSaved) return std::nullopt;
  return UnsentThing("photograph of", lastPlace_, SendOutcome::maybeSaved);
}

void PhotoSubmissionViewModel::findStoredPartImage(const std::shared_ptr<platform::UIViewController>& screen,
                                                   const std::map<std::string, std::string>& body,
                                                   std::function<void(bool)> found) {
  const auto field = [&body](const char* name) {
    const auto at = body.find(name);
    return at == body.end() ? std::string() : at->second;
  };
  auto sent = SentPicture::fromBase64(field("partImage"));
  if (!sent) return found(false);
  const std::string description = field("description");
  readBackBeforeLost<platform::UIViewController, ScreeningDataModel>(
      screen,
      {.read = routerStart(screeningReviewRoute(), RouterSend::json),
       .decode = &DataViewModel::decodeScreeningReview,
       .shows = [description](platform::UIViewController&,
                              const ScreeningDataModel& review) {
         return HeldThere{.pictures = screeningPhotoPathsFor(review.data, description)};
       },
       .sent = std::move(sent),
       .source = StoredPictureSource::screeningImages},
      [found](platform::UIViewController&, ReadBack outcome) { found(outcome == ReadBack::stored); });
}

}  // namespace app
