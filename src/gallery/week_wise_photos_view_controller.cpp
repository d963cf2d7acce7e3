/*
 * Shows one month's photographs as a column of titled strips, one for each gallery section, and
 * opens a section's details on a tap. Loading the view builds the strips empty; once loaded, it
 * requests the month named by selectedWeek. The reply's "data" object is kept in
 * responseDictionary, from which the strips are filled and, later, the tapped section is taken.
 * After filling, the strips left visible are stacked again, and a notice takes their place when
 * none has a photograph.
 */
#include "src/gallery/week_wise_photos_view_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "src/base/date_helpers.h"
#include "src/components/screen_request.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/gallery/custom_week_view.h"
#include "src/gallery/gallery_requests.h"
#include "src/gallery/photo_details_view_controller.h"
#include "src/network/data_view_model.h"

namespace app {

using platform::CGRect;

namespace {

// The outlet names of each strip, as the month label, date label, scroll view and outer view.
struct StripNames {
  const char* month;
  const char* date;
  const char* scroll;
  const char* outer;
};
// Matched by position with strips_ and gallerySections(), so a section moved or added there needs
// the same change here, or a strip carries another's identifiers.
constexpr std::array<StripNames, 6> stripNames{{
    {"monthFullBody", "dateFullBody", "fullbodyScrollView", "fullBodyOuterView"},
    {"monthCloseUpBody", "dateCloseUpBody", "closeUpScollView", "closeUpOuterView"},
    {"monthOptional", "dateOptional", "optionalScrollView", "optionalOuterView"},
    {"monthAffected", "dateAffected", "affectedScrollView", "affectedAreaOuterView"},
    {"monthSection5", "dateSection5", "section5ScrollView", "section5OuterView"},
    {"monthAdditional", "dateAdditional", "additionalScrollView", "additionalOuterView"},
}};

// A strip as built, its title on one line.
constexpr platform::CGFloat stripHeight = 243;

// The strip's title takes as many lines as its words need ("Month 10 where YOUR disease is the
// worst Photographs" takes two); the date, the photographs and the strip's foot follow it down.
void fitStripToTitle(const MonthStrip& strip) {
  CGRect title = strip.monthLabel->frame();
  // Measures the wrapped text at the label's own width, with a height too large to limit it; 22 is
  // the least, so an empty or short title keeps its built height.
  title.size.height = std::max<platform::CGFloat>(
      22, std::ceil(strip.monthLabel->sizeThatFits({title.size.width, 10000}).height));
  strip.monthLabel->setFrame(title);
  // A title 22 high ends at 30, which puts the date at 32 and the photographs at 56, as built. One
  // measuring 36 ends at 44 and moves them to 46 and 70.
  const platform::CGFloat dateTop = title.maxY() + 2;
  strip.dateLabel->setFrame(CGRect{10, dateTop, 340, 18});
  strip.scrollView->setFrame(CGRect{10, dateTop + 24, 340, CustomWeekView::height});
  CGRect outer = strip.outerView->frame();
  outer.size.height = strip.scrollView->frame().maxY() + 8;
  strip.outerView->setFrame(outer);
}

}  // namespace

void WeekWisePhotosViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("", "viewTitle", HeaderBell::shown);
  viewTitle = header.title;
  // "Photo Gallery Month 10" needs a smaller title than the band's usual one.
  viewTitle->setFont(screenFont("Roboto-Bold", 15));
  viewTitle->setFrame(CGRect{84, 50, 196, 36});
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  // The page starts under the header and fills the rest of the root: 100 + 744 = 844.
  page_ = std::make_shared<platform::UIScrollView>(CGRect{0, 100, 390, 744});
  page_->setAccessibilityIdentifier("monthStripsScrollView");
  // The index k ties each strip to its section and its outlet names. The section stored here is
  // what later selects the title, the photographs and the details to open.
  for (std::size_t k = 0; k < strips_.size(); ++k) {
    MonthStrip& strip = strips_[k];
    strip.section = gallerySections()[k].section;
    strip.outerView = std::make_shared<platform::UIView>(CGRect{15, 0, 360, stripHeight});
    strip.outerView->setBackgroundColor(platform::UIColor::white());
    strip.outerView->setAccessibilityIdentifier(stripNames[k].outer);
    strip.monthLabel = makeLabel(CGRect{10, 8, 340, 22}, "", stripNames[k].month);
    strip.monthLabel->setFont(screenFont("Roboto-Medium", 15));
    // Zero lifts the line limit; without it the measurement in fitStripToTitle would not grow for
    // a long title.
    strip.monthLabel->setNumberOfLines(0);
    strip.monthLabel->setTextColor(appNavy());
    strip.dateLabel = makeLabel(CGRect{10, 32, 340, 18}, "", stripNames[k].date);
    strip.dateLabel->setFont(screenFont("Roboto-Regular", 12));
    strip.dateLabel->setTextColor(appNavy());
    strip.scrollView = std::make_shared<platform::UIScrollView>(CGRect{10, 56, 340, CustomWeekView::height});
    strip.scrollView->setAccessibilityIdentifier(stripNames[k].scroll);
    strip.outerView->addSubview(strip.monthLabel);
    strip.outerView->addSubview(strip.dateLabel);
    strip.outerView->addSubview(strip.scrollView);
    page_->addSubview(strip.outerView);
  }
  // Every strip was built at y 0, so they would overlap until a reply came if they were not
  // stacked here.
  layoutStrips();
  noPhotosLbl = makeLabel(CGRect{24, 140, 342, 60}, noPhotosText, "noPhotosLbl");
  noPhotosLbl->setTextAlignment(platform::NSTextAlignment::center);
  noPhotosLbl->setFont(screenFont("Roboto-Regular", 17));
  noPhotosLbl->setTextColor(appNavy());
  // Stays hidden until a reply has been read, so that a month still loading is not reported as
  // empty.
  noPhotosLbl->setHidden(true);
  root->addSubview(header.view);
  root->addSubview(page_);
  // Added after the page, so it is drawn above it.
  root->addSubview(noPhotosLbl);
}

// selectedWeek must be set before the view loads, since both the title and the request read it
// here.
void WeekWisePhotosViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto self = sharedAs<WeekWisePhotosViewController>();
  backBtn->addTarget(self, &WeekWisePhotosViewController::backAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &WeekWisePhotosViewController::openNotifications,
                             platform::UIControlEventTouchUpInside);
  showMonthTitle();
  fetchMonthPhotos();
}

void WeekWisePhotosViewController::showMonthTitle() { viewTitle->setText("Photo Gallery Month " + selectedWeek); }

void WeekWisePhotosViewController::fetchMonthPhotos() {
  const auto study = storedStudyId();
  // No reply would come to take the indicator away, so none is shown.
  if (!study) return;
  // A failure leaves the strips as they were, without a word.
  requestForScreen(
      sharedAs<WeekWisePhotosViewController>(),
      WebApiType::GetMonthWisePhotos({{"studyId", *study}, {"month", monthParameter(selectedWeek)}}),
      &DataViewModel::passMonthPhotosData,
      [](WeekWisePhotosViewController& screen, const platform::Data& data) {
        // Success and failure meet in one handler; a failure passes no data, at which the handler
        // returns at once.
        screen.handleMonthPhotosResponse(data, std::nullopt);
      },
      [](WeekWisePhotosViewController& screen, const RequestFailure& failure) {
        screen.handleMonthPhotosResponse(std::nullopt, failure.text);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

void WeekWisePhotosViewController::handleMonthPhotosResponse(const std::optional<platform::Data>& reply,
                                                             const std::optional<std::string>&) {
  if (!reply) return;
  const platform::Data& data = *reply;
  // With exceptions turned off, malformed text gives a discarded value instead of throwing. That,
  // or a reply that is not an object, leaves the earlier dictionary and strips untouched.
  const auto json = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return;
  const auto found = json.find("data");
  if (found != json.end() && found->is_object()) {
    responseDictionary = *found;
  } else {
    // A readable reply without a "data" object clears the dictionary, so the strips below are
    // loaded from nothing rather than from older data.
    responseDictionary.reset();
  }
  // The order matters: loading sets each strip's height and hides the empty ones, stacking needs
  // both, and the notice depends on which strips are still visible.
  for (MonthStrip& strip : strips_) loadStrip(strip);
  layoutStrips();
  noPhotosLbl->setHidden(std::any_of(strips_.begin(), strips_.end(),
                                     [](const MonthStrip& strip) { return !strip.outerView->isHidden(); }));
}

// Expects a strip as loadView built it: thumbnails and a tap recognizer are added to what is
// there, and a hidden strip is not shown again.
void WeekWisePhotosViewController::loadStrip(MonthStrip& strip) {
  strip.monthLabel->setText("Month " + selectedWeek + gallerySection(strip.section).stripSuffix);
  // Must follow the new text, from which the height is measured.
  fitStripToTitle(strip);
  // With no dictionary, a JSON null is passed in its place.
  const StripContent content = stripContent(responseDictionary.value_or(nullptr), strip.section);
  platform::CGFloat x = 0;
  for (const StripThumbnail& thumbnail : content.thumbnails) {
    auto view = CustomWeekView::make(CGRect{x, 0, CustomWeekView::width, CustomWeekView::height});
    strip.scrollView->addSubview(view);
    view->pictureQueue = pictureQueue_;
    view->configure(thumbnail.path, thumbnail.caption);
    // x is the next thumbnail's left edge and, after the loop, the content width; with three
    // thumbnails it is three widths and three separators, the last one trailing.
    x += CustomWeekView::width + CUSTOM_VIEW_SEPARATER;
  }
  // The content is as high as the scroll view itself, so the strip scrolls sideways and not up or
  // down.
  strip.scrollView->setContentSize({x, strip.scrollView->frame().size.height});
  strip.scrollView->isScrollEnabled = true;
  if (!content.dateText.empty()) {
    // A date of "2024-03-05" reads "Dated: 03/05/2024"; with no date the label keeps its blank
    // text.
    strip.dateLabel->setText("Dated: " + convertDateFormat(content.dateText, "yyyy-MM-dd", "MM/dd/yyyy"));
  }
  // x is still 0 when the section had no thumbnails.
  if (x == 0) strip.outerView->setHidden(true);
  // The screen owns the strip, whose view holds the recognizer and its closure; a strong pointer
  // in the closure would close that circle and keep the screen alive.
  std::weak_ptr<WeekWisePhotosViewController> weak = sharedAs<WeekWisePhotosViewController>();
  const GallerySection section = strip.section;
  strip.outerView->addGestureRecognizer(
      std::make_shared<platform::UITapGestureRecognizer>([weak, section](platform::UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->openSection(section);
      }));
}

// Hidden strips take no room. Two visible strips 243 high sit at y 12 and 267 (12 + 243 + 12), and
// the content height becomes 522, which includes the bottom margin.
void WeekWisePhotosViewController::layoutStrips() {
  platform::CGFloat y = 12;
  for (const MonthStrip& strip : strips_) {
    if (strip.outerView->isHidden()) continue;
    auto frame = strip.outerView->frame();
    frame.origin.y = y;
    strip.outerView->setFrame(frame);
    y += frame.size.height + 12;
  }
  page_->setContentSize({page_->frame().size.width, y});
}

// Hands over the section's object from the last reply. When there was no reply, or the section is
// absent or not an object, the details still open, with an empty optional.
void WeekWisePhotosViewController::openSection(GallerySection section) {
  std::optional<nlohmann::json> object;
  if (responseDictionary) {
    const auto found = responseDictionary->find(gallerySection(section).key);
    if (found != responseDictionary->end() && found->is_object()) object = *found;
  }
  pushScene<PhotoDetailsViewController>(*this, "PhotoGallery", "PhotoDetailsViewController",
                                        [&](PhotoDetailsViewController& details) {
                                          details.selectedWeekPhotos = object;
                                          details.selectSectionFlag(section);
                                        });
}

void WeekWisePhotosViewController::openNotifications() { pushScene(*this, "Main", "NotificationsViewController"); }

void WeekWisePhotosViewController::backAction() {
  // Outside a navigation controller there is nothing to pop, and the tap does nothing.
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
