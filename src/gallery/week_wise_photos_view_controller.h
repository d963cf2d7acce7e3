#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/data.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view_controller.h"
#include "src/components/stored_picture_request.h"
#include "src/gallery/gallery_sections.h"
#include "src/base/unsent_words.h"

namespace app {

// One strip of the month screen: "Month N ..." over the date of its last photograph, and a
// horizontal row of thumbnails. A strip without photographs collapses.
struct MonthStrip {
  GallerySection section;
  std::shared_ptr<platform::UILabel> monthLabel;
  std::shared_ptr<platform::UILabel> dateLabel;
  std::shared_ptr<platform::UIScrollView> scrollView;
  std::shared_ptr<platform::UIView> outerView;
};

// One study month's photographs as six strips, one per section; a tap on a strip opens its
// photographs in the details screen.
class WeekWisePhotosViewController : public platform::UIViewController, public HoldsNoParticipantWords {
 public:
  static constexpr platform::CGFloat CUSTOM_VIEW_SEPARATER = 10;

  void loadView() override;
  void viewDidLoad() override;

  void showMonthTitle();
  void fetchMonthPhotos();
  // The reply's bytes, or the failure's text; a failure leaves the screen as it was, without a word.
  void handleMonthPhotosResponse(const std::optional<platform::Data>& reply, const std::optional<std::string>& errorText);
  // Opens the details screen with the section's object of the reply.
  void openSection(GallerySection section);
  void openNotifications();
  void backAction();

  const MonthStrip& strip(GallerySection section) const { return strips_[static_cast<std::size_t>(section)]; }

  std::string selectedWeek;
  // The reply's "data" object; none until a reply with one arrived.
  std::optional<nlohmann::json> responseDictionary;
  std::shared_ptr<platform::UILabel> viewTitle;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  // Said instead of a blank page when the month's reply holds no photograph.
  std::shared_ptr<platform::UILabel> noPhotosLbl;
  static constexpr const char* noPhotosText = "No photographs were taken in this month.";

 private:
  void loadStrip(MonthStrip& strip);
  // Stacks the strips that are shown from the top of the page.
  void layoutStrips();

  std::shared_ptr<platform::UIScrollView> page_;
  std::array<MonthStrip, 6> strips_;
  // The month's thumbnails ask for their photographs through it, a few at a time.
  std::shared_ptr<PictureRequestQueue> pictureQueue_ = std::make_shared<PictureRequestQueue>();
};

}  // namespace app
