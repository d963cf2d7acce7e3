#include "src/photographs/full_body_view_model.h"

#include <algorithm>
#include <numbers>

#include "src/photographs/full_body_table_view_cell.h"
#include "src/photographs/instruction_colors.h"
#include "src/photographs/photograph_sections.h"

namespace app {

FullBodyViewModel::FullBodyViewModel() {
  for (int section = 0; section < kPhotographSectionCount; ++section) {
    const auto& titles = sectionViewTitles(section);
    photosTaskArr.emplace_back(titles.begin(), titles.end());
  }
}

int FullBodyViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  const auto section = static_cast<std::size_t>(std::clamp(selectedBodyIndex, 0, kPhotographSectionCount - 1));
  return static_cast<int>(photosTaskArr[section].size());
}

bool FullBodyViewModel::isRowCaptured(int row) const {
  if (row < 0 || row >= kViewsPerSection) return false;
  std::vector<std::string> names{std::to_string(row + 1)};
  for (int section = 0; section < kPhotographSectionCount; ++section) {
    names.push_back(sectionViewTitles(section)[static_cast<std::size_t>(row)]);
  }
  return std::any_of(selectedBodyPart.begin(), selectedBodyPart.end(), [&names](const std::string& part) {
    return std::find(names.begin(), names.end(), part) != names.end();
  });
}

std::shared_ptr<platform::UITableViewCell> FullBodyViewModel::cellForRowAt(platform::UITableView& table,
                                                                           platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<FullBodyTableViewCell>(FullBodyTableViewCell::nibName, indexPath);
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  const int row = indexPath.row;
  const bool expanded = row == selectedCellIndex;
  cell->contentsView->layer()->borderColor = assetColor("chat_header_color");
  cell->imagesViewHeight = 0;
  cell->arrowImage->setImage(platform::UIImage::named(expanded ? "up" : "down"));
  cell->contentsView->layer()->borderWidth = expanded ? 1 : 0;
  cell->uploadImg->setHidden(!expanded);
  cell->uploadtextlbl->setHidden(!expanded);
  cell->arrowImage->setTransform(platform::CGAffineTransform::rotation(3 * std::numbers::pi / 2));
  const auto section = static_cast<std::size_t>(std::clamp(selectedBodyIndex, 0, kPhotographSectionCount - 1));
  const auto& titles = photosTaskArr[section];
  cell->titleLabel->setText(
      row >= 0 && static_cast<std::size_t>(row) < titles.size() ? titles[static_cast<std::size_t>(row)] : "");
  cell->arrowButton->setTag(row);
  cell->arrowButton->setUserInteractionEnabled(false);
  std::weak_ptr<FullBodyViewModel> weak = weak_from_this();
  // A reused row keeps its button: one action per model, however often the row is filled.
  cell->arrowButton->removeTarget(this, platform::UIControlEventTouchUpInside);
  cell->arrowButton->addTarget(
      this,
      [weak](platform::UIControl& sender) {
        if (auto self = weak.lock()) self->selectedCell(sender);
      },
      platform::UIControlEventTouchUpInside);
  cell->bodyImageView->setImage(platform::UIImage::named("placeholderImg"));
  if (isRowCaptured(row)) {
    cell->arrowImage->setImage(platform::UIImage::named("checkbox-filled"));
    cell->arrowImage->setTransform(platform::CGAffineTransform::identity());
  }
  return cell;
}

void FullBodyViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (isRowCaptured(indexPath.row)) return;
  selectedCellIndex = -1;
  reloadScreen(std::to_string(indexPath.row));
}

platform::CGFloat FullBodyViewModel::heightForRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  return indexPath.row == selectedCellIndex ? 124 : 64;
}

void FullBodyViewModel::selectedCell(platform::UIView& sender) {
  selectedCellIndex = selectedCellIndex == sender.tag() ? -1 : sender.tag();
  reloadTbl();
}

}  // namespace app
