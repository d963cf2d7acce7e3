#include "src/photographs/upload_alerts.h"

#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/top_most_view_controller.h"
#include "src/base/error_alert_title.h"

namespace app {

void showUploadError(platform::UIViewController& screen, const std::optional<std::string>& errorText) {
  hideLoader(screen.view());
  if (auto front = topMostViewControllerOfKeyWindow()) hideLoader(front->view());
  showAlert(alertTitleForError(errorText, ErrorTitleList::network), "", "Retry");
}

void showSaveRefusal(const ConsentModel& result) {
  showAlert(result.responseMessage.empty() ? "The photograph was not saved." : result.responseMessage, "", "OK");
}

}  // namespace app
