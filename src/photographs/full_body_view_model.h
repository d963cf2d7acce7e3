#pragma once

#include <string>
#include <vector>

namespace app {

// The four views of one photograph section, one row each, with a tick on the views already
// photographed; one row at a time may be expanded.
class FullBodyViewModel {
 public:
  FullBodyViewModel();

  // The views of the shown section.
  int rowCount() const;
  std::string rowTitle(int row) const;
  // Whether `selectedBodyPart` marks the row as photographed, whatever section is shown.
  bool isRowCaptured(int row) const;
  // Expands the row, or collapses it when it is the expanded one.
  void toggleExpanded(int row) { selectedCell = selectedCell == row ? -1 : row; }
  // A tap on a view not yet photographed collapses the list and asks for that view; false for a
  // view already photographed.
  bool chooseRow(int row);
  double rowHeight(int row) const { return row == selectedCell ? 124 : 64; }

  std::vector<std::vector<std::string>> photosTaskArr;
  int selectedCell = -1;
  std::vector<std::string> selectedBodyPart;
  int selectedBodyIndex = 0;

 private:
  const std::vector<std::string>& shownTitles() const;
};

}  // namespace app
