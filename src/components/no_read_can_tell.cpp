#include "src/components/no_read_can_tell.h"

#include <utility>

namespace app {

void showNoReadCanTellAlert(const UnsentThing& thing, AlertHandler sendAgain, AlertHandler leave,
                            const char* message) {
  // Leaving it is the cancel-style answer: nothing goes without the participant's word.
  showAlertWithTwoActions(thing.inDoubt(), message, doNotSendButton, std::move(leave), sendAgainButton,
                          std::move(sendAgain));
}

}  // namespace app
