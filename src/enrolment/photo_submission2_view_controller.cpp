/*
 * Lets a participant pick a body part from a front or a back list, photograph it and upload it, up
 * to three stored photographs. A tapped row is kept in selIndex until a picture arrives;
 * submitPhoto then builds the body and uploadPartImage sends it. The count is not raised locally:
 * after a save's reply the parts are fetched again, and pendingUploads_ keeps the upload's place
 * until that fetch answers. If the fetch fails, countUnread_ makes the next row tap or done tap
 * read the count first. A count of three leads to the waiting screen.
 */
#include "src/enrolment/photo_submission2_view_controller.h"

#include <algorithm>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/nib.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screening_photo_list.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/base/camera_opening.h"
#include "src/components/photo_source_sheet.h"
#include "src/components/photograph_in_doubt.h"
#include "src/enrolment/part_image_body.h"
#include "src/enrolment/photo_count_rules.h"
#include "src/enrolment/photo_submit_table_view_cell.h"
#include "src/enrolment/save_outcome.h"
#include "src/enrolment/scroll_indicator.h"
#include "src/enrolment/waiting_view_controller.h"
#include "src/components/profile_photos_handover.h"
#include "src/components/screen_request.h"
#include "src/components/scroll_slider.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

constexpr const char* kSpecialAreas = "Special Areas of Interest";

// A part without an id is sent as "0".
std::string partIdText(const List& part) { return std::to_string(part.id.value_or(0)); }

// Sets both colours in either state, so painting a side again leaves nothing of its earlier look.
void paintSide(platform::UILabel& label, bool active) {
  label.setBackgroundColor(active ? appCyan() : UIColor::white());
  label.setTextColor(active ? UIColor::white() : appNavy());
}

}  // namespace

void PhotoSubmission2ViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(UIColor::white());
  setView(root);
  const ScreenHeader header = makeScreenHeader("", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  titleLbl = header.title;
  takePhotsLbl = makeLabel(CGRect{16, 108, 358, 50}, "", "takePhotsLbl");
  contentLbl = makeLabel(CGRect{16, 160, 358, 56}, "Pick a body area below, on the front or the back of the body.",
                         "contentLbl");
  frontLbl = makeLabel(CGRect{16, 224, 175, 40}, "Front", "frontLbl");
  backLbl = makeLabel(CGRect{199, 224, 175, 40}, "Back", "backLbl");
  for (const auto& label : {frontLbl, backLbl}) {
    label->setTextAlignment(platform::NSTextAlignment::center);
    label->setFont(screenFont("Roboto-Bold", 18));
  }
  // The two buttons have no title and share the frames of the labels above. They are added to the
  // root after the labels, so they lie on top and take the taps while the labels show the text.
  frontBodyBtn = makeButton(CGRect{16, 224, 175, 40}, "", "frontBodyBtn");
  backBodyBtn = makeButton(CGRect{199, 224, 175, 40}, "", "backBodyBtn");
  photoSubmitTableview = std::make_shared<platform::UITableView>(CGRect{0, 276, 362, 420});
  photoSubmitTableview->setAccessibilityIdentifier("photoSubmitTableview");
  scrollHidingView = makeScrollStrip(CGRect{366, 276, 6, 420}, scrollSlider);
  reviewBtn = makeButton(CGRect{16, 716, 170, 52}, "Review", "reviewBtn");
  doneBtn = makeButton(CGRect{204, 716, 170, 52}, "NEXT", "doneBtn");
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, takePhotsLbl, contentLbl, frontLbl, backLbl, frontBodyBtn, backBodyBtn, photoSubmitTableview,
           scrollHidingView, reviewBtn, doneBtn}) {
    root->addSubview(child);
  }
}

void PhotoSubmission2ViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<PhotoSubmission2ViewController>();
  // Rows size themselves, so the table's content height starts from the estimate of 56 a row and
  // changes as rows are laid out. The scroll slider's range depends on that height.
  photoSubmitTableview->rowHeight = platform::UITableView::automaticDimension;
  photoSubmitTableview->estimatedRowHeight = 56;
  photoSubmitTableview->separatorStyle = platform::UITableView::SeparatorStyle::none;
  photoSubmitTableview->registerNib(platform::UINib::named(PhotoSubmitTableViewCell::identifier),
                                    PhotoSubmitTableViewCell::identifier);
  photoSubmitTableview->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  photoSubmitTableview->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
  frontBodyBtn->addTarget(self, &PhotoSubmission2ViewController::frontBodyBtnaction,
                          platform::UIControlEventTouchUpInside);
  backBodyBtn->addTarget(self, &PhotoSubmission2ViewController::backBodyBtnAction,
                         platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &PhotoSubmission2ViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  reviewBtn->addTarget(self, &PhotoSubmission2ViewController::reviewBtnAction, platform::UIControlEventTouchUpInside);
  doneBtn->addTarget(self, &PhotoSubmission2ViewController::doneBtnAction, platform::UIControlEventTouchUpInside);
  loadBodyPartList();
  setupPhotoSubmissionView();
}

// Puts the screen in the state of a count of zero: front side, first instruction, "NEXT" and a
// disabled review button, the same as photoCountTexts(0) gives. The part list's reply then
// replaces it with the real count.
void PhotoSubmission2ViewController::setupPhotoSubmissionView() {
  isFront = true;
  frontBodyBtn->setSelected(true);
  colourSides(true);
  titleLbl->setText("Photo Submission");
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(UIColor::white());
  backBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 17));
  contentLbl->setFont(screenFont("Roboto-Regular", 20));
  contentLbl->setTextColor(appNavy());
  takePhotsLbl->setFont(screenFont("Roboto-Regular", 18));
  takePhotsLbl->setTextColor(appNavy());
  takePhotsLbl->setText("Please choose your first photo from the following choices:");
  styleButton(*doneBtn, 8, appCyan(), UIColor::white());
  doneBtn->setTitle("NEXT", platform::UIControlStateNormal);
  doneBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  styleButton(*reviewBtn, 8, appLightGray(), UIColor::black());
  reviewBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  reviewBtn->setEnabled(false);
}

// Empties both lists first, because the reply appends to them and a second load would otherwise
// show the parts twice. The weak pointer lets a reply that comes after the screen is gone be
// dropped.
void PhotoSubmission2ViewController::loadBodyPartList() {
  backBodyParts.clear();
  frontBodyParts.clear();
  std::weak_ptr<PhotoSubmission2ViewController> weak = sharedAs<PhotoSubmission2ViewController>();
  viewModel.fetchBodyPartList(sharedAs<platform::UIViewController>(),
                              [weak](std::optional<std::string> errorText, std::optional<PhotoSubmissionModel> list) {
                                if (auto self = weak.lock()) self->handleBodyPartList(errorText, list);
                              });
}

void PhotoSubmission2ViewController::handleBodyPartList(const std::optional<std::string>& errorText,
                                                        const std::optional<PhotoSubmissionModel>& reply) {
  // The list is read again when the screen is opened again; the button only closes.
  if (errorText || !reply) return showAlert(errorText.value_or(reply_texts::noDataFound), "", "OK");
  const PhotoSubmissionModel* list = &*reply;
  // A reply without a count is taken as zero photographs.
  totalCount = list->totalCount.value_or(0);
  if (!list->list) return;
  for (const List& part : *list->list) {
    // A part whose type is neither of the two goes into no list and is not shown.
    if (part.type == "FRONT") frontBodyParts.push_back(part);
    if (part.type == "BACK") backBodyParts.push_back(part);
  }
  // Hands over at once when the server already holds three photographs, so a participant who opens
  // the screen again then goes straight on to the waiting screen.
  updatePhotoCountTexts();
  photoSubmitTableview->reloadData();
  setupScrollSlider();
}

// Changes only texts and the review button, and pushes no screen, so it suits callers that must
// not leave this screen yet. For a count of 3 the instruction stays as it was while the button
// reads "DONE"; for a count of 4 or -1 nothing changes.
void PhotoSubmission2ViewController::refreshPhotoCountTexts() {
  const auto texts = photoCountTexts(totalCount);
  if (!texts) return;
  if (texts->instruction) takePhotsLbl->setText(*texts->instruction);
  doneBtn->setTitle(texts->doneTitle, platform::UIControlStateNormal);
  reviewBtn->setEnabled(texts->reviewEnabled);
  if (texts->reviewEnabled) {
    styleButton(*reviewBtn, 8, appCyan(), UIColor::white());
  } else {
    styleButton(*reviewBtn, 8, appLightGray(), UIColor::black());
  }
}

// The variant that may leave the screen: the texts are set first, then a count of exactly three
// pushes the waiting screen. Use refreshPhotoCountTexts where an alert has to be read before that.
void PhotoSubmission2ViewController::updatePhotoCountTexts() {
  refreshPhotoCountTexts();
  if (totalCount == kMostScreeningPhotos) handOver();
}

void PhotoSubmission2ViewController::colourSides(bool front) {
  paintSide(*frontLbl, front);
  paintSide(*backLbl, !front);
}

// The button toggles, so a tap on the side already shown switches to the other one: with front
// selected, a tap clears it, isFront turns false and the back list appears. The table is reloaded
// because its rows depend on the side, and the slider is set after that from the new rows.
void PhotoSubmission2ViewController::frontBodyBtnaction() {
  frontBodyBtn->setSelected(!frontBodyBtn->isSelected());
  isFront = frontBodyBtn->isSelected();
  backBodyBtn->setSelected(!isFront);
  colourSides(isFront);
  photoSubmitTableview->reloadData();
  setupScrollSlider();
}

void PhotoSubmission2ViewController::backBodyBtnAction() {
  backBodyBtn->setSelected(!backBodyBtn->isSelected());
  isFront = !backBodyBtn->isSelected();
  frontBodyBtn->setSelected(isFront);
  colourSides(isFront);
  photoSubmitTableview->reloadData();
  setupScrollSlider();
}

void PhotoSubmission2ViewController::showFrontSide() {
  isFront = true;
  colourSides(true);
  backBodyBtn->setSelected(false);
}

void PhotoSubmission2ViewController::showBackSide() {
  isFront = false;
  colourSides(false);
  frontBodyBtn->setSelected(false);
}

void PhotoSubmission2ViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void PhotoSubmission2ViewController::reviewBtnAction() {
  pushScene<ProfilePhotosTarget>(*this, "Settings", "ProfilePhotosViewController",
                                 [](ProfilePhotosTarget& review) { review.prepareProfilePhotos(true, {}); });
}

void PhotoSubmission2ViewController::doneBtnAction() {
  // The step given here is this same method. It runs only once the read has succeeded and cleared
  // countUnread_, so the second run goes past this line and does not ask again.
  if (countUnread_) return readCountFirst([](PhotoSubmission2ViewController& screen) { screen.doneBtnAction(); });
  // One or two stored photographs are enough to finish; only a count of zero keeps the participant
  // here with a prompt.
  if (totalCount != 0) {
    doneBtn->setTitle("DONE", platform::UIControlStateNormal);
    return handOver();
  }
  takePhotsLbl->setText("Please choose your first photo from the following choices:");
  showAlert("Please select a body part to upload its image", "", "OK");
  doneBtn->setTitle("NEXT", platform::UIControlStateNormal);
}

void PhotoSubmission2ViewController::handOver() {
  pushScene<WaitingViewController>(*this, "Main", "WaitingViewController", [this](WaitingViewController& waiting) {
    waiting.isNotRefresh = true;
    waiting.messageStr = thankuMsg;
  });
}

int PhotoSubmission2ViewController::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(shownParts().size());
}

std::shared_ptr<platform::UITableViewCell> PhotoSubmission2ViewController::cellForRowAt(platform::UITableView& table,
                                                                                        platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<PhotoSubmitTableViewCell>(PhotoSubmitTableViewCell::identifier, indexPath);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // An index past the list returns the cell as dequeued, before any name is read.
  if (!cell || row >= shownParts().size()) return cell;
  // Cells are reused, so the picked look and the tick left by an earlier row are cleared before
  // the name is set.
  cell->showPicked(false);
  cell->tickImgView->setImage(nullptr);
  cell->photoPartLBl->setText(shownParts()[row].name.value_or(""));
  return cell;
}

// The checks run in a fixed order: an unread count is read before the limit is tested, and the
// limit is tested before any photograph is asked for. A special-areas part goes to its own screen;
// another part keeps its row and opens the source sheet.
void PhotoSubmission2ViewController::didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) {
  if (auto cell = std::dynamic_pointer_cast<PhotoSubmitTableViewCell>(table.cellForRow(indexPath))) {
    cell->showPicked(true);
  }
  if (countUnread_) {
    return readCountFirst([indexPath](PhotoSubmission2ViewController& screen) {
      // The table parameter is a reference from this call, so the later run uses the screen's own
      // table and carries only the index path.
      screen.didSelectRowAt(*screen.photoSubmitTableview, indexPath);
    });
  }
  // Uploads still out count as if stored, since each may yet be. With one photograph stored and
  // two on their way, 1 + 2 reaches 3 and a fourth is refused before it is taken.
  if (totalCount + pendingUploads_ >= kMostScreeningPhotos) {
    return showAlert("Cannot upload more than 3 photos", "", "OK");
  }
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= shownParts().size()) return;
  const List& part = shownParts()[row];
  if (part.name == kSpecialAreas) {
    // The weak pointer keeps the pushed screen from holding this one alive through its delegate.
    std::weak_ptr<SpecialAreaDelegate> self =
        std::static_pointer_cast<SpecialAreaDelegate>(sharedAs<PhotoSubmission2ViewController>());
    const bool front = isFront;
    pushScene<SpecialAreaPhotoViewController>(*this, "Main", "SpecialAreaPhotoViewController",
                                              [&](SpecialAreaPhotoViewController& special) {
                                                special.selIndex = indexPath.row;
                                                special.delegate = self;
                                                special.isFront = front;
                                                special.speacialAreaId = partIdText(part);
                                              });
    return;
  }
  // The picture arrives later through callbacks that do not say which row it is for, so the row is
  // remembered here.
  selIndex = indexPath.row;
  showPhotoSourceSheet();
}

void PhotoSubmission2ViewController::didDeselectRowAt(platform::UITableView& table, platform::IndexPath indexPath) {
  if (auto cell = std::dynamic_pointer_cast<PhotoSubmitTableViewCell>(table.cellForRow(indexPath))) {
    cell->showPicked(false);
  }
}

void PhotoSubmission2ViewController::showPhotoSourceSheet() {
  std::weak_ptr<PhotoSubmission2ViewController> weak = sharedAs<PhotoSubmission2ViewController>();
  // The closures hold the screen weakly, so a tap that comes after it is gone does nothing.
  presentPhotoSourceSheet(*this, {.camera =
                                      [weak] {
                                        if (auto screen = weak.lock()) screen->openCamera();
                                      },
                                  .gallery =
                                      [weak] {
                                        if (auto screen = weak.lock()) screen->openGallery();
                                      },
                                  .cancel = {}});
}

void PhotoSubmission2ViewController::openCamera() {
  presentCustomCamera(*this,
                      std::static_pointer_cast<CustomCameraDelegate>(sharedAs<PhotoSubmission2ViewController>()));
}

void PhotoSubmission2ViewController::openGallery() {
  presentPhotoLibrary(*this, std::static_pointer_cast<platform::UIImagePickerControllerDelegate>(
                                 sharedAs<PhotoSubmission2ViewController>()));
}

UnsentThing PhotoSubmission2ViewController::cameraPhotograph() const {
  const auto row = static_cast<std::size_t>(selIndex);
  // Without a valid row the photograph is described without a caption.
  if (row >= shownParts().size()) return photographOf(std::nullopt);
  return photographOf(screeningCaptionOf(shownParts()[row].name.value_or("")));
}

void PhotoSubmission2ViewController::didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) {
  if (image) submitPhoto(*image);
}

void PhotoSubmission2ViewController::didFinishPickingMedia(platform::UIImagePickerController& picker,
                                                           const platform::UIImagePickerMediaInfo& info) {
  if (!info.originalImage) return;
  picker.dismiss(true);
  submitPhoto(*info.originalImage);
}

void PhotoSubmission2ViewController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismiss(true);
}

// Serves both the camera and the photo library. The row chosen earlier is looked up again in the
// side shown now, which gives the part's name and id for the upload.
void PhotoSubmission2ViewController::submitPhoto(const platform::UIImage& photo) {
  // A negative selIndex becomes a huge unsigned value and fails the range check below, so no part
  // is read and nothing is sent.
  const auto row = static_cast<std::size_t>(selIndex);
  if (row >= shownParts().size()) return;
  const List& part = shownParts()[row];
  const auto body = partImageBody(photo, part.name.value_or(""), partIdText(part));
  if (!body) return;
  auto& rows = isFront ? selIndexFrontArr : selIndexBackArr;
  // Each row is noted once per side, even when its part is photographed again. It is noted when
  // the upload starts, before the outcome is known.
  if (std::find(rows.begin(), rows.end(), selIndex) == rows.end()) rows.push_back(selIndex);
  uploadPartImage(*body);
}

// Sends one photograph and records the state it left in, which failureStillToTell later compares
// with the new count. A retry comes through here too, so it gets a number and a snapshot of its
// own.
void PhotoSubmission2ViewController::uploadPartImage(const std::map<std::string, std::string>& body) {
  // The snapshot must be taken before pendingUploads_ is raised, or the save would count itself
  // and never be alone. A first upload with one photograph stored and none pending leaves as count
  // 1, number 1, alone.
  const SentScreeningSave sent{
      .countBefore = totalCount, .number = ++uploadsStarted_, .alone = pendingUploads_ == 0, .body = body};
  // Raised once for this upload and lowered when the recount after it answers, not when the save's
  // own reply comes. Every path that ends an upload therefore has to lead to one recount, or the
  // place toward the limit stays taken.
  ++pendingUploads_;
  std::weak_ptr<PhotoSubmission2ViewController> weak = sharedAs<PhotoSubmission2ViewController>();
  viewModel.savePartImage(
      sharedAs<platform::UIViewController>(), body,
      [weak, sent](std::optional<std::string> errorText, std::optional<ConsentModel> record) {
        if (auto self = weak.lock()) self->handlePartImageReply(errorText, record, sent);
      },
      {.offlineTitle = std::nullopt}, nullptr,
      // Nothing sent, and nothing known of the earlier save: the count is read again as it stands.
      [weak] {
        if (auto self = weak.lock()) self->recountStoredParts(false);
      });
}

// Sorts a save's outcome into three paths. A reply that refuses goes to tellRefusal, which does
// its own recount; a reply that accepts is recounted with no failure to tell; an error text is
// recounted with the not-saved title, which is shown only if the recount does not disprove it.
void PhotoSubmission2ViewController::handlePartImageReply(const std::optional<std::string>& errorText,
                                                          const std::optional<ConsentModel>& record,
                                                          const SentScreeningSave& sent) {
  // Lost, refused or stored, the save is counted by what the server holds after it: a lost reply
  // may have stored the part, and a refusal may come of parts the screen has not counted yet.
  // A save without a reply is not saved where the read after it finds nothing of it. A refusal is
  // certain whatever the count shows, and is told before anything else.
  if (!errorText) {
    // Returns here so that the upload is ended once: tellRefusal lowers pendingUploads_ itself,
    // and a second recount would lower it again.
    if (auto refusal = saveRefusalTitle(record)) return tellRefusal(*refusal, sent);
  }
  recountStoredParts(true, errorText ? std::optional<std::string>(photographNotSavedTitle) : std::nullopt, sent);
  photoSubmitTableview->reloadData();
  setupScrollSlider();
}

// Enters an upload made by the special-area screen into this screen's books. It takes a place
// toward the limit, and by raising uploadsStarted_ it stops an earlier save from claiming a growth
// of the count that may belong to this one.
void PhotoSubmission2ViewController::specialAreaUploadDidStart() {
  ++uploadsStarted_;
  ++pendingUploads_;
}

// The recount runs whether or not the photograph was saved, because it also gives back the place
// taken in specialAreaUploadDidStart. It passes false, so a third photograph changes the texts but
// pushes no screen from here.
void PhotoSubmission2ViewController::didSaveSpecialAreaPhoto(int row, bool saved, bool front) {
  if (saved) showSpecialAreaSaved(row, front);
  recountStoredParts(false);
}

// uploadsStarted_ stays as it is, since nothing new was sent.
void PhotoSubmission2ViewController::didFindSpecialAreaPhotoStored(int row, bool front) {
  showSpecialAreaSaved(row, front);
  // The save's own recount ended its upload already; this one counts what the read back found.
  ++pendingUploads_;
  recountStoredParts(false);
}

// Switches the table to the side the photograph belongs to before noting the row, so the row
// number is read against the right list. The side comes with the call, not from isFront, which
// showFrontSide and showBackSide set here.
void PhotoSubmission2ViewController::showSpecialAreaSaved(int row, bool front) {
  if (front) {
    showFrontSide();
  } else {
    showBackSide();
  }
  auto& rows = front ? selIndexFrontArr : selIndexBackArr;
  if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  photoSubmitTableview->reloadData();
  setupScrollSlider();
}

// A save names a part the server may hold already (the same part again, or the special area's
// other side), so the count is read back rather than counted up. The upload keeps its place
// toward the limit until then. A failed save is told once the count is known, unless the three
// parts are stored (the hand-over tells all there is) or the count shows the save stored: the
// failure then says nothing true.
void PhotoSubmission2ViewController::recountStoredParts(bool handOverAtLimit, std::optional<std::string> failure,
                                                        SentScreeningSave sent) {
  std::weak_ptr<PhotoSubmission2ViewController> weak = sharedAs<PhotoSubmission2ViewController>();
  viewModel.fetchBodyPartList(
      sharedAs<platform::UIViewController>(),
      [weak, handOverAtLimit, failure, sent](std::optional<std::string> errorText,
                                             std::optional<PhotoSubmissionModel> list) {
        auto self = weak.lock();
        if (!self) return;
        // Lowered before the outcome is looked at, so a failed read gives the place back as well.
        --self->pendingUploads_;
        if (errorText || !list) {
          // The count is read before the next step; a save that was told saved stays so.
          self->countUnread_ = true;
          // Neither the count nor the picture read: a save without a reply may have been saved.
          if (failure && self->viewModel.photographInDoubt()) return self->viewModel.tellInDoubt();
          // With the count unread there is nothing to check the failure against, so it is told as
          // it stands.
          if (failure) showAlert(*failure, "", "OK");
          return;
        }
        self->countUnread_ = false;
        self->totalCount = list->totalCount.value_or(0);
        // The same condition under which updatePhotoCountTexts pushes the waiting screen on the
        // next line. It is passed on so that no failure alert is raised over that push.
        const bool handingOver = handOverAtLimit && self->totalCount == kMostScreeningPhotos;
        handOverAtLimit ? self->updatePhotoCountTexts() : self->refreshPhotoCountTexts();
        // A lone save that left with count 1 and finds 2 tells nothing. If it finds 1 again, as a
        // retake of a held part would, the failure goes on to tellUnlessStored. Without a failure
        // the result is empty whatever sent holds.
        const auto told = failureStillToTell(failure, sent, self->totalCount, self->uploadsStarted_, handingOver);
        if (told) self->tellUnlessStored(*told, sent.body);
      });
}

// Refused, the photograph is not stored: told by its name, in the back end's words. The count read
// after it decides the rest: three parts held (an earlier save the screen never heard of among
// them) hand over once the participant has read why this one was not saved.
void PhotoSubmission2ViewController::tellRefusal(const std::string& words, const SentScreeningSave& sent) {
  // The body's description is the part's name as submitPhoto put it there, so the refused
  // photograph can be named even if another row has been picked since.
  const auto description = sent.body.find("description");
  const UnsentThing refused =
      photographOf(description == sent.body.end() ? std::nullopt : std::optional(screeningCaptionOf(description->second)));
  std::weak_ptr<PhotoSubmission2ViewController> weak = sharedAs<PhotoSubmission2ViewController>();
  viewModel.fetchBodyPartList(
      sharedAs<platform::UIViewController>(),
      [weak, words, refused](std::optional<std::string> errorText, std::optional<PhotoSubmissionModel> list) {
        auto self = weak.lock();
        if (!self) return;
        --self->pendingUploads_;
        // Set either way, so a successful read also clears a flag left by an earlier failed one.
        // The refusal is shown below in both cases.
        self->countUnread_ = errorText || !list;
        if (!self->countUnread_) {
          self->totalCount = list->totalCount.value_or(0);
          // Only refreshes the texts: the push at three waits for the alert's button.
          self->refreshPhotoCountTexts();
        }
        showAlertWithAction(refused.notice(), words, "OK", [weak] {
          auto screen = weak.lock();
          // Checked again when the button is tapped, because other uploads may have changed the
          // count or left it unread while the alert was up.
          if (screen && !screen->countUnread_ && screen->totalCount == kMostScreeningPhotos) screen->handOver();
        });
      });
}

// Before the next step, where a count read after a save failed: the step goes by the count the
// server holds now, so no photograph goes past the limit unseen. A read that fails again stops it.
void PhotoSubmission2ViewController::readCountFirst(std::function<void(PhotoSubmission2ViewController&)> step) {
  std::weak_ptr<PhotoSubmission2ViewController> weak = sharedAs<PhotoSubmission2ViewController>();
  viewModel.fetchBodyPartList(
      sharedAs<platform::UIViewController>(),
      [weak, step](std::optional<std::string> errorText, std::optional<PhotoSubmissionModel> list) {
        auto self = weak.lock();
        if (!self) return;
        if (errorText || !list) {
          // countUnread_ stays set, so the next tap tries the read again.
          return showAlert(errorText.value_or(reply_texts::noDataFound),
                           "The photographs the study holds could not be counted. Nothing was sent.", "OK");
        }
        // Cleared before the step runs; a step that tests the flag at its start would otherwise
        // ask for another read.
        self->countUnread_ = false;
        self->totalCount = list->totalCount.value_or(0);
        self->refreshPhotoCountTexts();
        step(*self);
      });
}

// The count cannot show a retake of a part already held: the part's picture read back tells
// whether the save is stored, and a stored one is told as nothing lost.
void PhotoSubmission2ViewController::tellUnlessStored(const std::string& failure,
                                                      const std::map<std::string, std::string>& body) {
  std::weak_ptr<PhotoSubmission2ViewController> weak = sharedAs<PhotoSubmission2ViewController>();
  // The body is copied into the closure because it is needed twice: now to find the part's stored
  // picture, and after a retry tap to send the same fields again.
  viewModel.findStoredPartImage(sharedAs<platform::UIViewController>(), body, [weak, failure, body](bool stored) {
    auto self = weak.lock();
    if (!self || stored) return;
    // Retry sends the very photograph again from the part list.
    offerPhotographAgain<PhotoSubmission2ViewController>(
        *self, failure, [body](PhotoSubmission2ViewController& screen) { screen.uploadPartImage(body); });
  });
}

// Call it after reloadData, since the slider's range comes from the table's content height, which
// differs between the front and the back list.
void PhotoSubmission2ViewController::setupScrollSlider() {
  placeScrollIndicator(*scrollSlider, scrollHidingView->frame().width(), photoSubmitTableview->frame().height());
  scrollSlider->setMaximumValue(tableScrollRange(photoSubmitTableview->contentSize().height));
}

void PhotoSubmission2ViewController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  // The range is read again on each scroll because self-sizing rows change the content height as
  // they appear. It is set before the value, which a slider limits to its maximum.
  scrollSlider->setMaximumValue(tableScrollRange(photoSubmitTableview->contentSize().height));
  scrollSlider->setValue(static_cast<float>(scrollView.contentOffset().y));
}

// At most one photograph is reported: the one the view model still holds as in doubt, with neither
// its saving nor its loss confirmed.
std::vector<UnsentThing> PhotoSubmission2ViewController::unsentThings() const {
  if (auto held = viewModel.photographInDoubt()) return {*held};
  return {};
}

}  // namespace app
