#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/components/settings_view_model.h"
#include "src/app/base_view_controller.h"
#include "src/base/custom_camera_delegate.h"
#include "src/components/photo_submission_view_model.h"
#include "src/components/profile_photos_handover.h"
#include "src/components/screening_photo_list.h"
#include "src/base/photo_review_handover.h"
#include "src/base/unsent_words.h"

namespace app {

// The photographs the study holds from the participant's screening, one row each, fetched one
// after the other (at most three). Opened from the screening a row opens the photo review, whose
// Retake replaces the photograph with a new one from the camera or the library.
class ProfilePhotosViewController : public BaseViewController,
                                    public ProfilePhotosTarget,
                                    public PhotoReviewDelegate,
                                    public CustomCameraDelegate,
                                    public platform::UIImagePickerControllerDelegate,
                                    public platform::UITableViewDataSource,
                                    public platform::UITableViewDelegate,
                                    public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // A photograph sent that the back end may hold.
  std::vector<UnsentThing> unsentThings() const override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void prepareProfilePhotos(bool isFromScreening, std::vector<ScreeningAccountModel> profileQuesArr) override;
  void fetchScreeningData();
  void fetchStudyImage(const std::string& path);
  void openReview(std::size_t row);
  void retakePhoto(int index) override;
  void showPhotoSourceSheet();
  void uploadPartImage(const std::shared_ptr<platform::UIImage>& photo);
  void backBtnAction();
  void notificationBtnAction();

  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override {}
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::shared_ptr<platform::UITableView> photosTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<SettingsViewModel> viewModel = std::make_shared<SettingsViewModel>();
  PhotoSubmissionViewModel PSViewModel;
  std::vector<ScreeningAccountModel> profileQuesArr;
  // The listed photographs, and the pictures fetched so far, row by row.
  std::vector<ScreeningPhoto> photos;
  std::vector<std::shared_ptr<platform::UIImage>> imgDataArr;
  // The row chosen for a retake: its caption, record id and stored file name.
  std::optional<std::string> desc, id;
  std::string preFileName;
  bool isFromScreening = false;

 private:
  void showRequestError(const std::string& errorText);
  void buildPhotoList();
  void handleStudyImage(const platform::Data& data);
  // The view model's completions, calling back while the screen lives.
  SettingsViewModel::ScreeningCompletion screeningReplyHandler();
  SettingsViewModel::StudyImageCompletion studyImageHandler();
  void setTableAppearance();
  // Sends the retake `body` (its picture, and the file it replaces).
  void sendRetake(const std::map<std::string, std::string>& body);
  void readBackAfterFailure(const std::map<std::string, std::string>& body);
  void showRetakeSaved();
};

}  // namespace app
