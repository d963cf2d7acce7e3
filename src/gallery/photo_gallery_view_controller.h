#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/gallery/photo_gallery_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The photo gallery's entry: the study months that hold photographs, each with its status; a
// month that is not pending opens its photo strips.
class PhotoGalleryViewController : public BaseViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void setupView();
  void fetchMonthsAndStatus();
  // The reply's bytes, or the failure's text; a failure leaves the screen as it was, without a word.
  void handleMonthsAndStatusResponse(const std::optional<platform::Data>& reply, const std::optional<std::string>& errorText);
  void openMonthPhotos(const std::optional<std::string>& month);
  void openNotifications();
  void backAction();

  std::shared_ptr<platform::UITableView> mPhotogalleryTableView;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<PhotoGalleryModel> viewModel = std::make_shared<PhotoGalleryModel>();
};

}  // namespace app
