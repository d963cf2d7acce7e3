// The adverse-event form in its adding and editing modes: the answers, the body it sends with
// SaveSideEffect and every outcome of the reply.
#include "src/adverse_events/add_view_edit_side_effect_view_controller.h"

#include <gmock/gmock.h>

#include "platform/ui/controls/date_picker.h"
#include "tests/src/adverse_events/adverse_events_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* kSavePath = "adverseEvents/saveAdverseEvents";

class AddViewEditSideEffectViewControllerTest : public AdverseEventsScreenTest {
 protected:
  std::shared_ptr<AddViewEditSideEffectViewController> openForm(SideEffectFormMode mode) {
    form = pushScreen<AddViewEditSideEffectViewController>(
        "AddViewEditSideEffectViewController",
        [mode](AddViewEditSideEffectViewController& screen) { screen.form.mode = mode; });
    return form;
  }
  nlohmann::json submit(const std::string& reply) {
    backEnd.reply("POST", kSavePath, ScriptedReply(200, reply));
    tap("#submitButton");
    awaitBodies(kSavePath, 1);
    awaitReply(*form);
    return bodiesSentTo(kSavePath).back();
  }
  std::shared_ptr<AddViewEditSideEffectViewController> form;
};

TEST_F(AddViewEditSideEffectViewControllerTest, AnUntouchedNewEventIsSentAsItIs) {
  openForm(SideEffectFormMode::adding);
  EXPECT_EQ(form->viewTitle->text(), "New Adverse Event Details");
  EXPECT_TRUE(form->btnUploadAttachment->isHidden());
  const nlohmann::json body = submit(R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})");
  EXPECT_EQ(body, (nlohmann::json{{"description", ""},
                                  {"isTreatedByProvider", ""},
                                  {"isTreatedForEvent", ""},
                                  {"onSetDate", "T00:00"},
                                  {"photo", ""},
                                  {"resolutionDate", "T00:00"},
                                  {"title", ""},
                                  {"treatedWith", ""},
                                  {"typeOfReaction", ""}}));
  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(alertMessage(), "Side Effect Added");
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root");
}

TEST_F(AddViewEditSideEffectViewControllerTest, AnswersAndDatesReachTheBody) {
  openForm(SideEffectFormMode::editing);
  EXPECT_EQ(form->viewTitle->text(), "Edit Adverse Event Details");
  ASSERT_TRUE(driver.type("#typeOfReaction", "Rash"));
  ASSERT_TRUE(driver.type("#descriptionOfAdverseEvent", "Red patches"));
  tap("#btnTreatedByProvider");
  EXPECT_EQ(alertTitle(), "Treated by Provider");
  EXPECT_EQ(alertMessage(), "Please Select an Option");
  tapAlertButton("Yes");
  tap("#btnTreatedByProvider");
  tapAlertButton("No");
  EXPECT_EQ(form->treatedByProvider->text(), "No");
  tap("#btnTreatedFor");
  EXPECT_EQ(alertTitle(), "Were you treated for the event");
  tapAlertButton("Yes");
  tap("#btnDateOfOnset");
  auto picker = driver.find<platform::UIDatePicker>("#datePicker");
  ASSERT_TRUE(picker);
  (*picker)->simulatePick(platform::Date(1709251200));  // 1 March 2024, UTC
  tapAlertButton("Ok");
  EXPECT_EQ(form->dateOfOnset->text(), "2024-03-01");

  const nlohmann::json body = submit(R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})");
  EXPECT_EQ(body["id"], "0") << "editing an event without an id";
  EXPECT_EQ(body["title"], "Rash");
  EXPECT_EQ(body["typeOfReaction"], "Rash");
  EXPECT_EQ(body["description"], "Red patches");
  EXPECT_EQ(body["isTreatedByProvider"], "false");
  EXPECT_EQ(body["isTreatedForEvent"], "true");
  EXPECT_EQ(body["onSetDate"], "2024-03-01T00:00");
  EXPECT_EQ(body["resolutionDate"], "") << "an edited event without the day sends none, not a bare time";
  EXPECT_FALSE(loggedLineContaining("Red patches")) << "the event is never logged";
}

TEST_F(AddViewEditSideEffectViewControllerTest, AListedEventOpensFilledAndItsEditIsSentAndShownBack) {
  SideEffectData listed;
  listed.adverseEventId = 41;
  listed.description = "Red patches";
  listed.typeOfReaction = "Rash";
  listed.onSetDate = "2024-03-01T00:00";
  listed.isTreatedByProvider = "true";
  listed.treatedWith = "Cream";
  auto viewing = pushScreen<AddViewEditSideEffectViewController>(
      "AddViewEditSideEffectViewController",
      [&listed](AddViewEditSideEffectViewController& screen) { screen.setViewingMode(listed); });
  EXPECT_EQ(viewing->typeOfReaction->text(), "Rash");
  EXPECT_EQ(viewing->dateOfOnset->text(), "2024-03-01");
  EXPECT_EQ(viewing->treatedByProvider->text(), "Yes");
  EXPECT_EQ(viewing->treatedForEvent->text(), "");
  tap("#editButton");
  form = std::dynamic_pointer_cast<AddViewEditSideEffectViewController>(navigation->topViewController());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->descriptionOfAdverseEvent->text(), "Red patches");
  EXPECT_EQ(form->treatedWith->text(), "Cream");
  ASSERT_TRUE(driver.type("#descriptionOfAdverseEvent", ", spreading"));

  const nlohmann::json body = submit(R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})");
  EXPECT_EQ(body["id"], "41");
  EXPECT_EQ(body["onSetDate"], "2024-03-01T00:00");
  EXPECT_EQ(body["isTreatedByProvider"], "true") << "the listed answer is carried";
  EXPECT_EQ(body["typeOfReaction"], "Rash");
  EXPECT_EQ(alertMessage(), "Side Effect Updated");
  tapAlertButton("OK");
  EXPECT_EQ(navigation->topViewController(), viewing);
  EXPECT_EQ(viewing->descriptionOfAdverseEvent->text(), "Red patches, spreading") << "the viewing form shows the save";
}

// A reply that could not be read may come of a stored event: the events are read first, and an
// event they do not show is told as one that may have been saved.
TEST_F(AddViewEditSideEffectViewControllerTest, EveryRefusalIsToldAndTheFormStays) {
  const std::pair<const char*, const char*> replies[] = {
      {R"({"data":{"isSuccess":false,"responseMessage":"Onset date is missing"}})", "Onset date is missing"},
      {R"({"error":{"code":400,"message":"Not saved"}})", "Not saved"},
      {R"({"data":{"isSuccess":"yes"}})", "Your adverse event 'Rash' may have been saved"},
  };
  backEnd.reply("GET", "adverseEventAnswers/getPatientAdverseEvents", ScriptedReply(200, R"({"data":[]})"));
  openForm(SideEffectFormMode::adding);
  ASSERT_TRUE(driver.type("#typeOfReaction", "Rash"));
  for (const auto& [reply, title] : replies) {
    submit(reply);
    EXPECT_EQ(alertTitle(), title) << reply;
    EXPECT_EQ(alertButton(), "Retry") << reply;
    dismissAlert();
    EXPECT_EQ(topScreen(), "AddViewEditSideEffectViewController") << reply;
  }
}

}  // namespace
}  // namespace app
