#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_encoder.h"

namespace {

using platform::JSONDecoder;
using platform::JSONEncoder;

struct Answer {
  std::int64_t questionId = 0;
  std::optional<std::string> text;
  std::optional<double> score;
  bool operator==(const Answer&) const = default;
};
VELM_CODABLE(Answer, (questionId, "questionId"), (text, "answerText"), (score, "score"));

// Keys declared out of alphabetical order, so that the written order shows it is the declared one.
struct Submission {
  std::string zeta;
  std::optional<bool> flare;
  std::vector<Answer> answers;
  std::vector<std::optional<std::int64_t>> slots;
  std::optional<Answer> pinned;
  nlohmann::json extra;
  std::int64_t alpha = 0;
  bool operator==(const Submission&) const = default;
};
VELM_CODABLE(Submission, (zeta, "zeta"), (flare, "flare"), (answers, "answers"), (slots, "slots"),
             (pinned, "pinned"), (extra, "extra"), (alpha, "alpha"));

Submission fullSubmission() {
  return Submission{"z",
                    true,
                    {Answer{1, "yes", 2.5}, Answer{2, std::nullopt, std::nullopt}},
                    {7, std::nullopt},
                    Answer{3, "pinned", 0.0},
                    nlohmann::json::parse(R"({"b": 1, "a": "x"})"),
                    -4};
}

TEST(JSONEncoding, WritesDeclaredOrderAndLeavesOutAbsentOptionals) {
  EXPECT_EQ(
      JSONEncoder::encode(fullSubmission()).dump(),
      R"({"zeta":"z","flare":true,"answers":[{"questionId":1,"answerText":"yes","score":2.5},)"
      R"({"questionId":2}],"slots":[7,null],"pinned":{"questionId":3,"answerText":"pinned","score":0.0},)"
      R"("extra":{"a":"x","b":1},"alpha":-4})");

  Submission sparse{"", std::nullopt, {}, {}, std::nullopt, nullptr, 0};
  EXPECT_EQ(JSONEncoder::encode(sparse).dump(),
            R"({"zeta":"","answers":[],"slots":[],"extra":null,"alpha":0})");
}

TEST(JSONEncoding, RoundTripsThroughTheStrictDecoder) {
  Submission sparse{"only", std::nullopt, {Answer{9, std::nullopt, 1.0}}, {}, std::nullopt, "text", 1};
  for (const Submission& original : {fullSubmission(), sparse}) {
    auto decoded = JSONDecoder::decode<Submission>(JSONEncoder::encode(original).dump());
    ASSERT_TRUE(decoded.ok()) << decoded.error().debugDescription();
    EXPECT_EQ(decoded.value(), original);
  }
}

}  // namespace
