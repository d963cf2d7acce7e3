// A participant walks the medical-history questionnaire to its end and the medication
// questionnaire with a medicine picked from the search, through the program's script host with
// the test back end answering each step; each screen is kept as a picture.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/user_defaults.h"
#include "platform/ui/hosts/application_main.h"
#include "src/base/session_store.h"
#include "src/shell/app_scenes.h"
#include "src/questionnaires/med_history_survey_view_controller.h"
#include "src/questionnaires/medication_survey_view_controller.h"
#include "tests/src/questionnaires/questionnaire_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing::Not;

// Both tests write a command script, run the real program on it through runOn, then check two
// records: the screens in the host's output and the request bodies the test back end received. The
// questionnaire scene is built inside the program run, so a test has no pointer to it and sets it
// up through `prepare`.
class QuestionnairesSessionTest : public QuestionnaireScreenTest {
 protected:
  // The path serves twice: inside the snapshot command, and afterwards to check that the picture
  // file was written.
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "questionnaires-" + step).string();
  }
  // The whole command line, newline included. The same text goes into the script and is the key
  // given to screenAfter, so both uses must pass the same step name.
  std::string snapshot(const std::string& step) { return "snapshot " + picture(step) + "\n"; }
  // Starts the program on a navigation stack whose root is the scene, its bar hidden as the app
  // keeps it, and runs the commands.
  template <class Screen>
  int runOn(const std::string& storyboard, const std::string& identifier, std::function<void(Screen&)> prepare,
            const std::string& commands) {
    // The app's own screens where the questionnaire leads (home and its task list), not doubles.
    registerAppScenes();
    platform::UserDefaults::standard().set(true, SessionKey::appleHealth);
    // Home opens once the questionnaire is done and reads its task list; this reply gives it an
    // empty one.
    backEnd.reply("GET", "qir/patient/task-list",
                  testing_support::ScriptedReply(200, R"({"data":{"list":[],"totalProgress":0,"medicalHistoryDone":true}})"));
    // The scene is built later, during UIApplicationMain, so the lambda copies the names and
    // `prepare`. A null `prepare` becomes an empty function and is skipped. Otherwise it runs
    // before the screen joins the navigation stack, so the screen has its values before it is
    // shown.
    platform::UIStoryboard::registerScene("Main", "QuestionnaireSession", [=] {
      auto screen = platform::UIStoryboard::named(storyboard)->instantiateViewController<Screen>(identifier);
      if (prepare) prepare(*screen);
      auto root = platform::UINavigationController::withRoot(screen);
      root->setNavigationBarHidden(true, false);
      return root;
    });
    platform::UIStoryboard::setInitialScene("Main", "QuestionnaireSession");
    const auto script = (dataFolder() / "session.txt").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(script) << commands;
    return platform::UIApplicationMain({"velm-qir", "--script", script}, nullptr,
                                       platform::HostStreams{input, output, errors});
  }
};

// A step of a five-question walk, where `id` is also the position shown: id 2 gives "Question 2 of
// 5", and id 5 alone is marked last. A walk of another length must overwrite total and last, as
// the medication test does.
ScriptedStep historyStep(std::int64_t id, const std::string& type, const std::string& question,
                         std::vector<ScriptedChoice> choices) {
  ScriptedStep step;
  step.id = id;
  step.index = id;
  step.total = 5;
  step.type = type;
  step.question = question;
  step.choices = std::move(choices);
  step.last = id == 5;
  return step;
}

// One question of each kind: date, single choice, several choices with free text, weight with a
// unit, and frequency. The script waits for the next question's number before it goes on, so no
// command acts on the step before.
TEST_F(QuestionnairesSessionTest, AParticipantCompletesTheMedicalHistory) {
  // The script types no date and the step holds no stored answer, so the 04/15/1990 expected on
  // the first screen comes from this profile value.
  platform::UserDefaults::standard().set(std::string("04/15/1990"), SessionKey::dateOfBirth);
  std::vector<ScriptedStep> steps = {
      historyStep(1, "DATE", "Date of Birth", {{1, ""}}),
      historyStep(2, "RADIO", "Have you ever been told by a doctor that you have asthma?", {{11, "Yes"}, {12, "No"}}),
      historyStep(3, "CHECKBOX", "Which of these conditions do you have? Tick all that apply.",
                  {{21, "Hay fever"}, {22, "Food allergy"}, {23, "None of these"}, {24, "Other", true}}),
      historyStep(4, "WEIGHT_SELECTION", "What is your weight?", {{31, ""}}),
      historyStep(5, "FREQUENCY", "How often do you use a moisturiser?", {{41, ""}}),
  };
  std::vector<std::string> replies;
  for (const ScriptedStep& step : steps) replies.push_back(step.json());
  // The reply to the fifth answer is question 5 again, with only `message` added. The text the
  // script then waits for is not this message but the app's own wording.
  ScriptedStep done = steps.back();
  done.message = "Medical History complete";
  replies.push_back(done.json());
  answerInTurn(kHistoryPath, replies);

  std::ostringstream script;
  // Typing in the blank field has to select "Other" by itself, as the script does not tap that
  // choice. In both pickers Done is tapped without moving to a row, so the unit sent is the one
  // the picker opens on.
  script << "wait-for \"Question 1 of 5\"\n"
         << snapshot("1-date-of-birth") << "tap Next\nwait-for \"Question 2 of 5\"\n"
         << "tap Yes\n"
         << snapshot("2-radio") << "tap Next\nwait-for \"Question 3 of 5\"\n"
         << "tap Hay fever\ntap Food allergy\ntype #blankTextField Dust mites\n"
         << snapshot("3-checkbox") << "tap Next\nwait-for \"Question 4 of 5\"\n"
         << "type #freeField 62\ntap #dropdownBtn\n"
         << snapshot("4-unit-picker") << "tap #pickerDoneBtn\n"
         << snapshot("5-weight") << "tap Next\nwait-for \"Question 5 of 5\"\n"
         << "type #numTimesField 2\ntap #dropdownBtn\ntap #pickerDoneBtn\n"
         << snapshot("6-frequency") << "tap Submit\nwait-for Participant Information Survey was successfully completed.\n"
         << snapshot("7-completed") << "alert OK\n";
  ASSERT_EQ(runOn<MedHistorySurveyViewController>("MedicationHistory", "MedHistorySurveyViewController", nullptr,
                                                  script.str()),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter(snapshot("1-date-of-birth")), HasSubstr("04/15/1990"));
  EXPECT_THAT(screenAfter(snapshot("1-date-of-birth")), HasSubstr("Question 1 of 5"));
  EXPECT_THAT(screenAfter(snapshot("3-checkbox")), HasSubstr("Dust mites"));
  EXPECT_THAT(screenAfter(snapshot("3-checkbox")), HasSubstr("UIButton \"Back\" #backBtn")) << "Back past the first question";
  EXPECT_THAT(screenAfter(snapshot("4-unit-picker")), HasSubstr("lbs"));
  EXPECT_THAT(screenAfter(snapshot("5-weight")), HasSubstr("62"));
  EXPECT_THAT(screenAfter(snapshot("6-frequency")), HasSubstr("Submit"));
  EXPECT_THAT(screenAfter(snapshot("7-completed")),
              HasSubstr("Participant Information Survey was successfully completed."));
  // The snapshot comes before "alert OK", so home is expected to be there while the message is
  // still showing.
  EXPECT_THAT(screenAfter(snapshot("7-completed")), HasSubstr("HomeViewController"));

  const std::vector<nlohmann::json> posted = stepBodies(kHistoryPath);
  // One request opens the questionnaire and five carry answers, so posted[n] is the answer to
  // question n. The assertion also guards the indexing below.
  ASSERT_EQ(posted.size(), 6u);
  // Midnight UTC of the date of birth in milliseconds: 7409 days after 1 January 1970, times
  // 86,400,000. The fixture sets the device to UTC; another zone would shift the value.
  EXPECT_EQ(posted[1]["answerDescription"], "640137600000");
  EXPECT_EQ(posted[2]["answerDescription"], "Yes");
  // Ticked choices are sent as their ids joined by commas. The free text travels apart from them,
  // as a JSON object written into a string and keyed by the id of its choice, 24.
  EXPECT_EQ(posted[3]["answer"], "21,22,24");
  EXPECT_EQ(posted[3]["choiceDescString"], R"({"24":"Dust mites"})");
  EXPECT_EQ(posted[4]["answerDescription"], "62 lbs");
  // Number and period are joined into one sentence and compared exactly, so both spaces before
  // "day" count.
  EXPECT_EQ(posted[5]["answerDescription"], "2 times every  day");
  EXPECT_TRUE(std::filesystem::exists(picture("7-completed")));
}

// Covers a failed first request, a medicine chosen on the separate search screen, and an amount
// with a unit. The search must return to question 2 with the choice filled in before Next sends
// it.
TEST_F(QuestionnairesSessionTest, AParticipantReportsAMedicinePickedFromTheSearch) {
  // The script picks the second medicine, so a screen that took the first entry whatever was
  // tapped would send 42 and fail.
  backEnd.reply("GET", "medicine/getAllMedicineContent", testing_support::ScriptedReply(200, R"({"data":[
      {"medicineId":42,"lastModifiedBy":"a","drugName":"Hydrocortisone","description":"d"},
      {"medicineId":7,"lastModifiedBy":"a","drugName":"Cetirizine","description":"d"}]})"));
  // Reuses historyStep, then replaces what belongs to the five-question walk. Index 2 becomes id
  // 302, shown as "Question 2 of 3", and index 3 is the last. Here id and position differ.
  auto step = [](std::int64_t index, const std::string& type, const std::string& question,
                 std::vector<ScriptedChoice> choices) {
    ScriptedStep made = historyStep(index, type, question, std::move(choices));
    made.id = 300 + index;
    made.total = 3;
    made.last = index == 3;
    return made.json(true);
  };
  // Apart from type and message this keeps ScriptedStep's defaults, so unlike the closing reply of
  // the history walk it is not marked last.
  ScriptedStep closing;
  closing.type = "TEXT_SELECTION";
  closing.message = "Saved";
  // The first step fails once: Retry asks for it again.
  answerInTurn(
      kMedicationPath,
      {"not json", step(1, "DICHOTOMOUS", "Have you used any medicine for your eczema this week?", {{611, "Yes"}, {612, "No"}}),
       step(2, "SEARCH", "Which medicine did you use?", {{1, ""}}),
       step(3, "TEXT_SELECTION", "How much did you use each time?", {{1, ""}, {2, "I do not know"}}),
       closing.json(true)});

  std::ostringstream script;
  script << "wait-for Retry\n"
         << snapshot("8-medication-first-failed") << "alert Retry\nwait-for \"Question 1 of 3\"\n"
         << "tap Yes\n"
         << snapshot("8-medication-yes-no") << "tap Next\nwait-for \"Question 2 of 3\"\n"
         << "tap #searchTapTarget\nwait-for Cetirizine\n"
         << snapshot("9-search") << "tap Cetirizine\nwait-for \"Question 2 of 3\"\n"
         << snapshot("10-medicine") << "tap Next\nwait-for \"Question 3 of 3\"\n"
         << "type #freeField 10\ntap #dropdownBtn\ntap #pickerDoneBtn\n"
         << snapshot("11-amount") << "tap Submit\nwait-for Medication added successfully.\n"
         << snapshot("12-added") << "alert OK\n";
  ASSERT_EQ(runOn<MedicationSurveyViewController>(
                "Medications", "MedicationSurveyViewController",
                [](MedicationSurveyViewController& screen) {
                  TaskLaunchValues values;
                  values.taskID = "66143";
                  screen.prepareForTask(values);
                },
                script.str()),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter(snapshot("9-search")), HasSubstr("SearchMedViewController"));
  EXPECT_THAT(screenAfter(snapshot("10-medicine")), HasSubstr("Cetirizine"));
  EXPECT_THAT(screenAfter(snapshot("10-medicine")), HasSubstr("Question 2 of 3"));
  EXPECT_THAT(screenAfter(snapshot("11-amount")), HasSubstr("gram(g)"));
  EXPECT_THAT(screenAfter(snapshot("11-amount")), Not(HasSubstr("Select Unit")));
  EXPECT_THAT(screenAfter(snapshot("12-added")), HasSubstr("Medication added successfully."));
  EXPECT_THAT(screenAfter(snapshot("12-added")), HasSubstr("HomeViewController"));

  // A failed first reply brings no question count, and the screen must not show a zero in its
  // place.
  EXPECT_THAT(screenAfter(snapshot("8-medication-first-failed")), Not(HasSubstr("Question 1 of 0")));
  EXPECT_THAT(screenAfter(snapshot("8-medication-yes-no")), HasSubstr("Question 1 of 3"));

  const std::vector<nlohmann::json> posted = stepBodies(kMedicationPath);
  // The failed opening, its repeat and three answers. The extra request shifts the indexes by one
  // against the history walk: the answer to question n is posted[n + 1].
  ASSERT_EQ(posted.size(), 5u);
  EXPECT_EQ(posted[1], posted[0]) << "Retry asks for the first question again";
  EXPECT_EQ(posted[2]["answer"], "611");
  // A searched medicine is sent by its medicineId, 7, and not by the step's own choice id, 1; its
  // name goes in the description.
  EXPECT_EQ(posted[3]["answer"], "7");
  EXPECT_EQ(posted[3]["answerDescription"], "Cetirizine");
  // The typed amount and the picker's unit form the answer itself, where the history walk's weight
  // has them in answerDescription.
  EXPECT_EQ(posted[4]["answer"], "10 gram(g)");
  EXPECT_TRUE(std::filesystem::exists(picture("12-added")));
}

}  // namespace
}  // namespace app
