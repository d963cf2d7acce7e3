/*
 * Shows a photograph handed over by another screen, takes a title for it and saves both as a diary
 * entry. Save checks the title and the signed-in user, then passes the entry to the form
 * submission, which sends it through sendEntry under a key. A reply that states its result ends in
 * an alert; one that does not leads to reading the diary back. After a confirmed save the diary
 * hub is pushed on top, and this screen closes when the participant returns to it. The app-wide
 * navigation flags decide whether it stays in the stack meanwhile.
 */
#include "src/diaries/photos_diary_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/diaries/diary_navigation.h"
#include "src/diaries/my_diary_view_controller.h"
#include "src/diaries/photos_diary_view_model.h"
#include "src/network/data_view_model.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/components/screen_request.h"
#include "src/components/form_lists.h"
#include "src/network/records/photo_diary_data_model.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void PhotosDiaryViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  auto header = makeScreenHeader("Photo Diary", "titleHeading", HeaderBell::shown);
  backBtn = header.backButton;
  titleHeading = header.title;
  notificationBtn = header.notificationButton;
  bgView = std::make_shared<platform::UIView>(CGRect{0, 100, 390, 744});
  bgView->setBackgroundColor(appOffWhite());
  photoImgView = std::make_shared<platform::UIImageView>(CGRect{24, 120, 342, 380});
  photoImgView->setAccessibilityIdentifier("photoImgView");
  photoImgView->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  titleLbl = makeLabel(CGRect{24, 520, 342, 26}, "Title", "titleLbl");
  titleField = makeEntryField(CGRect{24, 550, 342, 44}, "titleField");
  titleField->setPlaceholder("Enter a title");
  titleField->setBackgroundColor(UIColor::white());
  saveBtn = makeButton(CGRect{24, 740, 342, 52}, "Save", "saveBtn");
  // The children are listed from back to front. The background covers everything from 100 down to
  // 844, so it comes first; added later it would hide the photograph and the fields.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bgView, header.view, photoImgView, titleLbl, titleField, saveBtn}) {
    root->addSubview(child);
  }
}

void PhotosDiaryViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpView();
  auto self = sharedAs<PhotosDiaryViewController>();
  saveBtn->addTarget(self, &PhotosDiaryViewController::saveBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &PhotosDiaryViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &PhotosDiaryViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
}

std::vector<UnsentThing> PhotosDiaryViewController::unsentThings() const {
  // A photograph without a title already counts as unsent. The words come from entryWords, as in
  // giving, so the outcome asked for is that of exactly what Save would send.
  if (isSaved || selPhotoStr.empty()) return {};
  return {{"photo-diary entry", titleField->text(), submission.outcome(entryWords(titleField->text().value_or("")))}};
}

// The title and the photograph together identify the entry, so changing either gives different
// words.
std::string PhotosDiaryViewController::entryWords(const std::string& title) const { return title + "\n" + selPhotoStr; }

// Must run before the view loads, because setUpView puts photoImg on the screen once. The image is
// only displayed; the Base64 text is what gets sent, so both must be of the same photograph.
void PhotosDiaryViewController::prepareWithPhoto(std::shared_ptr<platform::UIImage> photo, std::string base64JPEG) {
  photoImg = std::move(photo);
  selPhotoStr = std::move(base64JPEG);
}

void PhotosDiaryViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleButton(*saveBtn, 26, appCyan(), UIColor::white());
  photoImgView->setImage(photoImg);
  titleLbl->setFont(screenFont("Roboto-Regular", 17));
  titleLbl->setTextColor(appNavy());
  titleField->setFont(screenFont("Roboto-Regular", 17));
}

void PhotosDiaryViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Only a saved entry closes on return (from the hub pushed over it); back from the alerts, the
  // typed title and the photograph are still to be saved.
  if (!isSaved || !isFromSideMenu) return;
  // Both conditions are set by the action of the saved alert, so this runs on the way back from
  // the hub it pushed.
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void PhotosDiaryViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // An alert or another presented screen covers this one without leaving it, so the entry stays
  // open.
  if (isCoveredByPresentation()) return;
  // This is the state the saved alert sets before pushing the hub: the screen stays beneath it and
  // viewWillAppear closes it later.
  if (isFromSideMenu && !isTabBarItemSelected) return;
  auto navigation = navigationController();
  // Pops only while this screen is still on top. If another was pushed over it, or it has already
  // been popped, the stack is left alone.
  if (navigation && navigation->topViewController().get() == this) navigation->popViewController(true);
}

void PhotosDiaryViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // Told of every disappearance, with no test here of whether the screen was closed or only
  // covered.
  submission.disappeared(*this);
}

void PhotosDiaryViewController::saveBtnAction() {
  const auto& title = titleField->text();
  if (!title) return;
  if (title->empty()) return showAlert("", "Please enter title", "OK");
  savePhotoDiary(selPhotoStr, *title);
}

FormGiving PhotosDiaryViewController::giving(const std::string& title) const {
  // The picture goes along with the title because titles repeat: the title alone could not tell
  // this entry from an earlier one.
  return {entryWords(title), {}, photoDiaryListedAs(title), SentPicture::fromBase64(selPhotoStr)};
}

// The photo passed must be selPhotoStr: the body is built from the parameter, while giving reads
// the member, and the two must describe the same entry.
void PhotosDiaryViewController::savePhotoDiary(const std::string& photo, const std::string& title) {
  const auto userId = storedUserId();
  // Without a stored user there is no diary list to check against, so nothing is sent; the title
  // and the photograph stay on the screen.
  if (!userId) return showAlert("Failed", "Please sign in again to save to your diary.", "OK");
  submitFormThing<PhotosDiaryViewController, PhotoDiaryDataModel>(
      sharedAs<PhotosDiaryViewController>(), &PhotosDiaryViewController::submission, giving(title),
      photoDiaryList(*userId), sending(photo, title),
      [](PhotosDiaryViewController& screen) { screen.showSavedAlert(); });
}

std::function<void(PhotosDiaryViewController&, FormSubmission::Outgoing)> PhotosDiaryViewController::sending(
    const std::string& photo, const std::string& title) {
  // The body is built now and captured by value, so typing in the field later does not change what
  // is sent. The screen comes in as an argument rather than a capture, so the function does not
  // keep it alive.
  return [body = PhotosDiaryViewModel::saveBody(title, photo), title](PhotosDiaryViewController& screen,
                                                                      const FormSubmission::Outgoing& out) {
    screen.sendEntry(body, title, out.key);
  };
}

void PhotosDiaryViewController::sendEntry(const TextParameters& body, const std::string& title,
                                          const std::shared_ptr<SubmissionKey>& key) {
  requestForScreen(
      sharedAs<PhotosDiaryViewController>(), WebApiType::SaveUserPhotoDiary(body),
      &DataViewModel::decodePhotoDiaryReply,
      [](PhotosDiaryViewController& screen, ForgotPassModel reply) {
        screen.handleSaveReply(std::nullopt, reply.data.isSuccess, reply.data.responseMessage);
      },
      [title](PhotosDiaryViewController& screen, const RequestFailure& failure) {
        // A failure that states no result leaves it open whether the entry was stored, so the
        // diary is read before anything is told. The title is the one sent, not what the field may
        // hold by now.
        if (!failure.stated) return screen.readBackEntry(title);
        screen.handleSaveReply(failure.text, std::nullopt, "");
      },
      {.offlineTitle = std::nullopt, .submission = key});
}

void PhotosDiaryViewController::readBackEntry(const std::string& title) {
  const auto userId = storedUserId();
  if (!userId) return showInDoubtAlert(*this);
  // Takes the same giving, list and sending as savePhotoDiary, rebuilt for the title that was
  // sent, so the entry looked for is the entry submitted.
  tellFormThingInDoubt<PhotosDiaryViewController, PhotoDiaryDataModel>(
      sharedAs<PhotosDiaryViewController>(), &PhotosDiaryViewController::submission, giving(title),
      photoDiaryList(*userId), [](PhotosDiaryViewController& screen) { screen.showSavedAlert(); }, nullptr,
      sending(selPhotoStr, title));
}

void PhotosDiaryViewController::handleSaveReply(const std::optional<std::string>& errorText,
                                                std::optional<bool> success, const std::string& message) {
  if (errorText) return showAlert(*errorText, "", "OK");
  // A reply without a success value counts as not saved and shows the failure alert with the
  // reply's message.
  if (success.value_or(false)) return showSavedAlert();
  showAlert("Failed", message, "OK");
}

void PhotosDiaryViewController::showSavedAlert() {
  // The alert's action holds the screen weakly, so a waiting alert does not keep a closed screen
  // alive.
  std::weak_ptr<PhotosDiaryViewController> weak = sharedAs<PhotosDiaryViewController>();
  showAlertWithAction("Image saved to your diary", "", "OK", [weak] {
    auto self = weak.lock();
    if (!self) return;
    // The flags are set before the push because viewWillDisappear and viewWillAppear read them:
    // the first must leave this screen under the hub, the second must close it on return.
    self->isSaved = true;
    isTabBarItemSelected = false;
    isFromSideMenu = true;
    pushScene<MyDiaryViewController>(*self, "MyDiary", "MyDiaryViewController",
                                     [](MyDiaryViewController& hub) { hub.selectedSegment = "1"; });
  });
}

void PhotosDiaryViewController::notificationBtnAction() { openNotificationList(*this); }

void PhotosDiaryViewController::backBtnAction() { leaveDiaryScreen(*this); }

}  // namespace app
