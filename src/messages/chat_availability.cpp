/*
 * Tells a failed chat sign-in in the failure's own text where that suits, and otherwise in a
 * network title.
 */
#include "src/messages/chat_availability.h"

#include "src/base/error_alert_title.h"
#include "src/network/chat_sign_in.h"

namespace app {

std::string chatUnavailableWords(const RequestFailure& failure) {
  if (failure.text == chatNotOfferedText) return failure.text;
  if (failure.stated && !failure.text.empty()) return failure.text;
  return alertTitleForError(failure.text, ErrorTitleList::network);
}

}  // namespace app
