#include "src/shell/app_scenes.h"

#include "platform/ui/packages/remote_image_loader.h"
#include "src/account/account_scenes.h"
#include "src/adverse_events/adverse_events_scenes.h"
#include "src/app/set_passcode_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/app/tab_bar_controller.h"
#include "src/base/session_store.h"
#include "src/base/sign_in_return.h"
#include "src/camera/camera_scenes.h"
#include "src/components/component_scenes.h"
#include "src/diaries/diaries_scenes.h"
#include "src/enrolment/enrolment_scenes.h"
#include "src/gallery/gallery_scenes.h"
#include "src/health/health_scenes.h"
#include "src/home/home_scenes.h"
#include "src/medications/medications_scenes.h"
#include "src/messages/messages_scenes.h"
#include "src/network/idempotency_key.h"
#include "src/photographs/photographs_scenes.h"
#include "src/questionnaires/questionnaire_scenes.h"
#include "src/signin/signin_scenes.h"
#include "src/surveys/survey_scenes.h"
#include "src/base/screen_registration.h"

namespace app {

void registerAppScenes() {
  registerScreen<TabBarController>("Main", "TabBarController");
  registerScreen<SideBarViewController>("Main", "SideBarViewController");
  registerScreen<SetPasscodeViewController>("Main", "SetPasscodeViewController");
  registerComponentScenes();
  registerSignInScenes();
  registerEnrolmentScenes();
  registerHomeScenes();
  registerCameraScenes();
  registerSurveyScenes();
  registerMedicationsScenes();
  registerQuestionnaireScenes();
  registerHealthScenes();
  registerAdverseEventsScenes();
  registerAccountScenes();
  registerMessagesScenes();
  registerGalleryScenes();
  registerPhotographsScenes();
  registerDiariesScenes();
  // Photo reviews, chat pictures and profile pictures are downloaded through one loader; the next
  // participant on this device sees none of them.
  SessionResetHooks::add("downloaded pictures", [] {
    auto& loader = platform::RemoteImageLoader::shared();
    loader.clearMemoryCache();
    loader.clearDiskCache();
  });
  // The keys the phone kept for things it may send again belong to their participant, not to the
  // session that ends; only those asked before a sign-in go with it.
  SessionResetHooks::add("kept keys", forgetKeysOfNoParticipant);
  // A form's thing in doubt named over the sign-in screen as the session ends is named no more at
  // the next start once seen there: the app did not close, and the participant has heard it.
  setCrossedOutWhenSeen([](const std::vector<std::string>& told) -> std::function<void()> {
    return [named = FormThingKeys::inDoubtNamedBy(told)] { FormThingKeys::namedAtTheSessionEnd(named); };
  });
}

}  // namespace app
