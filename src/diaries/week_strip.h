#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/collections/collection_view.h"
#include "platform/ui/label.h"

namespace app {

// The seven days, Sunday first, of the week around one date under its month and year, with that
// date's day highlighted: the strip the note, recording and playback screens carry. It only
// displays; tapping a day changes nothing.
class WeekStrip : public platform::UICollectionViewDataSource,
                  public platform::UICollectionViewDelegateFlowLayout,
                  public std::enable_shared_from_this<WeekStrip> {
 public:
  // The label and the day collection, placed with their top edge at `top`.
  static std::shared_ptr<WeekStrip> make(platform::CGFloat top);

  // The label's look and the item size of the layout.
  void setUpCalendarLayout();
  // The week around `selected`, highlighted on the day of `selected`; the collection reloads on a
  // later turn of the main loop.
  void build(platform::Date selected);

  int numberOfItemsInSection(platform::UICollectionView& collection, int section) override;
  std::shared_ptr<platform::UICollectionViewCell> cellForItemAt(platform::UICollectionView& collection,
                                                                platform::IndexPath indexPath) override;
  std::optional<platform::CGSize> sizeForItemAt(platform::UICollectionView& collection, Layout& layout,
                                                platform::IndexPath indexPath) override;

  std::shared_ptr<platform::UILabel> monthYearLabel;
  std::shared_ptr<platform::UICollectionView> calendarCollectionView;
  std::vector<platform::Date> totalSquares;
  const std::vector<std::string> weekArr{"S", "M", "T", "W", "T", "F", "S"};
  std::optional<platform::Date> selectedDate;
};

}  // namespace app
