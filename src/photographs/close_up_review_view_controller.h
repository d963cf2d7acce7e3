#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/photographs/photo_retake_view_controller.h"

namespace app {

// The review of the close-ups by body region (head, trunk, upper and lower extremity): a region's
// photograph opens full screen with Retake; Continue leads on to the optional scalp photographs
// unless the current task already answered them.
class CloseUpReviewViewController : public PhotoRetakeViewController {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void continueBtnAction();
  void backBtnAction();
  void img1ClickedAction();
  void img2ClickedAction();
  void img3Clicked();
  void img4Clicked();

  // Whether the current photograph task's optional photographs were already answered.
  static bool isOptionalPhotoQuestionAnswered();

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> introLbl1;
  std::shared_ptr<platform::UIButton> continueBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIImageView> trunkImgView;
  std::shared_ptr<platform::UIImageView> headImgView;
  std::shared_ptr<platform::UIImageView> upperImgView;
  std::shared_ptr<platform::UIImageView> lowerImgView;
  std::shared_ptr<platform::UILabel> fullBackLbl;
  std::shared_ptr<platform::UILabel> fullRightSideLbl;
  std::shared_ptr<platform::UILabel> fullFrontLbl;
  std::shared_ptr<platform::UILabel> fullLeftSideLbl;

  // Filled from the stored photographs as they arrive: a region opens only once its stored file
  // name is known, so a retake always names the photograph it replaces.
  std::vector<Optional> closeUpHeadImg, closeUpTrunkImg, closeUpUpperImg, closeUpLowerImg;
  bool isHeadAvailable = false, isTrunkAvailable = false, isUpperAvailable = false, isLowerAvailable = false;
  // Regions saved on this screen, in order.
  std::vector<std::string> selectedBodyPart;

 protected:
  bool prepareRetake(int index) override;
  std::string replacementTitle() const override { return photoTitle; }
  void handlePickedImage(platform::UIImagePickerController& picker, const platform::UIImage& image) override;
  void didSaveReplacement() override { selectedBodyPart.push_back(retakenRegion); }
  std::string savedTitle() const override { return "Close-up photograph saved successfully"; }
  void leaveReview() override;
  int reviewedSection() const override { return kCloseUpSection; }
  void handleStoredPhotographs(const std::optional<RequestFailure>& failure,
                               const std::optional<PhotographModel>& model) override;

 private:
  void setupCloseUpScreen();
  void openRegionReview(bool available, const std::shared_ptr<platform::UIImageView>& image,
                        const std::vector<Optional>& stored, int index);

  std::string photoTitle;
  std::string retakenRegion;
  // The last reply, handed on to the scalp questions and the head-area estimate.
  std::optional<PhotographModel> storedPhotographs;
};

}  // namespace app
