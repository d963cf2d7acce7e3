#pragma once

#include <optional>
#include <string>

#include "src/network/records/side_effects_model.h"
#include "src/network/http_task.h"

namespace app {

enum class SideEffectFormMode { adding, editing, viewing };

// What the form's fields hold when it is submitted.
struct SideEffectFormEntries {
  std::string typeOfReaction;
  std::string description;
  // "yyyy-MM-dd", or empty when no date was picked.
  std::string dateOfOnset;
  std::string dateOfResolution;
  std::string treatedWith;

  bool operator==(const SideEffectFormEntries&) const = default;
};

// The adverse-event form's answers and the request it sends.
class SideEffectForm {
 public:
  SideEffectFormMode mode = SideEffectFormMode::adding;
  // "true", "false" or empty.
  std::string isTreatedByProvider;
  std::string isTreatedForEvent;
  // The chosen photograph as Base64 JPEG text, or empty.
  std::string selectedImage;
  std::optional<SideEffectData> sideEffectData;

  bool isViewing() const { return mode == SideEffectFormMode::viewing; }
  // The body of SaveSideEffect: every value a text, "id" only when editing.
  TextParameters body(const SideEffectFormEntries& entries) const;
  // What the fields show of `sideEffectData` when the form opens on it, the two treatment answers
  // taken over; the reaction falls back to the description, which is all an older entry carries.
  SideEffectFormEntries openEvent();
  // The event as the participant has just saved it, for the screen that showed it before.
  SideEffectData savedEvent(const SideEffectFormEntries& entries) const;
  // Whether `listed`, as the back end lists it, holds what a Submit of `entries` with this form's
  // treatment answers sent: both read as the form opens an event, so every field it sends that the
  // list gives back is compared. An edit is held only by the event it edits.
  bool isHeldIn(const SideEffectData& listed, const SideEffectFormEntries& entries) const;
  // What the back end lists of a new event sent with `body`: each member as sent, and for one sent
  // without a description the description the list shows in its place.
  static SideEffectData listedAsSent(const TextParameters& body);
  // "Yes", "No" or nothing for a treatment answer.
  static std::string answerText(const std::string& flag);
  // The message of a successful save.
  std::string savedMessage() const {
    return mode == SideEffectFormMode::editing ? "Side Effect Updated" : "Side Effect Added";
  }
};

}  // namespace app
