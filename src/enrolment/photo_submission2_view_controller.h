#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/base/custom_camera_delegate.h"
#include "src/components/photo_submission_view_model.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/photo_submission_data_model.h"
#include "src/enrolment/photo_count_rules.h"
#include "src/enrolment/screening_special_area_photo_view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// The screening photographs: up to three body areas from the back end's list, front and back,
// each photographed and sent at once; it ends on the wait for approval.
class PhotoSubmission2ViewController : public BaseViewController,
                                       public platform::UITableViewDataSource,
                                       public platform::UITableViewDelegate,
                                       public platform::UIImagePickerControllerDelegate,
                                       public CustomCameraDelegate,
                                       public SpecialAreaDelegate,
                                       public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // A photograph sent that the back end may hold.
  std::vector<UnsentThing> unsentThings() const override;

  void frontBodyBtnaction();
  void backBodyBtnAction();
  void backBtnAction();
  void reviewBtnAction();
  void doneBtnAction();

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didDeselectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override {}
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;
  void specialAreaUploadDidStart() override;
  void didSaveSpecialAreaPhoto(int row, bool saved, bool front) override;
  void didFindSpecialAreaPhotoStored(int row, bool front) override;

  std::shared_ptr<platform::UILabel> takePhotsLbl;
  std::shared_ptr<platform::UILabel> contentLbl;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> doneBtn;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UITableView> photoSubmitTableview;
  std::shared_ptr<platform::UIButton> frontBodyBtn;
  std::shared_ptr<platform::UILabel> frontLbl;
  std::shared_ptr<platform::UILabel> backLbl;
  std::shared_ptr<platform::UIButton> backBodyBtn;
  std::shared_ptr<platform::UIButton> reviewBtn;
  std::shared_ptr<platform::UIView> scrollHidingView;
  std::shared_ptr<platform::UISlider> scrollSlider;
  std::int64_t totalCount = 0;
  int selIndex = 0;
  std::vector<int> selIndexFrontArr;
  std::vector<int> selIndexBackArr;
  bool isFront = false;
  std::vector<List> frontBodyParts;
  std::vector<List> backBodyParts;
  PhotoSubmissionViewModel viewModel;
  std::string thankuMsg =
      "Thank you for your interest in this study! We will review your answers and photos. The research team will "
      "contact you via email or phone to discuss in detail the study and your ability to participate.";

 private:
  void setupPhotoSubmissionView();
  void setupScrollSlider();
  void updatePhotoCountTexts();
  // As updatePhotoCountTexts, without the hand-over at the limit.
  void refreshPhotoCountTexts();
  void submitPhoto(const platform::UIImage& photo);
  void loadBodyPartList();
  void uploadPartImage(const std::map<std::string, std::string>& body);
  void showFrontSide();
  void showBackSide();
  // The special area's row of the `front` side or the back ticked, that side shown.
  void showSpecialAreaSaved(int row, bool front);
  // The list's outcome: an alert for a text, the parts of each side otherwise.
  void handleBodyPartList(const std::optional<std::string>& errorText, const std::optional<PhotoSubmissionModel>& reply);
  // The upload's outcome: an alert for a text or a refusal, one more photograph otherwise.
  void handlePartImageReply(const std::optional<std::string>& errorText, const std::optional<ConsentModel>& record,
                            const SentScreeningSave& sent);
  void showPhotoSourceSheet();
  void openCamera();
  void openGallery();
  // Reads how many parts the server holds after a save; at three, hands over when asked to. A
  // failed save's `failure` (the save `sent`) is told after the count, unless the hand-over comes
  // or the count shows the save stored.
  void recountStoredParts(bool handOverAtLimit, std::optional<std::string> failure = std::nullopt,
                          SentScreeningSave sent = {});
  void tellUnlessStored(const std::string& failure, const std::map<std::string, std::string>& body);
  // Tells the save `sent` refused in the back end's `words`, once the parts are counted again.
  void tellRefusal(const std::string& words, const SentScreeningSave& sent);
  // Reads how many parts the server holds, then takes `step`.
  void readCountFirst(std::function<void(PhotoSubmission2ViewController&)> step);
  void handOver();
  void colourSides(bool front);
  const std::vector<List>& shownParts() const { return isFront ? frontBodyParts : backBodyParts; }

  // Uploads sent and not yet counted; they count toward the limit.
  int pendingUploads_ = 0;
  // Uploads started on this screen, the special area's among them.
  std::uint64_t uploadsStarted_ = 0;
  // A count read after a save failed: the count shown may be short of what the server holds.
  bool countUnread_ = false;
};

}  // namespace app
