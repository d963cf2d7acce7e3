#include "src/diaries/text_note_form.h"

#include "src/diaries/diary_texts.h"
#include "src/base/reply_dates.h"

namespace app {

std::optional<std::string> TextNoteForm::problem(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& description) {
  if (!title || title->empty()) return "Please enter Title";
  if (!description || description->empty()) return "Please enter Description";
  return std::nullopt;
}

TextParameters TextNoteForm::body(const std::string& title, const std::string& description, std::int64_t userId,
                                  const std::optional<std::string>& studyId, platform::Date now) {
  return {{"date", writeReplyDate(now, replyDatePattern)},
          {"text", trimmedWhitespace(description)},
          {"title", trimmedWhitespace(title)},
          {"userId", std::to_string(userId)},
          {"studyId", studyId.value_or("")}};
}

}  // namespace app
