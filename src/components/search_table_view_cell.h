#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/tables/table_view_cell.h"
#include "platform/ui/text/text_field.h"

namespace app {

class SearchTableViewCell;

// Asked to open the medicine picker when the row's search field is tapped.
class SearchTableViewCellDelegate {
 public:
  virtual ~SearchTableViewCellDelegate() = default;
  virtual void didTapSearchField(SearchTableViewCell& cell, bool tapped) = 0;
};

// A questionnaire row that shows the medicine chosen so far; a tap on it opens the picker
// through its owner.
class SearchTableViewCell : public platform::UITableViewCell,
                            public platform::UITextFieldDelegate {
 public:
  static constexpr const char* nibName = "SearchTableViewCell";
  SearchTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  // Wires the field and the controls once the nib has built the cell.
  void awakeFromNib() override;
  // The card lines up with the other answer cards, inset 16 points from the row's sides, one field high.
  void layoutSubviews() override;

  void openSearchController();
  void searchCrossAction();
  void resetSearch();

  std::shared_ptr<platform::UIImageView> imgSearchCross;
  std::shared_ptr<platform::UIButton> btnSearchCross;
  std::shared_ptr<platform::UITextField> searchTextfield;
  std::shared_ptr<platform::UIView> viewSearch;
  std::shared_ptr<platform::UIButton> searchTapTarget;
  std::weak_ptr<SearchTableViewCellDelegate> delegate;
};

// Registers the row's nib under its name.
void registerSearchTableViewCellNib();

}  // namespace app
