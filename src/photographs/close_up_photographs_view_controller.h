#pragma once

#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/app/base_view_controller.h"
#include "src/components/form_submission.h"
#include "src/base/custom_camera_delegate.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/photograph_data_model.h"
#include "src/photographs/photograph_saves.h"
#include "src/photographs/scalp_question_rules.h"
#include "src/base/unsent_words.h"

namespace app {

// The optional scalp close-ups: a yes-or-no question for the right side, then for the left side;
// each yes leads to one photograph, uploaded at once, each no is recorded. Then the head-area
// self-estimation follows.
class CloseUpPhotographsViewController : public BaseViewController,
                                         public CustomCameraDelegate,
                                         public platform::UIImagePickerControllerDelegate,
                                         public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void yesBtnAction();
  void noBtnAction();
  void nextBtnAction();
  void backBtnAction();
  void notificationBtnAction();

  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override {}
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> introLbl;
  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIButton> prevBtn;
  std::shared_ptr<platform::UILabel> boldIntroLbl;
  std::shared_ptr<platform::UILabel> introLbl1;
  std::shared_ptr<platform::UIImageView> yesImg;
  std::shared_ptr<platform::UIImageView> noImg;
  std::shared_ptr<platform::UIButton> noBtn;
  std::shared_ptr<platform::UIButton> yesBtn;
  std::shared_ptr<platform::UIView> bgStackView;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  // Set by the opener before the screen loads.
  std::optional<PhotographModel> res;
  std::optional<bool> isOptPhotoScreen;
  int quesCount = 0;
  // The scalp photographs of a flare task go to the flare endpoint.
  bool isFlare = false;
  // The task of the hub the road began at, handed on to the estimate.
  std::string taskID;

  const ScalpQuestionRules& rules() const { return rules_; }
  // The answer chosen on screen, or the photograph sent for it while the back end may hold it.
  std::vector<UnsentThing> unsentThings() const override;

  // What a photograph's save (`saveGuidedPhotograph`) answers to.
  void handleUploadReply(const ConsentModel& result);
  // After a save under `key` whose outcome is unknown: the side told saved only where the server
  // holds the picture sent for it; not there, it is told not saved, and Retry sends it again; the
  // read failing too, it may have been saved.
  void showUploadError(const std::shared_ptr<SubmissionKey>& key);

 private:
  void setupQuestion();
  void showAnswer();
  // Encodes and uploads the photograph once the camera or picker has closed.
  void receivePhoto(std::shared_ptr<platform::UIImage> image);
  void uploadPhoto(const std::string& base64);
  void savePhoto(const std::shared_ptr<SubmissionKey>& key, const TextParameters& body);
  // How the side's photograph is found in what the task holds, and told when found.
  GuidedPhotographPlace<CloseUpPhotographsViewController> scalpSide() const;
  void showSaved();
  void openHeadArea();

  ScalpQuestionRules rules_;
  std::optional<bool> isOpenCamera;
  std::string photoTitle;
  std::string photoDesc;
  // The last photograph sent, to find in what the server holds after its reply was lost.
  PhotographSent sent_;
  // The question whose answer is recorded: its No noted, or its photograph saved.
  std::optional<int> recordedQuestion_;
};

// Pushes the scalp questions on `from`'s stack, handing on the stored photographs (with any
// estimate given before) and the hub's task to the head-area estimate that follows them.
void pushScalpQuestions(platform::UIViewController& from, std::optional<PhotographModel> stored, bool flare,
                        const std::string& taskID);

}  // namespace app
