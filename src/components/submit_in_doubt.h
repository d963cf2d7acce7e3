#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "src/base/unsent_words.h"
#include "src/components/read_back.h"
#include "src/network/idempotency_key.h"

namespace app {

// The message under a thing in doubt: why the app cannot say, and the way to give it again.
inline constexpr const char* inDoubtMessage =
    "No reply came to say whether the study has it. Give it again as it is and the study keeps it only once.";

// Tells what `holder` holds in doubt, the first thing that may have been saved (else the first it
// holds) named as the participant knows it, with one `button` that leaves the form as it is.
void showInDoubtAlert(const HoldsParticipantWords& holder, const std::string& button);

// A Submit under `key` whose reply never came, or could not be read: the back end may hold the
// thing, so the form reads what the server holds before it tells anything (`read`). Shown stored,
// the read settles it as its reply would have: its key is done with, and the thing is told saved
// (`saved`). Not there, or the read failed too, the participant hears that it may have been saved,
// never that it failed: the form keeps its words and the key they went under, so giving them again
// keeps the thing once.
template <typename Form, typename Read>
void tellSubmitInDoubt(const std::shared_ptr<Form>& form, const std::shared_ptr<SubmissionKey>& key,
                       ReadBackRequest<Form, Read> read, std::type_identity_t<std::function<void(Form&)>> saved,
                       std::string button) {
  static_assert(std::is_base_of_v<HoldsParticipantWords, Form>, "a form states what it holds");
  readBackBeforeLost<Form, Read>(
      form, std::move(read), [key, saved = std::move(saved), button = std::move(button)](Form& alive, ReadBack outcome) {
        if (outcome != ReadBack::stored) return showInDoubtAlert(alive, button);
        if (key) key->succeeded();
        saved(alive);
      });
}

}  // namespace app
