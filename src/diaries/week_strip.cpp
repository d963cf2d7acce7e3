#include "src/diaries/week_strip.h"

#include "platform/foundation/calendar.h"
#include "platform/foundation/run_loop.h"
#include "src/base/date_helpers.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/components/calendar_cells.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

std::shared_ptr<WeekStrip> WeekStrip::make(platform::CGFloat top) {
  auto strip = std::make_shared<WeekStrip>();
  strip->monthYearLabel = makeLabel(CGRect{24, top, 342, 50}, "", "monthYearLabel");
  strip->monthYearLabel->setNumberOfLines(2);
  auto layout = std::make_shared<platform::UICollectionViewFlowLayout>();
  layout->setScrollDirection(platform::UICollectionViewFlowLayout::ScrollDirection::horizontal);
  // Seven days of an eighth of the width each leave room for six gaps of this size.
  layout->setMinimumLineSpacing(6);
  layout->setMinimumInteritemSpacing(6);
  strip->calendarCollectionView = std::make_shared<platform::UICollectionView>(CGRect{24, top + 54, 342, 56}, layout);
  strip->calendarCollectionView->setAccessibilityIdentifier("calendarCollectionView");
  strip->calendarCollectionView->setBackgroundColor(UIColor::clear());
  strip->calendarCollectionView->registerClass<CalendarCell>(CalendarCell::reuseIdentifier);
  strip->calendarCollectionView->setDataSource(std::static_pointer_cast<platform::UICollectionViewDataSource>(strip));
  strip->calendarCollectionView->setDelegate(std::static_pointer_cast<platform::UICollectionViewDelegate>(strip));
  return strip;
}

void WeekStrip::setUpCalendarLayout() {
  monthYearLabel->setFont(screenFont("Roboto-Medium", 20));
  monthYearLabel->setTextColor(appNavy());
  const auto frame = calendarCollectionView->frame();
  calendarCollectionView->collectionViewLayout()->setItemSize({(frame.width() - 2) / 7, frame.height() - 2});
}

void WeekStrip::build(platform::Date selected) {
  selectedDate = selected;
  totalSquares.clear();
  const CalendarHelper helper;
  platform::Date day = helper.startOfWeek(selected);
  for (int i = 0; i < 7; ++i) {
    totalSquares.push_back(day);
    day = helper.calendar.adding(platform::Calendar::Component::day, 1, day).value_or(day);
  }
  monthYearLabel->setText(dateToString(selected, "LLLL") + "\n" + dateToString(selected, "yyyy"));
  std::weak_ptr<WeekStrip> weak = weak_from_this();
  platform::RunLoop::main().post([weak] {
    if (auto self = weak.lock()) self->calendarCollectionView->reloadData();
  });
}

int WeekStrip::numberOfItemsInSection(platform::UICollectionView&, int) {
  return static_cast<int>(totalSquares.size());
}

std::shared_ptr<platform::UICollectionViewCell> WeekStrip::cellForItemAt(platform::UICollectionView& collection,
                                                                         platform::IndexPath indexPath) {
  auto cell = collection.dequeueReusableCell<CalendarCell>(CalendarCell::reuseIdentifier, indexPath);
  const auto index = static_cast<std::size_t>(indexPath.item());
  if (!cell || index >= totalSquares.size()) return cell;
  setBorder(*cell->bgDayView, 3, UIColor::clear(), 0);
  cell->dayOfMonth->setText(std::to_string(CalendarHelper().dayOfMonth(totalSquares[index])));
  cell->weekLbl->setText(weekArr[index % weekArr.size()]);
  const bool highlighted = totalSquares[index] == selectedDate;
  cell->bgDayView->setBackgroundColor(highlighted ? appCyan() : UIColor::clear());
  cell->dayOfMonth->setTextColor(highlighted ? UIColor::white() : appNavy());
  cell->weekLbl->setTextColor(highlighted ? UIColor::white() : appNavy());
  return cell;
}

std::optional<platform::CGSize> WeekStrip::sizeForItemAt(platform::UICollectionView& collection, Layout&,
                                                         platform::IndexPath) {
  const auto side = collection.bounds().width() * 0.125;
  return platform::CGSize{side, side};
}

}  // namespace app
