#include "src/photographs/instructions_setup_model.h"

#include <numbers>

#include "src/base/html_text.h"
#include "src/photographs/instruction_cells.h"
#include "src/photographs/instruction_colors.h"
#include "src/photographs/instruction_list.h"

namespace app {

namespace {

constexpr platform::CGFloat kDefaultDescriptionHeight = 150;

}  // namespace

// The list is read once; later calls keep what was read.
void InstructionsSetupModel::loadInstructionData() {
  if (photosTaskArr) return;
  if (auto list = loadInstructionList()) photosTaskArr = std::move(list);
}

void InstructionsSetupModel::connected(const platform::UIView& sender) {
  selectedSection = sender.tag() == selectedSection ? -1 : sender.tag();
  reloadTbl();
}

int InstructionsSetupModel::numberOfSections(platform::UITableView&) { return instructionTopicCount(photosTaskArr); }

int InstructionsSetupModel::numberOfRowsInSection(platform::UITableView&, int) { return 1; }

platform::CGFloat InstructionsSetupModel::unfoldedHeight(int section) const {
  return numberMember(instructionTopic(photosTaskArr, section), "Height").value_or(kDefaultDescriptionHeight);
}

std::shared_ptr<platform::UITableViewCell> InstructionsSetupModel::cellForRowAt(platform::UITableView& table,
                                                                                platform::IndexPath indexPath) {
  auto cell =
      table.dequeueReusableCell<SetupInstructionsTableViewCell>(SetupInstructionsTableViewCell::nibName, indexPath);
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  const int section = indexPath.section;
  const auto* topic = instructionTopic(photosTaskArr, section);
  const auto titleHtml = textMember(topic, "Title");
  const auto title = titleHtml ? htmlToAttributedString(*titleHtml) : std::nullopt;
  cell->title->setText(title ? std::optional<std::string>(title->string()) : std::nullopt);
  const auto description = textMember(topic, "Description");
  const auto rendered = description ? htmlToAttributedString(*description) : std::nullopt;
  cell->descriptionLabel->setAttributedText(rendered);
  if (auto image = textMember(topic, "Image")) cell->cellimage->setImage(platform::UIImage::named(*image));
  cell->outerView->layer()->borderColor = assetColor("chat_header_color");
  cell->outerView->layer()->borderWidth = 0;
  cell->arrowImage->setImage(platform::UIImage::named("down"));
  if (section == selectedSection) {
    cell->setInnerDescViewHeight(unfoldedHeight(section));
    cell->innerDescView->setHidden(false);
    cell->arrowImage->setTransform(platform::CGAffineTransform::identity());
    cell->outerView->layer()->borderWidth = 1;
  } else {
    cell->setInnerDescViewHeight(0);
    cell->innerDescView->setHidden(true);
    cell->arrowImage->setTransform(platform::CGAffineTransform::rotation(3 * std::numbers::pi / 2));
  }
  cell->arrowButton->setTag(section);
  return cell;
}

void InstructionsSetupModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  loadDetail(indexPath.section);
}

platform::CGFloat InstructionsSetupModel::heightForRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (indexPath.section == selectedSection) return unfoldedHeight(indexPath.section);
  return platform::UITableView::automaticDimension;
}

}  // namespace app
