// The adverse-event questionnaire's rules without views: how a reply becomes a step, how each
// question type records its answer, and what the request carries.
#include "src/adverse_events/side_effect_questionnaire.h"

#include <gtest/gtest.h>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/device.h"
#include "platform/media/camera_feed.h"
#include "src/adverse_events/photo_text.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::JSONDecoder;

// A function that returns a value cannot use ASSERT, so a reply that does not decode is recorded
// as a failure and an empty model goes back in its place.
AddSideEffectModel reply(const std::string& json) {
  auto decoded = JSONDecoder::decode<AddSideEffectModel>(json);
  EXPECT_TRUE(decoded.ok()) << json;
  return decoded.ok() ? decoded.value() : AddSideEffectModel{};
}

// A report step of the type with the choices and the stored answer.
AddSideEffectModel step(const std::string& type, const std::vector<std::string>& choices,
                        const std::string& stored = "", const std::string& description = "") {
  // Each step made here is question 2 of 5 for event 77, which puts it neither first nor last.
  // Tests that depend on the position write their own reply.
  nlohmann::json data = {{"adverseEventQuestions", {{"questionType", type}, {"indexValue", 2}, {"description", "Q"}}},
                         {"totalQuestions", 5},
                         {"adverseEventId", 77}};
  // The array is made even when there are no choices, so a reply from here has the key. A reply
  // without the key is a separate case with its own test.
  data["choices"] = nlohmann::json::array();
  for (const std::string& choice : choices) data["choices"].push_back({{"choice", choice}});
  // With neither text given, the answer object is left out altogether, as for a question not
  // answered before.
  if (!stored.empty() || !description.empty()) {
    data["adverseEventAnswers"] = {{"answerChoice", stored}, {"answerDescription", description}};
  }
  // The step goes through text and the decoder, so the tests also cover the names and types of the
  // fields.
  return reply(nlohmann::json{{"data", data}}.dump());
}

std::shared_ptr<platform::UIImage> picture() {
  return platform::UIImage::withCGImage(platform::generatedCameraFrame(16, 12));
}

class SideEffectQuestionnaireTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The text of a date depends on the locale and the zone, so both are fixed here. A test that
    // changes the zone is followed by this reset before the next one.
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
  }
  void drawAll() {
    // Row 0 is the question and the choices start at row 1, so two choices make three rows.
    for (std::size_t row = 0; row < rules.rowCount(); ++row) rules.drawRow(row);
  }
  // One questionnaire lasts for a whole test, so a reply applied later meets whatever the earlier
  // steps left behind. Several tests below depend on that.
  SideEffectQuestionnaire rules;
};

// The opening request only reads where the report stands, whenever it goes: no answer and no
// photograph, the event as far as it is known.
TEST_F(SideEffectQuestionnaireTest, TheOpeningRequestAndItsModes) {
  // Every value is text, and an id not yet known is "0" rather than left out.
  const TextParameters opening{
      {"answer", ""},   {"answerDescription", ""}, {"forward", "NONE"}, {"image1", ""},         {"image2", ""},
      {"studyId", "0"}, {"taskId", "0"},           {"update", "false"}, {"adverseEventId", "0"}};
  EXPECT_EQ(rules.readBody(), opening);
  // requestBody returns an optional, so this holds only when there is a body and it equals the
  // opening one.
  EXPECT_EQ(rules.requestBody(), opening) << "before any step, the same";

  rules.applyReply(step("PHOTO", {"photo"}));
  rules.photoChosen(0, picture());
  TextParameters midWay = opening;
  midWay["adverseEventId"] = "77";
  // A photograph has been chosen by now, yet only the event's id differs from the opening request:
  // a read carries neither the picture nor the "yes" that goes with it.
  EXPECT_EQ(rules.readBody(), midWay);

  rules.isSkip = true;
  EXPECT_EQ(rules.readBody().at("skip"), "true");
  // isSkip is still set from above, so this also shows that the follow-up mode drops "skip" when
  // both flags are on.
  rules.isFollowup = true;
  const TextParameters body = rules.readBody();
  EXPECT_FALSE(body.count("update") || body.count("skip")) << "the follow-up sends neither";
}

// A read of where the report stands shows a step stored where it shows another question than the
// one the step left, or none; a step forward from the last question hands the report in.
TEST_F(SideEffectQuestionnaireTest, WhatAReadShowsOfTheStepSent) {
  rules.applyReply(reply(R"({"data":{"adverseEventQuestions":{"indexValue":4},"totalQuestions":5,"choices":[]}})"));
  EXPECT_EQ(rules.indexQues, 4);
  // Question 4 of 5 still has one after it, so a step forward does not hand the report in.
  EXPECT_FALSE(rules.handsIn(true));
  EXPECT_EQ(rules.questionShown(reply(R"({"data":{"adverseEventQuestions":{"indexValue":5}}})")), 5);
  EXPECT_EQ(rules.questionShown(reply(R"({"data":{"message":"Recorded"}})")), std::nullopt);
  EXPECT_EQ(rules.questionShown(reply(R"({"data":{"eventFollowUpQuestions":{"indexValue":2}}})")), std::nullopt)
      << "a question of the other mode is none of this report's";

  // There are two ways to be last: the index reaches the total, 5 of 5, or the reply says so with
  // isLastQuestion, here at question 3 with no total given.
  for (const char* last : {R"({"data":{"adverseEventQuestions":{"indexValue":5},"totalQuestions":5,"choices":[]}})",
                           R"({"data":{"adverseEventQuestions":{"indexValue":3},"isLastQuestion":true,"choices":[]}})"}) {
    rules.applyReply(reply(last));
    EXPECT_TRUE(rules.handsIn(true)) << last;
    EXPECT_FALSE(rules.handsIn(false)) << last << ": Previous hands nothing in";
  }
}

// A read of where the report stands, held against the step in doubt from the photo question (4
// of 5) and the answer on screen now: stored where it shows another question, with a photograph
// changed since told unsent; on the same question the answer given since stays; past the last
// question the report was handed in.
TEST_F(SideEffectQuestionnaireTest, WhatAReadOfWhereTheReportStandsHasItDo) {
  // These replies are named variables because each Case below keeps a reference to one of them. A
  // temporary in the table would be gone before the loop reads it.
  const auto photoQuestion = reply(R"({"data":{"adverseEventQuestions":{"questionType":"PHOTO","indexValue":4},)"
                                   R"("totalQuestions":5,"choices":[{"choice":"photo"}]}})");
  const auto fifth = reply(R"({"data":{"adverseEventQuestions":{"questionType":"DATE","indexValue":5},"choices":[]}})");
  const auto first = reply(R"({"data":{"adverseEventQuestions":{"questionType":"DATE","indexValue":1},"choices":[]}})");
  const auto ended = reply(R"({"data":{"message":"Recorded"}})");
  struct Case {
    const char* what;
    const AddSideEffectModel& read;
    bool photographedAgain;
    bool lastQuestion;
    bool stepInDoubt;
    SideEffectReadAction action;
    bool stored;
    bool changeNotSent;
  };
  using A = SideEffectReadAction;
  // A step counts as stored only if one was in doubt and the read shows another question or the
  // end. A change is reported as unsent only when the step was stored and the photograph replaced
  // afterwards. With the first question shown after the last one was sent, the report was handed
  // in and a new one opened, so the action is endAsHandedIn.
  const Case cases[] = {
      {"moved on, unchanged", fifth, false, false, true, A::showReply, true, false},
      {"moved on, photographed again", fifth, true, false, true, A::showReply, true, true},
      {"on the question still", photoQuestion, true, false, true, A::keepAnswer, false, false},
      {"no step in doubt, moved on", fifth, true, false, false, A::showReply, false, false},
      {"no step in doubt, on the question", photoQuestion, true, false, false, A::keepAnswer, false, false},
      {"handed in, opened again", first, true, true, true, A::endAsHandedIn, true, true},
      {"handed in, at its end", ended, false, true, true, A::showReply, true, false},
  };
  for (const Case& c : cases) {
    SideEffectQuestionnaire questionnaire;
    questionnaire.applyReply(photoQuestion);
    // The reply is question 4 of 5, so the cases about the last question set the flag themselves,
    // after applyReply has filled in the step.
    if (c.lastQuestion) questionnaire.isLastQues = true;
    questionnaire.photoChosen(0, picture());
    questionnaire.forwardOrBackward = "TRUE";
    // The step is recorded with the answer as it was when sent, before any new photograph. The
    // body can be dereferenced because a photograph was chosen above; a step forward without one
    // has no body.
    const StepTaken left{.question = 4,
                         .answer = SideEffectQuestionnaire::answerCarried(*questionnaire.requestBody()),
                         .forward = true};
    if (c.photographedAgain) {
      // The second frame has another size, so its text differs from that of the first and the
      // change can be noticed.
      questionnaire.photoChosen(0, platform::UIImage::withCGImage(platform::generatedCameraFrame(20, 15)));
    }
    // Without a step in doubt an empty optional is passed, and then nothing can be told stored,
    // whatever question the read shows.
    const SideEffectRead read =
        questionnaire.readShows(c.read, c.stepInDoubt ? std::optional(left) : std::nullopt, true);
    EXPECT_EQ(read.action, c.action) << c.what;
    EXPECT_EQ(read.step.stored, c.stored) << c.what;
    EXPECT_EQ(read.step.changeNotSent, c.changeNotSent) << c.what;
  }
}

TEST_F(SideEffectQuestionnaireTest, AReplyBecomesTheStepOnScreen) {
  struct Case {
    const char* json;
    const char* progressText;
    float progress;
    bool previousHidden;
    const char* nextTitle;
  };
  // Progress is the index divided by the total, so 1 of 4 gives 0.25. Without an index the text
  // says question 1 while the bar stays at 0, and Previous is hidden as on the first question. The
  // last two rows share index 14 and differ in their description, which alone turns Next into
  // Submit. The longer raw string mark j is needed because "(optional)" followed by a quote would
  // end a plain one.
  const Case cases[] = {
      {R"({"data":{"adverseEventQuestions":{"indexValue":1},"totalQuestions":4,"choices":[]}})", "Question 1 of 4",
       0.25f, true, "Next"},
      {R"({"data":{"adverseEventQuestions":{"indexValue":2},"totalQuestions":4,"choices":[]}})", "Question 2 of 4",
       0.5f, false, "Next"},
      {R"({"data":{"adverseEventQuestions":{},"totalQuestions":4,"choices":[]}})", "Question 1 of 4", 0.0f, true,
       "Next"},
      // No total: the bar stays empty rather than dividing by nothing.
      {R"({"data":{"adverseEventQuestions":{"indexValue":3},"choices":[]}})", "Question 3 of 0", 0.0f, false, "Next"},
      {R"j({"data":{"adverseEventQuestions":{"indexValue":14,"description":"Upload Photo (optional)"},"choices":[]}})j",
       "Question 14 of 0", 0.0f, false, "Submit"},
      {R"({"data":{"adverseEventQuestions":{"indexValue":14,"description":"Upload photo"},"choices":[]}})",
       "Question 14 of 0", 0.0f, false, "Next"},
  };
  // The same questionnaire takes all the replies in turn, so each must overwrite the texts of the
  // one before, including a Submit that goes back to Next.
  for (const Case& c : cases) {
    ASSERT_EQ(rules.applyReply(reply(c.json)), SideEffectReplyOutcome::showStep) << c.json;
    EXPECT_EQ(rules.progressText, c.progressText) << c.json;
    EXPECT_FLOAT_EQ(rules.progress, c.progress) << c.json;
    EXPECT_EQ(rules.previousHidden, c.previousHidden) << c.json;
    EXPECT_EQ(rules.nextTitle, c.nextTitle) << c.json;
  }
}

TEST_F(SideEffectQuestionnaireTest, AStepWithoutChoicesStillReplacesTheOldQuestion) {
  rules.applyReply(step("DICHOTOMOUS", {"Yes", "No"}, "No"));
  // The question and its two choices make three rows, which gives the count below something to
  // fall from.
  ASSERT_EQ(rules.rowCount(), 3u);
  rules.applyReply(reply(R"({"data":{"adverseEventQuestions":{"indexValue":3,"description":"Next one",
                                      "questionType":"OPEN_ENDED"}}})"));
  // The reply has no "choices" key at all. The old rows and the old answer "No" must still go, or
  // that answer could be sent for the new question.
  EXPECT_EQ(rules.questListData, "Next one");
  EXPECT_EQ(rules.rowCount(), 1u);
  EXPECT_EQ(rules.answer, "");
  EXPECT_FALSE(rules.isAnswered());
}

TEST_F(SideEffectQuestionnaireTest, TheEndOfEachMode) {
  EXPECT_EQ(rules.applyReply(reply(R"({"data":{}})")), SideEffectReplyOutcome::end);
  EXPECT_EQ(rules.endTitle(), "Adverse Event");
  // This is the wording used when the reply has no message. An empty message, as in the next
  // reply, is kept as it is and not replaced.
  EXPECT_EQ(rules.endMessage, "Saved successfully");
  rules.applyReply(reply(R"({"data":{"message":""}})"));
  EXPECT_EQ(rules.endMessage, "");

  // The follow-up reads its own pair and keeps the event it was opened for.
  SideEffectQuestionnaire followUp;
  followUp.isFollowup = true;
  followUp.adverseEventId = 9;
  // The step is written under the report's key, adverseEventQuestions. The follow-up does not read
  // that key, so it finds no question and ends.
  EXPECT_EQ(followUp.applyReply(step("DICHOTOMOUS", {"Yes"})), SideEffectReplyOutcome::end);
  EXPECT_EQ(followUp.endTitle(), "Side Effect");
  ASSERT_EQ(followUp.applyReply(reply(R"({"data":{"eventFollowUpQuestions":{"questionType":"DICHOTOMOUS"},
      "eventFollowUpAnswers":{"answerChoice":"Yes"},"choices":[{"choice":"Yes"}],"adverseEventId":5}})")),
            SideEffectReplyOutcome::showStep);
  // The reply names event 5, but the follow-up stays with 9.
  EXPECT_EQ(followUp.adverseEventId, 9);
  EXPECT_EQ(followUp.answer, "Yes");
  // In this mode no title is given for the button, which is not the same as an empty title.
  EXPECT_FALSE(followUp.nextTitle);

  rules.applyReply(step("DICHOTOMOUS", {"Yes"}));
  EXPECT_EQ(rules.adverseEventId, 77) << "the report follows the event the back end names";
}

TEST_F(SideEffectQuestionnaireTest, ChoiceQuestionsAnswerWithTheTappedChoice) {
  for (const char* type : {"DICHOTOMOUS", "MULTIPLE_CHOICE", "RADIO", "TEXT_SELECTION"}) {
    // The stored answer is the second choice, so row 2 starts out chosen and the tap on row 1 has
    // to move the choice.
    rules.applyReply(step(type, {"Mild", "Severe"}, "Severe"));
    drawAll();
    EXPECT_TRUE(rules.isAnswered()) << type;
    EXPECT_TRUE(rules.drawRow(2).chosen) << type;
    EXPECT_FALSE(rules.drawRow(1).chosen) << type;
    rules.tapRow(1);
    EXPECT_EQ(rules.answer, "Mild") << type << ": the first choice can be picked too";
    EXPECT_TRUE(rules.drawRow(1).chosen) << type;
    EXPECT_EQ(rules.requestBody()->at("answer"), "Mild") << type;
  }
}

TEST_F(SideEffectQuestionnaireTest, CheckBoxesSendTheTickedChoicesInTheirOrder) {
  // Trace of the taps: Pain is stored; ticking Rash gives "Rash,Pain", in the order of the choices
  // and not of the taps. Unticking Pain and ticking Itch gives "Itch,Rash", and unticking both
  // leaves an empty text, which is no answer.
  rules.applyReply(step("CHECKBOX", {"Itch", "Rash", "Pain"}, "Pain"));
  EXPECT_TRUE(rules.drawRow(3).chosen);
  rules.tapRow(2);
  EXPECT_EQ(rules.answer, "Rash,Pain");
  rules.tapRow(3);
  rules.tapRow(1);
  EXPECT_EQ(rules.answer, "Itch,Rash");
  rules.tapRow(1);
  rules.tapRow(2);
  EXPECT_EQ(rules.answer, "");
  EXPECT_FALSE(rules.isAnswered());
}

TEST_F(SideEffectQuestionnaireTest, TypedAnswersAndAnErasedOne) {
  for (const char* type : {"OPEN_ENDED", "Fill in the blank(OPEN_ENDED)"}) {
    rules.applyReply(step(type, {"blank"}, "Old text"));
    EXPECT_EQ(rules.drawRow(1).fieldText, "Old text") << type;
    // Spaces around a text are kept as typed. Only a text made of nothing but spaces is turned
    // into an empty answer.
    rules.textDidChange(" 12 ");
    EXPECT_EQ(rules.answer, " 12 ") << type;
    rules.textDidChange("   ");
    EXPECT_EQ(rules.answer, "") << type << ": the erased text is not sent";
    EXPECT_FALSE(rules.isAnswered()) << type;
    EXPECT_EQ(rules.requestBody()->at("answer"), "") << type;
  }
}

TEST_F(SideEffectQuestionnaireTest, EachDateStepShowsItsOwnDate) {
  rules.applyReply(step("DATE", {"date"}));
  EXPECT_EQ(rules.drawRow(1).fieldText, "");
  EXPECT_FALSE(rules.isAnswered());
  const platform::Date march1 = platform::Date(1709251200);  // 1 March 2024, midnight UTC
  rules.dateChosen(march1);
  // Midnight is 1709251200 seconds; adding 43200 for noon gives 1709294400, and the answer is that
  // in milliseconds.
  EXPECT_EQ(rules.answer, "1709294400000") << "the day picked, sent as its noon in UTC";
  EXPECT_EQ(rules.drawRow(1).fieldText, "03-01-2024");
  EXPECT_TRUE(rules.isAnswered());

  rules.applyReply(step("DATE", {"date"}));
  EXPECT_EQ(rules.drawRow(1).fieldText, "") << "a date does not carry over to the next date step";
  EXPECT_FALSE(rules.isAnswered());
  // A stored answer need not be noon: this one is midnight UTC on 1 January 2024 and still shows
  // as that day.
  rules.applyReply(step("DATE", {"date"}, "1704067200000"));
  EXPECT_EQ(rules.drawRow(1).fieldText, "01-01-2024");
  EXPECT_TRUE(rules.isAnswered());
}

// The day picked is the day sent and shown again, whatever the phone's zone and the hour of the
// pick: 1 March 2024 picked at its first and its last minute in zones from UTC-10 to UTC+14, and
// shown from a stored answer in each of them.
TEST_F(SideEffectQuestionnaireTest, ADatePickedIsThatDayInEveryZone) {
  constexpr double march1 = 1709251200;  // 1 March 2024, midnight UTC
  const std::string sent = "1709294400000";
  for (const auto& [zone, offsetHours] : std::vector<std::pair<std::string, double>>{
           {"Pacific/Honolulu", -10}, {"America/Los_Angeles", -8}, {"UTC", 0}, {"Asia/Kolkata", 5.5},
           {"Asia/Tokyo", 9}, {"Pacific/Kiritimati", 14}}) {
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = zone});
    // The hour at which the day begins in the zone, in UTC seconds. For UTC+14 it is 1709251200 -
    // 50400 = 1709200800, which is still 29 February in UTC; for UTC-10 it is ten hours into 1
    // March. Fixed offsets are enough, as summer time has not begun in the two American zones on
    // that date.
    const double localMidnight = march1 - offsetHours * 3600;
    // The second moment is one minute before the next local midnight, 86340 seconds on. In
    // Honolulu it is already 2 March in UTC, so taking the day from UTC would send the wrong one.
    for (const double picked : {localMidnight, localMidnight + 24 * 3600 - 60}) {
      rules.applyReply(step("DATE", {"date"}));
      rules.dateChosen(platform::Date(picked));
      EXPECT_EQ(rules.answer, sent) << zone << " at " << picked;
      EXPECT_EQ(rules.drawRow(1).fieldText, "03-01-2024") << zone;
    }
    rules.applyReply(step("DATE", {"date"}, sent));
    // The stored noon is 02:00 on 2 March in Kiritimati, so the day has to be read back in UTC and
    // not in the phone's zone.
    EXPECT_EQ(rules.drawRow(1).fieldText, "03-01-2024") << zone << ": the stored day";
  }
}

TEST_F(SideEffectQuestionnaireTest, MedicinesFromTheCatalogueAndTypedOnes) {
  rules.applyReply(step("SEARCH", {"search"}));
  // A medicine from the catalogue is sent by its id in both fields, while the name is only shown.
  rules.medicineChosen("Hydrocortisone", "42");
  EXPECT_EQ(rules.drawRow(1).fieldText, "Hydrocortisone");
  auto body = rules.requestBody();
  EXPECT_EQ(body->at("answer"), "42");
  EXPECT_EQ(body->at("answerDescription"), "42");

  // An empty id marks a typed medicine. The answer is then a fixed word, and the name goes in the
  // description.
  rules.medicineChosen("Aloe gel", "");
  body = rules.requestBody();
  EXPECT_EQ(body->at("answer"), "userAddedMedicine");
  EXPECT_EQ(body->at("answerDescription"), "Aloe gel");
  EXPECT_TRUE(rules.isAnswered());

  rules.applyReply(step("SEARCH", {"search"}, "userAddedMedicine", "Aloe gel"));
  EXPECT_EQ(rules.drawRow(1).fieldText, "Aloe gel");
  EXPECT_EQ(rules.requestBody()->at("answer"), "userAddedMedicine");
  rules.applyReply(step("SEARCH", {"search"}, "42", "42"));
  EXPECT_EQ(rules.answer, "42");
  // The reply holds only the id 42, so the name shown is the one chosen with that id earlier in
  // this test.
  EXPECT_EQ(rules.drawRow(1).fieldText, "Hydrocortisone");
}

TEST_F(SideEffectQuestionnaireTest, AFrequencyIsAnAnswerOnceItIsWhole) {
  rules.applyReply(step("FREQUENCY", {"frequency"}));
  rules.frequencyDidChange("2", "");
  EXPECT_FALSE(rules.isAnswered());
  rules.frequencyDidChange("2", "3");
  EXPECT_FALSE(rules.isAnswered()) << "no unit yet";
  rules.unitChosen("week");
  EXPECT_EQ(rules.answer, "2 times every 3 week");
  EXPECT_TRUE(rules.isAnswered());
  // Taking away any one part empties the whole answer, even with the interval and the unit still
  // there.
  rules.frequencyDidChange("", "3");
  EXPECT_EQ(rules.answer, "");

  struct Stored {
    const char* answer;
    const char* count;
    const char* interval;
    const char* unit;
  };
  // Only a text of the full form, count, interval and unit, is split into its parts. The others,
  // "4 times" among them, leave all three fields empty and the question unanswered instead of half
  // filled.
  const Stored stored[] = {{"4 times every 1 month", "4", "1", "month"},
                           {"Ibuprofen tablets", "", "", ""},
                           {"4 times", "", "", ""},
                           {"open", "", "", ""}};
  for (const Stored& s : stored) {
    rules.applyReply(step("FREQUENCY", {"frequency"}, s.answer));
    EXPECT_EQ(rules.frequencyCount(), s.count) << s.answer;
    EXPECT_EQ(rules.frequencyInterval(), s.interval) << s.answer;
    EXPECT_EQ(rules.answerUnit(), s.unit) << s.answer;
    // The count is made a std::string because comparing a char pointer with "" would compare
    // addresses.
    EXPECT_EQ(rules.isAnswered(), std::string(s.count) != "") << s.answer;
  }
}

TEST_F(SideEffectQuestionnaireTest, PhotographsAnswerOnlyThePhotoQuestion) {
  const auto photo = picture();
  const std::string text = photoText(photo);
  // An empty text would make the comparisons with image2 below pass without any photograph being
  // sent.
  ASSERT_FALSE(text.empty());

  rules.applyReply(step("PHOTO", {"photo"}));
  rules.forwardOrBackward = "TRUE";
  EXPECT_FALSE(rules.requestBody()) << "forward from the photo question needs a photograph";
  EXPECT_FALSE(rules.canGoForward());
  // Slots count from 0, so slot 1 is sent as image2 and image1 stays empty.
  rules.photoChosen(1, photo);
  EXPECT_TRUE(rules.isAnswered());
  auto body = rules.requestBody();
  EXPECT_EQ(body->at("answer"), "yes");
  EXPECT_EQ(body->at("image1"), "");
  EXPECT_EQ(body->at("image2"), text);

  // On a later question the photograph travels along but is never the answer.
  rules.applyReply(step("OPEN_ENDED", {"blank"}));
  EXPECT_FALSE(rules.canGoForward());
  // Forward is not possible without an answer to this question, so the step goes backward, where
  // an empty answer may be sent.
  rules.forwardOrBackward = "FALSE";
  body = rules.requestBody();
  EXPECT_EQ(body->at("answer"), "");
  EXPECT_EQ(body->at("image2"), text);

  // Back on the photo question with an empty answer, the photograph stands in for it.
  rules.applyReply(step("Photo", {"photo"}));
  EXPECT_TRUE(rules.canGoForward());
  // Here no photograph was chosen on this step, so the answer is the text of the held picture and
  // not "yes".
  EXPECT_EQ(rules.requestBody()->at("answer"), text);
}

TEST_F(SideEffectQuestionnaireTest, AHandedInPhotographFillsSlotZeroOnce) {
  const auto handed = picture();
  // The handed-in text is deliberately unlike what photoText gives, so the check on selectedImage
  // shows which of the two is in the slot.
  rules.handInPhoto(handed, "HANDED");
  rules.applyReply(step("PHOTO", {"photo"}));
  drawAll();
  EXPECT_EQ(rules.photo(0), handed);
  EXPECT_EQ(rules.selectedImage(0), "HANDED");
  EXPECT_EQ(rules.answer, "yes");
  EXPECT_TRUE(rules.isAnswered());

  const auto own = picture();
  rules.photoChosen(0, own);
  // Drawing again after the participant's choice must not put the handed-in picture back into slot
  // 0.
  drawAll();
  EXPECT_EQ(rules.photo(0), own) << "the participant's own choice stays";
  EXPECT_EQ(rules.selectedImage(0), photoText(own));
}

TEST(SideEffectTypesTest, MatchesTheRawTextsExactly) {
  // The raw text holds "OPEN_ENDED" within it but is a type of its own, so matching by part of the
  // text would pick the wrong one.
  EXPECT_EQ(sideEffectTypeFromString("Fill in the blank(OPEN_ENDED)"), SideEffectTypes::FillIn);
  // "Photo" and "PHOTO" are two separate values, so ignoring case would merge them. The all
  // lower-case form matches neither.
  EXPECT_EQ(sideEffectTypeFromString("Photo"), SideEffectTypes::Photo);
  EXPECT_EQ(sideEffectTypeFromString("PHOTO"), SideEffectTypes::PHOTO);
  EXPECT_FALSE(sideEffectTypeFromString("photo"));
  EXPECT_FALSE(sideEffectTypeFromString("dichotomous"));
  EXPECT_EQ(toString(SideEffectTypes::TextSelection), "TEXT_SELECTION");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// An update of a reported event: the photo question's stored answer names the kept photograph,
// which answers it until another is chosen and is never sent again.
TEST_F(SideEffectQuestionnaireTest, AStoredPhotographAnswersThePhotoQuestionWithoutBeingSentAgain) {
  // The stored answer is "yes", and the description beside it carries the name of the kept
  // photograph.
  rules.applyReply(step("PHOTO", {"photo"}, "yes", "adverseEvent_7_00ab.jpg"));
  drawAll();
  EXPECT_EQ(rules.storedPhotoName(), "adverseEvent_7_00ab.jpg");
  EXPECT_TRUE(rules.isAnswered());
  // The picture arrives later than the step and fills slot 0 for display, but image1 below stays
  // empty because it did not come from the participant.
  rules.storedPhotoArrived(picture());
  EXPECT_TRUE(rules.photo(0));
  rules.forwardOrBackward = "TRUE";
  const auto body = rules.requestBody();
  ASSERT_TRUE(body) << "Next goes on with the kept photograph";
  EXPECT_EQ(body->at("answer"), "yes");
  EXPECT_EQ(body->at("image1"), "");

  rules.applyReply(step("PHOTO", {"photo"}));
  EXPECT_EQ(rules.storedPhotoName(), "");
  // Forward is still set from above and the kept picture had arrived, yet there is no body: a new
  // step without a stored name does not inherit that photograph as its answer.
  EXPECT_FALSE(rules.requestBody()) << "a report's photo question still needs a photograph";
}

}  // namespace
}  // namespace app
