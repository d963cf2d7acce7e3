#include "src/medications/med_taken_view_model.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {

std::string toString(MedSegmentType segment) {
  return segment == MedSegmentType::Currently ? "Currently" : "Archieved";
}

std::optional<MedSegmentType> medSegmentTypeFromString(std::string_view text) {
  if (text == "Currently") return MedSegmentType::Currently;
  if (text == "Archieved") return MedSegmentType::Archieved;
  return std::nullopt;
}

void MedTakenViewModel::getTakenMedication(const std::shared_ptr<platform::UIViewController>& screen,
                                           TakenCompletion completion) {
  const auto study = storedStudyId();
  if (!study) {
    return platform::RunLoop::main().post(
        [completion] { completion(std::string(reply_texts::noStudySelected), std::nullopt, std::nullopt); });
  }
  std::weak_ptr<MedTakenViewModel> weak = weak_from_this();
  requestForScreen<platform::UIViewController, MedicationDataModel>(
      screen,
      [study = *study](const ModelCallback<MedicationDataModel>& callback) {
        Router router;
        DataViewModel::fetchTakenMedication(study, callback, router);
      },
      [weak, completion](platform::UIViewController&, const MedicationDataModel& reply) {
        if (auto self = weak.lock()) self->takeMedications(reply);
        completion(std::nullopt, reply.data.archived, reply.data.current);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) {
        completion(failure.text, std::nullopt, std::nullopt);
      },
      {.offlineTitle = std::nullopt});
}

void MedTakenViewModel::getMedicationTypes(const std::shared_ptr<platform::UIViewController>& screen,
                                           TypesCompletion completion) {
  const auto userId = storedUserId();
  // The screen goes on to the list whatever the kinds bring, so it always hears back.
  if (!userId) return completion(std::nullopt, std::nullopt);
  std::weak_ptr<MedTakenViewModel> weak = weak_from_this();
  requestForScreen<platform::UIViewController, MedicationTypeModel>(
      screen, WebApiType::GetMedicationTypesByUserId({{"userId", std::to_string(*userId)}}),
      &DataViewModel::decodeMedicationTypes,
      [weak, completion](platform::UIViewController&, MedicationTypeModel reply) {
        if (!reply.data) return completion(std::nullopt, std::nullopt);
        if (auto self = weak.lock()) self->medicationList = *reply.data;
        completion(std::nullopt, std::move(reply.data));
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) {
        completion(failure.empty ? std::nullopt : std::optional(failure.text), std::nullopt);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

void MedTakenViewModel::takeMedications(const MedicationDataModel& model) {
  archievedList = model.data.archived;
  currentlyTakingList = model.data.current;
  platform::Log::debug("Medications: " + std::to_string(currentlyTakingList.size()) + " current, " +
                       std::to_string(archievedList.size()) + " archived");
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

bool MedTakenViewModel::rowsOpen() const { return !isFromList && segmentType == MedSegmentType::Currently; }

}  // namespace app
