// The adverse-event list: fetching, grouping into ongoing and resolved, the row dates, and the
// screens each row and header button opens; with the resolved view and the read-only form.
#include "src/adverse_events/side_effect_list_view_controller.h"

#include <gmock/gmock.h>

#include "platform/ui/rendering/text_drawing.h"
#include "tests/support/drawn_text.h"
#include "src/adverse_events/add_view_edit_side_effect_view_controller.h"
#include "src/adverse_events/side_effect_row_date.h"
#include "src/adverse_events/side_effect_table_view_cell.h"
#include "src/adverse_events/view_side_effect_table_view_cell.h"
#include "src/adverse_events/view_side_effect_view_controller.h"
#include "tests/src/adverse_events/adverse_events_screen_test.h"

namespace app {
namespace {

using testing::ElementsAre;
using testing_support::drawnText;
using testing_support::ScriptedReply;

// Only the two fields that decide grouping are set. An empty optional stands for a field that the
// reply leaves out, which is a different case from an empty text.
SideEffectData entry(std::optional<std::string> description, std::optional<std::string> status) {
  SideEffectData data;
  data.description = std::move(description);
  data.isResolved = std::move(status);
  return data;
}

// An absent description is listed as "", so an entry that should have been dropped still shows up
// as an extra element and fails the comparison.
std::vector<std::string> descriptions(const std::vector<SideEffectData>& list) {
  std::vector<std::string> shown;
  for (const SideEffectData& data : list) shown.push_back(data.description.value_or(""));
  return shown;
}

TEST(SideEffectViewModelTest, GroupsByStatusInReplyOrder) {
  auto model = std::make_shared<SideEffectViewModel>();
  // The statuses cover three spellings of ongoing, an absent one (d) and an empty one (f). The
  // last two entries have ordinary statuses but an empty and an absent description, so only the
  // description can be what keeps them out.
  model->allSideEffectsArray = {entry("a", "ongoing"),    entry("b", "Ongoing"),          entry("c", "ONGOING"),
                                entry("d", std::nullopt), entry("e", "Resolved"),         entry("f", ""),
                                entry("", "ongoing"),     entry(std::nullopt, "Resolved")};
  model->groupSideEffects();
  // Case does not matter and an absent status counts as ongoing, whereas an empty status falls
  // among the resolved. Within each group the order of the reply is kept.
  EXPECT_THAT(descriptions(model->ongoingNotThisWeekSideEffects), ElementsAre("a", "b", "c", "d"));
  EXPECT_THAT(descriptions(model->resolvedSideEffects), ElementsAre("e", "f"));
}


class SideEffectListViewControllerTest : public AdverseEventsScreenTest {
 protected:
  // The flag is set after the base class has finished its own set-up, so nothing done there can
  // undo it.
  void SetUp() override {
    AdverseEventsScreenTest::SetUp();
    // The list stays on the stack only while it was reached from the side menu.
    isFromSideMenu = true;
  }
  // The reply is registered before the screen is pushed, because the list fetches as it appears.
  // Waiting for the reply here lets the tests read rows at once. A second call replaces the
  // member, and row() then reads the newer list.
  std::shared_ptr<SideEffectListViewController> openList(const std::string& reply) {
    backEnd.reply("GET", kListPath, ScriptedReply(200, reply));
    list = pushScreen<SideEffectListViewController>("SideEffectListViewController");
    awaitReply(*list);
    return list;
  }
  // Section 0 holds the ongoing events, 1 the resolved and 2 the reports not yet done. The cast
  // gives null for a cell of another class, and most callers use the result directly, so they
  // check the row counts first or rely on a known reply.
  std::shared_ptr<SideEffectTableViewCell> row(int section, int index) const {
    return std::dynamic_pointer_cast<SideEffectTableViewCell>(list->sideEffectTableView->cellForRow({section, index}));
  }
  void tapControl(const std::shared_ptr<platform::UIButton>& button) {
    // A failed ASSERT leaves this helper only and not the test that called it, though the failure
    // is still recorded.
    ASSERT_TRUE(button);
    button->simulateTap();
    settle();
  }

  // Four entries give three rows: two ongoing, the second of them with a null status and no id,
  // and one resolved. The last has an empty description and is not listed.
  static constexpr const char* kEvents = R"({"data":[
      {"adverseEventId":31,"createdDate":1708560000000,"description":"Rash on arms","isResolved":"ongoing"},
      {"createdDate":1707609600000,"description":"Headache","isResolved":null},
      {"adverseEventId":12,"createdDate":1706745600000,"description":"Dry eyes","isResolved":"Resolved"},
      {"adverseEventId":13,"description":""}]})";
  std::shared_ptr<SideEffectListViewController> list;
};

TEST_F(SideEffectListViewControllerTest, ShowsTheEventsInTwoSections) {
  openList(kEvents);
  const auto request = backEnd.requests().front();
  EXPECT_EQ(request.query.find("patientId")->second, "7");
  EXPECT_EQ(request.query.find("studyId")->second, "3");
  EXPECT_TRUE(list->noDataFoundLbl->isHidden());
  // These are asserted rather than expected, since the row() calls below would otherwise use cells
  // that do not exist.
  ASSERT_EQ(list->sideEffectTableView->numberOfRows(0), 2);
  ASSERT_EQ(list->sideEffectTableView->numberOfRows(1), 1);
  EXPECT_TRUE(showsText("Ongoing"));
  EXPECT_TRUE(showsText("Resolved"));
  // 1708560000000 is 22 February 2024 in UTC, and the next row's 1707609600000 is 11 February,
  // which takes "th" although it ends in 1.
  EXPECT_EQ(row(0, 0)->dateLabel->text(), "22nd");
  EXPECT_EQ(row(0, 0)->monthLabel->text(), "Feb");
  EXPECT_EQ(row(0, 1)->dateLabel->text(), "11th");
  EXPECT_EQ(row(1, 0)->sideEffectLabel->text(), "Dry eyes");
  EXPECT_FALSE(row(0, 0)->editBtn->isHidden());
  EXPECT_TRUE(row(1, 0)->editBtn->isHidden()) << "a resolved event cannot be updated";
  EXPECT_FALSE(row(1, 0)->viewBtn->isHidden());
}

TEST_F(SideEffectListViewControllerTest, ADescriptionTakesTheRoomItsRowLeaves) {
  openList(R"({"data":[
      {"adverseEventId":31,"createdDate":1708560000000,"description":"Itchy rash on both wrists and ankles",
       "isResolved":"ongoing"},
      {"adverseEventId":12,"createdDate":1706745600000,"description":"Dry, itchy eyes after the new cream",
       "isResolved":"Resolved"}]})");
  const auto resolved = row(1, 0);
  // The drawn text is compared because text() would be complete even where the label cuts it
  // short. The space at the end comes from drawnText and is not in the reply.
  EXPECT_EQ(drawnText(*resolved->sideEffectLabel), "Dry, itchy eyes after the new cream ")
      << "a resolved row has View alone beside its description";
  for (const auto& shown : {row(0, 0), resolved}) {
    const platform::CGFloat labelEnd = shown->sideEffectLabel->frame().maxX();
    for (const auto& control : {shown->followUpBtn, shown->viewBtn, shown->editBtn}) {
      // A hidden control takes no room from the description, so only the visible ones limit it.
      if (!control->isHidden()) {
        EXPECT_LE(labelEnd, control->frame().minX()) << "the description stops before its controls";
      }
    }
  }
  EXPECT_EQ(drawnText(*row(0, 0)->sideEffectLabel), "Itchy rash on both wrists and ankles ")
      << "an ongoing row's Follow up, View and Edit leave its description two whole lines";
  const auto ongoing = row(0, 0);
  for (const auto& control : {ongoing->followUpBtn, ongoing->viewBtn, ongoing->editBtn}) {
    EXPECT_TRUE(ongoing->outerView->bounds().contains(control->frame())) << "each control lies on the card";
  }
  EXPECT_LE(ongoing->followUpBtn->frame().maxY(), ongoing->viewBtn->frame().minY()) << "Follow up above View";
}

// A report whose questionnaire is not done (a step's reply lost) is listed apart, by its first
// answer, with View alone; it opens the questionnaire for that event, which the back end takes up
// where it stands. Without one the list has its two sections.
TEST_F(SideEffectListViewControllerTest, AReportNotYetDoneIsListedApartAndOpensWhereItStands) {
  // This reply has no question in it, so the questionnaire ends at once with an alert. That is why
  // the alert is dismissed before the list is opened again.
  backEnd.reply("POST", kReportPath, ScriptedReply(200, R"({"data":{}})"));
  openList(R"({"data":[
      {"adverseEventId":31,"createdDate":1708560000000,"description":"Rash on arms","isResolved":"ongoing"},
      {"adverseEventId":44,"createdDate":1708560000000,"description":"Itchy wrists","isResolved":"Ongoing",
       "reported":false}]})");
  ASSERT_EQ(list->sideEffectTableView->numberOfSections(), 3);
  // Event 44 has the status "Ongoing", yet "reported":false decides first and moves it to the
  // third section.
  ASSERT_EQ(list->sideEffectTableView->numberOfRows(0), 1) << "not among the ongoing events";
  ASSERT_EQ(list->sideEffectTableView->numberOfRows(2), 1);
  EXPECT_TRUE(showsText("Not yet reported"));
  const auto unfinished = row(2, 0);
  EXPECT_EQ(unfinished->sideEffectLabel->text(), "Itchy wrists");
  EXPECT_TRUE(unfinished->editBtn->isHidden());
  EXPECT_TRUE(unfinished->followUpBtn->isHidden());
  tapControl(unfinished->viewBtn);
  ASSERT_EQ(topScreen(), "AddSideEffectViewController");
  awaitBodies(kReportPath, 1);
  const nlohmann::json opening = bodiesSentTo(kReportPath).front();
  EXPECT_EQ(opening["adverseEventId"], "44");
  // "NONE" marks a request that only reads where the report stands, so opening the row records no
  // answer.
  EXPECT_EQ(opening["forward"], "NONE");
  dismissAlert();

  openList(kEvents);
  EXPECT_EQ(list->sideEffectTableView->numberOfSections(), 2);
  EXPECT_FALSE(showsText("Not yet reported"));
}

TEST_F(SideEffectListViewControllerTest, AFailedOrEmptyFetchReadsAsNoEvents) {
  // All three come with status 200, so the body alone decides: an error object, an empty list, and
  // an entry whose id is text instead of a number and which has no description.
  for (const char* reply : {R"({"error":{"code":500,"message":"Server down"}})", R"({"data":[]})",
                            R"({"data":[{"adverseEventId":"31"}]})"}) {
    openList(reply);
    EXPECT_FALSE(list->noDataFoundLbl->isHidden()) << reply;
    EXPECT_TRUE(list->sideEffectTableView->isHidden()) << reply;
    EXPECT_FALSE(driver.alert()) << reply << ": no alert";
  }
}

TEST_F(SideEffectListViewControllerTest, AnOngoingEventIsUpdatedThroughTheQuestionnaire) {
  backEnd.reply("POST", kReportPath, ScriptedReply(200, R"({"data":{}})"));
  openList(kEvents);
  // Row 1 is "Headache", the entry without an id, which is why the request below carries "0".
  tapControl(row(0, 1)->editBtn);
  ASSERT_EQ(topScreen(), "AddSideEffectViewController");
  awaitBodies(kReportPath, 1);
  const nlohmann::json opening = bodiesSentTo(kReportPath).front();
  EXPECT_EQ(opening["update"], "true");
  EXPECT_EQ(opening["adverseEventId"], "0") << "the entry has no id";
  EXPECT_EQ(alertTitle(), "Adverse Event");
  dismissAlert();
  EXPECT_EQ(topScreen(), "SideEffectListViewController");
  tapControl(row(0, 0)->editBtn);
  // The count runs from the start of the test, so the second opening is awaited as 2 and read with
  // back().
  awaitBodies(kReportPath, 2);
  EXPECT_EQ(bodiesSentTo(kReportPath).back()["adverseEventId"], "31");
}

TEST_F(SideEffectListViewControllerTest, AnOngoingEventIsShownReadOnly) {
  openList(kEvents);
  tapControl(row(0, 0)->viewBtn);
  ASSERT_EQ(topScreen(), "AddViewEditSideEffectViewController");
  auto form = std::dynamic_pointer_cast<AddViewEditSideEffectViewController>(navigation->topViewController());
  EXPECT_EQ(form->viewTitle->text(), "View Ongoing Adverse Event Details");
  // The reply gives no reaction, so the form shows the description in that field as well as in its
  // own.
  EXPECT_EQ(form->typeOfReaction->text(), "Rash on arms");
  EXPECT_EQ(form->descriptionOfAdverseEvent->text(), "Rash on arms");
  EXPECT_FALSE(form->dateOfOnset->isUserInteractionEnabled());
  EXPECT_TRUE(form->submitButton->isHidden());
  // The actions are called directly because the controls are disabled for touch. This checks that
  // the actions themselves also hold back while viewing.
  form->dateOfOnsetAction();
  form->treatedByProviderAction();
  settle();
  EXPECT_FALSE(driver.alert()) << "the controls do nothing while viewing";
}

TEST_F(SideEffectListViewControllerTest, LeavingTheListNeverClosesTheScreenItOpened) {
  openList(kEvents);
  // The flag is cleared only once the list is up. Opening the form then makes the list disappear
  // in the state in which it would leave the stack, and the form must still be on top.
  isFromSideMenu = false;
  tapControl(row(0, 0)->viewBtn);
  EXPECT_EQ(topScreen(), "AddViewEditSideEffectViewController");
}

TEST_F(SideEffectListViewControllerTest, AResolvedEventOpensItsView) {
  openList(kEvents);
  tapControl(row(1, 0)->viewBtn);
  ASSERT_EQ(topScreen(), "ViewSideEffectViewController");
  EXPECT_TRUE(showsText("View Resolved Adverse Event Details"));
  EXPECT_TRUE(showsText("Dry eyes"));
  EXPECT_TRUE(showsText("Yes"));
  tap("#backBtn");
  EXPECT_EQ(topScreen(), "SideEffectListViewController");
  // One request belongs to the first appearance and one to the return, so the resolved view has
  // sent none of its own. The second goes out after the tap, hence the wait on the main loop.
  EXPECT_TRUE(testing_support::waitOnMainLoop([this] { return backEnd.requests().size() == 2; }))
      << "each appearance fetches again";
  // The second reply is taken in before the test ends, so that no fetch is left running.
  awaitReply(*list);
}

TEST_F(SideEffectListViewControllerTest, TheHeaderButtons) {
  openList(kEvents);
  tap("#tutorialEventBtn");
  EXPECT_EQ(alertTitle(), "Adverse Event");
  EXPECT_THAT(alertMessage(), testing::StartsWith("An adverse event means any unexpected medical occurrence"));
  dismissAlert();
  tap("#notificationBtn");
  EXPECT_EQ(topScreen(), "NotificationsViewController");
}

class ViewSideEffectViewControllerTest : public AdverseEventsScreenTest {};

TEST_F(ViewSideEffectViewControllerTest, OnlyExactlyOngoingReadsAsNotResolved) {
  // The comparison is exact: "ongoing" in lower case reads "Yes", and so does an absent status.
  const std::pair<std::optional<std::string>, const char*> statuses[] = {
      {"Ongoing", "No"}, {"ongoing", "Yes"}, {"Resolved", "Yes"}, {std::nullopt, "Yes"}};
  for (const auto& [status, shown] : statuses) {
    auto view = pushScreen<ViewSideEffectViewController>(
        "ViewSideEffectViewController",
        [&status](ViewSideEffectViewController& screen) { screen.selectedSideEffect = entry(std::nullopt, status); });
    auto description =
        std::dynamic_pointer_cast<ViewSideEffectTableViewCell>(view->adverseEventTableView->cellForRow({0, 0}));
    auto resolved =
        std::dynamic_pointer_cast<ViewSideEffectTableViewCell>(view->adverseEventTableView->cellForRow({0, 1}));
    ASSERT_TRUE(description && resolved);
    // The label's text is optional, so a missing description passes whether the label holds no
    // text or an empty one.
    EXPECT_EQ(description->questionAnswer->text().value_or(""), "");
    EXPECT_EQ(resolved->questionTitle->text(), "Resolved");
    EXPECT_EQ(resolved->questionAnswer->text(), shown) << status.value_or("(absent)");
  }
}

}  // namespace
}  // namespace app
