// The adverse-event form in its adding and editing modes: the answers, the body it sends with
// SaveSideEffect and every outcome of the reply.
#include "src/adverse_events/add_view_edit_side_effect_view_controller.h"

#include <gmock/gmock.h>

#include "platform/ui/controls/date_picker.h"
#include "src/network/data_view_model.h"
#include "tests/src/adverse_events/adverse_events_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* kSavePath = "adverseEvents/saveAdverseEvents";

class AddViewEditSideEffectViewControllerTest : public AdverseEventsScreenTest {
 protected:
  std::shared_ptr<AddViewEditSideEffectViewController> openForm(SideEffectFormMode mode) {
    backEnd.reply("GET", kListPath, ScriptedReply(200, R"({"data":[]})"));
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
  ASSERT_GE(backEnd.requests().size(), 2u);
  EXPECT_EQ(backEnd.requests()[0].path, "/api/" + std::string(kListPath))
      << "a new event's list is read before it leaves: only an entry not there then can be it";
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
// event they do not show is told not saved. Each alert only closes, and says OK.
TEST_F(AddViewEditSideEffectViewControllerTest, EveryRefusalIsToldAndTheFormStays) {
  const std::pair<const char*, const char*> replies[] = {
      {R"({"data":{"isSuccess":false,"responseMessage":"Onset date is missing"}})", "Onset date is missing"},
      {R"({"error":{"code":400,"message":"Not saved"}})", "Not saved"},
      {R"({"data":{"isSuccess":"yes"}})", "Your adverse event 'Rash' was not saved."},
  };
  openForm(SideEffectFormMode::adding);
  ASSERT_TRUE(driver.type("#typeOfReaction", "Rash"));
  for (const auto& [reply, title] : replies) {
    submit(reply);
    EXPECT_EQ(alertTitle(), title) << reply;
    EXPECT_EQ(alertButton(), "OK") << reply;
    dismissAlert();
    EXPECT_EQ(topScreen(), "AddViewEditSideEffectViewController") << reply;
  }
}

// The reply of a Submit lost and the read after it failing too, the edit may have been saved: at
// the next Submit the events are read first, and the edit goes again only where the event it
// changes does not hold it; a read that fails sends nothing.
TEST_F(AddViewEditSideEffectViewControllerTest, AnEditInDoubtGoesAgainOnlyWhereItsEventDoesNotHoldIt) {
  SideEffectData listed;
  listed.adverseEventId = 41;
  listed.description = "Red patches";
  listed.typeOfReaction = "Rash";
  form = pushScreen<AddViewEditSideEffectViewController>(
      "AddViewEditSideEffectViewController",
      [&listed](AddViewEditSideEffectViewController& screen) { screen.setEditingMode(listed); });
  ASSERT_TRUE(driver.type("#treatedWith", "Cool compress"));
  backEnd.reply("POST", kSavePath, ScriptedReply(200, R"({"data":{"isSuccess":"yes"}})"));
  backEnd.reply("GET", kListPath, ScriptedReply(502, ""));
  const std::string inDoubt = "Your adverse event 'Rash' may have been saved";
  const auto submitted = [&] {
    tap("#submitButton");
    awaitReply(*form);
    return bodiesSentTo(kSavePath).size();
  };
  EXPECT_EQ(submitted(), 1u);
  EXPECT_EQ(alertTitle(), inDoubt);
  dismissAlert();
  EXPECT_EQ(submitted(), 1u) << "the events unread, nothing goes";
  EXPECT_EQ(alertTitle(), inDoubt);
  dismissAlert();

  // The event holds what it held before: the edit goes, as it was first sent.
  backEnd.reply("GET", kListPath,
                ScriptedReply(200, R"({"data":[{"adverseEventId":41,"description":"Red patches","typeOfReaction":"Rash"}]})"));
  backEnd.reply("POST", kSavePath, ScriptedReply(200, R"({"data":{"isSuccess":"yes"}})"));
  EXPECT_EQ(submitted(), 2u);
  const auto bodies = bodiesSentTo(kSavePath);
  EXPECT_EQ(bodies[1], bodies[0]);
  dismissAlert();

  // It holds the edit: told saved, nothing sent.
  backEnd.reply("GET", kListPath, ScriptedReply(200, R"({"data":[{"adverseEventId":41,"description":"Red patches",
      "typeOfReaction":"Rash","treatedWith":"Cool compress"}]})"));
  EXPECT_EQ(submitted(), 2u);
  EXPECT_EQ(alertTitle(), "Success");
  EXPECT_EQ(alertMessage(), "Side Effect Updated");
}

// A new event is told by the list: an entry listed before the Submit, its words the same, is not
// it; a new one is.
TEST_F(AddViewEditSideEffectViewControllerTest, ANewEventInDoubtIsFoundOnlyAmongEntriesNewSinceItsSubmit) {
  const std::string before = R"({"adverseEventId":5,"description":"Red patches","typeOfReaction":"Rash",)"
                             R"("onSetDate":"T00:00","resolutionDate":"T00:00"})";
  backEnd.reply("GET", kListPath, ScriptedReply(200, "{\"data\":[" + before + "]}"));
  form = pushScreen<AddViewEditSideEffectViewController>("AddViewEditSideEffectViewController");
  ASSERT_TRUE(driver.type("#typeOfReaction", "Rash"));
  ASSERT_TRUE(driver.type("#descriptionOfAdverseEvent", "Red patches"));
  backEnd.reply("POST", kSavePath, ScriptedReply(200, R"({"data":{"isSuccess":"yes"}})"));
  tap("#submitButton");
  awaitReply(*form);
  EXPECT_EQ(alertTitle(), "Your adverse event 'Rash' was not saved.") << "the entry listed before is not it";
  dismissAlert();

  const std::string after = "{\"data\":[" + before + "," +
                            R"({"adverseEventId":6,"description":"Red patches","typeOfReaction":"Rash",)"
                            R"("onSetDate":"T00:00","resolutionDate":"T00:00"}]})";
  backEnd.reply("GET", kListPath, ScriptedReply(200, after));
  tap("#submitButton");
  awaitReply(*form);
  EXPECT_EQ(alertMessage(), "Side Effect Added");
  EXPECT_EQ(bodiesSentTo(kSavePath).size(), 1u) << "found, it is not sent again";
}

// Any read of the list that shows a new event in doubt settles it, the list screen's too.
TEST_F(AddViewEditSideEffectViewControllerTest, AnyReadOfTheListSettlesANewEventInDoubt) {
  openForm(SideEffectFormMode::adding);
  ASSERT_TRUE(driver.type("#typeOfReaction", "Rash"));
  backEnd.reply("POST", kSavePath, ScriptedReply(200, R"({"data":{"isSuccess":"yes"}})"));
  tap("#submitButton");
  awaitReply(*form);
  dismissAlert();
  ASSERT_EQ(form->unsentThings().at(0).outcome, SendOutcome::maybeSaved);
  const std::string listed = R"({"data":[{"adverseEventId":6,"description":"Adverse event","typeOfReaction":"Rash",)"
                             R"("onSetDate":"T00:00","resolutionDate":"T00:00"}]})";
  DataViewModel::decodeSideEffectList(platform::dataFromString(listed), std::nullopt, std::nullopt,
                                      [](auto, auto, auto) {});
  EXPECT_EQ(form->unsentThings().at(0).outcome, SendOutcome::saved);
}

}  // namespace
}  // namespace app
