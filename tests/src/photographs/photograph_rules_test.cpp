// The photograph task's rules without screens: when a view and a section count as photographed,
// how the capture walks through the sections, the handprint and scalp answers, the retake texts,
// and the adapters that turn a photo reply into what a screen reads.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/foundation/coding/json_decoder.h"
#include "src/photographs/full_body_view_model.h"
#include "src/photographs/handprint_selection.h"
#include "src/photographs/photograph_sections.h"
#include "src/photographs/photograph_view_model.h"
#include "src/photographs/review_retake_texts.h"
#include "src/photographs/scalp_question_rules.h"
#include "src/photographs/section_capture_rules.h"
#include "tests/support/photograph_view_titles.h"

namespace app {
namespace {

// Takes just the inner object and wraps it in the "data" envelope the record type expects, so "{}"
// stands for a reply without sections. A text that fails to decode marks the test failed, prints
// itself and yields an empty model; the test body still runs on.
PhotographModel decodeModel(const std::string& data) {
  auto decoded = platform::JSONDecoder::decode<PhotographDataModel>(R"({"data": )" + data + "}");
  EXPECT_TRUE(decoded.ok()) << data;
  return decoded.ok() ? decoded.value().data : PhotographModel{};
}

// A full-body record whose four views hold the given first records.
std::string fullBody(const std::string& front, const std::string& left, const std::string& right,
                     const std::string& back) {
  // The four arguments are spliced in as raw JSON, so each must be a complete list: "[]" for a
  // view without photographs, never an empty string, which would break the syntax.
  return R"({"fullBody": {"frontOfYourBody": )" + front + R"(, "leftSideOfYourBody": )" + left +
         R"(, "rightSideOfYourBody": )" + right + R"(, "backOfYourBody": )" + back + "}}";
}

// Only the first record decides, and only an explicitly empty first file name speaks against it. A
// record without a file name list, or with an empty list, still counts as a photograph.
TEST(PhotographSections, AViewCountsByTheFirstRecordsFirstFileName) {
  struct Case {
    const char* list;
    bool captured;
  };
  // In the second case the later record holds "b.jpg", yet the view does not count, because the
  // first record's name is "". The third and fourth have no name to look at and count by the
  // record's presence alone.
  const Case cases[] = {
      {R"([{"filename": ["a.jpg"]}])", true},
      {R"([{"filename": [""]}, {"filename": ["b.jpg"]}])", false},
      {R"([{"id": 4}])", true},
      {R"([{"filename": []}])", true},
      {"[]", false},
  };
  for (const Case& c : cases) {
    const auto model = decodeModel(fullBody(c.list, "[]", "[]", "[]"));
    EXPECT_EQ(isViewCaptured(model.fullBody->frontOfYourBody), c.captured) << c.list;
  }
  // A view missing from the reply arrives as an empty optional and is treated like an empty list.
  EXPECT_FALSE(isViewCaptured(std::nullopt));
}

TEST(PhotographSections, ASectionIsCompleteOnlyWithAllFourOfItsOwnViews) {
  PhotographViewModel viewModel;
  EXPECT_FALSE(viewModel.isSectionComplete(0)) << "no reply";
  const std::string photo = R"([{"filename": ["p.jpg"]}])";
  // The full body lacks its back view, the upper body has only its back view: on the phone the
  // marks of the one section made the other complete.
  viewModel.resp = decodeModel(R"({"fullBody": {"frontOfYourBody": )" + photo + R"(, "leftSideOfYourBody": )" + photo +
                               R"(, "rightSideOfYourBody": )" + photo + R"(, "backOfYourBody": []},
      "upperBody": {"backOfUpperBody": )" +
                               photo + "}}");
  // Section 0 has three of its four views and section 1 has one. Added together they would make
  // four, so both checks fail if views are ever pooled across sections. An index past the sections
  // or no index at all gives false as well.
  EXPECT_FALSE(viewModel.isSectionComplete(0));
  EXPECT_FALSE(viewModel.isSectionComplete(1));
  EXPECT_FALSE(viewModel.isSectionComplete(2)) << "absent section";
  EXPECT_FALSE(viewModel.isSectionComplete(7));
  EXPECT_FALSE(viewModel.isSectionComplete(std::nullopt));
  // The search covers the sections below the given index and returns the lowest incomplete one: of
  // 0 and 1, both incomplete, it names 0.
  EXPECT_EQ(viewModel.firstIncompleteBefore(2), 0);
  // The back view's record has an id and no file name, which is enough to count, so section 0 is
  // now complete. Before index 1 nothing is left to do, while before index 3 the first gap is
  // section 1.
  viewModel.resp = decodeModel(fullBody(photo, photo, photo, R"([{"id": 1}])"));
  EXPECT_TRUE(viewModel.isSectionComplete(0));
  EXPECT_EQ(viewModel.firstIncompleteBefore(1), std::nullopt) << "the next section opens";
  EXPECT_EQ(viewModel.firstIncompleteBefore(3), 1);
}

// The marker lookup and the index lookup take different texts: "section2" leads to a name, while a
// name passed as a marker leads nowhere. "section1" yields nothing, and names must match in case
// too.
TEST(PhotographSections, MarkersNameTheSectionThatFollows) {
  EXPECT_EQ(photographSectionForMarker("section2"), "Upper Body");
  EXPECT_EQ(photographSectionForMarker("section5"), "4 photos where YOUR disease is the worst");
  EXPECT_EQ(photographSectionForMarker("section1"), std::nullopt);
  EXPECT_EQ(photographSectionForMarker("Upper Body"), std::nullopt);
  EXPECT_EQ(photographSectionIndex("Head and Neck"), 3);
  EXPECT_EQ(photographSectionIndex("head and neck"), std::nullopt);
}

// The order of calls matters: enter loads the counts from a reply, chooseView picks the view,
// recordSaved counts that view, and advance decides where to go from the counts so far.
TEST(SectionCaptureRules, FourDistinctPartsEndASectionAndTheSectionsFollowInOrder) {
  const std::string photo = R"([{"filename": ["p.jpg"]}])";
  SectionCaptureRules rules;
  // The back view's only file name is empty, so it is not counted and the section starts with
  // parts 1 to 3.
  rules.enter("Full Body", decodeModel(fullBody(photo, photo, photo, R"([{"filename": [""]}])")));
  EXPECT_EQ(rules.countedParts(), (std::vector<std::string>{"1", "2", "3"}));
  // Rows are chosen by zero-based text while parts are numbered from one, so row "0" is part "1".
  ASSERT_TRUE(rules.chooseView("0"));
  EXPECT_EQ(rules.viewTitle(), "Front of your body");
  EXPECT_EQ(rules.viewPart(), "1");
  // Saving the front again adds a second entry for part "1". The list then has four entries but
  // three distinct parts, which is why its length must not be used to tell whether the section is
  // done.
  rules.recordSaved();
  EXPECT_EQ(rules.countedParts().size(), 4u);
  EXPECT_FALSE(rules.isSectionDone()) << "the front view twice still leaves the back view missing";
  // With a view missing, advance stays in the section: row "3" chosen next is still the back of
  // the full body.
  EXPECT_EQ(rules.advance(false), SectionCaptureRules::Next::missingPhotos);
  ASSERT_TRUE(rules.chooseView("3"));
  EXPECT_EQ(rules.viewTitle(), "Back of your body");
  rules.recordSaved();
  EXPECT_TRUE(rules.isSectionDone());
  // Moving on also recounts the parts for the new section from the reply given to enter, which
  // held the full body only.
  EXPECT_EQ(rules.advance(false), SectionCaptureRules::Next::nextSection);
  EXPECT_EQ(rules.sectionName(), "Upper Body");
  EXPECT_TRUE(rules.countedParts().empty()) << "the reply holds no upper-body photographs";
  ASSERT_TRUE(rules.chooseView("3"));
  EXPECT_EQ(rules.viewTitle(), "Back of upper body");
  // Row texts run from "0" to "3"; any other text is refused by the return value.
  EXPECT_FALSE(rules.chooseView("4"));
  EXPECT_FALSE(rules.chooseView(""));
}

// A read after a save whose reply was lost counts the views the server holds and names the
// picture the chosen view holds, counted before or not: only that picture compared with the one
// sent tells whether the save stored.
TEST(SectionCaptureRules, AReadAfterALostSaveCountsWhatTheServerHolds) {
  const std::string photo = R"([{"filename": ["p.jpg"], "imageUrl": "surveyImages"}])";
  const std::string other = R"([{"filename": ["q.jpg"], "imageUrl": "surveyImages"}])";
  const std::string none = "[]";
  SectionCaptureRules rules;
  rules.enter("Full Body", decodeModel("{}"));
  // The steps share one rules object, so the counts carry over from step to step. The expected
  // picture is the first record's imageUrl and file name joined by a slash, or empty when the
  // chosen view holds no named file.
  struct Step {
    const char* why;
    const char* row;
    std::string stored;
    std::string pictureToCompare;
    std::vector<std::string> counted;
  };
  // In the last step the left view's entry has an empty file name, yet part "2" stays counted from
  // the step before: reading back adds parts and does not take away those already counted.
  const Step steps[] = {
      {"the front held, not counted before", "0", fullBody(photo, none, none, none), "surveyImages/p.jpg", {"1"}},
      {"the front photographed again", "0", fullBody(other, none, none, none), "surveyImages/q.jpg", {"1"}},
      {"the back lacking, the left held", "3", fullBody(photo, photo, none, none), "", {"1", "2"}},
      {"the left photographed again, its entry without a file", "1", fullBody(photo, R"([{"filename": [""]}])", none, none),
       "", {"1", "2"}},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(rules.chooseView(step.row)) << step.why;
    EXPECT_EQ(rules.readBack(decodeModel(step.stored)), step.pictureToCompare) << step.why;
    EXPECT_EQ(rules.countedParts(), step.counted) << step.why;
  }
  // The right view is counted by the local save alone, as the reply read next still lists none for
  // it. Parts 1 and 2 came from earlier reads, 3 from this save and 4 from the last read, which
  // together finish the section.
  ASSERT_TRUE(rules.chooseView("2"));
  rules.recordSaved();
  ASSERT_TRUE(rules.chooseView("3"));
  EXPECT_EQ(rules.readBack(decodeModel(fullBody(photo, photo, none, photo))), "surveyImages/p.jpg");
  EXPECT_EQ(rules.advance(false), SectionCaptureRules::Next::nextSection) << "the section done by the read";
}

TEST(SectionCaptureRules, TheTaskEndsAfterTheLastSectionAndEarlierForHealthyControls) {
  const std::string photo = R"([{"filename": ["p.jpg"]}])";
  const std::string section = R"({"frontOfHeadAndNeck": )" + photo + R"(, "leftSideOfHeadAndNeck": )" + photo +
                              R"(, "rightSideOfHeadAndNeck": )" + photo + R"(, "backOfHeadAndNeck": )" + photo + "}";
  const auto model = decodeModel(R"({"headAndNeck": )" + section + "}");
  // Both runs start from the same complete section, so the flag passed to advance is the only
  // difference: true ends the task here, false leads to the worst-areas section.
  SectionCaptureRules healthy;
  healthy.enter("Head and Neck", model);
  EXPECT_EQ(healthy.advance(true), SectionCaptureRules::Next::taskComplete);
  SectionCaptureRules everyone;
  everyone.enter("Head and Neck", model);
  EXPECT_EQ(everyone.advance(false), SectionCaptureRules::Next::nextSection);
  EXPECT_EQ(everyone.introText(), "4 photos where YOUR disease is the worst");

  // "section2" is a marker, not a section name, so enter finds no section. The intro falls back to
  // a general title, and advance stays put instead of skipping ahead.
  SectionCaptureRules unknown;
  unknown.enter("section2", model);
  EXPECT_EQ(unknown.introText(), "Photographs");
  EXPECT_FALSE(unknown.chooseView("0")) << "a section it does not know has no views to take";
  EXPECT_EQ(unknown.advance(false), SectionCaptureRules::Next::stay);
}

// An entry in selectedBodyPart can be a title or a part number. "3" ticks row 2, since parts are
// numbered from one, and the upper-body title ticks row 0 although no section index is set here.
TEST(FullBodyViewModel, ARowIsTickedByTheNameOfItsRowInAnySection) {
  FullBodyViewModel list;
  list.selectedBodyPart = {"Front of your upper body", "3"};
  EXPECT_TRUE(list.isRowCaptured(0));
  EXPECT_FALSE(list.isRowCaptured(1));
  EXPECT_TRUE(list.isRowCaptured(2));
  EXPECT_FALSE(list.isRowCaptured(3));
  EXPECT_EQ(list.photosTaskArr[1][3], "Back of upper body");
}

// selectedCell holds the expanded row, or -1 for none; an expanded row is 124 high and a folded
// one 64.
TEST(FullBodyViewModel, OneRowExpandsAtATimeAndOnlyAViewNotYetTakenIsChosen) {
  FullBodyViewModel list;
  list.selectedBodyPart = {"1"};
  list.toggleExpanded(2);
  EXPECT_EQ(list.rowHeight(2), 124);
  EXPECT_EQ(list.rowHeight(1), 64);
  list.toggleExpanded(1);
  EXPECT_EQ(list.rowHeight(2), 64) << "expanding another row folds the first";
  // Part "1" is row 0, so the choice is refused and the expanded row 1 is kept. An accepted choice
  // folds the list, which is why selectedCell then reads -1.
  EXPECT_FALSE(list.chooseRow(0)) << "a view already taken";
  EXPECT_EQ(list.selectedCell, 1) << "and the list stays as it was";
  EXPECT_TRUE(list.chooseRow(3));
  EXPECT_EQ(list.selectedCell, -1);
  list.selectedBodyIndex = 9;
  EXPECT_EQ(list.rowCount(), 4) << "an index past the sections shows the last";
  EXPECT_EQ(list.rowTitle(7), "");
}

// What shows the mark is what Next sends: each step's taps, then the one answer marked (none: -1).
TEST(HandprintSelection, TheMarkedAnswerIsTheOneTaken) {
  struct Step {
    std::vector<int> taps;
    int marked;
  };
  // Tapping another answer moves the mark, and tapping the marked one clears it without bringing
  // back an earlier answer: 2, 5, 5 ends with none, not with 2. A third tap on the same answer
  // marks it again.
  const Step steps[] = {
      {{2}, 2}, {{2, 5}, 5}, {{2, 5, 2}, 2}, {{2, 5, 5}, -1}, {{2, 2}, -1}, {{2, 5, 2, 2}, -1}, {{5, 5, 5}, 5},
  };
  for (const Step& step : steps) {
    HandprintSelection selection;
    std::string taps;
    for (const int answer : step.taps) {
      selection.toggle(answer);
      taps += std::to_string(answer) + " ";
    }
    EXPECT_EQ(selection.isRangeSelected(), step.marked >= 0) << taps;
    if (step.marked >= 0) {
      EXPECT_EQ(selection.selectedRangeId(), std::to_string(step.marked)) << taps;
    }
    // All answers are checked, not just the expected one, so a mark left behind on an earlier
    // answer fails the test.
    for (int answer = 0; answer < HandprintSelection::kAnswerCount; ++answer) {
      EXPECT_EQ(selection.showsMark(answer), answer == step.marked) << taps << "answer " << answer;
      EXPECT_EQ(selection.isButtonSelected(answer), answer == step.marked) << taps << "answer " << answer;
    }
  }
  // Texts are matched strictly: "10" is past the last answer, and a leading space is not trimmed.
  EXPECT_EQ(HandprintSelection::answerOf("9"), 9);
  EXPECT_EQ(HandprintSelection::answerOf("10"), std::nullopt);
  EXPECT_EQ(HandprintSelection::answerOf(" 3"), std::nullopt);
}

TEST(ScalpQuestionRules, ATappedButtonThatEndsClearedAnswersTheOpposite) {
  ScalpQuestionRules rules;
  rules.setupQuestion();
  EXPECT_EQ(rules.question()->storedKey, std::string("optionalRightSide"));
  // An empty optional means not answered yet and must stay apart from false, which is a real
  // answer.
  EXPECT_EQ(rules.isProceed(), std::nullopt);
  rules.tapYes();
  EXPECT_EQ(rules.isProceed(), true);
  // The second tap on yes clears that button and the answer becomes false, yet no is not shown as
  // selected. Tapping no then changes the mark but not the answer, so the two have to be read
  // separately.
  rules.tapYes();
  EXPECT_EQ(rules.isProceed(), false);
  EXPECT_FALSE(rules.noSelected());
  rules.tapNo();
  EXPECT_EQ(rules.isProceed(), false);
  EXPECT_TRUE(rules.noSelected());
  // Moving on takes both calls, the step to the next question and then its setup; afterwards the
  // earlier answer no longer shows.
  rules.nextQuestion();
  rules.setupQuestion();
  EXPECT_EQ(rules.currentQues(), 2);
  EXPECT_EQ(rules.isProceed(), std::nullopt);
  EXPECT_EQ(rules.question()->photoTitle, std::string("Optional Left side part"));
}

// A replacement is saved with the texts its view was first saved with, which the back end files
// it by; out of range there is none.
TEST(ReviewRetakeTexts, EveryViewOfEverySectionIsRetakenUnderItsOwnTitle) {
  const auto& expected = testing_support::photographViewTitles;
  for (int section = 0; section < 5; ++section) {
    for (int view = 0; view < 4; ++view) {
      const auto texts = sectionRetakeTexts(section, view);
      ASSERT_TRUE(texts) << section << "/" << view;
      const char* title = expected[static_cast<std::size_t>(section)][static_cast<std::size_t>(view)];
      EXPECT_EQ(texts->title, title);
      EXPECT_EQ(texts->description, title);
    }
  }
  // Each index is checked by itself. View 4 of section 0 must not run over into view 0 of section
  // 1, as it would if the two were merged into one running number.
  for (const auto& [section, view] : {std::pair{0, 4}, {0, 5}, {-1, 0}, {5, 0}, {7, 2}, {1, -1}}) {
    EXPECT_EQ(sectionRetakeTexts(section, view), std::nullopt) << section << "/" << view;
  }
  EXPECT_EQ(closeUpRegionName(1), "Trunk");
  EXPECT_EQ(closeUpRegionName(4), std::nullopt);
}

}  // namespace
}  // namespace app
