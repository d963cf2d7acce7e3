#include "src/photographs/instruction_setup_detail_view_model.h"

#include "src/photographs/instruction_list.h"

namespace app {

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

int InstructionSetupDetailViewModel::stepCount() const {
  const auto* page = currentPage();
  return page ? static_cast<int>(page->size()) : 0;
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

}  // namespace app
