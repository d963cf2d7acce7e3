#include "src/adverse_events/side_effect_form.h"

namespace app {

TextParameters SideEffectForm::body(const SideEffectFormEntries& entries) const {
  TextParameters body{{"description", entries.description},
                      {"isTreatedByProvider", isTreatedByProvider},
                      {"isTreatedForEvent", isTreatedForEvent},
                      {"onSetDate", entries.dateOfOnset + "T00:00"},
                      {"photo", selectedImage},
                      {"resolutionDate", entries.dateOfResolution + "T00:00"},
                      {"title", entries.typeOfReaction},
                      {"treatedWith", entries.treatedWith},
                      {"typeOfReaction", entries.typeOfReaction}};
  if (mode == SideEffectFormMode::editing) {
    const std::int64_t id = sideEffectData ? sideEffectData->adverseEventId.value_or(0) : 0;
    body["id"] = std::to_string(id);
  }
  return body;
}

}  // namespace app
