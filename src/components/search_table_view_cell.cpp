/*
 * A table cell that looks like a search box but leaves the searching to its delegate: a button
 * over the text field catches the tap and passes it on, while a second button clears the field.
 * The constructor builds the views, `awakeFromNib` connects them and so must run before taps have
 * any effect, and `layoutSubviews` refits them to the cell's width.
 */
#include "src/components/search_table_view_cell.h"

#include "platform/ui/nib.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

SearchTableViewCell::SearchTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      imgSearchCross(std::make_shared<platform::UIImageView>(CGRect{300, 10, 24, 24})),
      btnSearchCross(std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom)),
      searchTextfield(std::make_shared<platform::UITextField>(CGRect{10, 4, 280, 36})),
      viewSearch(std::make_shared<platform::UIView>(CGRect{12, 8, 342, 44})),
      searchTapTarget(std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom)) {
  setFrame(CGRect{0, 0, 366, 60});
  viewSearch->setBackgroundColor(platform::UIColor::white());
  searchTextfield->setText("");
  searchTextfield->setPlaceholder("Search medicine");
  searchTextfield->setAccessibilityIdentifier("searchTextfield");
  btnSearchCross->setFrame(CGRect{296, 4, 40, 36});
  btnSearchCross->setTitle("X", platform::UIControlStateNormal);
  btnSearchCross->setTitleColor(appNavy(), platform::UIControlStateNormal);
  btnSearchCross->setAccessibilityIdentifier("btnSearchCross");
  // Covers the field, so a tap anywhere on it asks for the picker.
  searchTapTarget->setFrame(CGRect{0, 0, 290, 44});
  searchTapTarget->setAccessibilityIdentifier("searchTapTarget");
  // Later subviews lie on top: the tap target must follow the field to catch its taps, and the
  // cross button comes last so that neither the image nor the tap target covers it.
  viewSearch->addSubview(searchTextfield);
  viewSearch->addSubview(imgSearchCross);
  viewSearch->addSubview(searchTapTarget);
  viewSearch->addSubview(btnSearchCross);
  contentView()->addSubview(viewSearch);
}

void SearchTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  // The wiring needs a shared pointer to this cell, which is not available while the constructor
  // runs, so it is done here.
  auto self = sharedAs<SearchTableViewCell>();
  searchTextfield->delegate = std::static_pointer_cast<platform::UITextFieldDelegate>(self);
  setBlackBorder(*viewSearch, 8);
  searchTextfield->setFont(screenFont("Roboto-Regular", 17));
  searchTapTarget->addTarget(self, &SearchTableViewCell::openSearchController, platform::UIControlEventTouchUpInside);
  btnSearchCross->addTarget(self, &SearchTableViewCell::searchCrossAction, platform::UIControlEventTouchUpInside);
}

void SearchTableViewCell::layoutSubviews() {
  platform::UITableViewCell::layoutSubviews();
  const CGRect card{16, 8, contentView()->bounds().width() - 32, 44};
  viewSearch->setFrame(card);
  // The widths below derive from the card. With a content width of 366 the card is 334 wide: field
  // and tap target both end at 282, and the cross button spans 288 to 328, so the two touch areas
  // stay apart.
  const platform::CGFloat width = card.size.width;
  searchTextfield->setFrame(CGRect{10, 4, width - 62, 36});
  searchTapTarget->setFrame(CGRect{0, 0, width - 52, card.size.height});
  btnSearchCross->setFrame(CGRect{width - 46, 4, 40, 36});
  imgSearchCross->setFrame(CGRect{width - 42, 10, 24, 24});
}

void SearchTableViewCell::openSearchController() {
  // The listener is locked for the call; once it has gone, the tap does nothing.
  if (auto listener = delegate.lock()) listener->didTapSearchField(*this, true);
}

void SearchTableViewCell::searchCrossAction() { resetSearch(); }

// Clears the field without telling the delegate, and hides the cross image together with its
// button.
void SearchTableViewCell::resetSearch() {
  searchTextfield->resignFirstResponder();
  imgSearchCross->setHidden(true);
  btnSearchCross->setHidden(true);
  searchTextfield->setText("");
}

void registerSearchTableViewCellNib() {
  platform::UINib::registerNib(SearchTableViewCell::nibName, [](platform::UIResponder*) {
    return std::make_shared<SearchTableViewCell>(platform::UITableViewCell::Style::defaultStyle,
                                                 SearchTableViewCell::nibName);
  });
}

}  // namespace app
