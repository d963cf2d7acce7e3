#include "src/photographs/photograph_view_model.h"

#include <numbers>

#include "src/base/alerts.h"
#include "src/photographs/instructions_table_view_cell.h"
#include "src/photographs/photograph_sections.h"

namespace app {

PhotographViewModel::PhotographViewModel()
    : photosTaskArr(photographSectionNames().begin(), photographSectionNames().end()) {}

int PhotographViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  nextBtnCheck();
  return isHealthy ? 4 : static_cast<int>(photosTaskArr.size());
}

bool PhotographViewModel::isSectionComplete(std::optional<int> index) const {
  if (!index || !resp) return false;
  const auto lists = sectionViewLists(*resp, *index);
  if (!lists) return false;
  for (const auto* list : *lists) {
    if (!isViewCaptured(*list)) return false;
  }
  return true;
}

std::shared_ptr<platform::UITableViewCell> PhotographViewModel::cellForRowAt(platform::UITableView& table,
                                                                             platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<InstructionsTableViewCell>(InstructionsTableViewCell::nibName, indexPath);
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  const auto row = static_cast<std::size_t>(indexPath.row);
  cell->studyTitleLbl->setText(row < photosTaskArr.size() ? photosTaskArr[row] : "");
  cell->checkBoxView->setHidden(true);
  cell->arrowFrwdImg->setTransform(platform::CGAffineTransform::rotation(3 * std::numbers::pi / 2));
  cell->contentsView->layer()->borderWidth = 0;
  if (!resp) return cell;
  const bool complete = isSectionComplete(indexPath.row);
  cell->checkBoxView->setHidden(!complete);
  cell->arrowFrwdImg->setHidden(complete);
  return cell;
}

void PhotographViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (!resp) return;
  const int row = indexPath.row;
  for (int earlier = 0; earlier < row; ++earlier) {
    if (!isSectionComplete(earlier)) {
      return showAlert("", "Please complete the Section " + std::to_string(earlier + 1) + " review to proceed further",
                       "OK");
    }
  }
  if (isSectionComplete(row)) return openReview(row);
  reloadScreen(std::to_string(row));
}

platform::CGFloat PhotographViewModel::heightForRowAt(platform::UITableView&, platform::IndexPath) {
  return platform::UITableView::automaticDimension;
}

}  // namespace app
