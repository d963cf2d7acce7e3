// The small rules of the surveys: the 0-to-100 field, hex colours, titles, the next survey and
// the emphasised question.

#include <gtest/gtest.h>

#include "src/base/attributed_text_append.h"
#include "src/base/hex_color.h"
#include "src/components/percent_answer.h"
#include "src/base/ques_types.h"
#include "src/surveys/survey_question_text.h"
#include "src/surveys/survey_task_rules.h"

namespace app {
namespace {

TEST(PercentAnswerTest, AcceptsBlankAndWholeNumbersUpToAHundred) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {
      {"", true},
      {"0", true},
      {"100", true},
      {"007", true},
      {"101", false},
      {"-1", false},
      {"-5", false},
      {"+5", false},
      {"12a", false},
      {"abc", false},
      {" 5", false},
      {"5.5", false},
      {"99999999999999999999", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isAcceptedPercentAnswer(c.typed), c.accepted) << c.typed;
}

TEST(HexColorTest, ReadsEightSixAndThreeDigitsAndFallsBackOtherwise) {
  const struct {
    const char* text;
    double r, g, b, a;
  } cases[] = {
      {"#FFF", 255, 255, 255, 255}, {"11566D", 17, 86, 109, 255}, {"#11566D", 17, 86, 109, 255},
      {"80FF0000", 255, 0, 0, 128}, {"12345", 1, 1, 0, 1},        {"", 1, 1, 0, 1},
      {"GGGGGG", 0, 0, 0, 255},
  };
  for (const auto& c : cases) {
    const platform::UIColor color = colorFromHexString(c.text);
    EXPECT_NEAR(color.redComponent(), c.r / 255, 1e-9) << c.text;
    EXPECT_NEAR(color.greenComponent(), c.g / 255, 1e-9) << c.text;
    EXPECT_NEAR(color.blueComponent(), c.b / 255, 1e-9) << c.text;
    EXPECT_NEAR(color.alphaComponent(), c.a / 255, 1e-9) << c.text;
  }
}

TEST(SurveyTitleTest, TaskNamesGiveTheDisplayTitles) {
  const struct {
    std::optional<std::string> name;
    const char* title;
  } cases[] = {
      {"POEM", "Patient-Oriented Eczema Measure"},
      {"Eczema Severity Survey", "Patient-Oriented Eczema Measure"},
      {"DLQI", "Dermatology Life Quality Index"},
      {"Itch Survey", "Itch Numerical Rating Score"},
      {"NRS Pain", "Pain Numerical Rating Score"},
      {"nrs PAIN", "Pain Numerical Rating Score"},
      {"NRS Itch", ""},
      {"At Home Capillary Blood Draw", "At-Home Capillary Blood Draw"},
      {"EQ-5D", "EQ-5D"},
      {"PREPI", "PREPI"},
      {"Weekly check", ""},
      {std::nullopt, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(surveyDisplayTitle(c.name), c.title) << c.name.value_or("(none)");
  EXPECT_TRUE(isBloodDrawTitle("At-Home Capillary Blood Draw"));
  EXPECT_TRUE(isBloodDrawTitle("AT-HOME CAPILLARY BLOOD DRAW"));
  EXPECT_FALSE(isBloodDrawTitle("At Home Capillary Blood Draw"));
}

SurveyList task(std::int64_t id, const char* status, const char* type) {
  SurveyList made;
  made.surveyTrueID = id;
  if (status) made.surveyStatus = status;
  if (type) made.taskType = type;
  return made;
}

TEST(NextSurveyTest, TheFirstCurrentSurveyTaskIsOffered) {
  EXPECT_EQ(
      firstCurrentSurvey({task(1, "current", "photo"), task(2, "current", "survey"), task(3, "current", "survey")})
          ->surveyTrueID,
      2);
  EXPECT_FALSE(firstCurrentSurvey({task(1, "upcoming", "survey"), task(2, nullptr, "survey"),
                                   task(3, "current", nullptr), task(4, "Current", "survey")}));
  EXPECT_FALSE(firstCurrentSurvey({}));
}

TEST(QuestionTextTest, EmphasisFollowsTheQuestionNumber) {
  const std::string text = "Rate your worst itch on average";
  const auto first = emphasisedQuestion(text, 1);
  EXPECT_EQ(first.string(), text);
  EXPECT_NE(first.attributesAt(text.find("on average")).font, first.attributesAt(0).font);
  EXPECT_EQ(first.attributesAt(text.find("worst itch")).font, first.attributesAt(0).font);
  const auto later = emphasisedQuestion(text, 3);
  EXPECT_NE(later.attributesAt(text.find("worst itch")).font, later.attributesAt(0).font);
  for (std::int64_t index : {0, 2}) {
    const auto plain = emphasisedQuestion("How dry was your skin?", index);
    EXPECT_EQ(plain.runs().size(), 1u) << index;
  }
}

TEST(QuesTypesTest, TextsRoundTripAndOthersAreNone) {
  for (const char* text : {"Quest", "DICHOTOMOUS", "CHECKBOX", "RADIO", "SLIDER", "OPEN_ENDED", "MULTIPLE_CHOICE",
                           "SCROLL BAR", "Fill in the blank(OPEN_ENDED)", "SCALE"}) {
    const auto type = quesTypeFromString(text);
    ASSERT_TRUE(type) << text;
    EXPECT_EQ(toString(*type), text);
  }
  EXPECT_FALSE(quesTypeFromString("radio"));
  EXPECT_FALSE(quesTypeFromString(""));
}

TEST(AttributedAppendTest, AppendsInTheTwoFontsAndReturnsTheReceiver) {
  platform::NSAttributedString text;
  appendRegular(appendMedium(text, "Step 1: "), "hold the phone still");
  EXPECT_EQ(text.string(), "Step 1: hold the phone still");
  EXPECT_NE(text.attributesAt(0).font, text.attributesAt(9).font);
  EXPECT_FALSE(text.attributesAt(0).foregroundColor);
}

}  // namespace
}  // namespace app
