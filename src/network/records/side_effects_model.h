#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One adverse event as the list shows it.
struct SideEffectData {
  std::optional<std::int64_t> date;
  std::optional<std::string> patientName;
  // Milliseconds since 1970.
  std::optional<std::int64_t> createdDate;
  std::optional<std::int64_t> adverseEventId;
  // "ongoing" in any letter case, or absent, means still ongoing.
  std::optional<std::string> isResolved;
  std::optional<std::string> description;
  // What the form shows of the event when the back end lists it: the onset and resolution as
  // "yyyy-MM-dd" followed by a time, the two treatment answers as "true" or "false".
  std::optional<std::string> typeOfReaction;
  std::optional<std::string> onSetDate;
  std::optional<std::string> resolutionDate;
  std::optional<std::string> isTreatedByProvider;
  std::optional<std::string> isTreatedForEvent;
  std::optional<std::string> treatedWith;
  // False for a report whose questionnaire is not done yet (its first answer stored, a step's reply
  // lost): its description is that answer, and it opens where its questionnaire stands.
  std::optional<bool> reported;
};
VELM_CODABLE(SideEffectData, (date, "date"), (patientName, "patientName"), (createdDate, "createdDate"),
             (adverseEventId, "adverseEventId"), (description, "description"), (isResolved, "isResolved"),
             (typeOfReaction, "typeOfReaction"), (onSetDate, "onSetDate"), (resolutionDate, "resolutionDate"),
             (isTreatedByProvider, "isTreatedByProvider"), (isTreatedForEvent, "isTreatedForEvent"),
             (treatedWith, "treatedWith"), (reported, "reported"));

// The reply of SideEffectsList.
struct SideEffectsModel {
  std::optional<std::vector<SideEffectData>> data;
};
VELM_CODABLE(SideEffectsModel, (data, "data"));

}  // namespace app
