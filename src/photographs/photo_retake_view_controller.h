#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/image_view.h"
#include "src/app/base_view_controller.h"
#include "src/components/form_submission.h"
#include "src/base/custom_camera_delegate.h"
#include "src/base/photo_review_handover.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/photographs/photograph_saves.h"
#include "src/photographs/photograph_sections.h"
#include "src/base/unsent_words.h"

namespace app {

// What the two review screens share: a stored photograph opened full screen, its Retake leading
// to the "Select Option" sheet, the replacement from the camera or the library uploaded under the
// stored file's name. A saved replacement is shown in the review at once. A save whose outcome is
// unknown is settled by the section read back: the replacement stored is told saved; not there, it
// is told not saved, with a Retry that sends the same shot under its key; a read that fails too
// tells it may have been saved, and the review is left. The same shot sent again while it is in
// doubt is first looked for in what the section holds.
class PhotoRetakeViewController : public BaseViewController,
                                  public CustomCameraDelegate,
                                  public platform::UIImagePickerControllerDelegate,
                                  public PhotoReviewDelegate,
                                  public HoldsParticipantWords {
 public:
  void retakePhoto(int index) override;
  // A replacement sent that the back end may hold.
  std::vector<UnsentThing> unsentThings() const override;
  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override {}
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  // The stored file name of the photograph being retaken; sent as "prevFileName".
  std::string previousImageName;
  // Sent as "description".
  std::string photoDesc;
  // The photographs of a flare task: loaded from and saved to the flare endpoints.
  bool isFlare = false;
  // The task of the hub the road began at, handed on to the estimate.
  std::string taskID;

 protected:
  // Sets the texts of the replacement for the photograph at `index`; false when there is none.
  virtual bool prepareRetake(int index) = 0;
  // Sent as "title".
  virtual std::string replacementTitle() const = 0;
  // A picked photograph, before it is uploaded; the section review checks it first.
  virtual void handlePickedImage(platform::UIImagePickerController& picker, const platform::UIImage& image) = 0;
  virtual void didSaveReplacement() {}
  virtual std::string savedTitle() const = 0;
  virtual void leaveReview() = 0;
  // The section whose views the review shows (0 to 4).
  virtual int reviewedSection() const = 0;
  virtual void handleStoredPhotographs(const std::optional<RequestFailure>& failure,
                                       const std::optional<PhotographModel>& model) = 0;

  // Opens the photograph full screen with Retake, this screen as its delegate.
  void openPhotoReview(std::shared_ptr<platform::UIImage> image, const std::string& name, int index,
                       platform::UIModalPresentationStyle style);
  // Asks for the stored photographs again; a later load supersedes it, so its reply, and the
  // pictures it asked for, never land over the later one's (an appearance while a retake is still
  // uploading sends a load whose reply still names the photograph replaced).
  void loadStoredPhotographs();
  // Puts the participant's stored photographs of `section` into its four tiles, in part order,
  // each as its download arrives, unless a later load has begun; a view without one keeps what
  // its tile shows.
  void showStoredPhotographs(const PhotographModel& model, int section,
                             const std::array<std::shared_ptr<platform::UIImageView>, kViewsPerSection>& tiles);
  void uploadReplacement(const platform::UIImage& image);
  // Sends the replacement, the JPEG in Base64, under the key of that photograph of the view.
  void sendReplacement(const std::string& base64);

 public:
  // What a photograph's save (`saveGuidedPhotograph`) answers to.
  void handleUploadReply(const ConsentModel& result);
  void showUploadError(const std::shared_ptr<SubmissionKey>& key);

 private:
  void saveReplacement(const std::shared_ptr<SubmissionKey>& key, const TextParameters& body);
  void showSavedReplacement();
  // How the retaken view's photograph is found in what the section holds, and told.
  GuidedPhotographPlace<PhotoRetakeViewController> retakenView() const;

  // Counts the loads of the stored photographs; only the newest one's replies are shown.
  std::uint64_t storedPhotographsLoad_ = 0;
  // The view being retaken (0 to 3), and the last replacement sent: found in what the server
  // holds after its reply was lost, and sent again by the Retry of a save not made.
  std::optional<int> retakenPart_;
  PhotographSent sent_;
};

}  // namespace app
