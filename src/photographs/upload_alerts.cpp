/*
 * Shows the server's refusal message, or a fixed title when that message is empty.
 */
#include "src/photographs/upload_alerts.h"

#include "src/base/alerts.h"
#include "src/components/photograph_in_doubt.h"

namespace app {

void showSaveRefusal(const ConsentModel& result) {
  showAlert(result.responseMessage.empty() ? photographNotSavedTitle : result.responseMessage, "", "OK");
}

}  // namespace app
