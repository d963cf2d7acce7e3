#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/packages/image_zoom_view.h"
#include "platform/ui/view_controller.h"
#include "src/base/photo_review_handover.h"
#include "src/base/unsent_words.h"

namespace app {

// One photograph full screen in a zoomable view, with its name, OK, and (when the opener asks
// for it) Retake, which tells the opener which photograph to take again.
class PhotoReviewViewController : public platform::UIViewController, public PhotoReviewTarget,
                                  public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void preparePhotoReview(const PhotoReviewValues& values) override;

  void okAction();
  void retakeAction();

  std::shared_ptr<platform::UILabel> mTitle;
  std::shared_ptr<platform::UIView> mReviewView;
  std::shared_ptr<platform::UILabel> mPhotoName;
  std::shared_ptr<platform::UIImageView> mPhoto;
  std::shared_ptr<platform::UIButton> mOKButton;
  std::shared_ptr<platform::UIButton> mRetakeButton;
  std::shared_ptr<platform::UILabel> descriptionLbl;
  std::shared_ptr<platform::ImageZoomView> zoomView;

  std::optional<std::string> showingImageURL;
  std::shared_ptr<platform::UIImage> showingImage;
  std::string photoName;
  int photoIndex = -1;
  bool showRetakeButton = true;
  std::weak_ptr<PhotoReviewDelegate> delegate;

 private:
  void setupUI();
};

}  // namespace app
