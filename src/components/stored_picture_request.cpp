/*
 * Picks the back-end call and the matching decoder for a stored picture, and limits how many
 * picture requests run at once. A request wrapped by queued joins waiting_ when it is started, and
 * sendWaiting sends from the front while places are free. Each completion frees a place and calls
 * sendWaiting again, so replies keep the queue moving.
 */
#include "src/components/stored_picture_request.h"

namespace app {

WebApiType storedPictureRoute(StoredPictureSource source, const std::string& imagePath) {
  const TextParameters query{{"imagePath", imagePath}};
  switch (source) {
    case StoredPictureSource::affectedAreaImages:
      return WebApiType::GetAffectedAreaImages(query);
    case StoredPictureSource::screeningImages:
      return WebApiType::GetStudyImages(query);
    case StoredPictureSource::photoDiaryImages:
      return WebApiType::UserPhotoDiary(query);
    case StoredPictureSource::ticketAttachments:
      return WebApiType::GetAttachment(query);
    case StoredPictureSource::surveyImages:
      break;
  }
  return WebApiType::GetSurveyImages(query);
}

// Must stay in step with storedPictureRoute: a new source needs a case in both, or it falls
// through to the survey pair.
DecodeFunction<platform::Data> storedPictureDecoder(StoredPictureSource source) {
  switch (source) {
    case StoredPictureSource::affectedAreaImages:
      return &DataViewModel::passAffectedAreaImageData;
    case StoredPictureSource::screeningImages:
      return &DataViewModel::passStudyImageData;
    case StoredPictureSource::photoDiaryImages:
      return &DataViewModel::passPhotoDiaryImageData;
    case StoredPictureSource::ticketAttachments:
      return &DataViewModel::passAttachmentData;
    case StoredPictureSource::surveyImages:
      break;
  }
  return &DataViewModel::passSurveyImageData;
}

RequestStart PictureRequestQueue::queued(RequestStart start) {
  // Held weakly, so pending requests do not keep the queue alive; once it is gone, starting a
  // wrapped request does nothing and its completion is not called.
  std::weak_ptr<PictureRequestQueue> weak = weak_from_this();
  return [weak, start = std::move(start)](NetworkRouterCompletion done) {
    auto queue = weak.lock();
    if (!queue) return;
    queue->waiting_.push_back([weak, start, done = std::move(done)] {
      start([weak, done](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
        // The reply is handed over before the place is freed, so the next request starts only
        // after this picture has been dealt with.
        done(std::move(body), std::move(response), std::move(failure));
        if (auto alive = weak.lock()) {
          --alive->sent_;
          alive->sendWaiting();
        }
      });
    });
    queue->sendWaiting();
  };
}

void PictureRequestQueue::sendWaiting() {
  while (sent_ < sentAtOnce && !waiting_.empty()) {
    auto send = std::move(waiting_.front());
    waiting_.pop_front();
    // Counted before sending, because a request that completes at once comes back into this method
    // and lowers sent_. With six requests queued, four go out and two wait; the first reply brings
    // sent_ to 3 and lets the fifth go.
    ++sent_;
    send();
  }
}

}  // namespace app
