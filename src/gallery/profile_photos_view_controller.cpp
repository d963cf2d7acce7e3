/*
 * Lists the screening photographs and lets one be retaken when the screen was opened from
 * screening. The list comes from the back end or from the caller, and its pictures are then
 * downloaded one after another, each arrival starting the next. `photos` and `imgDataArr` are
 * paired by index, so they are cleared and filled together. A tapped row opens the review, and
 * `desc`, `id` and `preFileName` remember which photograph is to be replaced. Retake leads through
 * the source sheet to an upload, and an upload that ends in an error is checked against the stored
 * review before it is offered again.
 */
#include "src/gallery/profile_photos_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"
#include "src/base/jpeg_base64.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/camera_opening.h"
#include "src/components/photo_source_sheet.h"
#include "src/components/photograph_in_doubt.h"
#include "src/components/screen_request.h"
#include "src/gallery/profile_photos_table_view_cell.h"
#include "src/network/data_view_model.h"
#include "src/network/records/consent_data_model.h"

namespace app {

using platform::CGRect;

namespace {

// The review closes itself before the source sheet comes up.
constexpr platform::TimeInterval retakeSheetDelay = 0.5;

}  // namespace

void ProfilePhotosViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  auto header = makeScreenHeader("Screening Photos", "titleLbl", HeaderBell::shown);
  titleLbl = header.title;
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  bgView = std::make_shared<platform::UIView>(CGRect{0, 100, 390, 744});
  photosTableView = std::make_shared<platform::UITableView>(CGRect{15, 110, 360, 724});
  photosTableView->setAccessibilityIdentifier("photosTableView");
  photosTableView->setBackgroundColor(platform::UIColor::clear());
  root->addSubview(header.view);
  // Added before the table, so this background lies behind the table's clear one.
  root->addSubview(bgView);
  root->addSubview(photosTableView);
}

// Must be called before the view loads: viewDidLoad reads the flag once to choose between fetching
// the review and showing the one given here.
void ProfilePhotosViewController::prepareProfilePhotos(bool fromScreening, std::vector<ScreeningAccountModel> review) {
  isFromScreening = fromScreening;
  profileQuesArr = std::move(review);
}

void ProfilePhotosViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<ProfilePhotosViewController>();
  backBtn->addTarget(self, &ProfilePhotosViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &ProfilePhotosViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  photosTableView->registerClass<ProfilePhotosTableViewCell>(ProfilePhotosTableViewCell::nibName);
  photosTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  photosTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
  setTableAppearance();
  // From screening the list is read from the back end, and buildPhotoList runs when the reply
  // arrives; otherwise the list handed over is used at once.
  if (isFromScreening) return fetchScreeningData();
  buildPhotoList();
}

void ProfilePhotosViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setTableAppearance();
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
}

void ProfilePhotosViewController::setTableAppearance() {
  bgView->setBackgroundColor(appOffWhite());
  photosTableView->estimatedRowHeight = 200;
  photosTableView->rowHeight = platform::UITableView::automaticDimension;
  photosTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
}

// Tells a real departure from a passing one. Behind a presented screen, or after this screen
// itself opened the review or the notifications, everything is kept; otherwise the lists are
// emptied.
void ProfilePhotosViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  if (isCoveredByPresentation()) return;
  if (isFromSideMenu) return;
  photos.clear();
  imgDataArr.clear();
  auto navigation = navigationController();
  // The screen can be hidden while still on top of its navigation stack. It is popped then, since
  // its lists have just been emptied. After a normal back step another screen is on top, and the
  // check prevents a second pop.
  if (navigation && navigation->topViewController().get() == this) navigation->popViewController(true);
}

// Nothing is sent again from here: the list and its pictures are read again when the screen opens.
void ProfilePhotosViewController::showRequestError(const std::string& errorText) { showAlert(errorText, "", "OK"); }

void ProfilePhotosViewController::fetchScreeningData() {
  requestForScreen(
      sharedAs<ProfilePhotosViewController>(), screeningReviewRoute(), &DataViewModel::decodeScreeningReview,
      [](ProfilePhotosViewController& screen, const ScreeningDataModel& reply) {
        screen.viewModel->handleScreeningDataResponse(reply, std::nullopt, std::nullopt, screen.screeningReplyHandler());
      },
      [](ProfilePhotosViewController& screen, const RequestFailure& failure) {
        screen.viewModel->handleScreeningDataResponse(std::nullopt, std::nullopt, failure.text,
                                                      screen.screeningReplyHandler());
      },
      {.offlineTitle = std::nullopt});
}

// Makes the completion shared by the success and failure paths. It holds the screen weakly, so a
// reply that arrives after the screen is gone is dropped.
SettingsViewModel::ScreeningCompletion ProfilePhotosViewController::screeningReplyHandler() {
  std::weak_ptr<ProfilePhotosViewController> weak = sharedAs<ProfilePhotosViewController>();
  return [weak](std::optional<std::string> errorText, std::optional<std::vector<ScreeningAccountModel>> gathered) {
    auto self = weak.lock();
    if (!self) return;
    if (errorText) return self->showRequestError(*errorText);
    // The view model keeps what every reply brought; the screen shows all of it.
    self->profileQuesArr = gathered.value_or(std::vector<ScreeningAccountModel>{});
    // The number of pictures held decides which one is fetched next, so old pictures left here
    // would shift the new ones against their captions.
    self->photos.clear();
    self->imgDataArr.clear();
    self->buildPhotoList();
  };
}

void ProfilePhotosViewController::buildPhotoList() {
  photos = screeningPhotos(profileQuesArr);
  // Only the first picture is asked for here; handleStudyImage asks for the others in turn. An
  // empty list sends no request.
  if (!photos.empty()) fetchStudyImage(photos.front().path);
}

void ProfilePhotosViewController::fetchStudyImage(const std::string& path) {
  requestForScreen(
      sharedAs<ProfilePhotosViewController>(), WebApiType::GetStudyImages({{"imagePath", path}}),
      &DataViewModel::passStudyImageData,
      [](ProfilePhotosViewController& screen, const platform::Data& data) {
        screen.viewModel->handleStudyImageResponse(data, std::nullopt, std::nullopt, screen.studyImageHandler());
      },
      [](ProfilePhotosViewController& screen, const RequestFailure& failure) {
        screen.viewModel->handleStudyImageResponse(std::nullopt, std::nullopt, failure.text, screen.studyImageHandler());
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

// An error is shown and ends the chain of downloads, because the next request starts only from
// handleStudyImage. The rows that have already arrived stay.
SettingsViewModel::StudyImageCompletion ProfilePhotosViewController::studyImageHandler() {
  std::weak_ptr<ProfilePhotosViewController> weak = sharedAs<ProfilePhotosViewController>();
  return [weak](std::optional<std::string> errorText, std::optional<platform::Data> bytes) {
    auto self = weak.lock();
    if (!self) return;
    if (errorText) return self->showRequestError(*errorText);
    if (bytes) self->handleStudyImage(*bytes);
  };
}

void ProfilePhotosViewController::handleStudyImage(const platform::Data& data) {
  // Bytes that are no picture still take their row, so captions and pictures stay paired.
  if (imgDataArr.size() < shownScreeningPhotoLimit) imgDataArr.push_back(platform::UIImage::fromData(data));
  // The retake's file name is left alone: a download finishing after a row was chosen must not
  // make the upload replace nothing.
  photosTableView->reloadData();
  // The count after adding is also the index of the next picture. With three photographs, the
  // first arrival gives 1 and fetches `photos[1]`, the second gives 2 and fetches `photos[2]`, and
  // the third gives 3, which is not below the size, so the chain stops. The display limit stops it
  // in the same way.
  const std::size_t next = imgDataArr.size();
  if (next < shownScreeningPhotoLimit && next < photos.size()) fetchStudyImage(photos[next].path);
}

int ProfilePhotosViewController::numberOfRowsInSection(platform::UITableView&, int) {
  // Counts the pictures received and not the photographs listed, so the table grows by a row with
  // each download.
  return static_cast<int>(imgDataArr.size());
}

std::shared_ptr<platform::UITableViewCell> ProfilePhotosViewController::cellForRowAt(platform::UITableView& table,
                                                                                     platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<ProfilePhotosTableViewCell>(ProfilePhotosTableViewCell::nibName, indexPath);
  if (!cell) {
    cell = std::make_shared<ProfilePhotosTableViewCell>(platform::UITableViewCell::Style::defaultStyle,
                                                        ProfilePhotosTableViewCell::nibName);
  }
  cell->setBackgroundColor(appOffWhite());
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Both lists are checked because they are filled at different times; a row outside either keeps
  // the cell without new contents.
  if (row < imgDataArr.size() && row < photos.size()) {
    cell->imgTitleLbl->setText(photos[row].caption);
    cell->bodyImgView->setImage(imgDataArr[row]);
  }
  return cell;
}

void ProfilePhotosViewController::didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) {
  // From the account the rows only show: a tap opens nothing, so the row does not stay grey.
  if (!isFromScreening) return table.deselectRow(indexPath, true);
  if (indexPath.row >= 0) openReview(static_cast<std::size_t>(indexPath.row));
}

void ProfilePhotosViewController::openReview(std::size_t row) {
  // A row can be opened only once its picture has arrived, since the review shows the downloaded
  // image and does not fetch it again.
  if (row >= imgDataArr.size() || row >= photos.size()) return;
  auto review = platform::UIStoryboard::named("PhotosView")->instantiateViewController("PhotoReviewViewController");
  auto navigation = navigationController();
  if (!review || !navigation) return;
  // The storyboard returns a plain view controller, so the values are handed over only if it takes
  // part in the review interface.
  if (auto* target = dynamic_cast<PhotoReviewTarget*>(review.get())) {
    PhotoReviewValues values;
    values.showingImage = imgDataArr[row];
    values.showRetakeButton = true;
    values.photoName = photos[row].caption;
    // The one index that retakePhoto accepts. The chosen row is not carried by it but by the
    // fields set below.
    values.photoIndex = 0;
    values.delegate = std::static_pointer_cast<PhotoReviewDelegate>(sharedAs<ProfilePhotosViewController>());
    target->preparePhotoReview(values);
  }
  review->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  // Set before presenting, so that viewDidDisappear keeps the lists and does not pop the screen
  // that the retake comes back to.
  isFromSideMenu = true;
  // These three fields are what the upload sends later; they keep the photograph's identity while
  // the review and the camera or library are open.
  desc = photos[row].caption;
  id = std::to_string(photos[row].recordId);
  preFileName = photos[row].fileName;
  navigation->present(review, false);
}

void ProfilePhotosViewController::retakePhoto(int index) {
  if (index != 0) return platform::Log::info("Invalid");
  std::weak_ptr<ProfilePhotosViewController> weak = sharedAs<ProfilePhotosViewController>();
  // The screen may be closed during the delay, so it is held weakly and the sheet is then not
  // shown.
  platform::RunLoop::main().postAfter(retakeSheetDelay, [weak] {
    if (auto self = weak.lock()) self->showPhotoSourceSheet();
  });
}

void ProfilePhotosViewController::showPhotoSourceSheet() {
  // The indicator goes up before the sheet, and each way out has to take it down: the camera
  // choice once the camera is presented, cancel at once, and the library when a picture is
  // uploaded or the picker is cancelled.
  showLoader(view());
  std::weak_ptr<ProfilePhotosViewController> weak = sharedAs<ProfilePhotosViewController>();
  presentPhotoSourceSheet(
      *this, {.camera =
                  [weak] {
                    auto self = weak.lock();
                    if (!self) return;
                    presentCustomCamera(*self, std::static_pointer_cast<CustomCameraDelegate>(self));
                    hideLoader(self->view());
                  },
              .gallery =
                  [weak] {
                    if (auto self = weak.lock())
                      presentPhotoLibrary(*self, std::static_pointer_cast<platform::UIImagePickerControllerDelegate>(self));
                  },
              .cancel =
                  [weak] {
                    if (auto self = weak.lock()) hideLoader(self->view());
                  }});
}

UnsentThing ProfilePhotosViewController::cameraPhotograph() const {
  // Names the photograph by the caption remembered when its review was opened.
  return photographOf(desc);
}

void ProfilePhotosViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  if (image) uploadPartImage(image);
}

void ProfilePhotosViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                        const platform::UIImagePickerMediaInfo& info) {
  if (!info.originalImage) return;
  // The picker closes before the upload begins, so that a later alert does not have to appear over
  // it.
  picker.dismiss(true);
  uploadPartImage(info.originalImage);
}

void ProfilePhotosViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
  // Choosing the library left the indicator up, and no upload follows a cancel to take it down.
  hideLoader(view());
}

void ProfilePhotosViewController::uploadPartImage(const std::shared_ptr<platform::UIImage>& photo) {
  // The library's indicator goes: the upload itself runs without one, as the camera or picker closes.
  hideLoader(view());
  // A photograph that cannot be encoded becomes empty text, which leads to the alert below and not
  // to a request without a picture.
  const std::string partImage = jpegBase64(*photo).value_or("");
  // Queued: the camera that brought the photograph closes first.
  if (partImage.empty()) return postAlert(unreadablePhotoTitle, "OK");
  sendRetake({{"description", desc.value_or("")},
              {"id", id.value_or("")},
              {"partImage", partImage},
              {"prevFileName", preFileName}});
}

// Sends one retake and sorts the outcome. The body is copied into the completion, so a check or a
// repeat after an error works with exactly what was sent, even if the remembered fields have
// changed since.
void ProfilePhotosViewController::sendRetake(const std::map<std::string, std::string>& body) {
  std::weak_ptr<ProfilePhotosViewController> weak = sharedAs<ProfilePhotosViewController>();
  PSViewModel.savePartImage(
      sharedAs<platform::UIViewController>(), body,
      [weak, body](std::optional<std::string> errorText, std::optional<ConsentModel> record) {
        auto self = weak.lock();
        if (!self) return;
        // An error does not prove that the photograph was not stored, so the stored review is
        // consulted before anything is said.
        if (errorText) return self->readBackAfterFailure(body);
        if (!record) return;
        if (record->isSuccess) return self->showRetakeSaved();
        // A refusal is told in the back end's words.
        self->showRequestError(record->responseMessage.empty() ? photographNotSavedTitle : record->responseMessage);
      },
      {.offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

// A retake whose reply was lost may be stored: the review read back tells, and a retake it shows
// is told as saved, never as lost; one it does not show is not saved, and Retry sends it again.
void ProfilePhotosViewController::readBackAfterFailure(const std::map<std::string, std::string>& body) {
  std::weak_ptr<ProfilePhotosViewController> weak = sharedAs<ProfilePhotosViewController>();
  PSViewModel.findStoredPartImage(sharedAs<platform::UIViewController>(), body, [weak, body](bool stored) {
    auto self = weak.lock();
    if (!self) return;
    if (stored) return self->showRetakeSaved();
    // Retry goes through sendRetake with the same body, so a second error is read back in the same
    // way.
    offerPhotographAgain<ProfilePhotosViewController>(
        *self, photographNotSavedTitle, [body](ProfilePhotosViewController& screen) { screen.sendRetake(body); });
  });
}

// The new picture is not put into the list here; OK closes the screen, and the alert's action does
// nothing if the screen has already gone.
void ProfilePhotosViewController::showRetakeSaved() {
  std::weak_ptr<ProfilePhotosViewController> weak = sharedAs<ProfilePhotosViewController>();
  showAlertWithAction("Image updated successfully", "", "OK", [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto navigation = self->navigationController()) navigation->popViewController(true);
  });
}

void ProfilePhotosViewController::backBtnAction() {
  // Cleared because this is a real departure: a flag left from an earlier review would make
  // viewDidDisappear keep the lists.
  isFromSideMenu = false;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void ProfilePhotosViewController::notificationBtnAction() {
  // Marks the coming disappearance as temporary, so the list is still there on return from the
  // notifications.
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

std::vector<UnsentThing> ProfilePhotosViewController::unsentThings() const {
  // Reports at most one photograph, the one whose fate the view model still holds as uncertain;
  // otherwise the list is empty.
  if (auto held = PSViewModel.photographInDoubt()) return {*held};
  return {};
}

}  // namespace app
