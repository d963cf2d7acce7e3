#pragma once

#include <vector>

#include "src/diaries/text_note_screen.h"
#include "src/base/unsent_words.h"

namespace app {

// The older text-note screen: the header, the fields and the week strip around the moment the
// screen was made, with no save. Its scene is registered; no screen opens it.
class NotesViewController : public TextNoteScreen, public HoldsParticipantWords {
 public:
  const platform::Date selectedDate = platform::Date::now();
  // What is typed here goes nowhere: a note with no save.
  std::vector<UnsentThing> unsentThings() const override {
    if (!holdsTypedNote()) return {};
    return {{"note", titleTextField->text()}};
  }

 protected:
  platform::Date highlightedDate() const override { return selectedDate; }
};

}  // namespace app
