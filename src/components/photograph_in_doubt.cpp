/*
 * Titles the alert with the thing's own in-doubt words, and attaches an action to the button only
 * when `then` is callable.
 */
#include "src/components/photograph_in_doubt.h"

namespace app {

void showPhotographInDoubt(const UnsentThing& thing, const std::string& button, std::function<void()> then) {
  if (!then) return showAlert(thing.inDoubt(), inDoubtMessage, button);
  showAlertWithAction(thing.inDoubt(), inDoubtMessage, button, std::move(then));
}

}  // namespace app
