#include "src/photographs/instruction_cells.h"

#include <algorithm>

#include "platform/ui/nib.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

namespace {

// A folded topic: the card's title part and the margins above and below the card.
constexpr platform::CGFloat kTopicRowHeight = 92;
constexpr platform::CGFloat kCardMargin = 6;
constexpr platform::CGFloat kCardTitleHeight = 80;

template <class Cell>
void registerCellNib() {
  platform::UINib::registerNib(Cell::nibName, [](platform::UIResponder*) {
    return std::make_shared<Cell>(platform::UITableViewCell::Style::defaultStyle, Cell::nibName);
  });
}

}  // namespace

SetupInstructionsTableViewCell::SetupInstructionsTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      outerView(std::make_shared<platform::UIView>(CGRect{12, 6, 366, 80})),
      cellimage(std::make_shared<platform::UIImageView>(CGRect{10, 10, 60, 60})),
      title(std::make_shared<platform::UILabel>(CGRect{80, 10, 230, 60})),
      arrowImage(std::make_shared<platform::UIImageView>(CGRect{322, 26, 28, 28})),
      innerDescView(std::make_shared<platform::UIView>(CGRect{10, 80, 346, 0})),
      descriptionLabel(std::make_shared<platform::UILabel>(CGRect{8, 8, 330, 0})),
      separaterView(std::make_shared<platform::UIView>(CGRect{10, 79, 346, 1})),
      arrowButton(std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom)) {
  setFrame(CGRect{0, 0, 390, kTopicRowHeight});
  setClipsToBounds(true);
  setBackgroundColor(platform::UIColor::clear());
  outerView->setBackgroundColor(platform::UIColor::white());
  title->setNumberOfLines(0);
  title->setAccessibilityIdentifier("title");
  descriptionLabel->setNumberOfLines(0);
  descriptionLabel->setAccessibilityIdentifier("descriptionLabel");
  arrowButton->setFrame(CGRect{314, 18, 44, 44});
  arrowButton->setAccessibilityIdentifier("arrowButton");
  innerDescView->addSubview(descriptionLabel);
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           cellimage, title, arrowImage, arrowButton, separaterView, innerDescView}) {
    outerView->addSubview(child);
  }
  contentView()->addSubview(outerView);
}

void SetupInstructionsTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  setupCell();
}

void SetupInstructionsTableViewCell::setupCell() {
  outerView->layer()->cornerRadius = 10;
  outerView->setClipsToBounds(true);
  selectionStyle = SelectionStyle::none;
  title->setFont(screenFont("Roboto-Regular", 20));
  title->setTextColor(appNavy());
  setBorder(*innerDescView, 10, platform::UIColor::lightGray(), 1);
  setInnerDescViewHeight(0);
}

// The open row is as tall as the panel's height; the panel takes what the row leaves under the title.
void SetupInstructionsTableViewCell::setInnerDescViewHeight(platform::CGFloat height) {
  innerDescHeight_ = height;
  const platform::CGRect frame = this->frame();
  setFrame(CGRect{frame.minX(), frame.minY(), frame.width(), height > 0 ? height : kTopicRowHeight});
  layoutSubviews();
}

void SetupInstructionsTableViewCell::layoutSubviews() {
  platform::UITableViewCell::layoutSubviews();
  const platform::CGFloat cardHeight = std::max<platform::CGFloat>(0, bounds().height() - 2 * kCardMargin);
  outerView->setFrame(CGRect{12, kCardMargin, 366, cardHeight});
  const platform::CGFloat panel =
      std::clamp<platform::CGFloat>(cardHeight - kCardTitleHeight - kCardMargin, 0, innerDescHeight_);
  innerDescView->setFrame(CGRect{10, kCardTitleHeight, 346, panel});
  descriptionLabel->setFrame(CGRect{8, 0, 330, panel});
}

InstructionTextTableViewCell::InstructionTextTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      cellText(std::make_shared<platform::UILabel>(CGRect{40, 0, 310, 48})) {
  setFrame(CGRect{0, 0, 390, 48});
  cellText->setNumberOfLines(0);
  // The blank line after the words may fall below the row: it is cut, not marked as missing text.
  cellText->setLineBreakMode(platform::NSLineBreakMode::byWordWrapping);
  cellText->setTextColor(appNavy());
  cellText->setAccessibilityIdentifier("cellText");
  contentView()->addSubview(cellText);
}

void InstructionTextTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  selectionStyle = SelectionStyle::none;
}

InstructionImageTableViewCell::InstructionImageTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      cellImage(std::make_shared<platform::UIImageView>(CGRect{40, 10, 310, 160})) {
  setFrame(CGRect{0, 0, 390, 180});
  cellImage->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  cellImage->setAccessibilityIdentifier("cellImage");
  contentView()->addSubview(cellImage);
}

void InstructionImageTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  selectionStyle = SelectionStyle::none;
}

NextPrevTableViewCell::NextPrevTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      prevButton(makeButton(CGRect{40, 10, 140, 44}, "Previous", "prevButton")),
      nextButton(makeButton(CGRect{210, 10, 140, 44}, "Next", "nextButton")) {
  setFrame(CGRect{0, 0, 390, 64});
  prevButton->setBackgroundColor(appCyan());
  nextButton->setBackgroundColor(appCyan());
  contentView()->addSubview(prevButton);
  contentView()->addSubview(nextButton);
}

void NextPrevTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  selectionStyle = SelectionStyle::none;
}

void NextPrevTableViewCell::setupButtons() {
  for (const auto& button : {prevButton, nextButton}) {
    button->layer()->cornerRadius = 10;
    button->setClipsToBounds(true);
  }
}

void registerInstructionCellNibs() {
  registerCellNib<SetupInstructionsTableViewCell>();
  registerCellNib<InstructionTextTableViewCell>();
  registerCellNib<InstructionImageTableViewCell>();
  registerCellNib<NextPrevTableViewCell>();
}

}  // namespace app
