#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/ui/collections/collection_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/view_controller.h"
#include "src/components/stored_picture_request.h"
#include "src/gallery/gallery_sections.h"
#include "src/gallery/photo_details_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The photographs of one section of one study month, as a grid of tiles.
class PhotoDetailsViewController : public platform::UIViewController,
                                   public platform::UICollectionViewDataSource,
                                   public platform::UICollectionViewDelegate,
                                   public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void setupCollectionView();
  // Sets the flag of the section and clears the other five.
  void selectSectionFlag(GallerySection section);
  void presentReview(std::shared_ptr<platform::UIViewController> review);
  void openNotifications();
  void backAction();

  int numberOfItemsInSection(platform::UICollectionView& collection, int section) override;
  std::shared_ptr<platform::UICollectionViewCell> cellForItemAt(platform::UICollectionView& collection,
                                                                platform::IndexPath indexPath) override;
  // A tile opens its picture in the photo review without Retake.
  void didSelectItemAt(platform::UICollectionView& collection, platform::IndexPath indexPath) override;

  std::shared_ptr<platform::UICollectionView> photosCollectionView;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::optional<nlohmann::json> selectedWeekPhotos;
  bool isAffectedArea = false, isFullBody = false, isCloseUp = false, isOptional = false, isSection5 = false,
       isAdditional = false;
  const std::shared_ptr<PhotoDetailsViewModel> viewModel = std::make_shared<PhotoDetailsViewModel>();

 private:
  // The tiles ask for their photographs through it, a few at a time.
  std::shared_ptr<PictureRequestQueue> pictureQueue_ = std::make_shared<PictureRequestQueue>();
};

}  // namespace app
