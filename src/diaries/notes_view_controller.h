#pragma once

#include "src/diaries/text_note_screen.h"

namespace app {

// The older text-note screen: the header, the fields and the week strip around the moment the
// screen was made, with no save. Its scene is registered; no screen opens it.
class NotesViewController : public TextNoteScreen {
 public:
  const platform::Date selectedDate = platform::Date::now();

 protected:
  platform::Date highlightedDate() const override { return selectedDate; }
};

}  // namespace app
