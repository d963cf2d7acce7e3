#include "src/medications/med_taken_view_model.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "src/medications/med_taken_table_view_cell.h"
#include "src/medications/medication_title.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"

namespace app {

std::string toString(MedSegmentType segment) {
  return segment == MedSegmentType::Currently ? "Currently" : "Archieved";
}

std::optional<MedSegmentType> medSegmentTypeFromString(std::string_view text) {
  if (text == "Currently") return MedSegmentType::Currently;
  if (text == "Archieved") return MedSegmentType::Archieved;
  return std::nullopt;
}

void MedTakenViewModel::getTakenMedication(TakenCompletion completion) {
  auto study = storedStudyId();
  if (!study) {
    platform::RunLoop::main().post(
        [completion] { completion(std::string(reply_texts::noStudySelected), std::nullopt, std::nullopt); });
    return;
  }
  std::weak_ptr<MedTakenViewModel> weak = weak_from_this();
  Router router;
  DataViewModel::fetchTakenMedication(
      *study,
      [weak, completion](std::optional<MedicationDataModel> model, std::optional<FailureModel> failure,
                         std::optional<std::string> errorText) {
        auto self = weak.lock();
        if (!self) return;
        if (failure) return completion(failure->error.message, std::nullopt, std::nullopt);
        if (errorText) return completion(errorText, std::nullopt, std::nullopt);
        if (!model) return completion(std::string(reply_texts::unexpectedReply), std::nullopt, std::nullopt);
        self->archievedList = model->data.archived;
        self->currentlyTakingList = model->data.current;
        platform::Log::debug("Medications: " + std::to_string(self->currentlyTakingList.size()) + " current, " +
                             std::to_string(self->archievedList.size()) + " archived");
        completion(std::nullopt, self->archievedList, self->currentlyTakingList);
      },
      router);
}

void MedTakenViewModel::getMedicationTypes(TypesCompletion completion) {
  auto userId = storedUserId();
  if (!userId) {
    platform::RunLoop::main().post([completion] { completion(std::nullopt, std::nullopt); });
    return;
  }
  std::weak_ptr<MedTakenViewModel> weak = weak_from_this();
  Router router;
  router.requestData(
      WebApiType::GetMedicationTypesByUserId({{"userId", std::to_string(*userId)}}),
      [weak, completion](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
        DataViewModel::decodeMedicationTypes(
            body, response, failure,
            [weak, completion](std::optional<MedicationTypeModel> model, std::optional<FailureModel> envelope,
                               std::optional<std::string> errorText) {
              auto self = weak.lock();
              if (!self) return;
              if (envelope) return completion(envelope->error.message, std::nullopt);
              if (errorText) return completion(errorText, std::nullopt);
              if (model && model->data) {
                self->medicationList = *model->data;
                return completion(std::nullopt, self->medicationList);
              }
              completion(std::nullopt, std::nullopt);
            });
      });
}

const std::vector<Archived>* MedTakenViewModel::shownList() const {
  if (isFromList) return &currentlyTakingList;
  if (!segmentType) return nullptr;
  return *segmentType == MedSegmentType::Currently ? &currentlyTakingList : &archievedList;
}

const Archived* MedTakenViewModel::shownEntry(int row) const {
  const auto* list = shownList();
  if (!list || row < 0 || static_cast<std::size_t>(row) >= list->size()) return nullptr;
  return &(*list)[static_cast<std::size_t>(row)];
}

int MedTakenViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  const auto* list = shownList();
  return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<platform::UITableViewCell> MedTakenViewModel::cellForRowAt(platform::UITableView& table,
                                                                           platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<MedTakenTableViewCell>(MedTakenTableViewCell::nibName, indexPath);
  const Archived* entry = shownEntry(indexPath.row);
  if (!cell || !entry) return cell;
  cell->medNameLbl->setAttributedText(medicationTitle(*entry));
  cell->medNameLbl->setAccessibilityLabel(entry->medicineName.value_or("") + ", " + entry->type.value_or(""));
  const bool opens = !isFromList && segmentType == MedSegmentType::Currently;
  cell->accessoryType = opens ? platform::UITableViewCell::AccessoryType::disclosureIndicator
                              : platform::UITableViewCell::AccessoryType::none;
  return cell;
}

void MedTakenViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (isFromList || segmentType != MedSegmentType::Currently) return;
  if (const Archived* entry = shownEntry(indexPath.row)) reloadScreen(*entry);
}

}  // namespace app
