// What the home screen asks of the participant after each task-list reply.

#include "platform/foundation/log.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/alerts.h"
#include "src/base/health_data_sync.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/home/home_view_controller.h"

namespace app {

bool HomeViewController::isOnShow() const {
  if (appearance() != Appearance::appeared) return false;
  // An alert over home leaves it on show: what home asks comes up once the alert is answered.
  for (auto over = presentedViewController(); over; over = over->presentedViewController()) {
    if (!std::dynamic_pointer_cast<platform::UIAlertController>(over)) return false;
  }
  auto navigation = navigationController();
  return !navigation || navigation->topViewController().get() == this;
}

void HomeViewController::runEntryGate(const TaskListModel& reply) {
  tasktListTableView->reloadData();
  setupScrollSlider();
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  if (reply.medicalHistoryDone == false) {
    showAlertWithAction("To continue, please complete the Participant Information survey.", "", "OK", [weak] {
      if (auto self = weak.lock()) self->openMedicalHistorySurvey();
    });
    return;
  }
  runHealthStep();
}

void HomeViewController::runHealthStep() {
  std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
  if (Stored::appleHealth.valueOr(false)) {
    if (auto sync = makeHealthDataSync()) sync->syncHealthData(true);
    return;
  }
  showAlertWithTwoActions(
      "Do you agree to allow the app to sync Apple health data automatically?", "", "YES",
      [weak] {
        if (auto self = weak.lock()) self->acceptHealthSync();
      },
      "NO",
      [weak] {
        if (auto self = weak.lock()) self->declineHealthSync();
      });
}

void HomeViewController::openMedicalHistorySurvey() {
  // Once: a second reply's OK (or a screen already opened over home) must not stack another.
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() != this) {
    platform::Log::info("Participant information survey already open");
    return;
  }
  pushScene(*this, "MedicationHistory", "MedHistorySurveyViewController");
}

void HomeViewController::acceptHealthSync() {
  Stored::appleHealth.set(true);
  Stored::synchronize();
  requestHealthAuthorization();
}

// Through the screen's health-data service, for what it reads and writes; it asks nothing where
// the device has no health store. The answer changes nothing here: the sync starts with the next
// reply.
void HomeViewController::requestHealthAuthorization() {
  if (!healthDataService) return;
  healthDataService->requestAuthorization([](bool granted, std::optional<std::string> error) {
    if (!granted || error) platform::Log::warning("Health access: " + error.value_or("not granted"));
  });
}

void HomeViewController::declineHealthSync() {
  Stored::appleHealth.set(false);
  Stored::synchronize();
}

}  // namespace app
