/*
 * Feeds the month list from a dictionary of month key to status and passes a tap on to the screen.
 * Until a dictionary is set the table has no sections. Drawing and tapping both look the month up
 * through `month`, so a row opens the same month that it shows.
 */
#include "src/gallery/photo_gallery_model.h"

#include "src/gallery/week_list_table_view_cell.h"

namespace app {

int PhotoGalleryModel::numberOfSections(platform::UITableView&) {
  return weekDictionary ? static_cast<int>(weekDictionary->size()) : 0;
}

// The single row means that the section number alone identifies the month; the row number is
// ignored throughout.
int PhotoGalleryModel::numberOfRowsInSection(platform::UITableView&, int) { return 1; }

platform::CGFloat PhotoGalleryModel::heightForRowAt(platform::UITableView&, platform::IndexPath) { return 45; }

std::optional<std::pair<std::string, std::string>> PhotoGalleryModel::month(int section) const {
  if (!weekDictionary || section < 0) return std::nullopt;
  // The keys are put in order again at each call, so a replaced dictionary needs no second list
  // kept in step with it.
  const auto keys = orderedMonthKeys(*weekDictionary);
  if (section >= static_cast<int>(keys.size())) return std::nullopt;
  return std::make_pair(keys[section], weekDictionary->at(keys[section]));
}

std::shared_ptr<platform::UITableViewCell> PhotoGalleryModel::cellForRowAt(platform::UITableView& table,
                                                                           platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<WeekListTableViewCell>(WeekListTableViewCell::nibName, indexPath);
  if (!cell)
    cell = std::make_shared<WeekListTableViewCell>(platform::UITableViewCell::Style::defaultStyle,
                                                   WeekListTableViewCell::nibName);
  const auto shown = month(indexPath.section);
  if (!shown) return cell;
  const auto& [key, status] = *shown;
  cell->mWeekNo->setText("Month " + key);
  cell->mStatus->setText(status);
  cell->mCheckBox->setImage(platform::UIImage::named(isPendingStatus(status) ? "checkbox" : "checkbox-filled"));
  if (auto icon = cell->mCalendarImage->image()) {
    // A template image is drawn in the view's tint colour, so without this the black tint below
    // would not show.
    cell->mCalendarImage->setImage(icon->withRenderingMode(platform::UIImage::RenderingMode::alwaysTemplate));
  }
  cell->mCalendarImage->setTintColor(platform::UIColor::black());
  return cell;
}

void PhotoGalleryModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  const auto shown = month(indexPath.section);
  if (!shown || isPendingStatus(shown->second)) return;
  reloadScreen(shown->first);
}

}  // namespace app
