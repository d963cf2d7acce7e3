/*
 * Asks a yes-or-no question for a side of the scalp, takes a photograph for a Yes, stores a No,
 * and goes on to the head-area estimate after the left side. rules_ holds the current question and
 * the chosen answer; setupQuestion and showAnswer draw from it, and the buttons change it. A
 * picture travels from the camera or picker through receivePhoto, uploadPhoto and savePhoto to
 * handleUploadReply, and showSaved then moves on. sent_ and recordedQuestion_ let unsentThings
 * tell what is not yet recorded. The opener fills the public fields before the view loads, because
 * viewDidLoad already depends on isOptPhotoScreen.
 */
#include "src/base/jpeg_base64.h"
#include "src/photographs/close_up_photographs_view_controller.h"

#include <tuple>

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/camera_opening.h"
#include "src/photographs/head_area_est_view_controller.h"
#include "src/components/photo_source_sheet.h"
#include "src/photographs/photograph_requests.h"
#include "src/photographs/photograph_sections.h"
#include "src/photographs/photograph_screen_layout.h"
#include "src/photographs/photograph_saves.h"
#include "src/photographs/upload_alerts.h"

namespace app {

using platform::CGRect;

// Builds the labels empty; setupQuestion fills them in. boldIntroLbl spans 150 to 182 and introLbl
// 156 to 216, so they overlap, and setupQuestion hides the bold one on the optional-photo screen.
// A circle and its button share a centre line inside the stack: yesImg runs from 16 to 40 and
// yesBtn from 6 to 50, both centred on 28, and the No pair is centred on 84. Move them together.
void CloseUpPhotographsViewController::loadView() {
  auto screen = makePhotographScreen(*this, HeaderBell::shown);
  auto root = screen.root;
  bgView = screen.bgView;
  auto& header = screen.header;
  backBtn = header.backButton;
  titleLbl = header.title;
  notificationBtn = header.notificationButton;
  introLbl1 = makeLabel(CGRect{24, 116, 342, 32}, "", "introLbl1");
  boldIntroLbl = makeLabel(CGRect{24, 150, 342, 32}, "", "boldIntroLbl");
  introLbl = makeLabel(CGRect{24, 156, 342, 60}, "", "introLbl");
  bgStackView = std::make_shared<platform::UIView>(CGRect{16, 232, 358, 112});
  yesImg = std::make_shared<platform::UIImageView>(CGRect{12, 16, 24, 24});
  noImg = std::make_shared<platform::UIImageView>(CGRect{12, 72, 24, 24});
  yesBtn = makeButton(CGRect{44, 6, 200, 44}, "Yes", "yesBtn");
  noBtn = makeButton(CGRect{44, 62, 200, 44}, "No", "noBtn");
  // Each title beside its circle, as an answer's caption reads.
  for (const auto& answer : {yesBtn, noBtn}) {
    answer->setTitleColor(appNavy(), platform::UIControlStateNormal);
    answer->contentHorizontalAlignment = platform::UIControlContentHorizontalAlignment::left;
  }
  // The element type is spelled out because image views and buttons give a braced list no single
  // type to deduce.
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{yesImg, noImg, yesBtn, noBtn}) {
    bgStackView->addSubview(child);
  }
  std::tie(prevBtn, nextBtn) = makePreviousNextButtons(*root);
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{introLbl1, boldIntroLbl, introLbl, bgStackView}) {
    root->addSubview(child);
  }
}

// Needs the views that loadView created. The targets are added here and not in setupQuestion,
// which runs again for the next question.
void CloseUpPhotographsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<CloseUpPhotographsViewController>();
  yesBtn->addTarget(self, &CloseUpPhotographsViewController::yesBtnAction, platform::UIControlEventTouchUpInside);
  noBtn->addTarget(self, &CloseUpPhotographsViewController::noBtnAction, platform::UIControlEventTouchUpInside);
  nextBtn->addTarget(self, &CloseUpPhotographsViewController::nextBtnAction, platform::UIControlEventTouchUpInside);
  prevBtn->addTarget(self, &CloseUpPhotographsViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &CloseUpPhotographsViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &CloseUpPhotographsViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  setupQuestion();
}

// Brings the screen into line with rules_, again after a move to the next question, so what it
// sets has to bear repeating. The rules are set up first because showAnswer and the texts read
// them.
void CloseUpPhotographsViewController::setupQuestion() {
  rules_.setupQuestion();
  showAnswer();
  // An unset isOptPhotoScreen does not equal true and skips this block; isOpenCamera then stays
  // unset, and Next does nothing after a Yes.
  if (isOptPhotoScreen == true) {
    boldIntroLbl->setHidden(true);
    isOpenCamera = true;
    if (auto question = rules_.question()) {
      introLbl1->setText("Optional Photos For Section 1");
      introLbl->setText(question->text);
      // uploadPhoto builds its body from these two and scalpSide finds the stored picture by
      // photoDesc, so they have to belong to the question on screen.
      photoTitle = question->photoTitle;
      photoDesc = question->photoDesc;
    }
  }
  styleNavyText(*boldIntroLbl, "Roboto-Bold", 17);
  bgStackView->setBackgroundColor(appLightGray());
  bgView->setBackgroundColor(appLightGray());
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleHeaderTitle(*titleLbl);
  styleNavyText(*introLbl, "Roboto-Regular", 17);
  styleNavyText(*introLbl1, "Roboto-Regular", 17);
  styleActionButton(*nextBtn);
  styleActionButton(*prevBtn);
  prevBtn->setHidden(true);
}

// The answer has three states: Yes, No and none yet. An empty optional equals neither true nor
// false, so before a choice both circles show "radio"; after a Yes, yesImg shows "selectedradio"
// and noImg "radio".
void CloseUpPhotographsViewController::showAnswer() {
  yesBtn->setSelected(rules_.yesSelected());
  noBtn->setSelected(rules_.noSelected());
  const auto answer = rules_.isProceed();
  yesImg->setImage(platform::UIImage::named(answer == true ? "selectedradio" : "radio"));
  noImg->setImage(platform::UIImage::named(answer == false ? "selectedradio" : "radio"));
}

// Nothing is reported without a question, without an answer, or when the current question is the
// recorded one. For a Yes, a photograph that sent_ still counts as unsaved is reported in place of
// the answer; otherwise the answer is reported with the question's text.
std::vector<UnsentThing> CloseUpPhotographsViewController::unsentThings() const {
  const auto question = rules_.question();
  if (!question || !rules_.isProceed() || rules_.currentQues() == recordedQuestion_) return {};
  if (*rules_.isProceed()) {
    if (auto held = sent_.unsaved("photograph for")) return {*held};
  }
  return {{"answer to", question->text}};
}

void CloseUpPhotographsViewController::yesBtnAction() {
  rules_.tapYes();
  showAnswer();
}

void CloseUpPhotographsViewController::noBtnAction() {
  rules_.tapNo();
  showAnswer();
}

// A No is recorded and moves on at once. A Yes offers the photo sources and leaves the question in
// place until showSaved advances it, so Next can be pressed again after a cancelled picker.
void CloseUpPhotographsViewController::nextBtnAction() {
  const auto answer = rules_.isProceed();
  if (!answer) return showAlert("Please select an option to proceed", "", "OK");
  if (*answer) {
    if (isOpenCamera == true) offerPhotoSources(sharedAs<CloseUpPhotographsViewController>());
    return;
  }
  // Both values are taken before nextQuestion moves the rules on, so that they describe the
  // question just answered. At question 2 the "NA" goes to optionalLeftSide and the head-area
  // screen opens; at any other number it goes to optionalRightSide and the next question is drawn.
  const bool leftSide = rules_.currentQues() == 2;
  recordedQuestion_ = rules_.currentQues();
  rules_.nextQuestion();
  (leftSide ? Stored::optionalLeftSide : Stored::optionalRightSide).set("NA");
  if (leftSide) return openHeadArea();
  setupQuestion();
}

UnsentThing CloseUpPhotographsViewController::cameraPhotograph() const {
  if (const auto question = rules_.question()) return UnsentThing("photograph for", question->text);
  return photographOf(photoTitle);
}

void CloseUpPhotographsViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  if (image) receivePhoto(image);
}

void CloseUpPhotographsViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                             const platform::UIImagePickerMediaInfo& info) {
  if (!info.originalImage) return;
  picker.dismiss(true);
  receivePhoto(info.originalImage);
}

void CloseUpPhotographsViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
  hideLoader(view());
}

// The delayed task owns the image but holds the screen weakly: if the screen is gone by then, the
// photograph is dropped without an upload. An image that jpegBase64 cannot encode ends in an
// alert, with the question and sent_ unchanged.
void CloseUpPhotographsViewController::receivePhoto(std::shared_ptr<platform::UIImage> image) {
  std::weak_ptr<CloseUpPhotographsViewController> weak = sharedAs<CloseUpPhotographsViewController>();
  platform::RunLoop::main().postAfter(kPhotoFollowUpDelay, [weak, image = std::move(image)] {
    auto self = weak.lock();
    if (!self) return;
    auto text = jpegBase64(*image);
    if (!text) return showAlert(unreadablePhotoTitle, "", "OK");
    self->uploadPhoto(*text);
  });
}

// The callbacks capture nothing and get the screen as a parameter, so this value does not keep the
// screen alive. photoDesc is read when the reply is examined, not when this is built.
GuidedPhotographPlace<CloseUpPhotographsViewController> CloseUpPhotographsViewController::scalpSide() const {
  return {.flare = isFlare,
          .shows =
              [](CloseUpPhotographsViewController& screen, const PhotographDataModel& reply) {
                return HeldThere{.pictures = optionalPhotoPaths(reply.data, screen.photoDesc)};
              },
          .saved = [](CloseUpPhotographsViewController& screen) { screen.showSaved(); }};
}

// The key is made from the body before the body is moved into the callback. sent_ notes the key,
// picture and wording before the sending starts, so showUploadError has a picture to look for if
// the reply is lost.
void CloseUpPhotographsViewController::uploadPhoto(const std::string& base64) {
  TextParameters body = photographUploadBody(photoTitle, photoDesc, base64);
  auto key = photographUploadKey(isFlare, body);
  sent_.leaving(key, base64, rules_.question() ? rules_.question()->text : photoTitle);
  sendGuidedPhotograph<CloseUpPhotographsViewController>(
      sharedAs<CloseUpPhotographsViewController>(), key, base64, scalpSide(),
      [key, body = std::move(body)](CloseUpPhotographsViewController& screen) { screen.savePhoto(key, body); });
}

void CloseUpPhotographsViewController::savePhoto(const std::shared_ptr<SubmissionKey>& key, const TextParameters& body) {
  saveGuidedPhotograph<CloseUpPhotographsViewController>(sharedAs<CloseUpPhotographsViewController>(), key, isFlare,
                                                         body, {});
}

// Retry takes the picture from sent_ and not from the camera, but uploadPhoto builds the body
// anew, so photoTitle and photoDesc must still be those of the same side.
void CloseUpPhotographsViewController::showUploadError(const std::shared_ptr<SubmissionKey>& key) {
  hideUploadIndicators(*this);
  tellGuidedPhotographInDoubt<CloseUpPhotographsViewController>(
      sharedAs<CloseUpPhotographsViewController>(), key, sent_.picture(), scalpSide(),
      [](CloseUpPhotographsViewController& screen) { screen.uploadPhoto(screen.sent_.picture()); });
}

// A refusal leaves rules_ and recordedQuestion_ as they were, so the question stays open.
void CloseUpPhotographsViewController::handleUploadReply(const ConsentModel& result) {
  if (!result.isSuccess) return showSaveRefusal(result);
  showSaved();
}

// Reached after a successful save and through the saved callback of scalpSide. The left side waits
// for OK before the head-area screen opens; otherwise the next question is drawn without waiting.
// recordedQuestion_ is set before nextQuestion, so that it names the question just saved and not
// the one that follows.
void CloseUpPhotographsViewController::showSaved() {
  recordedQuestion_ = rules_.currentQues();
  std::weak_ptr<CloseUpPhotographsViewController> weak = sharedAs<CloseUpPhotographsViewController>();
  if (rules_.isLeftSide()) {
    Stored::optionalLeftSide.set("true");
    return showAlertWithAction("Section 1 optional photographs saved successfully", "", "OK", [weak] {
      if (auto self = weak.lock()) self->openHeadArea();
    });
  }
  (rules_.currentQuestionCount() == 1 ? Stored::optionalRightSide : Stored::optionalLeftSide).set("true");
  // Comes before setupQuestion, which replaces photoTitle with that of the next question.
  showAlert(photoTitle + " photograph saved successfully", "", "OK");
  rules_.nextQuestion();
  setupQuestion();
}

// The lambda refers to the local copies by reference, so it is valid only while this call lasts
// and must not be kept for later.
void CloseUpPhotographsViewController::openHeadArea() {
  const auto reply = res;
  const std::string task = taskID;
  const bool flare = isFlare;
  pushScene<HeadAreaEstViewController>(*this, "Photograph", "HeadAreaEstViewController",
                                       [&](HeadAreaEstViewController& estimation) {
                                         estimation.res = reply;
                                         estimation.selectedPhotoGraph = "section1";
                                         estimation.taskID = task;
                                         estimation.isFlare = flare;
                                       });
}

// Sets isOptPhotoScreen before the view loads, since setupQuestion needs it for the texts and the
// camera. The stored photographs are moved into the screen, so the lambda can hand them over only
// once.
void pushScalpQuestions(platform::UIViewController& from, std::optional<PhotographModel> stored, bool flare,
                        const std::string& taskID) {
  pushScene<CloseUpPhotographsViewController>(from, "Photograph", "CloseUpPhotographsViewController",
                                              [&](CloseUpPhotographsViewController& closeUps) {
                                                closeUps.quesCount = 0;
                                                closeUps.isOptPhotoScreen = true;
                                                closeUps.res = std::move(stored);
                                                closeUps.isFlare = flare;
                                                closeUps.taskID = taskID;
                                              });
}

void CloseUpPhotographsViewController::backBtnAction() { returnToScene(*this, "Photograph", "PhotographViewController"); }

void CloseUpPhotographsViewController::notificationBtnAction() {
  pushScene(*this, "Main", "NotificationsViewController");
}

}  // namespace app
