/*
 * Keeps shared cells in an ordered map keyed by index path, so finding a cell by its path is a
 * tree search, while finding a path by its cell walks the entries. The lists it returns are
 * copies, so a caller may show or take cells while looping over one.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/tables/index_path.h"

namespace platform {

// The cells a table or collection shows, by index path, in index-path order.
template <class Cell>
class VisibleCells {
 public:
  std::shared_ptr<Cell> at(IndexPath indexPath) const {
    auto found = cells_.find(indexPath);
    return found == cells_.end() ? nullptr : found->second;
  }
  bool contains(IndexPath indexPath) const { return cells_.contains(indexPath); }
  // A cell already shown at the path is replaced and this map's share in it dropped, so a caller
  // that still needs it takes it first.
  void show(IndexPath indexPath, std::shared_ptr<Cell> cell) { cells_[indexPath] = std::move(cell); }
  // Takes the cell off the list; none when nothing was shown there.
  std::shared_ptr<Cell> take(IndexPath indexPath) {
    auto found = cells_.find(indexPath);
    if (found == cells_.end()) return nullptr;
    auto cell = std::move(found->second);
    cells_.erase(found);
    return cell;
  }
  std::optional<IndexPath> indexPathOf(const Cell& cell) const {
    for (const auto& [indexPath, shown] : cells_) {
      if (shown.get() == &cell) return indexPath;
    }
    return std::nullopt;
  }
  std::vector<std::shared_ptr<Cell>> cells() const {
    std::vector<std::shared_ptr<Cell>> all;
    for (const auto& [indexPath, cell] : cells_) all.push_back(cell);
    return all;
  }
  std::vector<IndexPath> indexPaths() const {
    std::vector<IndexPath> all;
    for (const auto& [indexPath, cell] : cells_) all.push_back(indexPath);
    return all;
  }

 private:
  std::map<IndexPath, std::shared_ptr<Cell>> cells_;
};

}  // namespace platform
