#include "src/photographs/instruction_setup_detail_view_model.h"

#include <algorithm>

#include "platform/ui/label.h"
#include "src/base/screen_font.h"
#include "src/photographs/instruction_cells.h"
#include "src/photographs/instruction_colors.h"
#include "src/photographs/instruction_list.h"
#include "src/base/attributed_text_append.h"

namespace app {

namespace {

constexpr const char* kFullBodyPhrase = "Standardize full body picture instructions: 4 photos";
constexpr platform::CGFloat kMinimumTextRowHeight = 48;
constexpr platform::CGFloat kDefaultImageRowHeight = 330;

void applyBackground(platform::UITableViewCell& cell, const nlohmann::json* item) {
  cell.setBackgroundColor(assetColor(textMember(item, "BgColor").value_or("white_bg_color")));
}

}  // namespace

platform::CGFloat heightForText(const std::string& text, const platform::UIFont& font, platform::CGFloat width) {
  platform::UILabel label(platform::CGRect{0, 0, width, 0});
  label.setNumberOfLines(0);
  label.setFont(font);
  label.setText(text);
  return label.sizeThatFits(platform::CGSize{width, 1e6}).height;
}

// The list is read once; later calls keep what was read.
void InstructionSetupDetailViewModel::loadInstructionData() {
  if (photosTaskArr) return;
  if (auto list = loadInstructionList()) photosTaskArr = std::move(list);
}

const nlohmann::json* InstructionSetupDetailViewModel::pages(int topic) const {
  const auto* section = instructionTopic(photosTaskArr, topic);
  if (!section) return nullptr;
  const auto found = section->find("Steps");
  return found != section->end() && found->is_array() ? &*found : nullptr;
}

const nlohmann::json* InstructionSetupDetailViewModel::currentPage() const {
  return arrayAt(pages(selectedOuter), selectedInner);
}

const nlohmann::json* InstructionSetupDetailViewModel::step(int row) const { return dictionaryAt(currentPage(), row); }

int InstructionSetupDetailViewModel::numberOfSections(platform::UITableView&) { return photosTaskArr ? 1 : 0; }

int InstructionSetupDetailViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  const auto* page = currentPage();
  return page ? static_cast<int>(page->size()) : 0;
}

std::shared_ptr<platform::UITableViewCell> InstructionSetupDetailViewModel::cellForRowAt(
    platform::UITableView& table, platform::IndexPath indexPath) {
  const auto* item = step(indexPath.row);
  const auto type = textMember(item, "Type");
  if (type == "text") {
    auto cell =
        table.dequeueReusableCell<InstructionTextTableViewCell>(InstructionTextTableViewCell::nibName, indexPath);
    if (!cell) return std::make_shared<platform::UITableViewCell>();
    const std::string text = textMember(item, "Text").value_or("");
    const auto phrase = text.find(kFullBodyPhrase);
    if (phrase != std::string::npos) {
      platform::NSAttributedString composed;
      appendMedium(composed, kFullBodyPhrase);
      appendRegular(composed, text.substr(phrase + std::string(kFullBodyPhrase).size()));
      cell->cellText->setAttributedText(composed);
    } else {
      cell->cellText->setText(text + "\n\n ");
      const bool italic = textMember(item, "textType") == "italic";
      cell->cellText->setFont(screenFont(italic ? "Roboto-Italic" : "Roboto-Regular", 16));
    }
    cell->cellText->setFrame(platform::CGRect{40, 0, 310, heightForRowAt(table, indexPath)});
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
    std::weak_ptr<InstructionSetupDetailViewModel> weak = weak_from_this();
    cell->nextButton->removeTarget(this, platform::UIControlEventTouchUpInside);
    cell->prevButton->removeTarget(this, platform::UIControlEventTouchUpInside);
    cell->nextButton->addTarget(
        this,
        [weak](platform::UIControl&) {
          if (auto self = weak.lock()) self->nextAction();
        },
        platform::UIControlEventTouchUpInside);
    cell->prevButton->addTarget(
        this,
        [weak](platform::UIControl&) {
          if (auto self = weak.lock()) self->prevAction();
        },
        platform::UIControlEventTouchUpInside);
    return cell;
  }
  return std::make_shared<platform::UITableViewCell>();
}

platform::CGFloat InstructionSetupDetailViewModel::heightForRowAt(platform::UITableView& table,
                                                                  platform::IndexPath indexPath) {
  const auto* item = step(indexPath.row);
  const auto type = textMember(item, "Type");
  if (type == "text") {
    const std::string text = "\t" + textMember(item, "Text").value_or("") + "\t\t\t";
    const auto font = platform::UIFont::named("Roboto-Regular", 17.5).value_or(platform::UIFont::systemFont(17));
    return std::max(kMinimumTextRowHeight, heightForText(text, font, table.frame().size.width - 80));
  }
  if (type == "image") {
    if (selectedOuter == 1 && selectedInner == 1 && indexPath.row == 1) return 200;
    if (selectedOuter == 0 && (selectedInner == 1 || selectedInner == 3)) return 180;
    if (item) {
      const auto found = item->find("ImgHeight");
      if (found != item->end() && found->is_number_integer()) return found->get<double>();
    }
    return kDefaultImageRowHeight;
  }
  if (type == "button") return platform::UITableView::automaticDimension;
  return 0;
}

void InstructionSetupDetailViewModel::nextAction() {
  const auto* steps = pages(selectedOuter);
  // A topic without pages moves on to the next topic as its last page would.
  const int pageCount = steps ? static_cast<int>(steps->size()) : 0;
  if (selectedInner < pageCount - 1) {
    ++selectedInner;
    reloadTbl();
  } else if (selectedOuter + 1 >= instructionTopicCount(photosTaskArr)) {
    moveBack();
  } else {
    ++selectedOuter;
    selectedInner = 0;
    reloadTbl();
  }
  selectedFullBodyIndex = 1;
}

void InstructionSetupDetailViewModel::prevAction() {
  if (selectedInner < 1) {
    if (selectedOuter < 1) {
      moveBack();
    } else {
      --selectedOuter;
      selectedInner = 0;
      reloadTbl();
    }
  } else {
    selectedInner -= selectedFullBodyIndex;
    reloadTbl();
  }
  selectedFullBodyIndex = 1;
}

void InstructionSetupDetailViewModel::connected(const platform::UIView& sender) {
  selectedSection = sender.tag() == selectedSection ? -1 : sender.tag();
  reloadTbl();
}

}  // namespace app
