#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/date.h"
#include "src/network/http_task.h"

namespace app {

// What a new text note needs before it is sent, and the body it is sent with.
class TextNoteForm {
 public:
  // The alert for the first missing entry, the title first; none when both have a character.
  // Blanks count as characters here.
  static std::optional<std::string> problem(const std::optional<std::string>& title,
                                            const std::optional<std::string>& description);
  // "date" (`dateSent`), "text" and "title" trimmed of blanks and line breaks, "userId", and
  // "studyId" (the empty text without a study).
  static TextParameters body(const std::string& title, const std::string& description, std::int64_t userId,
                             const std::optional<std::string>& studyId, const std::string& dateSent);
  // The note's "date": the moment it is first sent, written with en_US_POSIX.
  static std::string dateSent(platform::Date now);
  // What the notes' list gives back of the note these fields send.
  static std::string listedAs(const std::string& title, const std::string& description);
};

}  // namespace app
