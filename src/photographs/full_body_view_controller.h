#pragma once

#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/components/form_submission.h"
#include "src/base/custom_camera_delegate.h"
#include "src/network/records/consent_data_model.h"
#include "src/photographs/full_body_view_model.h"
#include "src/photographs/full_body_view_rows.h"
#include "src/network/records/photograph_data_model.h"
#include "src/photographs/photograph_saves.h"
#include "src/photographs/section_capture_rules.h"
#include "src/base/unsent_words.h"

namespace app {

struct QualityVerdict;

// The capture of one photograph section: the four views as a list; a tapped view is photographed
// with the app's camera or picked from the library, and uploaded at once. Once all four views are
// saved the same screen moves on to the next section, and after the last one the task ends.
class FullBodyViewController : public BaseViewController,
                               public CustomCameraDelegate,
                               public platform::UIImagePickerControllerDelegate,
                               public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void nextBtnAction();
  void prevBtnAction();

  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override {}
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  std::shared_ptr<platform::UITableView> photographTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> introLbl1;
  std::shared_ptr<platform::UILabel> introLbl;
  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIButton> prevBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<FullBodyViewModel> viewModel = std::make_shared<FullBodyViewModel>();
  std::shared_ptr<FullBodyViewRows> viewRows = std::make_shared<FullBodyViewRows>(viewModel);
  // Set by the opener before the screen loads.
  std::string selectedPhotoGraph;
  std::optional<PhotographModel> res;
  bool isFlare = false;
  // The task of the hub the road began at, handed on to the estimate.
  std::string taskID;
  bool ishealthy = false;

  const SectionCaptureRules& rules() const { return rules_; }
  // A library photograph in hand (its check or its quality warning), or one sent that the back end
  // may hold.
  std::vector<UnsentThing> unsentThings() const override;

  // What a photograph's save (`saveGuidedPhotograph`) answers to.
  void handleUploadReply(const ConsentModel& result);
  // After a save under `key` whose outcome is unknown: its indicators go, and what the server
  // holds is read: the views it holds are ticked, and the save is told as saved only where the view
  // holds the picture sent; not there, it is told not saved, and Retry sends it again; the read
  // failing too, it may have been saved.
  void showUploadError(const std::shared_ptr<SubmissionKey>& key);

 private:
  void setupUI();
  void setupTableView();
  void reloadSection();
  void goToNextSection();
  void selectBodyView(const std::optional<std::string>& row);
  void checkImageQuality();
  void handleQualityReply(const std::optional<QualityVerdict>& verdict);
  void showQualityWarning(const std::string& title);
  // Encodes and uploads the photograph once the camera or picker has closed.
  void uploadPhotoLater(std::shared_ptr<platform::UIImage> image);
  void uploadSectionPhoto(const std::string& base64);
  void saveSectionPhoto(const std::shared_ptr<SubmissionKey>& key, const TextParameters& body);
  // How the chosen view's photograph is found in what the task holds, and told when found.
  GuidedPhotographPlace<FullBodyViewController> chosenView() const;
  void showSavedAlert(const std::string& title);
  void advanceIfSectionComplete();
  // After the fourth close-up: their review, then the scalp questions and the head-area estimate.
  void openCloseUpReview();
  void popToHome();
  void showListParts(const std::vector<std::string>& parts);

  SectionCaptureRules rules_;
  // The photograph of the save out or last sent, to find in what the server holds after its reply
  // was lost, and to send again.
  PhotographSent sent_;
  // A library photograph being checked, or held under its quality warning.
  std::shared_ptr<platform::UIImage> selectedImage;
};

}  // namespace app
