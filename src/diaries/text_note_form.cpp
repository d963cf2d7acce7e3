/*
 * Checks a text note's two entries and builds the fields it is sent with. body and listedAs trim
 * both texts alike, so the text looked for in the list matches what was sent.
 */
#include "src/diaries/text_note_form.h"

#include "src/diaries/diary_texts.h"
#include "src/base/reply_dates.h"
#include "src/network/listed_things.h"

namespace app {

std::optional<std::string> TextNoteForm::problem(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& description) {
  // With both entries missing only the title's alert comes back; the description is looked at once
  // the title passes.
  if (!title || title->empty()) return "Please enter Title";
  if (!description || description->empty()) return "Please enter Description";
  return std::nullopt;
}

TextParameters TextNoteForm::body(const std::string& title, const std::string& description, std::int64_t userId,
                                  const std::optional<std::string>& studyId, const std::string& dateSent) {
  // The date is the caller's, so the same arguments build the same body again.
  return {{"date", dateSent},
          {"text", trimmedWhitespace(description)},
          {"title", trimmedWhitespace(title)},
          {"userId", std::to_string(userId)},
          {"studyId", studyId.value_or("")}};
}

std::string TextNoteForm::dateSent(platform::Date now) { return writeReplyDate(now, replyDatePattern); }

std::string TextNoteForm::listedAs(const std::string& title, const std::string& description) {
  return noteListedAs(trimmedWhitespace(title), trimmedWhitespace(description));
}

}  // namespace app
