#include "src/photographs/instruction_page_rows.h"

#include <algorithm>

#include "platform/ui/label.h"
#include "src/base/attributed_text_append.h"
#include "src/base/screen_font.h"
#include "src/photographs/instruction_cells.h"
#include "src/photographs/instruction_colors.h"
#include "src/photographs/instruction_list.h"

namespace app {

namespace {

constexpr const char* kFullBodyPhrase = "Standardize full body picture instructions: 4 photos";
constexpr platform::CGFloat kMinimumTextRowHeight = 48;
constexpr platform::CGFloat kDefaultImageRowHeight = 330;

void applyBackground(platform::UITableViewCell& cell, const nlohmann::json* item) {
  cell.setBackgroundColor(assetColor(textMember(item, "BgColor").value_or("white_bg_color")));
}

// A text step's words in the label: the full-body phrase in medium, the rest regular; any other
// text with a blank line after it, italic where the step asks.
void showTextStep(platform::UILabel& label, const nlohmann::json* item) {
  const std::string text = textMember(item, "Text").value_or("");
  const auto phrase = text.find(kFullBodyPhrase);
  if (phrase != std::string::npos) {
    platform::NSAttributedString composed;
    appendMedium(composed, kFullBodyPhrase);
    appendRegular(composed, text.substr(phrase + std::string(kFullBodyPhrase).size()));
    label.setAttributedText(composed);
    return;
  }
  label.setText(text + "\n\n ");
  const bool italic = textMember(item, "textType") == "italic";
  label.setFont(screenFont(italic ? "Roboto-Italic" : "Roboto-Regular", 16));
}

// The text and its label sit inside the row's side margins.
platform::CGFloat textStepWidth(const platform::UITableView& table) { return table.frame().size.width - 80; }

platform::CGFloat fittedHeight(const platform::UILabel& label, platform::CGFloat width) {
  return label.sizeThatFits(platform::CGSize{width, 1e6}).height;
}

}  // namespace

platform::CGFloat heightForText(const std::string& text, const platform::UIFont& font, platform::CGFloat width) {
  platform::UILabel label(platform::CGRect{0, 0, width, 0});
  label.setNumberOfLines(0);
  label.setFont(font);
  label.setText(text);
  return fittedHeight(label, width);
}

int InstructionPageRows::numberOfSections(platform::UITableView&) { return model_->photosTaskArr ? 1 : 0; }

int InstructionPageRows::numberOfRowsInSection(platform::UITableView&, int) { return model_->stepCount(); }

std::shared_ptr<platform::UITableViewCell> InstructionPageRows::cellForRowAt(
    platform::UITableView& table, platform::IndexPath indexPath) {
  const auto* item = model_->step(indexPath.row);
  const auto type = textMember(item, "Type");
  if (type == "text") {
    auto cell =
        table.dequeueReusableCell<InstructionTextTableViewCell>(InstructionTextTableViewCell::nibName, indexPath);
    if (!cell) return std::make_shared<platform::UITableViewCell>();
    showTextStep(*cell->cellText, item);
    cell->cellText->setFrame(platform::CGRect{40, 0, textStepWidth(table), heightForRowAt(table, indexPath)});
    applyBackground(*cell, item);
    return cell;
  }
  if (type == "image") {
    auto cell =
        table.dequeueReusableCell<InstructionImageTableViewCell>(InstructionImageTableViewCell::nibName, indexPath);
    if (!cell) return std::make_shared<platform::UITableViewCell>();
    cell->cellImage->setImage(platform::UIImage::named(textMember(item, "Text").value_or("")));
    cell->cellImage->setFrame(platform::CGRect{40, 10, 310, heightForRowAt(table, indexPath) - 20});
    applyBackground(*cell, item);
    return cell;
  }
  if (type == "button") {
    auto cell = table.dequeueReusableCell<NextPrevTableViewCell>(NextPrevTableViewCell::nibName, indexPath);
    if (!cell) return std::make_shared<platform::UITableViewCell>();
    cell->setupButtons();
    cell->prevButton->setTag(indexPath.row);
    cell->nextButton->setTag(indexPath.row);
    std::weak_ptr<InstructionPageRows> weak = weak_from_this();
    cell->nextButton->removeTarget(this, platform::UIControlEventTouchUpInside);
    cell->prevButton->removeTarget(this, platform::UIControlEventTouchUpInside);
    cell->nextButton->addTarget(
        this,
        [weak](platform::UIControl&) {
          if (auto self = weak.lock()) self->model_->nextAction();
        },
        platform::UIControlEventTouchUpInside);
    cell->prevButton->addTarget(
        this,
        [weak](platform::UIControl&) {
          if (auto self = weak.lock()) self->model_->prevAction();
        },
        platform::UIControlEventTouchUpInside);
    return cell;
  }
  return std::make_shared<platform::UITableViewCell>();
}

platform::CGFloat InstructionPageRows::heightForRowAt(platform::UITableView& table,
                                                                  platform::IndexPath indexPath) {
  const auto* item = model_->step(indexPath.row);
  const auto type = textMember(item, "Type");
  if (type == "text") {
    // Measured a size up from the drawn font, with tabs around the words: room for the blank
    // line the row shows after them.
    const std::string text = "\t" + textMember(item, "Text").value_or("") + "\t\t\t";
    const platform::UIFont font =
        platform::UIFont::named("Roboto-Regular", 17.5).value_or(platform::UIFont::systemFont(17));
    return std::max(kMinimumTextRowHeight, heightForText(text, font, textStepWidth(table)));
  }
  if (type == "image") {
    if (model_->selectedOuter == 1 && model_->selectedInner == 1 && indexPath.row == 1) return 200;
    if (model_->selectedOuter == 0 && (model_->selectedInner == 1 || model_->selectedInner == 3)) return 180;
    if (item) {
      const auto found = item->find("ImgHeight");
      if (found != item->end() && found->is_number_integer()) return found->get<double>();
    }
    return kDefaultImageRowHeight;
  }
  if (type == "button") return platform::UITableView::automaticDimension;
  return 0;
}

}  // namespace app
