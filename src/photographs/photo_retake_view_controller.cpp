/*
 * Carries a stored photograph from its full-screen review through a retake to a saved replacement.
 * retakePhoto records the part and offers the sources; a camera shot goes straight to
 * uploadReplacement, a library pick first to the subclass's handlePickedImage. sendReplacement
 * notes the shot in sent_ before the shared guided-photograph helpers look for it or save it. A
 * reply comes back through handleUploadReply, a lost one through showUploadError, which reads the
 * section again by way of retakenView. The number in storedPhotographsLoad_ ties replies and tile
 * pictures to the newest load.
 */
#include "src/base/jpeg_base64.h"
#include "src/photographs/photo_retake_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/camera_opening.h"
#include "src/components/photo_source_sheet.h"
#include "src/components/stored_picture_request.h"
#include "src/photographs/photograph_requests.h"
#include "src/photographs/photograph_saves.h"
#include "src/photographs/upload_alerts.h"

namespace app {

void PhotoRetakeViewController::openPhotoReview(std::shared_ptr<platform::UIImage> image, const std::string& name,
                                                int index, platform::UIModalPresentationStyle style) {
  auto review = platform::UIStoryboard::named("PhotosView")->instantiateViewController("PhotoReviewViewController");
  auto* target = dynamic_cast<PhotoReviewTarget*>(review.get());
  auto navigation = navigationController();
  // A controller that is not a PhotoReviewTarget, or a screen in no navigation stack, means
  // nothing is presented.
  if (!target || !navigation) return;
  PhotoReviewValues values;
  values.showingImage = std::move(image);
  values.showRetakeButton = true;
  values.photoName = name;
  values.photoIndex = index;
  values.delegate = std::dynamic_pointer_cast<PhotoReviewDelegate>(sharedAs<PhotoRetakeViewController>());
  // The values must be in place before present: the review copies them into its views once, when
  // its view loads.
  target->preparePhotoReview(values);
  review->modalPresentationStyle = style;
  navigation->present(review, false);
}

void PhotoRetakeViewController::retakePhoto(int index) {
  // Runs first because it sets the texts the replacement is later sent with. On false,
  // retakenPart_ keeps its former value and no sheet opens.
  const bool known = prepareRetake(index);
  platform::Log::debug("retake " + std::to_string(index));
  if (!known) return;
  retakenPart_ = index;
  std::weak_ptr<PhotoRetakeViewController> weak = sharedAs<PhotoRetakeViewController>();
  // The review calls retakePhoto just before it dismisses itself, so the sheet waits 0.5 seconds
  // for that screen to go. The weak pointer lets this screen be freed in the meantime.
  platform::RunLoop::main().postAfter(kPhotoFollowUpDelay, [weak] {
    if (auto self = weak.lock()) offerPhotoSources(self);
  });
}

UnsentThing PhotoRetakeViewController::cameraPhotograph() const {
  return photographOf(replacementTitle());
}

void PhotoRetakeViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  // A camera shot does not pass through handlePickedImage; a null image is ignored without an
  // alert.
  if (image) uploadReplacement(*image);
}

void PhotoRetakeViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                      const platform::UIImagePickerMediaInfo& info) {
  if (info.originalImage) handlePickedImage(picker, *info.originalImage);
}

void PhotoRetakeViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
  hideLoader(view());
}

void PhotoRetakeViewController::loadStoredPhotographs() {
  // Both callbacks capture this number. If load 2 starts while load 1 is pending, load 1's reply
  // finds 2 in the counter and is dropped, whether it succeeded or failed.
  const std::uint64_t load = ++storedPhotographsLoad_;
  requestForScreen(
      sharedAs<PhotoRetakeViewController>(), photographsRoute(isFlare), photographsDecoder(isFlare),
      [load](PhotoRetakeViewController& screen, PhotographDataModel reply) {
        if (load != screen.storedPhotographsLoad_) return;
        screen.handleStoredPhotographs(std::nullopt, std::move(reply.data));
      },
      [load](PhotoRetakeViewController& screen, const RequestFailure& failure) {
        if (load != screen.storedPhotographsLoad_) return;
        screen.handleStoredPhotographs(failure, std::nullopt);
      },
      {.send = RouterSend::jsonPassingErrorData, .offlineTitle = std::nullopt});
}

void PhotoRetakeViewController::showStoredPhotographs(
    const PhotographModel& model, int section,
    const std::array<std::shared_ptr<platform::UIImageView>, kViewsPerSection>& tiles) {
  // A section without view lists leaves all the tiles as they are.
  const auto lists = sectionViewLists(model, section);
  if (!lists) return;
  std::weak_ptr<PhotoRetakeViewController> weak = sharedAs<PhotoRetakeViewController>();
  // Read here, not raised: the pictures belong to the load that is current now, and stop being
  // accepted as soon as another one begins.
  const std::uint64_t load = storedPhotographsLoad_;
  for (std::size_t part = 0; part < tiles.size(); ++part) {
    const std::string path = storedPhotoPath(*(*lists)[part]);
    if (path.empty() || !tiles[part]) continue;
    // Cleared before the request and set again only after an image has been put in, so a tile
    // whose download fails keeps its old image but does not claim to show a stored photograph.
    tiles[part]->setAccessibilityIdentifier(std::nullopt);
    requestStoredPicture<platform::UIImageView>(
        tiles[part], StoredPictureSource::surveyImages, path,
        [weak, load, shown = "storedPhoto" + std::to_string(part + 1)](platform::UIImageView& tile, PictureReply reply) {
          auto screen = weak.lock();
          if (!screen || load != screen->storedPhotographsLoad_) return;
          // Missing bytes and bytes that do not decode both end as a null image, so one check
          // below covers the two cases.
          auto image = reply.bytes ? platform::UIImage::fromData(*reply.bytes) : nullptr;
          if (!image) {
            return platform::Log::info("A stored photograph could not be shown: " + reply.errorText.value_or("no image"));
          }
          tile.setImage(image);
          // Names the view once it shows the participant's own photograph, "storedPhoto1" to "storedPhoto4".
          tile.setAccessibilityIdentifier(shown);
        });
  }
}

std::vector<UnsentThing> PhotoRetakeViewController::unsentThings() const {
  if (auto held = sent_.unsaved()) return {*held};
  return {};
}

GuidedPhotographPlace<PhotoRetakeViewController> PhotoRetakeViewController::retakenView() const {
  return {.flare = isFlare,
          .shows =
              [](PhotoRetakeViewController& screen, const PhotographDataModel& reply) {
                const auto lists = sectionViewLists(reply.data, screen.reviewedSection());
                // With no part chosen, -1 becomes the largest size_t, so the bounds test on the
                // next line fails and the path stays empty instead of the list being indexed.
                const auto part = static_cast<std::size_t>(screen.retakenPart_.value_or(-1));
                const std::string path = lists && part < lists->size() ? storedPhotoPath(*(*lists)[part]) : "";
                // An empty path is reported as no pictures at all, not as one picture with an
                // empty name.
                return HeldThere{.pictures = path.empty() ? std::vector<std::string>{} : std::vector{path}};
              },
          .saved =
              [](PhotoRetakeViewController& screen) {
                hideLoader(screen.view());
                // The same two steps as for an accepted reply in handleUploadReply, so a
                // replacement found by the read ends like one whose reply arrived.
                screen.didSaveReplacement();
                screen.showSavedReplacement();
              },
          // Nothing known of the retake: the review is left, and read anew when it is opened again.
          .unread =
              [](PhotoRetakeViewController& screen) {
                hideLoader(screen.view());
                std::weak_ptr<PhotoRetakeViewController> weak = screen.sharedAs<PhotoRetakeViewController>();
                // If sent_ has nothing in doubt, the alert still gets something to name, built
                // from the current title. The review is left only once the alert is answered.
                const auto held = screen.sent_.inDoubt().value_or(UnsentThing("photograph of", screen.replacementTitle()));
                showPhotographInDoubt(held, "OK", [weak] {
                  if (auto self = weak.lock()) self->leaveReview();
                });
              }};
}

void PhotoRetakeViewController::uploadReplacement(const platform::UIImage& image) {
  auto text = jpegBase64(image);
  // Nothing has been sent yet, so sent_ still describes the earlier replacement, if there was one.
  if (!text) {
    hideLoader(view());
    // After the camera or picker has closed, so the participant sees it.
    platform::RunLoop::main().postAfter(kPhotoFollowUpDelay, [] { showAlert(unreadablePhotoTitle, "", "OK"); });
    return;
  }
  sendReplacement(*text);
}

void PhotoRetakeViewController::sendReplacement(const std::string& base64) {
  TextParameters body = photographUploadBody(replacementTitle(), photoDesc, base64, previousImageName);
  // The key is made from the title, description and picture only; previousImageName goes into the
  // body but does not affect it.
  auto key = photographUploadKey(isFlare, body);
  // Recorded before the request can start, because showUploadError and its Retry take the picture
  // back from sent_ when the reply is lost.
  sent_.leaving(key, base64, replacementTitle());
  // The upload captures the body as built now. If it has to wait for the section to be read, it
  // still carries this shot's title and file name, even when the screen's fields have changed
  // since.
  sendGuidedPhotograph<PhotoRetakeViewController>(
      sharedAs<PhotoRetakeViewController>(), key, base64, retakenView(),
      [key, body = std::move(body)](PhotoRetakeViewController& screen) { screen.saveReplacement(key, body); });
}

void PhotoRetakeViewController::saveReplacement(const std::shared_ptr<SubmissionKey>& key, const TextParameters& body) {
  saveGuidedPhotograph<PhotoRetakeViewController>(sharedAs<PhotoRetakeViewController>(), key, isFlare, body,
                                                  {.offlineTitle = std::nullopt});
}

// Whether the replacement was stored is not known: the section read back tells before anything
// is said. The retaken view showing the picture sent is told as saved, never as lost; not showing
// it, as not saved, with a Retry that sends the same shot under its key (asking first, as every
// send of a photograph in doubt does); a read that fails too tells it may have been saved.
void PhotoRetakeViewController::showUploadError(const std::shared_ptr<SubmissionKey>& key) {
  // The handlers in retakenView hide only the loader over this screen's view, so one standing over
  // the camera or picker has to be taken down here.
  hideUploadIndicators(*this);
  // The picture is passed now for the comparison with what the section holds, and read from sent_
  // again when Retry runs.
  tellGuidedPhotographInDoubt<PhotoRetakeViewController>(
      sharedAs<PhotoRetakeViewController>(), key, sent_.picture(), retakenView(),
      [](PhotoRetakeViewController& screen) { screen.sendReplacement(screen.sent_.picture()); });
}

void PhotoRetakeViewController::handleUploadReply(const ConsentModel& result) {
  // A refusal ends here: didSaveReplacement is not called and the stored photographs are not
  // loaded again.
  if (!result.isSuccess) return showSaveRefusal(result);
  didSaveReplacement();
  showSavedReplacement();
}

// The participant stays on the review and sees the replacement in the photograph's place.
void PhotoRetakeViewController::showSavedReplacement() {
  std::weak_ptr<PhotoRetakeViewController> weak = sharedAs<PhotoRetakeViewController>();
  // The reload waits for OK. It also raises the load number, so an older reply that still names
  // the replaced photograph can no longer reach the tiles.
  showAlertWithAction(savedTitle(), "", "OK", [weak] {
    if (auto self = weak.lock()) self->loadStoredPhotographs();
  });
}

}  // namespace app
