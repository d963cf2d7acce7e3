// The body map's Keep: the area's record and its gallery copy, what is sent after a lost reply,
// and how the participant hears of it.
#include "src/base/alerts.h"
#include "src/base/session_store.h"
#include "src/components/no_read_can_tell.h"
#include "src/components/read_back.h"
#include "src/components/screen_request.h"
#include "src/components/submit_in_doubt.h"
#include "src/gallery/gallery_requests.h"
#include "src/gallery/held_photographs.h"
#include "src/gallery/select_affected_area_view_controller.h"
#include "src/network/data_view_model.h"

namespace app {

namespace {

using Self = SelectAffectedAreaViewController;

// An area the participant left in doubt: why the study may lack it, and how it can still be given.
constexpr const char* areaNotSentAgain = "No reply came to say whether the study has it, so it may not have it.";
constexpr const char* libraryAreaGivenAgain =
    "To send it, keep the same photograph of the same area again and choose Send Again.";
constexpr const char* cameraAreaGivenAnew =
    "This photograph cannot be kept again. To give the study this area, take a new photograph of it and keep it.";
// What the next start tells of a half in doubt the program ended with, after its name: a camera
// photograph no longer on the phone, one whose bytes are held, or a library photograph, which the
// participant can keep again and is asked about (the area) or read for (the copy) before it goes.
constexpr const char* leftBehindWhenClosed =
    ". The app closed before a reply came to say whether the study has it, and it will not be sent again. To give "
    "the study this area, take a new photograph of it and keep it.";
constexpr const char* heldWhenClosed =
    ". The app closed before a reply came to say whether the study has it, so it was not sent again. The photograph "
    "is kept on this phone: open the Body Map to keep it again.";
constexpr const char* libraryAreaWhenClosed =
    ". The app closed before a reply came to say whether the study has it, so it was not sent again. To send it, "
    "keep the same photograph of the same area again and choose Send Again.";
constexpr const char* libraryCopyWhenClosed =
    ". The app closed before a reply came to say whether the study has it, so it was not sent again. To give it, "
    "keep the same photograph of the same area again: the app looks in the gallery first and sends it only if the "
    "study does not have it.";

// A reply that saved nothing, as a refusal in the back end's words (when it has any).
RequestFailure unsaved(const ConsentModel& reply) { return {.text = reply.responseMessage, .stated = true}; }

// The reply settles the half's key by what it says: a photograph saved or one the back end says it
// did not keep.
void settle(SubmissionKey& key, const ConsentModel& reply) {
  if (reply.isSuccess) return key.succeeded();
  key.refused(std::nullopt);
}

const char* whenClosed(KeptHalf half, bool fromCamera, const std::string& area, const std::string& photo) {
  if (!fromCamera) return half == KeptHalf::area ? libraryAreaWhenClosed : libraryCopyWhenClosed;
  return isPhotographHeld(area, photo) ? heldWhenClosed : leftBehindWhenClosed;
}

std::shared_ptr<SubmissionKey> keyOf(KeptHalf half, const std::string& area, const std::string& photo) {
  return photographHalfKey(half == KeptHalf::area ? BodyMapKeep::areaCall : BodyMapKeep::galleryCopyCall, area,
                           photo);
}

}  // namespace

UnsentThing Self::named(KeptHalf half, SendOutcome outcome) const {
  const char* what = half == KeptHalf::area ? "photograph of" : "gallery copy of the photograph of";
  return {what, bodyPartCaption(keep.area()), outcome};
}

std::vector<UnsentThing> Self::unsentThings() const {
  if (isOptionalMode()) return {};
  std::vector<UnsentThing> held;
  for (const BodyMapKeep::Unsent& half : keep.unsent()) held.push_back(named(half.half, half.outcome));
  if (!held.empty() || selBodyImg.empty()) return held;
  return {{"photograph of", bodyPartCaption(rules.photoDes)}};
}

void Self::keepPhotograph(bool toGallery, StatedRefusal refusal) {
  const std::string& area = rules.photoDes;
  // The camera's bytes are on the phone before anything of the Keep leaves: its next shot has others.
  if (photoFromCamera) holdPhotograph({area, selBodyImg, toGallery});
  keep.begin(area, selBodyImg, toGallery, BodyMapKeep::keysOf(area, selBodyImg));
  sendWhatTheServerLacks(refusal);
}

void Self::sendWhatTheServerLacks(StatedRefusal refusal) {
  switch (keep.next()) {
    case KeepStep::sendArea:
      return askBeforeSendingTheArea(refusal);
    case KeepStep::sendGalleryCopy:
      return savePhotoToGallery();
    case KeepStep::confirmKept:
      letHeldPhotographGo(keep.area(), keep.photo());
      return confirmKept();
    case KeepStep::nothing:
      return letHeldPhotographGo(keep.area(), keep.photo());
  }
}

void Self::askBeforeSendingTheArea(StatedRefusal refusal) {
  // No list of the back end's shows areas: an area in doubt goes again only on the participant's word.
  askTheParticipantBeforeSending<Self>(
      sharedAs<Self>(), keyOf(KeptHalf::area, keep.area(), keep.photo()),
      named(KeptHalf::area, SendOutcome::maybeSaved),
      [refusal](Self& screen) { screen.uploadAffectedImage(screen.keep.photo(), screen.keep.area(), refusal); },
      [refusal](Self& screen) {
        screen.keep.areaLeftInDoubt();
        if (screen.keep.toGallery()) return screen.sendWhatTheServerLacks(refusal);
        letHeldPhotographGo(screen.keep.area(), screen.keep.photo());
        showAlert(screen.areaLeftTitle(), screen.areaLeftWords(), "OK");
      });
}

std::string Self::areaLeftTitle() const {
  return "Your photograph of '" + bodyPartCaption(keep.area()) + "' was not sent again";
}

std::string Self::areaLeftWords() const {
  return std::string(areaNotSentAgain) + " " + (photoFromCamera ? cameraAreaGivenAnew : libraryAreaGivenAgain);
}

void Self::confirmKept() {
  if (keep.areaOutcome() == SendOutcome::saved) return showAlertThenContinue(keep.confirmation(), "");
  // The copy is saved; the area the participant left in doubt is named as it stands.
  showAlertThenContinue("Your gallery copy of the photograph of '" + bodyPartCaption(keep.area()) + "' is saved",
                        areaLeftTitle() + ". " + areaLeftWords());
}

void Self::uploadAffectedImage(const std::string& partImage, const std::string& description, StatedRefusal refusal) {
  // Each save names the photograph and the area it shows: the same photograph of the same area
  // sent again is a repeat; another area or another photograph is a record of its own.
  const auto key = keyOf(KeptHalf::area, description, partImage);
  const UnsentThing area = named(KeptHalf::area, SendOutcome::maybeSaved);
  ThingKeys::nameWhileInDoubt(key, area, area.inDoubt() + whenClosed(KeptHalf::area, photoFromCamera, description, partImage));
  requestForScreen(
      sharedAs<Self>(), WebApiType::SaveAffectedImage(BodyMapKeep::areaBody(description, partImage)),
      &DataViewModel::decodeAffectedImageReply,
      [key, refusal](Self& screen, const ConsentDataModel& reply) {
        settle(*key, reply.data);
        screen.handleAffectedImageReply(reply.data, refusal);
      },
      [refusal](Self& screen, const RequestFailure& failure) {
        screen.tellKeepFailure(KeptHalf::area, failure, refusal);
      },
      // Offline, nothing leaves: an area whose call left unanswered could never go again.
      {.submission = key, .valueRecordsTheThing = false});
}

void Self::savePhotoToGallery() {
  const auto study = storedStudyId();
  if (!study) return;
  const auto key = keyOf(KeptHalf::galleryCopy, keep.area(), keep.photo());
  if (!key->mayBeHeld()) return sendGalleryCopy(*study, key);
  askTheGallery(*study, key);
}

void Self::askTheGallery(const std::string& study, const std::shared_ptr<SubmissionKey>& key) {
  requestForScreen<Self, platform::Data>(
      sharedAs<Self>(), routerStart(WebApiType::GetWeeksAndStatus({{"studyId", study}}), RouterSend::data),
      galleryRead(&DataViewModel::passWeeksAndStatusData),
      [study, key](Self& screen, const platform::Data& reply) {
        const auto months = latestGalleryMonths(reply);
        if (!months) return screen.tellInDoubt(KeptHalf::galleryCopy);
        screen.askTheGalleryMonths(study, key, *months);
      },
      [](Self& screen, const RequestFailure&) { screen.tellInDoubt(KeptHalf::galleryCopy); },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

void Self::askTheGalleryMonths(const std::string& study, const std::shared_ptr<SubmissionKey>& key,
                               std::vector<std::string> months) {
  // No month left to show it: the copy is not held.
  if (months.empty()) return sendGalleryCopy(study, key);
  const std::string month = months.front();
  months.erase(months.begin());
  askBeforeSending<Self, platform::Data>(
      sharedAs<Self>(), key, galleryCopyRead<Self>(study, month, keep.area(), keep.photo()),
      [study, key, months](Self& screen) { screen.askTheGalleryMonths(study, key, months); },
      [](Self& screen) { screen.handleGalleryReply({.isSuccess = true, .responseMessage = kPhotoSavedText}); },
      [](Self& screen) { screen.tellInDoubt(KeptHalf::galleryCopy); });
}

void Self::sendGalleryCopy(const std::string& study, const std::shared_ptr<SubmissionKey>& key) {
  const UnsentThing copy = named(KeptHalf::galleryCopy, SendOutcome::maybeSaved);
  ThingKeys::nameWhileInDoubt(key, copy, copy.inDoubt() + whenClosed(KeptHalf::galleryCopy, photoFromCamera, keep.area(), keep.photo()));
  requestForScreen(
      sharedAs<Self>(), WebApiType::SaveAffectedImgToPhotoGallery(keep.galleryCopyBody(study)),
      &DataViewModel::decodeGalleryImageReply,
      [key](Self& screen, const ConsentDataModel& reply) {
        settle(*key, reply.data);
        screen.handleGalleryReply(reply.data);
      },
      [](Self& screen, const RequestFailure& failure) {
        screen.tellKeepFailure(KeptHalf::galleryCopy, failure, StatedRefusal::alerted);
      },
      {.submission = key, .valueRecordsTheThing = false});
}

void Self::handleAffectedImageReply(const ConsentModel& reply, StatedRefusal refusal) {
  if (!reply.isSuccess) return tellKeepFailure(KeptHalf::area, unsaved(reply), refusal);
  selBodyImg.clear();
  rules.photoDes.clear();
  sendWhatTheServerLacks(refusal);
}

void Self::handleGalleryReply(const ConsentModel& reply) {
  if (!reply.isSuccess) return tellKeepFailure(KeptHalf::galleryCopy, unsaved(reply), StatedRefusal::alerted);
  selBodyImg.clear();
  rules.photoDes.clear();
  keep.confirmed(reply.responseMessage);
  sendWhatTheServerLacks(StatedRefusal::alerted);
}

void Self::tellKeepFailure(KeptHalf half, const RequestFailure& failure, StatedRefusal refusal) {
  if (!failure.stated) return tellInDoubt(half, refusal);
  // Refused with a reason, the study keeps nothing of it: a Retry goes from the screen's own bytes.
  letHeldPhotographGo(keep.area(), keep.photo());
  if (refusal == StatedRefusal::toldByTheDiaryEntry) return;
  std::weak_ptr<Self> weak = sharedAs<Self>();
  showPhotoRequestFailure(failure, [weak, refusal] {
    if (auto self = weak.lock()) self->sendWhatTheServerLacks(refusal);
  });
}

void Self::tellInDoubt(KeptHalf half, StatedRefusal refusal) {
  // The area: the participant is asked whether it goes again, since no read can tell.
  if (half == KeptHalf::area) return askBeforeSendingTheArea(refusal);
  // OK leaves the copy in doubt under its key, named at the screen's end, so reads that keep
  // failing never hold the participant here; Retry reads the gallery before anything goes again.
  std::weak_ptr<Self> weak = sharedAs<Self>();
  showAlertWithTwoActions(named(half, SendOutcome::maybeSaved).inDoubt(), inDoubtMessage, "OK", [] {}, "Retry",
                          [weak] {
                            if (auto self = weak.lock()) self->sendWhatTheServerLacks(StatedRefusal::alerted);
                          });
}

}  // namespace app
