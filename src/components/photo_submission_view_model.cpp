#include "src/components/photo_submission_view_model.h"

#include "src/base/session_store.h"
#include "src/components/screening_photo_list.h"
#include "src/components/photo_reply_handling.h"
#include "src/components/photograph_in_doubt.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

namespace {

std::string fieldOf(const std::map<std::string, std::string>& body, const char* name) {
  const auto found = body.find(name);
  return found == body.end() ? std::string() : found->second;
}

// The place the photograph is kept names its slot: the same photograph of the same place sent
// again is a repeat, a retake or another place a thing of its own. A place holds one picture,
// so a retake lets its earlier photographs' keys go. The place is the description the back end
// keeps it under: a part's name, or a side of the special area, whose two sides share the part's
// id; only a photograph without one is known by its part's id.
std::string placeOf(const std::map<std::string, std::string>& body) {
  const std::string description = fieldOf(body, "description");
  return description.empty() ? fieldOf(body, "id") : description;
}

std::shared_ptr<SubmissionKey> partImageKey(const std::map<std::string, std::string>& body) {
  return heldViewPhotographKey("SavePartImage", placeOf(body), fieldOf(body, "partImage"));
}

// What the screening review holds where a save of `body` kept its picture, known by its bytes.
ReadBackRequest<platform::UIViewController, ScreeningDataModel> partRead(const std::map<std::string, std::string>& body) {
  const std::string description = fieldOf(body, "description");
  return {.read = routerStart(screeningReviewRoute(), RouterSend::json),
          .decode = &DataViewModel::decodeScreeningReview,
          .shows =
              [description](platform::UIViewController&, const ScreeningDataModel& review) {
                return HeldThere{.pictures = screeningPhotoPathsFor(review.data, description)};
              },
          .sent = SentPicture::fromBase64(fieldOf(body, "partImage")),
          .source = StoredPictureSource::screeningImages};
}

// The save itself, under the key `options` carries.
void sendPartImage(const std::shared_ptr<platform::UIViewController>& screen,
                   const std::map<std::string, std::string>& body,
                   const PhotoSubmissionViewModel::Completion<ConsentModel>& completion, const RequestOptions& options,
                   const std::function<void(bool saved)>& heard) {
  requestForScreen<platform::UIViewController, ConsentDataModel>(
      screen,
      routerStart(WebApiType::SavePartImage(body).withIdempotencyKey(options.submission->key()), RouterSend::json),
      [heard](const ReplyBody& reply, const ReplyResponse& response, const ReplyFailure& failure,
              const ModelCallback<ConsentDataModel>& callback) {
        DataViewModel::decodePartImageReply(reply, response, failure, [heard, callback](auto model, auto envelope, auto text) {
          if (heard) heard(model && model->data.isSuccess);
          callback(std::move(model), std::move(envelope), std::move(text));
        });
      },
      [completion](platform::UIViewController&, const ConsentDataModel& reply) { completion(std::nullopt, reply.data); },
      // A refusal the back end gave its reason for is a save not made, told in its words; an error
      // text means no reply could be read, so the save may have been made.
      [completion](platform::UIViewController&, const RequestFailure& failure) {
        handleUploadFailure(failure, completion);
      },
      options);
}

}  // namespace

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
                                             std::function<void(bool saved)> heard, std::function<void()> unread) {
  const auto key = partImageKey(body);
  const std::string place = screeningCaptionOf(placeOf(body));
  sent_.leaving(key, fieldOf(body, "partImage"), place);
  RequestOptions keyed = options;
  keyed.submission = key;
  askBeforeSending<platform::UIViewController, ScreeningDataModel>(
      screen, key, partRead(body),
      [body, completion, keyed, heard](platform::UIViewController& alive) {
        sendPartImage(std::static_pointer_cast<platform::UIViewController>(alive.shared_from_this()), body, completion, keyed, heard);
      },
      [completion, heard](platform::UIViewController&) {
        if (heard) heard(true);
        completion(std::nullopt, ConsentModel{.isSuccess = true, .responseMessage = kPhotoSavedText});
      },
      [place, heard, unread](platform::UIViewController&) {
        showPhotographInDoubt(UnsentThing("photograph of", place, SendOutcome::maybeSaved), "OK");
        if (heard) heard(false);
        if (unread) unread();
      });
}

std::optional<UnsentThing> PhotoSubmissionViewModel::photographInDoubt() const { return sent_.inDoubt(); }

void PhotoSubmissionViewModel::tellInDoubt() const {
  showPhotographInDoubt(sent_.inDoubt().value_or(UnsentThing("photograph")), "OK");
}

void PhotoSubmissionViewModel::findStoredPartImage(const std::shared_ptr<platform::UIViewController>& screen,
                                                   const std::map<std::string, std::string>& body,
                                                   std::function<void(bool)> found) {
  const std::string place = screeningCaptionOf(placeOf(body));
  tellPhotographInDoubt<platform::UIViewController, ScreeningDataModel>(
      screen, partImageKey(body), partRead(body), [found](platform::UIViewController&) { found(true); },
      [found](platform::UIViewController&) { found(false); },
      [place](platform::UIViewController&) {
        showPhotographInDoubt(UnsentThing("photograph of", place, SendOutcome::maybeSaved), "OK");
      });
}

}  // namespace app
