#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "src/network/records/search_data_model.h"

namespace app {

// The picker's search over the catalogue: which entries show for the typed text and whether the
// typed name may be added as one the catalogue lacks.
class MedicineFilter {
 public:
  // The catalogue as shown when nothing is searched.
  std::vector<SearchData> medListData;
  // The last search's result.
  std::vector<SearchData> arrSearch;
  bool isSearch = false;

  // The field held `before` and `replacement` replaces `location`..`location + length` of it.
  // Filters on the text after the edit; a first character typed into an empty field does not.
  void edit(const std::string& before, std::size_t location, std::size_t length, const std::string& replacement);
  // Keeps the entries whose name contains the query, in any letter case.
  void filterMedicines(const std::string& query);
  // Shows the last result, even before any search ran.
  void showSearchResult() { isSearch = true; }
  // Back to the whole catalogue.
  void reset() { isSearch = false; }

  const std::vector<SearchData>& shownList() const { return isSearch ? arrSearch : medListData; }
  // True while the last search found nothing for a non-empty query: the name can be added.
  bool offersAdd() const { return offersAdd_; }

 private:
  bool offersAdd_ = false;
};

// ASCII letters lowered; other bytes kept.
std::string lowercased(std::string text);

}  // namespace app
