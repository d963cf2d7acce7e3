#pragma once

#include <memory>
#include <utility>

#include "src/base/alerts.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/records/medication_data_model.h"
#include "src/network/reply_texts.h"

namespace app {

// Asks for the participant's current and archived medications of the selected study; a failure
// comes up as an alert with "Retry". Without a selected study nothing is sent and that is said.
template <typename Screen>
void requestTakenMedication(const std::shared_ptr<Screen>& screen,
                            ValueHandler<Screen, MedicationDataModel> onValue) {
  const auto study = storedStudyId();
  if (!study) return postAlert(reply_texts::noStudySelected, "Retry");
  requestForScreen<Screen, MedicationDataModel>(
      screen,
      routerStart(WebApiType::GetTakenMedication({{"studyId", *study}}), RouterSend::jsonPassingErrorData),
      [](const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
         const ModelCallback<MedicationDataModel>& callback) {
        DataViewModel::decodeTakenMedication(body, failure, callback);
      },
      std::move(onValue), alertFailure<Screen>("Retry"), {.offlineTitle = std::nullopt});
}

}  // namespace app
