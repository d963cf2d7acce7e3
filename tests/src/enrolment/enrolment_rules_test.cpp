// The enrolment rules that hold no views: the screening's rows, taps and posted answers, the
// study list's routing, the approval relay, the consent body and the photograph count.
#include <gtest/gtest.h>

#include <vector>

#include "src/enrolment/approval_status.h"
#include "src/enrolment/consent_form_rules.h"
#include "src/enrolment/patient_approval_view_model.h"
#include "src/network/records/approval_data_model.h"
#include "src/enrolment/photo_count_rules.h"
#include "src/enrolment/save_outcome.h"
#include "src/enrolment/screening_ques_view_model.h"
#include "src/enrolment/screening_question_state.h"
#include "src/enrolment/study_routing.h"

namespace app {
namespace {

using Kind = ScreeningRowLook::Kind;

// The id is optional so that a test can build a choice without one, which is posted as 0.
Choice choice(std::optional<std::int64_t> id, const std::string& text) {
  Choice made;
  made.id = id;
  made.choice = text;
  return made;
}

// Without a stored answer the step has no screeningAnswers at all, which is how a question not yet
// answered looks. A storedDescription passed without stored is dropped.
QuesDataClass step(const std::string& type, std::vector<Choice> choices, std::optional<std::string> stored = {},
                   std::optional<std::string> storedDescription = {}) {
  QuesDataClass made;
  made.screeningQuestions = ScreeningQuestions{};
  made.screeningQuestions->questionType = type;
  made.screeningQuestions->screeningQuestionsDescription = "How is your skin?";
  // The index and the description together form the text of row 0, "2. How is your skin?".
  made.screeningQuestions->indexValue = 2;
  made.choices = std::move(choices);
  if (stored) {
    made.screeningAnswers = ScreeningAnswers{};
    made.screeningAnswers->answerChoice = stored;
    made.screeningAnswers->answerDescription = storedDescription;
  }
  return made;
}

// The ids 3, 7 and 9 differ from the row numbers 1 to 3, so code that mixed up rows and ids would
// fail the checks on posted answers.
std::vector<Choice> threeChoices() { return {choice(3, "Mild"), choice(7, "Severe"), choice(9, "Other")}; }

TEST(ScreeningQuestionState, CheckboxTicksPostIdsAndTextsAndTheLastChoiceExcludesTheOthers) {
  ScreeningQuestionState state;
  // applyStep returns true when the step brings a question to show. The second choice has no id on
  // purpose.
  ASSERT_TRUE(state.applyStep(step("CHECKBOX", {choice(3, "Hands"), choice(std::nullopt, "Face"), choice(7, "Knees"),
                                                choice(11, "None of these")})));
  EXPECT_FALSE(state.isAnswered());
  EXPECT_EQ(state.compose().answer, "") << "nothing ticked posts an empty answer";

  // Row 0 is the question, so row n stands for the choice at index n - 1. Rows 1, 2 and 3 tick
  // Hands, Face and Knees, whose ids 3, none and 7 give "3,0,7".
  state.tapRow(1);
  state.tapRow(2);
  state.tapRow(3);
  EXPECT_TRUE(state.isAnswered());
  auto posted = state.compose();
  EXPECT_EQ(posted.answer, "3,0,7") << "a ticked choice without id contributes 0";
  EXPECT_EQ(posted.answerDescription, "Hands,Face,Knees");

  // Row 4 is the last choice, id 11. Ticking it clears the three ticks made before, so "11" is
  // posted alone.
  state.tapRow(4);
  EXPECT_EQ(state.compose().answer, "11") << "the last choice unticks every other one";
  // Row 2 is Face, the choice without an id, so this "0" means one ticked choice and not an empty
  // answer, which would be "".
  state.tapRow(2);
  EXPECT_EQ(state.compose().answer, "0") << "another choice unticks the last one";
  EXPECT_TRUE(state.rowLook(2).chosen);
  EXPECT_FALSE(state.rowLook(4).chosen);
}

TEST(ScreeningQuestionState, MultipleChoiceShowsTheFreeTextRowOnlyForItsLastChoiceWhateverTheCount) {
  // A count of 1 is the edge case in which the first choice is also the last, so picking it must
  // open the text row.
  for (std::size_t count : {1u, 2u, 3u, 5u}) {
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < count; ++i)
      choices.push_back(choice(static_cast<std::int64_t>(10 + i), "C" + std::to_string(i)));
    ScreeningQuestionState state;
    state.applyStep(step("MULTIPLE_CHOICE", choices));
    // One row for the question plus one for each choice. The last choice is therefore at row
    // count, and the text row, once shown, at count + 1.
    ASSERT_EQ(state.rowCount(), count + 1) << count;
    state.tapRow(count);
    ASSERT_EQ(state.rowCount(), count + 2) << count;
    EXPECT_EQ(state.rowLook(count + 1).kind, Kind::freeText) << count;
    // Every row the table asks for has a look; none reads past the choices.
    for (std::size_t row = 0; row < state.rowCount() + 2; ++row) state.rowLook(row);
    state.textDidEndEditing("Elbows");
    // Ids run from 10, so with three choices the last is 10 + 3 - 1 = 12. Typing changes the
    // description only; the answer remains the id of the choice.
    EXPECT_EQ(state.compose().answer, std::to_string(10 + count - 1));
    EXPECT_EQ(state.compose().answerDescription, "Elbows") << "typed text replaces the description";
    // With a single choice there is no other row to pick, so removal of the field can be checked
    // only from two choices up.
    if (count > 1) {
      state.tapRow(1);
      EXPECT_EQ(state.rowCount(), count + 1) << "another pick removes the field";
      EXPECT_EQ(state.compose().answerDescription, "C0") << "and its text";
    }
  }
}

TEST(ScreeningQuestionState, ARevisitedQuestionStartsFromItsStoredAnswerSoMovingOnPostsItAgain) {
  struct Case {
    const char* type;
    std::vector<Choice> choices;
    const char* stored;
    const char* storedDescription;
    const char* answer;
    const char* description;
  };
  // Choice questions post the id as answer and the label as description, except that the last
  // choice keeps the typed words. Open-ended ones post the same text in both, even with no choices
  // in the step. For the checkbox, "3,8" must tick the first and third choices and leave Knees
  // out.
  const Case cases[] = {
      {"DICHOTOMOUS", {choice(1, "Yes"), choice(2, "No")}, "2", "No", "2", "No"},
      {"MULTIPLE_CHOICE", threeChoices(), "7", "Severe", "7", "Severe"},
      {"MULTIPLE_CHOICE", threeChoices(), "9", "On my elbows", "9", "On my elbows"},
      {"OPEN_ENDED", {choice(4, "")}, "Since May", "Since May", "Since May", "Since May"},
      {"Fill in the blank(OPEN_ENDED)", {}, "12", "12", "12", "12"},
      {"CHECKBOX",
       {choice(3, "Hands"), choice(7, "Knees"), choice(8, "Feet")},
       "3,8",
       "Hands,Feet",
       "3,8",
       "Hands,Feet"},
  };
  for (const Case& c : cases) {
    ScreeningQuestionState state;
    // Nothing is tapped between applyStep and compose, so whatever is posted comes from the stored
    // answer alone.
    state.applyStep(step(c.type, c.choices, c.stored, c.storedDescription));
    EXPECT_TRUE(state.isAnswered()) << c.type << " " << c.stored;
    const auto posted = state.compose();
    EXPECT_EQ(posted.answer, c.answer) << c.type;
    EXPECT_EQ(posted.answerDescription, c.description) << c.type;
  }
  // The last choice's field shows the words stored with it; its own label was not typed.
  for (const auto& [storedDescription, field] :
       std::vector<std::pair<std::string, std::string>>{{"On my elbows", "On my elbows"}, {"Other", ""}}) {
    ScreeningQuestionState state;
    // Id 9 is the last of the three choices, so row 3 is chosen and the text field follows at row
    // 4.
    state.applyStep(step("MULTIPLE_CHOICE", threeChoices(), "9", storedDescription));
    EXPECT_TRUE(state.rowLook(3).chosen) << storedDescription;
    EXPECT_EQ(state.rowLook(4).kind, Kind::freeText) << storedDescription;
    EXPECT_EQ(state.rowLook(4).fieldText, field) << storedDescription;
    // With "Other" stored the field is empty, yet "Other" must still be posted: an empty field
    // that was not edited must not wipe the description.
    EXPECT_EQ(state.compose().answerDescription, storedDescription) << "posted again unchanged";
  }
}

TEST(ScreeningQuestionState, AStepWithoutChoicesKeepsTheQuestionAndAnUnknownTypeNeverAnswers) {
  ScreeningQuestionState state;
  state.applyStep(step("DICHOTOMOUS", {choice(1, "Yes")}));
  state.tapRow(1);
  // This step has a message but no question and no choices. applyStep must refuse it and leave the
  // state alone, so the tap on row 1 still posts "1".
  QuesDataClass outcome;
  outcome.message = "Thank you";
  EXPECT_FALSE(state.applyStep(outcome));
  EXPECT_EQ(state.compose().answer, "1") << "the answer on screen stays";

  // An unknown type still replaces the question and shows its heading in row 0, but its choices
  // get empty rows and tapping them answers nothing, so isAnswered cannot become true.
  state.applyStep(step("DATE", {choice(1, "1"), choice(2, "2")}));
  state.tapRow(1);
  EXPECT_FALSE(state.isAnswered());
  EXPECT_EQ(state.rowLook(1).kind, Kind::empty);
  EXPECT_EQ(state.rowLook(0).text, "2. How is your skin?");
}

// Records what the view model tells its screen.
struct NextButtonLog : ScreeningQuesDelegate {
  // Keeps one entry for each call in order, repeats included, so the test can compare the whole
  // sequence and not just the final state.
  std::vector<bool> enabled;
  void applyQuestionReply(std::int64_t, bool, const std::string&, const std::string&, std::int64_t, bool) override {}
  void setNextButtonEnabled(bool on) override { enabled.push_back(on); }
};

TEST(ScreeningQuesViewModel, TellsTheScreenWhetherNextIsOpenEachTimeTheAnswerChangesWithoutATable) {
  auto screen = std::make_shared<NextButtonLog>();
  ScreeningQuesViewModel model;
  model.delegate = screen;
  ScreenQuesDataModel reply;
  // The stored "7" matches the choice Severe, so applying this step reports true as the first
  // entry.
  reply.data = step("DICHOTOMOUS", threeChoices(), "7");
  model.applyQuestionReply(reply);
  // The new question has no stored answer, so the second entry is false: the earlier answer must
  // not carry over.
  reply.data = step("MULTIPLE_CHOICE", threeChoices());
  model.applyQuestionReply(reply);
  // Row 0 is the question. Tapping it answers nothing but still reports, which is the third entry,
  // false.
  model.selectRow(0);
  // Row 3 is the last choice and reports true. Ending the text edit reports true once more, giving
  // the fourth and fifth entries.
  model.selectRow(3);
  model.textDidEndEditing("On my elbows");
  QuesDataClass outcome;
  outcome.message = "Thank you";
  reply.data = outcome;
  // No sixth entry may follow, because a step without a question does not touch the button.
  model.applyQuestionReply(reply);
  EXPECT_EQ(screen->enabled, (std::vector<bool>{true, false, false, true, true}))
      << "a stored answer opens Next, a new question closes it, the question row answers nothing; "
         "a step without a question tells nothing";
}

TEST(StudyRouting, TheStatusAndImageCountChooseTheScreenAndTheButtonTitle) {
  // An empty destination means that no screen is opened, and an empty title that the status has no
  // button text of its own.
  struct Case {
    const char* status;
    std::optional<std::int64_t> images;
    bool waiting;
    std::optional<StudyDestination> destination;
    std::optional<std::string> title;
  };
  // The wait flag and the image count matter for status "2": only zero images without the flag
  // lead to the screening outcome, while either three images or the flag lead to waiting. Status
  // "1" goes to the welcome even with the flag set.
  const Case cases[] = {
      {"0", 0, false, StudyDestination::welcome, std::nullopt},
      {"1", 4, true, StudyDestination::welcome, std::nullopt},
      {"2", 0, false, StudyDestination::screeningOutcome, "Screening Questions"},
      {"2", 0, true, StudyDestination::waiting, "Waiting for Approval"},
      {"2", 3, false, StudyDestination::waiting, "Waiting for Approval"},
      {"3", 0, false, StudyDestination::waiting, "Approved"},
      {"5", 0, false, StudyDestination::waiting, "Disqualified"},
      {"8", 1, false, StudyDestination::waiting, "Disqualified"},
      {"9", 0, false, StudyDestination::tabBar, std::nullopt},
      {"4", 0, false, std::nullopt, std::nullopt},
      {"6", 0, false, std::nullopt, std::nullopt},
      {"", 0, false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // One function takes the count as text and the other as an optional number, so the same value
    // is passed in both forms.
    const std::string count = c.images ? std::to_string(*c.images) : "";
    EXPECT_EQ(destinationForStudy(c.status, count, c.waiting), c.destination) << c.status << " " << count;
    EXPECT_EQ(studyButtonTitle(c.status, c.images, c.waiting), c.title) << c.status << " " << count;
  }
  // A count of 0 gives "Screening Questions" for this status, so an absent count must not be
  // defaulted to 0.
  EXPECT_EQ(studyButtonTitle("2", std::nullopt, false), "Waiting for Approval") << "no count is not 0";
}

TEST(StudyRouting, AScreeningIsDecidedWhenTheChosenStudyLeadsAnywhereButTheWelcome) {
  // Sets the status and the image count only, the two study values that the decision is tested on
  // here.
  const auto studyOf = [](const char* status, std::optional<std::int64_t> images) {
    Study study;
    study.studyStatus = status;
    return StudyListModel{.userImageCount = images, .study = study};
  };
  struct Case {
    StudyDataModel list;
    const char* chosen;
    std::optional<StudyDestination> decided;
  };
  // Statuses "0" and "1" lead to the welcome and so count as undecided, as does "4", which leads
  // nowhere. The choice is text: "2" picks the second entry, while "0", "2" in a list of one, an
  // empty text and "1x" pick none. An entry without a study decides nothing either.
  const Case cases[] = {
      {{{studyOf("0", 0)}}, "1", std::nullopt},
      {{{studyOf("1", 0)}}, "1", std::nullopt},
      {{{studyOf("2", 0)}}, "1", StudyDestination::screeningOutcome},
      {{{studyOf("2", std::nullopt)}}, "1", StudyDestination::waiting},
      {{{studyOf("3", 1)}}, "1", StudyDestination::waiting},
      {{{studyOf("7", 0)}}, "1", StudyDestination::waiting},
      {{{studyOf("9", 1)}}, "1", StudyDestination::tabBar},
      {{{studyOf("4", 1)}}, "1", std::nullopt},
      // The chosen study is the entry at its one-based position, and only one the list holds.
      {{{studyOf("1", 0), studyOf("2", 0)}}, "2", StudyDestination::screeningOutcome},
      {{{studyOf("2", 0), studyOf("1", 0)}}, "2", std::nullopt},
      {{{studyOf("2", 0)}}, "2", std::nullopt},
      {{{studyOf("2", 0)}}, "0", std::nullopt},
      {{{studyOf("2", 0)}}, "", std::nullopt},
      {{{studyOf("2", 0)}}, "1x", std::nullopt},
      {{{StudyListModel{.userImageCount = 0, .study = std::nullopt}}}, "1", std::nullopt},
  };
  for (const Case& c : cases) {
    // The lists above each hold at least one entry, which the call to front() in the failure text
    // relies on.
    EXPECT_EQ(decidedScreening(c.list, c.chosen, false), c.decided)
        << c.chosen << " of " << c.list.data.size() << ", status "
        << (c.list.data.front().study ? c.list.data.front().study->studyStatus : "none");
  }
  // The same study gave screeningOutcome in the table. Only the wait flag differs, and it turns
  // the result to waiting.
  EXPECT_EQ(decidedScreening({{studyOf("2", 0)}}, "1", true), StudyDestination::waiting) << "the choice to wait";
}

TEST(ApprovalRules, OnlyTheExactStatusesLeaveTheWaitingState) {
  // The match is case-sensitive, so "Enrolled" stays waiting. An unrecognised or absent status
  // must not let a participant through or turn one away.
  EXPECT_EQ(approvalState(std::string("ENROLLED")), ApprovalState::enrolled);
  EXPECT_EQ(approvalState(std::string("Enrolled")), ApprovalState::waiting);
  EXPECT_EQ(approvalState(std::string("DISQUALIFIED")), ApprovalState::notEligible);
  EXPECT_EQ(approvalState(std::nullopt), ApprovalState::waiting);
}

TEST(ApprovalRelay, TheEnvelopeWinsThenTheTextThenTheDataAndNoneCallsNothing) {
  ApprovalDataModel reply;
  // isSuccess is left unset so that the loop can check that relaying does not fill it in.
  reply.data.status = "ENROLLED";
  const ApprovalDataModel noFields;  // status and isSuccess both absent: passed on as decoded
  const FailureModel envelope{{403, "Not yours"}};
  const FailureModel emptyEnvelope{{0, ""}};
  // The first three optionals are the inputs of the relay. The rest is what the callback should
  // see: how often it ran, the message, the status and whether data came with it.
  struct Case {
    const char* name;
    std::optional<ApprovalDataModel> reply;
    std::optional<FailureModel> failure;
    std::optional<std::string> errorText;
    int calls;
    std::optional<std::string> message;
    std::optional<std::string> status;
    bool data;
  };
  // Presence decides, not content. An envelope with an empty message still beats "No Data found",
  // and an empty text still beats the reply, so the message is "" and not absent. Data is passed
  // on only when neither an envelope nor a text is there.
  const Case cases[] = {
      {"reply alone", reply, {}, {}, 1, {}, "ENROLLED", true},
      {"reply without fields", noFields, {}, {}, 1, {}, {}, true},
      {"envelope beside a reply", reply, envelope, {}, 1, "Not yours", {}, false},
      {"text alone", {}, {}, "No Data found", 1, "No Data found", {}, false},
      {"envelope beside a text", {}, envelope, "No Data found", 1, "Not yours", {}, false},
      {"all three", reply, envelope, "No Data found", 1, "Not yours", {}, false},
      {"text beside a reply", reply, {}, "No Data found", 1, "No Data found", {}, false},
      {"empty envelope message", reply, emptyEnvelope, "No Data found", 1, "", {}, false},
      {"empty text", reply, {}, "", 1, "", {}, false},
      {"none of the three", {}, {}, {}, 0, {}, {}, false},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so a row that expects no call cannot pass or fail on values left
    // by the row before it.
    int calls = 0;
    std::optional<std::string> message;
    std::optional<ApprovalDataClass> data;
    // The callback captures locals by reference, and the checks read them straight after this
    // call, so the relay has to run it before returning.
    PatientApprovalViewModel::relayApprovalReply(c.reply, c.failure, c.errorText,
                                                 [&](std::optional<std::string> text, std::optional<ApprovalDataClass> got) {
                                                   ++calls;
                                                   message = text;
                                                   data = got;
                                                 });
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(data.has_value(), c.data) << c.name;
    if (data) {
      EXPECT_EQ(data->status, c.status) << c.name;
      EXPECT_FALSE(data->isSuccess.has_value()) << c.name;
    }
  }
}

TEST(ConsentFormRules, EachKindFillsItsOwnMembers) {
  // The three names differ, so a name put into the wrong member shows up in the comparisons below.
  const ConsentInputs inputs{"14", "05/06/26", "Pat Parent", "Kim Minor", "Alex Adult", "SIG"};
  using Body = std::map<std::string, std::string>;
  // All six keys are sent for each kind, with "" for those that do not apply. Here the one
  // signature goes to parentSignature, and the age is left blank although the inputs hold "14".
  EXPECT_EQ(consentBody(consentFormKind("CONSENT_FORM_FOR_BELOW_18"), inputs), (Body{{"age", ""},
                                                                                     {"date", "05/06/26"},
                                                                                     {"parentName", "Pat Parent"},
                                                                                     {"patientName", "Kim Minor"},
                                                                                     {"parentSignature", "SIG"},
                                                                                     {"patientSignature", ""}}));
  // The assent form names the same minor but moves the signature to patientSignature, leaves the
  // parent's members blank and is the one kind tested here that sends the age.
  EXPECT_EQ(consentBody(consentFormKind("ASSENT_FORM"), inputs), (Body{{"age", "14"},
                                                                       {"date", "05/06/26"},
                                                                       {"parentName", ""},
                                                                       {"patientName", "Kim Minor"},
                                                                       {"parentSignature", ""},
                                                                       {"patientSignature", "SIG"}}));
  // An empty, wrongly cased or other type falls back to the adult form, which takes Alex Adult as
  // patientName instead of the minor.
  for (const char* type : {"", "assent_form", "CONSENT_FORM"}) {
    EXPECT_EQ(consentBody(consentFormKind(type), inputs), (Body{{"age", ""},
                                                                {"date", "05/06/26"},
                                                                {"parentName", ""},
                                                                {"patientName", "Alex Adult"},
                                                                {"parentSignature", ""},
                                                                {"patientSignature", "SIG"}}))
        << type;
  }
}

// A consent whose reply was lost is held once the server has moved past it: a parent's consent
// when the document due is another (no document read proves nothing); any other once enrolled.
TEST(ConsentFormRules, AConsentIsShownHeldOnlyByTheReadThatTellsItsKind) {
  using K = ConsentFormKind;
  struct Case {
    ConsentFormKind kind;
    std::optional<std::string> due;
    bool enrolled;
    bool held;
  };
  // A parent's consent looks only at the document due: "ASSENT_FORM" proves it held, while no
  // document does not, even when enrolled. The other two kinds are proved by enrolment, with or
  // without a document.
  const Case cases[] = {{K::belowEighteen, "ASSENT_FORM", false, true},
                        {K::belowEighteen, "CONSENT_FORM_FOR_BELOW_18", false, false},
                        {K::belowEighteen, std::nullopt, true, false},
                        {K::assent, "ASSENT_FORM", false, false},
                        {K::assent, std::nullopt, true, true},
                        {K::adult, "CONSENT_FORM", false, false},
                        {K::adult, std::nullopt, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(consentShownHeld(c.kind, c.due, c.enrolled), c.held)
        << static_cast<int>(c.kind) << " " << c.due.value_or("(none)") << " " << c.enrolled;
  }
}

// A failed save is told unless the hand-over comes or the count read back shows it stored: grown
// past the count it left with, with no other upload out beside it or after it.
TEST(PhotoCountRules, AFailedSaveIsToldUnlessTheCountShowsItStored) {
  const std::string lost = "The network connection was lost.";
  // The sent save holds the photograph count it left with, the number of uploads started by then
  // and whether it was the only one out.
  struct Case {
    const char* why;
    SentScreeningSave sent;
    std::int64_t countNow;
    std::uint64_t uploadsStarted;
    bool handingOver;
    bool told;
  };
  // With {1, 4, true}, a count of 2 and still 4 uploads, the growth can only be this save, so
  // nothing is told. If the count stays 1, another upload ran beside it or the number started
  // reaches 5, the growth proves nothing and the failure is told. The hand-over silences it
  // whatever the counts say.
  const Case cases[] = {
      {"the count grew by it", {1, 4, true}, 2, 4, false, false},
      {"the count stayed", {1, 4, true}, 1, 4, false, true},
      {"another upload was out beside it", {1, 4, false}, 2, 4, false, true},
      {"another upload left after it", {1, 4, true}, 2, 5, false, true},
      {"the hand-over tells all there is", {2, 4, false}, 3, 5, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureStillToTell(lost, c.sent, c.countNow, c.uploadsStarted, c.handingOver).has_value(), c.told)
        << c.why;
  }
  // The count has not grown here, which would otherwise mean telling, but without an error text
  // there is nothing to tell.
  EXPECT_FALSE(failureStillToTell(std::nullopt, {1, 4, true}, 1, 4, false)) << "a confirmed save tells nothing";
}

TEST(PhotoCountRules, TheCountSetsTheTextsAndAnythingElseChangesNothing) {
  EXPECT_EQ(photoCountTexts(0)->doneTitle, "NEXT");
  EXPECT_FALSE(photoCountTexts(0)->reviewEnabled);
  // The instruction names the next photograph, so a count of 2 asks for the third.
  EXPECT_EQ(photoCountTexts(2)->instruction, "Please choose your third photo from the following choices:");
  EXPECT_TRUE(photoCountTexts(2)->reviewEnabled);
  // The result for 3 exists but carries no instruction, which means keep the text on screen. That
  // differs from 4 and -1 below, which give no result at all.
  EXPECT_FALSE(photoCountTexts(3)->instruction) << "the instruction stays at the limit";
  EXPECT_FALSE(photoCountTexts(4));
  EXPECT_FALSE(photoCountTexts(-1));

  // No title means that the save was accepted. A refusal uses the server's message when it has
  // one.
  EXPECT_FALSE(saveRefusalTitle(ConsentModel{true, ""}));
  EXPECT_EQ(saveRefusalTitle(ConsentModel{false, "Image too small"}), "Image too small");
  // A refusal with an empty message and a missing reply must both still give a title, or the
  // failed save would look like an accepted one.
  EXPECT_TRUE(saveRefusalTitle(ConsentModel{false, ""}));
  EXPECT_TRUE(saveRefusalTitle(std::nullopt));
}

}  // namespace
}  // namespace app
