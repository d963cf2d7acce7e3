#include "src/photographs/upload_alerts.h"

#include <utility>

#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/top_most_view_controller.h"
#include "src/base/error_alert_title.h"

namespace app {

namespace {
constexpr const char* kPhotographNotSavedTitle = "The photograph was not saved.";
}  // namespace

void showUploadError(platform::UIViewController& screen, const std::optional<std::string>& errorText) {
  hideLoader(screen.view());
  if (auto front = topMostViewControllerOfKeyWindow()) hideLoader(front->view());
  showAlert(alertTitleForError(errorText, ErrorTitleList::network), "", "Retry");
}

void showSaveRefusal(const ConsentModel& result) {
  showAlert(result.responseMessage.empty() ? kPhotographNotSavedTitle : result.responseMessage, "", "OK");
}

void tellPhotographReadBack(platform::UIViewController& screen, ReadBack outcome, const std::string& failure,
                            const std::function<void()>& saved, std::function<void()> sendAgain,
                            const std::function<void()>& unsettled) {
  if (outcome == ReadBack::stored) return saved();
  if (outcome == ReadBack::earlierHeld) {
    return showAlertWithAction(kPhotographNotSavedTitle, "", "Retry", std::move(sendAgain));
  }
  if (unsettled) return unsettled();
  showUploadError(screen, failure);
}

}  // namespace app
