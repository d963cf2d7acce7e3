/*
 * Declares the review screen for one photograph section, built on the retake flow of its base
 * class. The protected overrides supply what differs here: the texts, the quality check, the exit
 * and the handling of the stored photographs. The screen is also the data source and delegate of
 * its own collection view, with photosDetailArray as the list behind it. Fixed tiles and list
 * tiles take separate paths to their pictures but open the same full-screen review.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/collections/collection_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/photographs/photo_retake_view_controller.h"

namespace app {

// The review of one photograph section (`bodyType` 0 to 4): the stored photographs behind four
// fixed views and a tile list, each opened full screen with Retake; Next goes on to the next
// section, after the last one to the home screen.
class FullBodyReviewViewController : public PhotoRetakeViewController,
                                     public platform::UICollectionViewDataSource,
                                     public platform::UICollectionViewDelegateFlowLayout {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void nextBtnAction();
  void prevBtnAction();
  void backBtnAction();
  void fullFrontClickedAction();
  void fullLeftClickedAction();
  void fullRightClicked();
  void fullBackClicked();

  // The count is that of photosDetailArray, whatever the section argument, so the collection view
  // has to be reloaded when the array changes.
  int numberOfItemsInSection(platform::UICollectionView& collection, int section) override;
  std::shared_ptr<platform::UICollectionViewCell> cellForItemAt(platform::UICollectionView& collection,
                                                                platform::IndexPath indexPath) override;
  void willDisplay(platform::UICollectionView& collection, platform::UICollectionViewCell& cell,
                   platform::IndexPath indexPath) override;
  void didSelectItemAt(platform::UICollectionView& collection, platform::IndexPath indexPath) override;
  std::optional<platform::CGSize> sizeForItemAt(platform::UICollectionView& collection,
                                                platform::UICollectionViewFlowLayout& layout,
                                                platform::IndexPath indexPath) override;

  // The views below are created in loadView() and are null until then, so code that touches them
  // has to run after the view has loaded.
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UILabel> introLbl1;
  std::shared_ptr<platform::UILabel> introLbl;
  std::shared_ptr<platform::UIButton> nextBtn;
  std::shared_ptr<platform::UIButton> prevBtn;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIImageView> leftImgView;
  std::shared_ptr<platform::UIImageView> frontImgView;
  std::shared_ptr<platform::UIImageView> rightImgView;
  std::shared_ptr<platform::UIImageView> backImgView;
  std::shared_ptr<platform::UILabel> fullBackLbl;
  std::shared_ptr<platform::UILabel> fullRightSideLbl;
  std::shared_ptr<platform::UILabel> fullFrontLbl;
  std::shared_ptr<platform::UILabel> fullLeftSideLbl;
  std::shared_ptr<platform::UICollectionView> imagesCollectionView;

  // One entry per tile: "url" (the image path, also the cache key), "bodyPart", "previousName".
  std::vector<std::map<std::string, std::string>> photosDetailArray;
  // Set by the opener.
  std::vector<Optional> fullBodyFrontImg, fullBodyLeftImg, fullBodyRightImg, fullBodyBackImg;
  // Counts from 0. It selects the stored lists, the retake texts and the title, so it has to be
  // set before the view loads.
  int bodyType = 0;
  // True when the review belongs to the upload flow; it changes the exit in leaveReview() and adds
  // the completion message after the last section.
  bool isFromUploading = false;
  std::string photoTitle;
  // Marks that a photograph was opened from here, so that the next viewWillAppear() does not
  // request everything again.
  bool isCheckingReview = false;
  // The last reply received without a failure. It stays empty until one arrives, and may be empty
  // afterwards if the reply held no model.
  std::optional<PhotographModel> responcePhotos;
  // Tile downloads started and not yet delivered.
  int runningDownloads = 0;
  // Keyed by image path, not by position, so a picture is found again when its tile is reused or
  // moves. This class adds entries but does not remove them.
  std::map<std::string, std::shared_ptr<platform::UIImage>> imageCache;

 protected:
  bool prepareRetake(int index) override;
  // Returns what prepareRetake() stored, so that has to run first for the title to fit the chosen
  // view.
  std::string replacementTitle() const override { return photoTitle; }
  void handlePickedImage(platform::UIImagePickerController& picker, const platform::UIImage& image) override;
  std::string savedTitle() const override { return "Photo successfully saved."; }
  void leaveReview() override;
  int reviewedSection() const override { return bodyType; }
  void handleStoredPhotographs(const std::optional<RequestFailure>& failure,
                               const std::optional<PhotographModel>& model) override;

 private:
  void setupReviewScreen();
  void openFixedReview(const std::shared_ptr<platform::UIImageView>& image,
                       const std::shared_ptr<platform::UILabel>& name, const std::vector<Optional>& stored, int index);
  void downloadReviewImage(const std::string& path, platform::IndexPath indexPath);
  // Expects either a failure or bytes; the failure is looked at first.
  void showDownloadedImage(const std::string& path, platform::IndexPath indexPath,
                           const std::optional<RequestFailure>& failure, const std::optional<platform::Data>& bytes);
  std::string entryValue(int item, const std::string& key) const;
};

}  // namespace app
