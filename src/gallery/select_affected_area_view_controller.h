#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/image_picker_controller.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/segmented_control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/base/unsent_words.h"
#include "src/components/form_submission.h"
#include "src/app/base_view_controller.h"
#include "src/base/custom_camera_delegate.h"
#include "src/components/screen_request.h"
#include "src/network/records/consent_data_model.h"
#include "src/gallery/body_map_keep.h"
#include "src/gallery/body_map_rules.h"

namespace app {

// The body map: the participant picks the area of the body a photograph of affected skin shows,
// takes the photograph with the app's camera or picks it from the library, and sends it to the
// back end and on to the gallery, the diary or an adverse-event report. In the optional mode it
// collects up to three optional photographs of the photograph task instead.
class SelectAffectedAreaViewController : public BaseViewController,
                                         public CustomCameraDelegate,
                                         public platform::UIImagePickerControllerDelegate,
                                         public HoldsParticipantWords {
 public:
  static constexpr int weekSegmentCount = 12;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  // The body map itself.
  virtual void setUpBodyMap();
  virtual void refreshPartButtons();
  void frontBodyButtonPressed();
  void backBodyButtonPressed();
  void chooseArea(BodyArea area);
  void showPhotoSourceSheet();
  void resetBodyImage();
  void thumbnailBtnAction();
  void continueBtnAction();
  void notificationBtnAction();
  void backBtnAction();
  void submitAction();

  // Capture, upload and hand-over.
  void openCustomCamera();
  void openPhotoLibrary();
  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override;
  UnsentThing cameraPhotograph() const override;
  void didCancelPickingImage() override;
  void didFinishPickingImageCamera(const std::shared_ptr<platform::UIImage>& image,
                                   const std::string& selFeature) override;
  void didFinishPickingMedia(platform::UIImagePickerController& picker,
                             const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;
  void handOverCameraPhoto(const std::shared_ptr<platform::UIImage>& photo, const std::string& word);
  // The camera's choice `word` ("Gallery", "Diary", "Chat", "Adverse") for the photograph taken
  // into the body map, whose upload form is `selBodyImg`.
  void keepCameraPhotograph(const std::shared_ptr<platform::UIImage>& photo, const std::string& word);
  void showKeepPhotoSheet(const std::shared_ptr<platform::UIImage>& photo);
  // The held camera photograph's sheet: its area named, with the camera's own choices.
  void showHeldPhotographSheet(const std::shared_ptr<platform::UIImage>& photo);
  // A camera photograph whose Keep a run before this one left unfinished, its bytes held on the
  // phone: shown and offered to be kept again, once as the body map first appears.
  void offerHeldPhotograph();
  // A photograph of an area taken or chosen here and not yet kept whole.
  std::vector<UnsentThing> unsentThings() const override;
  // Where a refusal the back end explains is told: here, or by the photo-diary entry opened beside
  // the upload, whose own save meets the same refusal and says why (one alert with the reason).
  enum class StatedRefusal { alerted, toldByTheDiaryEntry };
  // Keeps the photograph of the chosen area, and its gallery copy when `toGallery`: one act, whose
  // halves go one after the other (see `BodyMapKeep`).
  void keepPhotograph(bool toGallery, StatedRefusal refusal = StatedRefusal::alerted);
  // Sends the half of the act the server lacks, or confirms the act once it holds every half.
  void sendWhatTheServerLacks(StatedRefusal refusal);
  virtual void uploadAffectedImage(const std::string& partImage, const std::string& description,
                                   StatedRefusal refusal = StatedRefusal::alerted);
  // The act's gallery copy, once the server holds its area or may hold it. A copy in doubt goes
  // again only where a read of the gallery shows it missing; where the read fails nothing goes.
  void savePhotoToGallery();
  // The upload's reply: a saved photograph empties the picture and its words, and the act goes on;
  // a refused one says why.
  void handleAffectedImageReply(const ConsentModel& reply, StatedRefusal refusal);
  // The gallery copy's reply, or a read that found the copy: a saved one is said before the screen
  // goes on; a refused one says why.
  void handleGalleryReply(const ConsentModel& reply);
  // A failed half, told once: a refusal in the back end's words, with a Retry where sending again
  // may cure it; a failure with no reason as the half that may have been saved (`tellInDoubt`).
  void tellKeepFailure(KeptHalf half, const RequestFailure& failure, StatedRefusal refusal);
  // `half` may have been saved. The gallery copy: what the app does before any of it goes again,
  // and a Retry that sends what the server lacks. The area, which no read can tell: the
  // participant decides whether it goes again (`askBeforeSendingTheArea`).
  void tellInDoubt(KeptHalf half, StatedRefusal refusal = StatedRefusal::alerted);
  virtual void showAlertThenContinue(const std::string& title, const std::string& message);
  void continueAfterAlert();

  // The optional-photograph mode.
  void uploadOptionalPhoto(const std::string& partImage, const std::string& description);
  void handleOptionalPhotoReply(const ConsentModel& reply, const std::string& description);
  // A reply that saved nothing: its words, or, with none, a lost connection; OK opens the hub.
  void showUploadFailure(const std::string& responseMessage);

  std::shared_ptr<platform::UIView> fronLblView;
  std::shared_ptr<platform::UIView> backLblView;
  std::shared_ptr<platform::UIImageView> bodyImageView;
  std::shared_ptr<platform::UIImageView> thumbnailImgView;
  std::shared_ptr<platform::UIButton> wholeFrontBtn;
  std::shared_ptr<platform::UISegmentedControl> weekSegmentControl;
  std::shared_ptr<platform::UILabel> selectAffectedAreaLbl;
  std::shared_ptr<platform::UIButton> frontBodyBtn;
  std::shared_ptr<platform::UIButton> backBodyBtn;
  std::shared_ptr<platform::UIButton> continueBtn;
  std::shared_ptr<platform::UIButton> thumbnailBtn;
  std::shared_ptr<platform::UIButton> btnSubmit;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  // Indexed by `BodyArea`; the whole-side button is `wholeFrontBtn`.
  std::array<std::shared_ptr<platform::UIButton>, bodyAreaCount> areaButtons;

  std::optional<bool> isOptPhotoScreen;
  std::int64_t imgCount = 0;
  std::string selBodyImg;
  // Whether `selBodyImg` came from the camera, whose next shot has other bytes: a photograph the
  // participant left in doubt cannot be kept again, only taken anew.
  bool photoFromCamera = false;
  bool heldPhotographOffered = false;
  long long currentWeek = 0;
  BodyMapRules rules;
  BodyMapKeep keep;

 private:
  bool isOptionalMode() const { return isOptPhotoScreen.value_or(false); }
  void styleSideSwitch();
  // Sets `selBodyImg` to the photograph's upload form; false, with an alert, when it has none.
  bool takeUploadForm(const platform::UIImage& photo);
  // Shows the photograph as the thumbnail and keeps its PNG under "affectedImg".
  void keepAsThumbnail(const std::shared_ptr<platform::UIImage>& photo);
  void openDiary(const std::shared_ptr<platform::UIImage>& photo);
  void openAdverseEvent(const std::string& partImage, const std::shared_ptr<platform::UIImage>& photo);
  // Into the participant's chat with the study team, as the chat's own photograph messages go.
  void sendPhotoToChat(const std::shared_ptr<platform::UIImage>& photo);
  // The optional mode's answer to any photograph that arrives.
  void takeOptionalPhoto();
  // The half as the participant knows it, standing as `outcome`.
  UnsentThing named(KeptHalf half, SendOutcome outcome) const;
  // The area's save, as first sent under its key; one in doubt only once the participant, told
  // that nothing can check whether the study has it, chooses to send it again. Left in doubt,
  // the Keep goes on with its gallery copy, or, with none, says the area was not sent again.
  void askBeforeSendingTheArea(StatedRefusal refusal);
  // "Your photograph of 'Front right thigh' was not sent again".
  std::string areaLeftTitle() const;
  // Why the study may lack an area the participant left, and how it can still be given: kept
  // again (a library photograph), or taken anew (the camera's).
  std::string areaLeftWords() const;
  // The Keep told whole: the server's words where it holds both halves; else the copy saved and
  // the area left in doubt, each named.
  void confirmKept();
  // Sends the gallery copy, in the study `study`, under `key`: the very request first sent.
  void sendGalleryCopy(const std::string& study, const std::shared_ptr<SubmissionKey>& key);
  // A copy in doubt: the gallery's month list is read, then its latest `months` one after the
  // other; the copy goes only where none of them shows it, and a read that fails sends nothing.
  void askTheGallery(const std::string& study, const std::shared_ptr<SubmissionKey>& key);
  void askTheGalleryMonths(const std::string& study, const std::shared_ptr<SubmissionKey>& key,
                           std::vector<std::string> months);
};

}  // namespace app
