/*
 * Loads the stored pictures of one photograph section, shows them in four fixed tiles and a
 * collection list, and lets a picture be opened, retaken and replaced. An appearance requests the
 * stored photographs, and handleStoredPhotographs() spreads the reply over the file-name lists and
 * image views. List tiles fetch their pictures when they are about to be displayed and share them
 * through imageCache. Opening a picture first records the name of its stored file, and a newly
 * picked image passes a blur and darkness check before it is uploaded. The order front, left,
 * right, back, numbered 0 to 3, ties lists, views and review indexes together.
 */
#include "src/photographs/full_body_review_view_controller.h"

#include <tuple>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "src/base/alerts.h"
#include "src/base/error_alert_title.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_routing.h"
#include "src/base/image_quality_check.h"
#include "src/components/review_images_collection_view_cell.h"
#include "src/photographs/full_body_view_controller.h"
#include "src/network/data_view_model.h"
#include "src/photographs/photograph_requests.h"
#include "src/photographs/photograph_screen_layout.h"
#include "src/photographs/photograph_sections.h"
#include "src/photographs/review_retake_texts.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void FullBodyReviewViewController::loadView() {
  auto screen = makePhotographScreen(*this, HeaderBell::none);
  auto root = screen.root;
  bgView = screen.bgView;
  backBtn = screen.header.backButton;
  titleLbl = screen.header.title;
  introLbl1 = makeLabel(CGRect{24, 108, 342, 30}, "", "introLbl1");
  introLbl = makeLabel(CGRect{24, 140, 342, 92}, "", "introLbl");
  root->addSubview(introLbl1);
  root->addSubview(introLbl);
  // The tiles form two rows, front and left above right and back. Each returned tile carries an
  // image view, a name label and a tap button; the first two are kept in members because
  // openFixedReview() reads the picture and title from them.
  auto front = makePhotoTile(*root, CGRect{24, 240, 160, 130}, "Front", "fullFrontBtn");
  auto left = makePhotoTile(*root, CGRect{206, 240, 160, 130}, "Left side", "fullLeftSideBtn");
  auto right = makePhotoTile(*root, CGRect{24, 404, 160, 130}, "Right side", "fullRightSideBtn");
  auto back = makePhotoTile(*root, CGRect{206, 404, 160, 130}, "Back", "fullBackBtn");
  frontImgView = front.image;
  fullFrontLbl = front.name;
  leftImgView = left.image;
  fullLeftSideLbl = left.name;
  rightImgView = right.image;
  fullRightSideLbl = right.name;
  backImgView = back.image;
  fullBackLbl = back.name;
  auto self = sharedAs<FullBodyReviewViewController>();
  front.tap->addTarget(self, &FullBodyReviewViewController::fullFrontClickedAction,
                       platform::UIControlEventTouchUpInside);
  left.tap->addTarget(self, &FullBodyReviewViewController::fullLeftClickedAction,
                      platform::UIControlEventTouchUpInside);
  right.tap->addTarget(self, &FullBodyReviewViewController::fullRightClicked, platform::UIControlEventTouchUpInside);
  back.tap->addTarget(self, &FullBodyReviewViewController::fullBackClicked, platform::UIControlEventTouchUpInside);
  // This layout is a starting value that setupReviewScreen() replaces with one that has insets and
  // spacing.
  imagesCollectionView = std::make_shared<platform::UICollectionView>(
      CGRect{0, 566, 390, 136}, std::make_shared<platform::UICollectionViewFlowLayout>());
  imagesCollectionView->setAccessibilityIdentifier("imagesCollectionView");
  imagesCollectionView->setBackgroundColor(UIColor::clear());
  root->addSubview(imagesCollectionView);
  std::tie(prevBtn, nextBtn) = makePreviousNextButtons(*root);
}

// The buttons and labels used here come from loadView(), so the view has to be built before this
// runs.
void FullBodyReviewViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<FullBodyReviewViewController>();
  nextBtn->addTarget(self, &FullBodyReviewViewController::nextBtnAction, platform::UIControlEventTouchUpInside);
  prevBtn->addTarget(self, &FullBodyReviewViewController::prevBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &FullBodyReviewViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  setupReviewScreen();
}

void FullBodyReviewViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The flag is set when a photograph is opened and works once: the next appearance clears it and
  // skips the request, and the one after that loads again.
  if (isCheckingReview) {
    isCheckingReview = false;
    return;
  }
  loadStoredPhotographs();
}

void FullBodyReviewViewController::setupReviewScreen() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleHeaderTitle(*titleLbl);
  bgView->setBackgroundColor(appOffWhite());
  styleNavyText(*introLbl1, "Roboto-Bold", 17);
  styleNavyText(*introLbl, "Roboto-Regular", 17);
  styleActionButton(*nextBtn);
  styleActionButton(*prevBtn);
  // The section number is shown counting from 1, so bodyType 0 reads "Section 1 Review". A value
  // outside the known sections gets the general title instead of a wrong number.
  introLbl1->setText(bodyType >= 0 && bodyType < kPhotographSectionCount
                         ? "Section " + std::to_string(bodyType + 1) + " Review"
                         : "Full Body Review");
  introLbl->setText(
      "1. You will review all  pictures at once. \n 2. Click to expand any photo. \n 3. Select 'Retake' or 'OK' for "
      "each photo.");
  // The controller has several bases, so the casts pick out the interface the collection view
  // expects.
  imagesCollectionView->setDataSource(
      std::static_pointer_cast<platform::UICollectionViewDataSource>(sharedAs<FullBodyReviewViewController>()));
  imagesCollectionView->setDelegate(
      std::static_pointer_cast<platform::UICollectionViewDelegate>(sharedAs<FullBodyReviewViewController>()));
  auto layout = std::make_shared<platform::UICollectionViewFlowLayout>();
  // These insets and the spacing are part of the width calculation in sizeForItemAt(), so the two
  // have to change together.
  layout->setSectionInset(platform::UIEdgeInsets{15, 15, 15, 15});
  layout->setMinimumLineSpacing(15);
  layout->setMinimumInteritemSpacing(15);
  imagesCollectionView->setCollectionViewLayout(layout);
  // The nib is registered under the same name that cellForItemAt() dequeues by.
  imagesCollectionView->registerNib(platform::UINib::named(ReviewImagesCollectionViewCell::nibName),
                                    ReviewImagesCollectionViewCell::nibName);
}

namespace {

// The review's words for a refused read ("Please login again"); a read that got no reply is told
// as the network failure it is, never as a sign-in to make again.
std::string reviewFailureTitle(const RequestFailure& failure) {
  if (failure.transport) return alertTitleForError(failure.text, ErrorTitleList::network);
  return "Please login again";
}

}  // namespace

void FullBodyReviewViewController::handleStoredPhotographs(const std::optional<RequestFailure>& failure,
                                                           const std::optional<PhotographModel>& model) {
  // A failure returns before any member is changed, so the photographs from an earlier reply stay
  // on screen and can still be opened.
  if (failure) return showAlert(reviewFailureTitle(*failure), "", "OK");
  // Kept whole because nextBtnAction() hands the reply on to the next section's capture screen.
  responcePhotos = model;
  photosDetailArray.clear();
  if (!model) return;
  // The reply's lists name the files a retake replaces.
  if (const auto lists = sectionViewLists(*model, bodyType)) {
    // The pointers follow the order of the section's view lists, and the image views passed below
    // follow the same order. Changing one of them alone would pair a picture with another view's
    // file name.
    std::vector<Optional>* stored[] = {&fullBodyFrontImg, &fullBodyLeftImg, &fullBodyRightImg, &fullBodyBackImg};
    // A view without a stored list gets an empty vector, so names from an earlier reply do not
    // linger and get used for a retake.
    for (std::size_t part = 0; part < std::size(stored); ++part) {
      *stored[part] = (*lists)[part]->value_or(std::vector<Optional>{});
    }
  }
  showStoredPhotographs(*model, bodyType, {frontImgView, leftImgView, rightImgView, backImgView});
}

// Gives an empty string for an item outside the list or a key the entry lacks, so callers need no
// checks of their own. The negative test comes before the cast, which would otherwise turn -1 into
// a huge index.
std::string FullBodyReviewViewController::entryValue(int item, const std::string& key) const {
  if (item < 0 || static_cast<std::size_t>(item) >= photosDetailArray.size()) return "";
  const auto& entry = photosDetailArray[static_cast<std::size_t>(item)];
  const auto found = entry.find(key);
  return found == entry.end() ? "" : found->second;
}

int FullBodyReviewViewController::numberOfItemsInSection(platform::UICollectionView&, int) {
  return static_cast<int>(photosDetailArray.size());
}

std::shared_ptr<platform::UICollectionViewCell> FullBodyReviewViewController::cellForItemAt(
    platform::UICollectionView& collection, platform::IndexPath indexPath) {
  auto cell = collection.dequeueReusableCell<ReviewImagesCollectionViewCell>(ReviewImagesCollectionViewCell::nibName,
                                                                             indexPath);
  // The collection view needs some cell back, so a failed dequeue yields a plain one, which
  // willDisplay() then ignores.
  if (!cell) return std::make_shared<platform::UICollectionViewCell>();
  cell->placeholderImage->setContentMode(platform::UIViewContentMode::scaleAspectFill);
  cell->photoNameLabel->setText(entryValue(indexPath.item(), "bodyPart"));
  // A picture not yet in the cache is left to willDisplay(), which sets the placeholder and starts
  // the download.
  const auto cached = imageCache.find(entryValue(indexPath.item(), "url"));
  if (cached != imageCache.end()) cell->placeholderImage->setImage(cached->second);
  return cell;
}

// Starts downloads as tiles come into view, not for the whole list at once. A cached picture ends
// the method early without a request.
void FullBodyReviewViewController::willDisplay(platform::UICollectionView&, platform::UICollectionViewCell& cell,
                                               platform::IndexPath indexPath) {
  auto* tile = dynamic_cast<ReviewImagesCollectionViewCell*>(&cell);
  if (!tile) return;
  const std::string path = entryValue(indexPath.item(), "url");
  const auto cached = imageCache.find(path);
  if (cached != imageCache.end()) return tile->placeholderImage->setImage(cached->second);
  // A reused cell may still show another item's picture, so the placeholder replaces it until the
  // right one arrives.
  tile->placeholderImage->setImage(platform::UIImage::named("placeholderImg"));
  ++runningDownloads;
  downloadReviewImage(path, indexPath);
}

// Both outcomes go to showDownloadedImage(), with either a failure or the bytes filled in. The
// path and index are captured by value because the callbacks can run after this method has
// returned, and the screen is handed to them as an argument instead of being captured.
void FullBodyReviewViewController::downloadReviewImage(const std::string& path, platform::IndexPath indexPath) {
  requestForScreen(
      sharedAs<FullBodyReviewViewController>(), WebApiType::GetSurveyImages({{"imagePath", path}}),
      &DataViewModel::passSurveyImageData,
      [path, indexPath](FullBodyReviewViewController& screen, platform::Data bytes) {
        screen.showDownloadedImage(path, indexPath, std::nullopt, bytes);
      },
      [path, indexPath](FullBodyReviewViewController& screen, const RequestFailure& failure) {
        screen.showDownloadedImage(path, indexPath, failure, std::nullopt);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

void FullBodyReviewViewController::showDownloadedImage(const std::string& path, platform::IndexPath indexPath,
                                                       const std::optional<RequestFailure>& failure,
                                                       const std::optional<platform::Data>& bytes) {
  hideLoader(view());
  if (failure) return showAlert(reviewFailureTitle(*failure), "", "OK");
  if (!bytes) return;
  // Bytes that do not decode to an image are neither cached nor shown, so the placeholder stays.
  if (auto image = platform::UIImage::fromData(*bytes)) {
    // The picture must be in the cache before the reload, because the reloaded cell looks it up
    // there. In the other order the lookup could miss and request the same picture again.
    imageCache[path] = image;
    imagesCollectionView->reloadItems({indexPath});
  }
  if (--runningDownloads == 0) platform::Log::debug("All Images are downloaded");
}

void FullBodyReviewViewController::didSelectItemAt(platform::UICollectionView& collection,
                                                   platform::IndexPath indexPath) {
  // List tiles open for sections 0 to 3; in section 4 a tap on one does nothing.
  if (bodyType < 0 || bodyType > 3) return;
  isCheckingReview = true;
  // cellForItem() may give no cell or one of another type. The review then opens without a picture
  // but still with the entry's name and index.
  auto tile = std::dynamic_pointer_cast<ReviewImagesCollectionViewCell>(collection.cellForItem(indexPath));
  previousImageName = entryValue(indexPath.item(), "previousName");
  openPhotoReview(tile ? tile->placeholderImage->image() : nullptr, entryValue(indexPath.item(), "bodyPart"),
                  indexPath.item(), platform::UIModalPresentationStyle::overCurrentContext);
}

std::optional<platform::CGSize> FullBodyReviewViewController::sizeForItemAt(platform::UICollectionView& collection,
                                                                            platform::UICollectionViewFlowLayout&,
                                                                            platform::IndexPath) {
  // Fits two square tiles in a row. The 46 covers the left and right insets and the gap (15 + 15 +
  // 15) plus one point to spare: at width 390 a side is (390 - 46) / 2 = 172, and 2 * 172 + 45 =
  // 389. Without the spare point, rounding could push the second tile to the next row.
  const double side = (collection.frame().size.width - 46) * 0.5;
  return platform::CGSize{side, side};
}

// Shared by the four fixed tiles, which differ in their views, stored list and index. The label's
// text serves as the review's title, or an empty string if it has none.
void FullBodyReviewViewController::openFixedReview(const std::shared_ptr<platform::UIImageView>& image,
                                                   const std::shared_ptr<platform::UILabel>& name,
                                                   const std::vector<Optional>& stored, int index) {
  isCheckingReview = true;
  // Set before the review opens, so the name of the file to replace is already in place when a
  // retake begins.
  previousImageName = firstFileName(stored);
  openPhotoReview(image->image(), name->text().value_or(""), index,
                  platform::UIModalPresentationStyle::overCurrentContext);
}

// The indexes 0 to 3 in these four handlers match the order used in handleStoredPhotographs().
void FullBodyReviewViewController::fullFrontClickedAction() {
  openFixedReview(frontImgView, fullFrontLbl, fullBodyFrontImg, 0);
}
void FullBodyReviewViewController::fullLeftClickedAction() {
  openFixedReview(leftImgView, fullLeftSideLbl, fullBodyLeftImg, 1);
}
void FullBodyReviewViewController::fullRightClicked() {
  openFixedReview(rightImgView, fullRightSideLbl, fullBodyRightImg, 2);
}
void FullBodyReviewViewController::fullBackClicked() { openFixedReview(backImgView, fullBackLbl, fullBodyBackImg, 3); }

// Chooses the title and description by section and view. When there are no texts for the pair,
// both keep their earlier values; the retake goes ahead in either case, since the result is always
// true.
bool FullBodyReviewViewController::prepareRetake(int index) {
  if (auto texts = sectionRetakeTexts(bodyType, index)) {
    photoTitle = texts->title;
    photoDesc = texts->description;
  }
  return true;
}

void FullBodyReviewViewController::handlePickedImage(platform::UIImagePickerController& picker,
                                                     const platform::UIImage& image) {
  hideLoader(view());
  const auto [blurry, dark] = validateImageQuality(image, view(), true, false);
  std::optional<std::string> refusal;
  // The combined case is tested first, because either single test would also match it and name
  // just one of the two problems.
  if (blurry && dark) {
    refusal = "Image is blurry & dark, please retake or choose another one.";
  } else if (blurry) {
    refusal = "Image is blurry, please retake or choose another one.";
  } else if (dark) {
    refusal = "Image is dark, please retake or choose another one.";
  }
  // A refused image is not uploaded: the picker closes, the alert gives the reason, and the stored
  // photograph remains as it was.
  if (refusal) {
    picker.dismiss(true);
    return showAlert(*refusal, "", "OK");
  }
  uploadReplacement(image);
  picker.dismiss(true);
}

// The way out depends on how the review was reached: from the upload flow it leads to the home
// screen, otherwise back to the photograph list.
void FullBodyReviewViewController::leaveReview() {
  if (isFromUploading) return returnToScene(*this, "Main", "HomeViewController");
  returnToScene(*this, "Photograph", "PhotographViewController");
}

void FullBodyReviewViewController::nextBtnAction() {
  if (bodyType >= 0 && bodyType <= 3) {
    const auto reply = responcePhotos;
    // Markers count from 1 while bodyType counts from 0, so the following section is bodyType + 2:
    // from bodyType 0 comes "section2", from 3 comes "section5".
    const auto next = photographSectionForMarker("section" + std::to_string(bodyType + 2));
    const bool flare = isFlare;
    const std::string task = taskID;
    // The set-up function captures the locals by reference, so it has to run before this method
    // returns.
    return pushScene<FullBodyViewController>(*this, "Photograph", "FullBodyViewController",
                                             [&](FullBodyViewController& capture) {
                                               capture.res = reply;
                                               capture.isFlare = flare;
                                               capture.taskID = task;
                                               // If the marker matches no section, the capture
                                               // screen receives an empty selection.
                                               capture.selectedPhotoGraph = next.value_or("");
                                             });
  }
  // Reached from the last section, and also for a bodyType outside 0 to 4.
  returnToScene(*this, "Main", "HomeViewController");
  if (isFromUploading) {
    showAlert("You have successfully completed photograph task.", "", "Ok");
    // Cleared once the message has been shown, so another press does not announce completion
    // again.
    isFromUploading = false;
  }
}

// Goes back one screen in the navigation stack, and does nothing outside a navigation controller.
void FullBodyReviewViewController::prevBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Unlike leaveReview(), this leads to the photograph list even when the review came from the
// upload flow.
void FullBodyReviewViewController::backBtnAction() { returnToScene(*this, "Photograph", "PhotographViewController"); }

}  // namespace app
