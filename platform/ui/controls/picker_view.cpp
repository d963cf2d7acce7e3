#include "platform/ui/controls/picker_view.h"

#include <algorithm>

namespace platform {

void UIPickerView::reloadAllComponents() {
  loaded_ = true;
  auto keep = sharedAs<UIPickerView>();
  rowCounts_.clear();
  auto source = dataSource_.lock();
  const int components = source ? std::max(0, source->numberOfComponents(*this)) : 0;
  for (int c = 0; c < components; ++c) {
    rowCounts_.push_back(std::max(0, source->numberOfRowsInComponent(*this, c)));
  }
  // A wheel keeps its row where it still has it, else shows its last one.
  selected_.resize(rowCounts_.size(), 0);
  for (std::size_t c = 0; c < rowCounts_.size(); ++c) {
    selected_[c] = std::min(std::max(selected_[c], 0), rowCounts_[c] - 1);
  }
  setNeedsLayout();
}

void UIPickerView::reloadComponent(int component) {
  if (!loaded_) {
    ensureLoaded();
    return;
  }
  auto source = dataSource_.lock();
  if (source == nullptr || component < 0 || component >= numberOfComponents()) return;
  auto keep = sharedAs<UIPickerView>();
  const auto c = static_cast<std::size_t>(component);
  rowCounts_[c] = std::max(0, source->numberOfRowsInComponent(*this, component));
  selected_[c] = std::min(std::max(selected_[c], 0), rowCounts_[c] - 1);
}

void UIPickerView::ensureLoaded() {
  if (!loaded_) reloadAllComponents();
}

int UIPickerView::numberOfComponents() {
  ensureLoaded();
  return static_cast<int>(rowCounts_.size());
}

int UIPickerView::numberOfRows(int component) {
  if (component < 0 || component >= numberOfComponents()) return 0;
  return rowCounts_[static_cast<std::size_t>(component)];
}

bool UIPickerView::contains(int row, int component) {
  return row >= 0 && row < numberOfRows(component);
}

int UIPickerView::selectedRow(int component) {
  if (component < 0 || component >= numberOfComponents()) return -1;
  return selected_[static_cast<std::size_t>(component)];
}

void UIPickerView::selectRow(int row, int component, bool) {
  if (contains(row, component)) selected_[static_cast<std::size_t>(component)] = row;
}

std::optional<std::string> UIPickerView::titleForRow(int row, int component) {
  ensureLoaded();
  return loadedTitle(row, component);
}

std::optional<std::string> UIPickerView::loadedTitle(int row, int component) const {
  auto observer = delegate_.lock();
  if (observer == nullptr || component < 0 || component >= static_cast<int>(rowCounts_.size()) || row < 0 ||
      row >= rowCounts_[static_cast<std::size_t>(component)]) {
    return std::nullopt;
  }
  // The delegate's questions take the picker as the platform passes it, not as const.
  auto& self = const_cast<UIPickerView&>(*this);
  if (auto attributed = observer->attributedTitleForRow(self, row, component)) return attributed->string();
  return observer->titleForRow(self, row, component);
}

void UIPickerView::simulateSelectRow(int row, int component) {
  if (!isUserInteractionEnabled() || isHiddenInTree() || !contains(row, component)) return;
  auto keep = sharedAs<UIPickerView>();
  selected_[static_cast<std::size_t>(component)] = row;
  if (auto observer = delegate_.lock()) observer->didSelectRow(*this, row, component);
}

std::optional<std::string> UIPickerView::displayedText() const {
  // Reading does not load: a picker not yet loaded shows nothing.
  std::string text;
  for (std::size_t c = 0; c < selected_.size(); ++c) {
    if (selected_[c] < 0) continue;
    auto title = loadedTitle(selected_[c], static_cast<int>(c));
    if (!title) continue;
    if (!text.empty()) text += " ";
    text += *title;
  }
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace platform
