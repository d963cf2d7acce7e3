#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/text/text_view.h"
#include "src/components/form_submission.h"
#include "src/diaries/text_note_screen.h"
#include "src/network/http_task.h"
#include "src/network/listed_things.h"
#include "src/network/records/my_notes_data_model.h"

namespace app {

// A text note: typed and submitted in adding mode, shown read-only in viewing mode, under the
// week strip of the app's selected day.
class MyNotesViewController : public TextNoteScreen, public HoldsParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  void submitBtnAction();

  void setUpView() override;
  void submitNote();
  void saveNote(const TextParameters& body, const std::shared_ptr<SubmissionKey>& key);
  void handleSaveReply(std::optional<bool> success, const std::string& message);
  // No reply told how the Submit ended: the diary's notes are read before anything is told.
  void readBackNote();
  // The note typed and not yet stored.
  std::vector<UnsentThing> unsentThings() const override;
  // What the participant taps to send the note.
  const platform::UIButton& sendingButton() const { return *submitBtn; }

  std::shared_ptr<platform::UITextView> notesTextView;

  bool isViewing = false;
  std::optional<NotesDataModel> notesDataForViewing;
  // The note typed here, until the screen is closed.
  FormSubmission submission{std::string(noteForm)};

 protected:
  // Everything the form holds, as its Submit sends it.
  std::string formWords() const;
  FormGiving giving() const;
  // How the form's words as they stand go out, under the key and with the date the road gives.
  std::function<void(MyNotesViewController&, FormSubmission::Outgoing)> sending(std::int64_t userId) const;
  platform::Date highlightedDate() const override;
};

}  // namespace app
