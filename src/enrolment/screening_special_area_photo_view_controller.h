#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "src/app/base_view_controller.h"
#include "src/base/custom_camera_delegate.h"
#include "src/components/photo_submission_view_model.h"
#include "src/network/records/consent_data_model.h"
#include "src/base/unsent_words.h"

namespace app {

class SpecialAreaDelegate {
 public:
  virtual ~SpecialAreaDelegate() = default;
  // A special-area photograph is on its way; it counts toward the limit until its reply.
  virtual void specialAreaUploadDidStart() = 0;
  // Its reply came, even after the photograph screen was left: saved or not, for the entry at
  // `row` with the body's `front` side shown.
  virtual void didSaveSpecialAreaPhoto(int row, bool saved, bool front) = 0;
  // A save whose reply was lost, found stored by its read back: it counts as one saved.
  virtual void didFindSpecialAreaPhotoStored(int row, bool front) = 0;
};

// A photograph of a special area of interest, on the front or the back of the body.
class SpecialAreaPhotoViewController : public BaseViewController,
                                       public platform::UIImagePickerControllerDelegate,
                                       public CustomCameraDelegate,
                                       public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  // A photograph sent that the back end may hold.
  std::vector<UnsentThing> unsentThings() const override;

  void frontBodyButtonPressed();
  void backBodyButtonPressed();
  void upperBodyBtnAction();
  void middleBodyBtnAction();
  void lowerBodyBtnAction();
  void groinBodyBtnAction();
  void backBtnAction();

  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override {}
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  std::shared_ptr<platform::UIView> fronLblView;
  std::shared_ptr<platform::UIView> backLblView;
  std::shared_ptr<platform::UIImageView> bodyImageView;
  std::shared_ptr<platform::UIButton> upperFrontBodySectionBtn;
  std::shared_ptr<platform::UIButton> middleFrontBodySectionBtn;
  std::shared_ptr<platform::UIButton> lowerFrontBodySectionBtn;
  std::shared_ptr<platform::UIButton> upperBackBodySectionBtn;
  std::shared_ptr<platform::UIButton> middleBackBodySectionBtn;
  std::shared_ptr<platform::UIButton> lowerBackBodySectionBtn;
  std::shared_ptr<platform::UIButton> groinBodySectionBtn;
  std::shared_ptr<platform::UIButton> frontBodyBtn;
  std::shared_ptr<platform::UIButton> backBodyBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::string speacialAreaId;
  std::string photoDes;
  int selIndex = 0;
  bool isFront = false;
  std::weak_ptr<SpecialAreaDelegate> delegate;
  PhotoSubmissionViewModel viewModel;

 private:
  void showBodySide();
  void chooseSideArea();
  void showPhotoSourceSheet();
  void submitPhoto(const platform::UIImage& photo);
  void uploadPartImage(const std::map<std::string, std::string>& body);
  // The upload's outcome: no reply is read back first, a refusal is told in its words, a save by
  // its message.
  void handlePartImageReply(const std::optional<std::string>& errorText, const std::optional<ConsentModel>& record,
                            const std::map<std::string, std::string>& body);
  void readBackAfterFailure(const std::map<std::string, std::string>& body);
  void showSaveResult(const std::string& message);
};

}  // namespace app
