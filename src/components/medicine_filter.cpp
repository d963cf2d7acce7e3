/*
 * Rebuilds the text a field will hold once an edit lands, then narrows the catalogue to the
 * entries whose drug name contains it, with both sides lowercased before they are compared.
 */
#include "src/components/medicine_filter.h"

#include <algorithm>
#include <cctype>

namespace app {

std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void MedicineFilter::edit(const std::string& before, std::size_t location, std::size_t length,
                          const std::string& replacement) {
  if (before.empty()) return;
  const std::size_t start = std::min(location, before.size());
  // Both ends are clamped because substr throws past the end: for "asp", location 2 and length 5
  // give start 2 and end 3.
  const std::size_t end = std::min(before.size(), start + length);
  const std::string after = before.substr(0, start) + replacement + before.substr(end);
  isSearch = true;
  filterMedicines(lowercased(after));
}

void MedicineFilter::filterMedicines(const std::string& query) {
  const std::string lowered = lowercased(query);
  arrSearch.clear();
  for (const SearchData& entry : medListData) {
    if (lowercased(entry.drugName).find(lowered) != std::string::npos) arrSearch.push_back(entry);
  }
  offersAdd_ = arrSearch.empty() && !lowered.empty();
}

}  // namespace app
