// Every screen the app registers, opened as its opener opens it, given something on each control
// that takes the participant's input (and the choice or photograph a screen takes by a tap), then
// the session ended: the sign-in screen names what the screen held. A screen that states it holds
// nothing has no control that takes the participant's input. A new screen is in this table by being
// registered; one that needs a hand-over to open gets a line in `handlings`.
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/storyboard.h"
#include "src/base/jpeg_base64.h"
#include "src/base/session_store.h"
#include "src/base/sign_in_return.h"
#include "src/base/task_launch.h"
#include "src/base/unsent_words.h"
#include "src/camera/custom_camera_view_controller.h"
#include "src/camera/custom_picker_view_controller.h"
#include "src/diaries/photos_diary_view_controller.h"
#include "src/enrolment/consent_form_view_controller.h"
#include "src/enrolment/photo_submission2_view_controller.h"
#include "src/enrolment/screening_special_area_photo_view_controller.h"
#include "src/gallery/profile_photos_view_controller.h"
#include "src/gallery/select_affected_area_view_controller.h"
#include "src/medications/show_medication_view_controller.h"
#include "src/photographs/close_up_photographs_view_controller.h"
#include "src/photographs/customised_camera_view_controller.h"
#include "src/photographs/full_body_view_controller.h"
#include "src/photographs/head_area_est_view_controller.h"
#include "src/photographs/photo_retake_view_controller.h"
#include "src/shell/app_scenes.h"
#include "tests/src/shell/screen_giving.h"

namespace app {
namespace {

using testing::HasSubstr;

// Runs one test for each registered scene: it opens the screen over a plain root, gives input to
// its controls, ends the session and looks for the screen's own notices in the sign-in alert.
// Scene names come from the storyboard registry, and the `handlings` table, keyed by identifier,
// adds what a screen needs beyond that; a screen without a row runs with an empty Handling. The
// order is prepare, push, open, input on the controls, give, end of editing, then the end of the
// session, and each stage relies on the state the one before it left.
struct SceneName {
  std::string storyboard;
  std::string identifier;
  friend void PrintTo(const SceneName& scene, std::ostream* out) { *out << scene.identifier; }
};

// The scenes as the app registers them, read once as the tests are listed.
std::vector<SceneName> registeredScenes() {
  // Fills the registry that the loop reads. GoogleTest evaluates this list while it registers the
  // tests, before any fixture exists, so nothing here may rely on a fixture's set-up.
  registerAppScenes();
  std::vector<SceneName> scenes;
  for (const auto& scene : platform::UIStoryboard::registeredScenes()) {
    scenes.push_back({scene.storyboard, scene.identifier});
  }
  // The names were copied into `scenes`, so the result does not depend on the registry once it is
  // emptied. A test body needs the scenes registered again before it instantiates one.
  platform::UIStoryboard::removeAllScenes();
  return scenes;
}

// The parameter is a scene's name rather than a screen, so each test makes a new instance and no
// screen is shared between tests.
class EveryScreenTest : public ScreenGivingTest, public testing::WithParamInterface<SceneName> {};

// What a screen needs beyond being registered: what its opener hands over (and the back end's
// replies it opens on), the choice or photograph it takes by a tap, and the notice's words where
// they matter.
using Step = std::function<void(EveryScreenTest&, platform::UIViewController&)>;
// Every member has a default, so a row sets only what it needs. Designated initialisers must
// follow the order of declaration: prepare, open, give, notices, opensHolding. An empty Step is
// skipped by the test.
struct Handling {
  // Before the screen is shown.
  Step prepare = nullptr;
  // Once it is shown, before the participant gives anything: what makes its controls appear.
  Step open = nullptr;
  // Runs after the input on the ordinary controls. A screen that states it holds nothing must
  // leave this empty, or its test fails.
  Step give = nullptr;
  // Each entry must equal one whole notice of the screen, though other notices may stand beside
  // it. Left empty, the test still requires that the screen names something, but not in which
  // words.
  std::vector<std::string> notices = {};
  // Opened with what the participant gave on the screen before (a photograph taken there).
  bool opensHolding = false;
};

// Turns a step written for one screen class into the common Step type. The reference form of
// dynamic_cast throws std::bad_cast when the scene turns out to be another class, so a mismatched
// row fails its test. The lambda keeps its own copy of `step`, since the table outlives this call.
template <class Screen>
Step as(std::function<void(EveryScreenTest&, Screen&)> step) {
  return [step](EveryScreenTest& test, platform::UIViewController& screen) {
    step(test, dynamic_cast<Screen&>(screen));
  };
}

// One open question of a questionnaire, as its first step's reply.
std::string openQuestion(const std::string& questionKey) {
  // The key is the only part that differs between questionnaires: "surveyQuestion" gives
  // {"data":{"surveyQuestion":{"id":101, ...},"choices":[...], ...}}. The description 'Demo
  // question' is the text the expected notice quotes, so the two must change together.
  return R"({"data":{")" + questionKey +
         R"(":{"id":101,"description":"Demo question","questionType":"OPEN_ENDED","indexValue":1},)"
         R"("choices":[{"id":71,"choice":"Your answer"}],"isLastQuestion":false,"message":"","information":"",)"
         R"("totalQuestions":3,"skipCount":0}})";
}

// Builds the row for a screen that opens on a question from the back end. The reply is set in
// prepare, before the push, so that it is ready when the screen asks for its first step. Path and
// key are captured by copy because the table keeps the lambda.
Handling questionnaire(const std::string& path, const std::string& questionKey) {
  return {.prepare =
              [path, questionKey](EveryScreenTest& test, platform::UIViewController& screen) {
                test.reply("POST", path, openQuestion(questionKey));
                // The pointer form of the cast gives null for a screen that is not launched from a
                // task, so one builder serves both kinds; only a launch target receives the
                // survey's id and title.
                if (auto* task = dynamic_cast<TaskLaunchTarget*>(&screen)) {
                  TaskLaunchValues values;
                  values.surveyId = "7";
                  values.surveyTitle = "Demo survey";
                  task->prepareForTask(values);
                }
              },
          .notices = {"Your answer to 'Demo question' was not saved."}};
}

std::shared_ptr<platform::UIImage> photograph() { return platform::UIImage::named("instruction_full_body"); }

// A section's review opened on the stored photographs the back end lists (none).
Step openReview() {
  // Used as a prepare step so that the empty list is already scripted when the review is pushed.
  // It ignores the screen it is given, which lets both review rows share it.
  return [](EveryScreenTest& test, platform::UIViewController&) {
    test.reply("POST", "qir/surveyImage/getAllImages", R"({"data":{}})");
  };
}

// A photograph of a view retaken on a section's review, its save's reply lost: the back end may
// hold it.
Step retakeWithALostReply() {
  // Replies are set to be lost before the retake starts, so the save cannot be confirmed. The
  // source alert is cancelled and the photograph handed straight to the picker's callback, so
  // neither camera nor library takes part. As the outcome of the save is unknown, the expected
  // notice says "may have been saved" and not "was not saved".
  return as<PhotoRetakeViewController>([](EveryScreenTest& test, PhotoRetakeViewController& review) {
    test.loseReplies("qir/surveyImage/save-survey-image");
    review.retakePhoto(0);
    test.settleAll();
    test.answerAlert("Cancel");
    review.didFinishPickingImage(photograph());
    test.settleAll();
  });
}

// A screen of the sign-in road, before the sign-in is complete: its words are for the sign-in.
Handling beforeSignIn(std::string notice) {
  // The flag is lowered before the push, so the screen loads and takes its input signed out. Rows
  // not built here leave the flag as the fixture has it.
  return {.prepare = [](EveryScreenTest&, platform::UIViewController&) { Stored::loggedIn.set(false); },
          .notices = {std::move(notice)}};
}

// The lookup goes by identifier alone, so scenes of the same identifier in two storyboards would
// share a row. The table is built on first use and then shared by the tests of the process, so its
// steps must keep no state from one run to the next. A row whose identifier matches no registered
// scene is never used.
const std::map<std::string, Handling>& handlings() {
  static const std::map<std::string, Handling> table = {
      {"LoginViewController", beforeSignIn("Your sign-in details were not saved.")},
      {"ForgotPasswordViewController", beforeSignIn("Your email address was not saved.")},
      {"SignUpViewController", beforeSignIn("Your registration details were not saved.")},
      {"EnterOtpScreenViewController", beforeSignIn("Your verification code was not saved.")},
      {"VelmSecurityKeyViewController", beforeSignIn("Your study access code was not saved.")},
      {"SetPasscodeViewController", {.notices = {"Your new passcode was not saved."}}},
      {"SurveyViewController", questionnaire("qir/survey/answer-save", "surveyQuestion")},
      {"ScreeningQuesViewController", questionnaire("answers/save", "screeningQuestions")},
      {"MedHistorySurveyViewController",
       questionnaire("qir/medicalHistory/answers/saveAnswers", "medicalHistoryQuestions")},
      {"MedicationSurveyViewController", questionnaire("qir/medication/save", "medicationQuestions")},
      {"AddSideEffectViewController", questionnaire("adverseEventAnswers/save", "adverseEventQuestions")},
      {"DeacivateFormViewController", {.notices = {"Your reason and signature for withdrawing were not saved."}}},
      {"ChatViewController", {.notices = {"Your message '7 Given' was not saved."}}},
      {"HeadAreaEstViewController",
       {.give = [](EveryScreenTest& test, platform::UIViewController&) { test.tap("#threeBtn"); },
        .notices = {"Your estimate of the head and neck '3 handprints' was not saved."}}},
      {"CloseUpPhotographsViewController",
       {.prepare = as<CloseUpPhotographsViewController>(
            [](EveryScreenTest&, CloseUpPhotographsViewController& screen) { screen.isOptPhotoScreen = true; }),
        .give = [](EveryScreenTest& test, platform::UIViewController&) { test.tap("#yesBtn"); },
        .notices = {"Your answer to 'Do you have eczema on the right side of your scalp?' was not saved."}}},
      {"CustomCameraViewController",
       {.give = as<CustomCameraViewController>([](EveryScreenTest& test, CustomCameraViewController& camera) {
          // The timer is disabled before the tap, and settling afterwards lets the capture finish
          // before the screen is asked what it holds.
          camera.disableTimerAction();
          test.tap("Take Picture");
          test.settleAll();
        }),
        .notices = {"Your photograph was not saved."}}},
      {"FullBodyViewController",
       {.prepare = as<FullBodyViewController>(
            [](EveryScreenTest&, FullBodyViewController& screen) { screen.selectedPhotoGraph = "Full Body"; }),
        .give = as<FullBodyViewController>([](EveryScreenTest& test, FullBodyViewController& screen) {
          // The quality result is scripted before the pick, so that the check of the picked image
          // ends in the "Image is blurry" alert. That alert is left unanswered: the photograph is
          // then picked but not yet accepted, which is the state the notice describes.
          test.answerQuality(0.3, 0.1);
          test.tap("Front of your body");
          test.answerAlert("Gallery");
          auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(screen.presentedViewController());
          // Stops before a null picker is dereferenced. A fatal assertion leaves only this lambda,
          // so the test body still runs on after the failure.
          ASSERT_TRUE(picker);
          picker->simulatePickFromLibrary();
          test.settleAll();
          ASSERT_THAT(test.screenDriver().alert()->title.value_or(""), HasSubstr("Image is blurry"));
        }),
        .notices = {"Your photograph of 'Front of your body' was not saved."}}},
      {"ConsentFormViewController",
       {.prepare = as<ConsentFormViewController>(
            [](EveryScreenTest&, ConsentFormViewController& form) { form.consentType = "CONSENT_FORM_FOR_BELOW_18"; }),
        .notices = {"The participant's name, parent's name and parent's signature on the 'Consent Form' were not "
                    "saved."}}},
      {"MyAccountViewController",
       {.open =
            [](EveryScreenTest& test, platform::UIViewController&) {
              // Editing is switched on in open and not in give, because the input on the controls
              // comes between the two and needs the fields ready.
              test.tap("#editBtn");
              test.answerAlert("OK");
            },
        .notices = {"Your new password and profile changes were not saved."}}},
      {"PhotosDiaryViewController",
       {.prepare = as<PhotosDiaryViewController>([](EveryScreenTest&, PhotosDiaryViewController& entry) {
          // jpegBase64 returns an optional, and an image that cannot be encoded is handed over as
          // an empty string. The entry holds its photograph from the start, so this row sets
          // opensHolding and the check for an empty start is skipped.
          entry.prepareWithPhoto(photograph(), jpegBase64(*photograph()).value_or(""));
        }),
        .notices = {"Your photo-diary entry '7 Given' was not saved."},
        .opensHolding = true}},
      {"VoiceRecordingViewController",
       {.give =
            [](EveryScreenTest& test, platform::UIViewController&) {
              // The same button starts and ends the recording. The settling between the taps lets
              // it run for a while, so the second tap leaves a finished voice note on the screen.
              test.tap("#recordButton");
              test.settleAll(11);
              test.tap("#recordButton");
            },
        .notices = {"Your voice note '7 Given' was not saved. It is kept on this phone for when you sign in again."}}},
      {"SearchMedViewController", {.notices = {"Your medicine '7 Given' was not saved."}}},
      {"ShowMedicationViewController",
       {.prepare = as<ShowMedicationViewController>([](EveryScreenTest&, ShowMedicationViewController& screen) {
          // The medicine is set before the push because the opener hands it over that way. Its
          // name comes back in the expected notice.
          Archived medicine;
          medicine.id = 5;
          medicine.medicineName = "Demo cream";
          screen.currentArrData = medicine;
        }),
        .give = as<ShowMedicationViewController>([](EveryScreenTest& test, ShowMedicationViewController& screen) {
          // The taps follow the order a participant needs: editing on, date picker open, date
          // picked, choice confirmed. No save is tapped after that, so the end date is still
          // unsaved when the session ends.
          test.tap("#editBtn");
          test.tap("#selectEndDateBtn");
          screen.datePicker->simulatePick(platform::Date::now());
          test.tap("#doneBtn");
        }),
        .notices = {"Your end date for 'Demo cream' was not saved."}}},
      {"NotificationSettingViewController",
       {.give = [](EveryScreenTest& test, platform::UIViewController&) { test.tap("#customDaysBtn"); },
        .notices = {"Your notification schedule was not saved."}}},
      {"SelectAffectedAreaViewController",
       {.give = as<SelectAffectedAreaViewController>([](EveryScreenTest& test, SelectAffectedAreaViewController& map) {
          // The loss of replies is arranged before the photograph is handed over, so its save is
          // never answered. This row lists no words, so the test asks only for some notice, and
          // for that notice to reach the sign-in alert.
          test.loseReplies("images/save-affected-image");
          test.tap("#headBodySectionBtn");
          test.answerAlert("Cancel");
          map.didFinishPickingImageCamera(photograph(), "Gallery");
          test.settleAll();
        })}},
      {"CustomPickerViewController",
       {.give = as<CustomPickerViewController>([](EveryScreenTest& test, CustomPickerViewController& picker) {
          // Builds the media information by hand and calls the picker's delegate method directly,
          // so no library screen has to be worked.
          platform::UIImagePickerMediaInfo picked;
          picked.originalImage = photograph();
          picker.didFinishPickingMedia(*picker.imagePickerController, picked);
          test.settleAll();
        }),
        .notices = {"Your photographs were not saved."}}},
      {"CustomisedCameraViewController",
       {.give =
            [](EveryScreenTest& test, platform::UIViewController&) {
              test.tap("#cameraButton");
              test.settleAll();
            },
        .notices = {"Your photograph was not saved."}}},
      {"FullBodyReviewViewController",
       {.prepare = openReview(),
        .give = retakeWithALostReply(),
        .notices = {"Your photograph of 'Front of your body' may have been saved."}}},
      {"CloseUpReviewViewController", {.prepare = openReview(), .give = retakeWithALostReply()}},
      {"PhotoSubmission2ViewController",
       {.prepare =
            [](EveryScreenTest& test, platform::UIViewController&) {
              // The list has one body part, so it fills the first table row. The later tap on {0,
              // 0} therefore selects 'Head and neck', the name the notice quotes.
              test.reply("GET", "images/get-body-parts/1",
                         R"({"data":{"list":[{"id":11,"name":"Head and neck","type":"FRONT"}]}})");
            },
        .give = as<PhotoSubmission2ViewController>([](EveryScreenTest& test, PhotoSubmission2ViewController& screen) {
          test.loseReplies("images/save-part-image");
          screen.photoSubmitTableview->simulateTapRow({0, 0});
          test.answerAlert("Cancel");
          screen.didFinishPickingImage(photograph());
          test.settleAll();
        }),
        .notices = {"Your photograph of 'Head and neck' may have been saved."}}},
      {"SpecialAreaPhotoViewController",
       {.give = as<SpecialAreaPhotoViewController>([](EveryScreenTest& test, SpecialAreaPhotoViewController& screen) {
          test.loseReplies("images/save-part-image");
          screen.upperFrontBodySectionBtn->simulateTap();
          test.answerAlert("Cancel");
          screen.didFinishPickingImage(photograph());
          test.settleAll();
        })}},
      {"ProfilePhotosViewController",
       {.give = as<ProfilePhotosViewController>([](EveryScreenTest& test, ProfilePhotosViewController& screen) {
          // No area is tapped first: this screen takes the photograph directly through its
          // callback. Only the save's reply is lost.
          test.loseReplies("images/save-part-image");
          screen.didFinishPickingImage(photograph());
          test.settleAll();
        })}},
  };
  return table;
}

// The sequence proves two things: the screen names what it was given, and those same words survive
// the end of the session into the sign-in alert.
TEST_P(EveryScreenTest, StatesWhatItHoldsAndTheEndOfTheSessionNamesIt) {
  const SceneName& scene = GetParam();
  auto screen = platform::UIStoryboard::named(scene.storyboard)->instantiateViewController(scene.identifier);
  ASSERT_TRUE(screen);
  ASSERT_TRUE(dynamic_cast<const HoldsParticipantWords*>(screen.get()))
      << "states neither what it holds of the participant's nor that it holds nothing";
  // Decides only which checks apply later. A screen that holds nothing must still pass the
  // assertion above, so silence on the matter fails either way.
  const bool holdsNothing = dynamic_cast<const HoldsNoParticipantWords*>(screen.get()) != nullptr;
  const auto found = handlings().find(scene.identifier);
  const Handling handling = found == handlings().end() ? Handling{} : found->second;

  navigation = platform::UINavigationController::withRoot(std::make_shared<SceneDouble>("Root"));
  navigation->setNavigationBarHidden(true, false);
  show(navigation);
  settle();
  // Runs once the instance exists, so its properties can be set, and before the push, so that
  // replies are scripted when the screen loads.
  if (handling.prepare) handling.prepare(*this, *screen);
  navigation->pushViewController(screen, false);
  settleAll();
  // Without this check, a screen that shows the same notice whatever happens would pass the later
  // test for a notice.
  if (!handling.opensHolding) {
    EXPECT_THAT(unsentNotices(navigation), testing::IsEmpty()) << "names something before anything is given";
  }

  if (handling.open) handling.open(*this, *screen);
  // The names of the controls that took something are kept: they must be empty for a screen that
  // holds nothing, and they explain the failure when a screen names nothing.
  const Given given = giveOnEveryControl(screen->view());
  if (handling.give) handling.give(*this, *screen);
  // As the passcode lock's cover does when it takes the screen off the window: a field being edited
  // hands its text to what the screen holds.
  screen->view()->endEditing(true);
  settle();
  // Read after editing has ended and before the session does, because these exact strings are
  // looked for in the alert afterwards.
  const auto notices = unsentNotices(navigation);
  if (holdsNothing) {
    EXPECT_THAT(given.controls, testing::IsEmpty())
        << "states that it holds nothing, yet takes the participant's input";
    EXPECT_FALSE(handling.give) << "states that it holds nothing, yet takes a choice or a photograph";
    return;
  }
  // Fatal, because with an empty list the last loop would check nothing and the test would pass
  // without proof.
  ASSERT_THAT(notices, testing::Not(testing::IsEmpty()))
      << "given something on " << testing::PrintToString(given.controls) << ", it names nothing";
  for (const auto& notice : handling.notices) EXPECT_THAT(notices, testing::Contains(notice));

  endSessionAndShowSignIn();
  // The alert comes up through the main loop, so its title is polled up to the limit. The result
  // of the wait is not used; the assertion on `told` reports an alert that never came.
  testing_support::waitOnMainLoop(
      [this] {
        auto alert = driver.alert();
        return alert && alert->title == "Signed out";
      },
      5);
  const auto told = driver.alert();
  ASSERT_TRUE(told) << "nothing told at the end of the session";
  // One message carries all the notices together, so each is looked for as a part of it.
  for (const auto& notice : notices) EXPECT_THAT(told->message.value_or(""), HasSubstr(notice));
}

// A scene SideBarViewController in storyboard Main is listed as Main_SideBarViewController.
// GoogleTest needs unique names made of letters, digits and underscores, so storyboard and
// identifier are joined and neither may contain other characters.
INSTANTIATE_TEST_SUITE_P(Registered, EveryScreenTest, testing::ValuesIn(registeredScenes()),
                         [](const testing::TestParamInfo<SceneName>& info) {
                           return info.param.storyboard + "_" + info.param.identifier;
                         });

}  // namespace
}  // namespace app
