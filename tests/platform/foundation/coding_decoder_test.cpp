/*
 * Checks strict JSON decoding into C++ structs and the reader underneath it. The models declare
 * their JSON keys with VELM_CODABLE and nest as TaskReply, TaskPage, then Task and WebError, so an
 * error path such as data.list[0].taskId runs down through the levels. One table of bad replies
 * must fail with a fixed kind, path and localized text; further tests cover good replies, debug
 * texts and hostile input. JSONSerialization turns text into a tree or a reading error, and a text
 * it refuses must fail to decode as well.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/coding/json_serialization.h"

namespace {

using platform::DecodingError;
using platform::JSONDecoder;
using platform::JSONSerialization;
using Kind = DecodingError::Kind;

// Neither member is optional, so a warning object that lacks one of them fails the whole reply,
// for example at data.warning.message.
struct WebError {
  std::int64_t code;
  std::string message;
};
VELM_CODABLE(WebError, (code, "code"), (message, "message"));

// With its members optional, an empty object is a valid Task. Optional covers absent and null
// alone: a present value of the wrong type, such as "12" for taskId, still fails.
struct Task {
  std::optional<std::int64_t> taskID;
  std::optional<std::string> taskName;
  std::optional<double> score;
  std::optional<bool> done;
  // Kept as raw JSON, so the text "7" and the number 7 stay distinct and an object passes through
  // whole.
  std::optional<nlohmann::json> answer;  // a number or a text
};
VELM_CODABLE(Task, (taskID, "taskId"), (taskName, "taskName"), (score, "score"), (done, "done"),
             (answer, "answer"));

// list and week must be present, though list may be empty; week is read from the key currentWeek,
// the name that error paths show.
struct TaskPage {
  std::vector<Task> list;
  std::int64_t week;
  std::optional<WebError> warning;
};
VELM_CODABLE(TaskPage, (list, "list"), (week, "currentWeek"), (warning, "warning"));

struct TaskReply {
  TaskPage data;
};
VELM_CODABLE(TaskReply, (data, "data"));

// A missing key and a null in a required place share the first text; wrong types, unrepresentable
// numbers and malformed JSON share the second.
constexpr const char* kMissing = "The data couldn't be read because it is missing.";
constexpr const char* kWrongFormat = "The data couldn't be read because it isn't in the correct format.";

// One row holds the reply text and the kind, path and localized text its failure must carry. The
// path is empty when the failure concerns the top level or the text cannot be parsed.
struct FailureCase {
  const char* name;
  std::string body;
  Kind kind;
  std::string path;
  const char* localized;
  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << '"' << row.name << '"'; }
};

class StrictDecodingFailure : public ::testing::TestWithParam<FailureCase> {};

// Every readable case fails the same way from bytes, from a tree read in place and from a
// tree taken apart while it is read.
TEST_P(StrictDecodingFailure, FailsTheWholeReplyNamingThePath) {
  const FailureCase& row = GetParam();
  // The text is decoded directly first, which is the one result that malformed and empty bodies
  // get.
  std::vector<platform::Decoded<TaskReply>> results{JSONDecoder::decode<TaskReply>(row.body)};
  // Fragments are allowed here so that the bare number 3 also becomes a tree and fails in the
  // decoder, not in the reader.
  if (auto tree =
          JSONSerialization::jsonObject(row.body, JSONSerialization::ReadingOptions::fragmentsAllowed)) {
    // The in-place read comes first because the tree can no longer be relied on once the next line
    // has moved from it.
    results.push_back(JSONDecoder::decode<TaskReply>(tree.value()));
    results.push_back(JSONDecoder::decode<TaskReply>(std::move(tree).value()));
  }
  for (const auto& result : results) {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), row.kind) << result.error().debugDescription();
    EXPECT_EQ(result.error().codingPath(), row.path);
    EXPECT_EQ(result.error().localizedDescription(), row.localized);
  }
}

// Absent and null differ in kind, keyNotFound against valueNotFound. A value of another JSON type
// is typeMismatch, while a number that int64 cannot hold is dataCorrupted: 9223372036854775808 is
// one above the maximum, -9223372036854775809 one below the minimum, and 1.5 has a fraction. The
// row names become part of the gtest names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, StrictDecodingFailure,
    ::testing::Values(
        FailureCase{"MissingRequiredKey", R"({"data": {"list": []}})", Kind::keyNotFound, "data.currentWeek",
                    kMissing},
        FailureCase{"MissingEnvelope", R"({"error": {"code": 1, "message": "x"}})", Kind::keyNotFound, "data",
                    kMissing},
        // Null counts as absent: under a required key it is missing, not the wrong type.
        FailureCase{"NullRequired", R"({"data": {"list": [], "currentWeek": null}})", Kind::valueNotFound,
                    "data.currentWeek", kMissing},
        FailureCase{"NullRequiredModel", R"({"data": null})", Kind::valueNotFound, "data", kMissing},
        FailureCase{"NullArrayElement", R"({"data": {"list": [null], "currentWeek": 1}})",
                    Kind::valueNotFound, "data.list[0]", kMissing},
        FailureCase{"ObjectForArray", R"({"data": {"list": {}, "currentWeek": 1}})", Kind::typeMismatch,
                    "data.list", kWrongFormat},
        FailureCase{"TextForOptionalInteger", R"({"data": {"list": [{"taskId": "12"}], "currentWeek": 1}})",
                    Kind::typeMismatch, "data.list[0].taskId", kWrongFormat},
        FailureCase{"BooleanForInteger", R"({"data": {"list": [{"taskId": true}], "currentWeek": 1}})",
                    Kind::typeMismatch, "data.list[0].taskId", kWrongFormat},
        FailureCase{"NumberForBoolean", R"({"data": {"list": [{"done": 1}], "currentWeek": 1}})",
                    Kind::typeMismatch, "data.list[0].done", kWrongFormat},
        FailureCase{"TextForDouble", R"({"data": {"list": [{"score": "2.5"}], "currentWeek": 1}})",
                    Kind::typeMismatch, "data.list[0].score", kWrongFormat},
        FailureCase{"NumberForTextInLaterElement",
                    R"({"data": {"list": [{"taskName": "a"}, {"taskName": 5}], "currentWeek": 1}})",
                    Kind::typeMismatch, "data.list[1].taskName", kWrongFormat},
        FailureCase{"TextForModel", R"({"data": {"list": [], "currentWeek": 1, "warning": "x"}})",
                    Kind::typeMismatch, "data.warning", kWrongFormat},
        FailureCase{"NestedModelMissingKey",
                    R"({"data": {"list": [], "currentWeek": 1, "warning": {"code": 3}}})", Kind::keyNotFound,
                    "data.warning.message", kMissing},
        FailureCase{"IntegerAboveRange", R"({"data": {"list": [], "currentWeek": 9223372036854775808}})",
                    Kind::dataCorrupted, "data.currentWeek", kWrongFormat},
        FailureCase{"IntegerBelowRange", R"({"data": {"list": [], "currentWeek": -9223372036854775809}})",
                    Kind::dataCorrupted, "data.currentWeek", kWrongFormat},
        FailureCase{"HugeFloatForInteger", R"({"data": {"list": [], "currentWeek": 1e300}})",
                    Kind::dataCorrupted, "data.currentWeek", kWrongFormat},
        FailureCase{"FractionForInteger", R"({"data": {"list": [{"taskId": 1.5}], "currentWeek": 1}})",
                    Kind::dataCorrupted, "data.list[0].taskId", kWrongFormat},
        FailureCase{"TopLevelArray", R"([{"data": {}}])", Kind::typeMismatch, "", kWrongFormat},
        FailureCase{"TopLevelNumber", "3", Kind::typeMismatch, "", kWrongFormat},
        FailureCase{"MalformedJSON", R"({"data": )", Kind::dataCorrupted, "", kWrongFormat},
        FailureCase{"EmptyBody", "", Kind::dataCorrupted, "", kWrongFormat}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(StrictDecoding, ReadsEveryMemberKindAndTreatsNullAsAbsent) {
  // The first task mixes number forms: 1.0 is accepted for an integer because it has no fraction,
  // and 3 for a double. The key unknown is not declared by Task and is ignored.
  auto result = JSONDecoder::decode<TaskReply>(platform::dataFromString(R"({
    "data": {
      "list": [
        {"taskId": 1.0, "taskName": "Itch", "score": 3, "done": false, "answer": "7", "unknown": {"x": 1}},
        {"taskId": null, "taskName": null, "answer": 7},
        {"taskId": -9223372036854775808, "score": -0.25},
        {"taskId": 9223372036854775807, "answer": {"a": [1, null]}}
      ],
      "currentWeek": 4,
      "warning": null
    },
    "error": null
  })"));
  ASSERT_TRUE(result.ok()) << result.error().debugDescription();
  const TaskPage& page = result.value().data;
  ASSERT_EQ(page.list.size(), 4u);
  EXPECT_EQ(page.week, 4);
  EXPECT_FALSE(page.warning.has_value());

  EXPECT_EQ(page.list[0].taskID, 1);
  EXPECT_EQ(page.list[0].taskName, "Itch");
  EXPECT_EQ(page.list[0].score, 3.0);
  EXPECT_EQ(page.list[0].done, false);
  EXPECT_EQ(page.list[0].answer, nlohmann::json("7"));

  // In this task taskId and taskName are null while score and done are absent; both read as empty.
  EXPECT_FALSE(page.list[1].taskID.has_value());
  EXPECT_FALSE(page.list[1].taskName.has_value());
  EXPECT_FALSE(page.list[1].score.has_value());
  EXPECT_FALSE(page.list[1].done.has_value());
  EXPECT_EQ(page.list[1].answer, nlohmann::json(7));

  EXPECT_EQ(page.list[2].taskID, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(page.list[2].score, -0.25);
  // A double cannot hold 9223372036854775807 exactly, so this value would expose an integer that
  // was read by way of one.
  EXPECT_EQ(page.list[3].taskID, std::numeric_limits<std::int64_t>::max());
  // Null means absent for a declared member; inside a raw JSON value it is kept.
  EXPECT_EQ(page.list[3].answer, nlohmann::json::parse(R"({"a": [1, null]})"));
}

TEST(StrictDecoding, ReadingATreeInPlaceLeavesItIntact) {
  auto tree = nlohmann::json::parse(R"({"data": {"list": [{"taskName": "Itch"}], "currentWeek": 2}})");
  // decode is handed an lvalue, so it must copy texts out of the tree; this saved copy would
  // reveal a string that had been moved away.
  const nlohmann::json original = tree;
  auto result = JSONDecoder::decode<TaskReply>(tree);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value().data.list.at(0).taskName, "Itch");
  EXPECT_EQ(tree, original);
}

TEST(StrictDecoding, DebugDescriptionNamesWhatAndWhere) {
  // The empty first element is fine since Task has no required member, so the error lands on index
  // 1.
  auto wrongType =
      JSONDecoder::decode<TaskReply>(R"({"data": {"list": [{}, {"taskName": 5}], "currentWeek": 1}})");
  ASSERT_FALSE(wrongType.ok());
  EXPECT_EQ(wrongType.error().debugDescription(),
            "typeMismatch at data.list[1].taskName: Expected to decode String but found a number instead.");

  auto missing = JSONDecoder::decode<TaskReply>(R"({"data": {"list": []}})");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().debugDescription(),
            "keyNotFound at data.currentWeek: No value associated with key \"currentWeek\".");

  auto arrayForModel =
      JSONDecoder::decode<TaskReply>(R"({"data": {"list": [], "currentWeek": 1, "warning": []}})");
  ASSERT_FALSE(arrayForModel.ok());
  // The text names the C++ model here, while a std::string is called String.
  EXPECT_EQ(arrayForModel.error().debugDescription(),
            "typeMismatch at data.warning: Expected to decode WebError but found an array instead.");

  auto unreadable = JSONDecoder::decode<TaskReply>(std::string_view("{\"data\": tru"));
  ASSERT_FALSE(unreadable.ok());
  // No path appears because parsing fails before a member is reached. The comparison covers just
  // the beginning, as the parser's own detail follows.
  EXPECT_EQ(unreadable.error().debugDescription().rfind(
                "dataCorrupted: The given data was not valid JSON. parse error", 0),
            0u)
      << unreadable.error().debugDescription();
}

TEST(JSONReading, RequiresAnObjectOrArrayUnlessFragmentsAreAllowed) {
  EXPECT_TRUE(JSONSerialization::jsonObject(platform::dataFromString("[1]")).ok());
  EXPECT_TRUE(JSONSerialization::jsonObject(platform::dataFromString(" {} ")).ok());

  auto fragment = JSONSerialization::jsonObject(std::string_view("\"text\""));
  ASSERT_FALSE(fragment.ok());
  EXPECT_EQ(fragment.error().kind(), Kind::dataCorrupted);
  EXPECT_EQ(fragment.error().localizedDescription(), kWrongFormat);
  EXPECT_EQ(JSONSerialization::jsonObject(std::string_view("\"text\""),
                                          JSONSerialization::ReadingOptions::fragmentsAllowed)
                .value(),
            "text");

  auto empty = JSONSerialization::jsonObject(platform::Data{});
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().localizedDescription(), kWrongFormat);
  EXPECT_NE(empty.error().debugDescription().find("unexpected end of input"), std::string::npos)
      << empty.error().debugDescription();

  // A complete value followed by more text is an error, not a read of the first value.
  auto trailing = JSONSerialization::jsonObject(std::string_view("{} {}"));
  EXPECT_FALSE(trailing.ok());
}

// Nothing the parser throws leaves the reader; the check without a tree agrees with it.
TEST(JSONReading, HostileTextsAreReadingFailures) {
  // nested(3) gives [[[]]], so depth counts the arrays open at once.
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  struct Case {
    const char* name;
    std::string text;
    bool readable;
    std::string words = {};
  };
  // 1e309 is beyond the largest double, about 1.8e308, and is refused, while a 30-digit integer is
  // readable although no 64-bit integer type holds it. Depth 512 passes and 513 does not. The
  // 1,000 brackets in a string exceed that limit without counting, and the escaped quote after
  // them must not be taken for the string's end.
  const Case cases[] = {
      {"huge exponent", R"({"a": 1e309})", false, "number overflow parsing '1e309'"},
      {"huge negative exponent", "[-1e999]", false, "number overflow"},
      {"huge integer", "[123456789012345678901234567890]", true},
      {"invalid UTF-8", "[\"\xff\"]", false, "ill-formed UTF-8"},
      {"lone surrogate escape", R"(["\ud800"])", false, "surrogate"},
      {"nested to the limit", nested(512), true},
      {"nested past the limit", nested(513), false, "Too many nested arrays or dictionaries"},
      {"nested far past the limit", nested(1'000'000), false, "Too many nested arrays or dictionaries"},
      {"brackets inside strings do not nest", "[\"" + std::string(1000, '[') + "\\\"\"]", true},
      {"long string", "[\"" + std::string(8'000'000, 'x') + "\"]", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto data = platform::dataFromString(c.text);
    const auto tree = JSONSerialization::jsonObject(data);
    // Gives a verdict without handing back a tree; both the verdict and the debug text must match
    // those of jsonObject.
    const auto checked = JSONSerialization::readingError(data);
    EXPECT_EQ(tree.ok(), c.readable);
    EXPECT_EQ(checked.has_value(), !c.readable);
    if (c.readable) continue;
    ASSERT_FALSE(tree.ok());
    EXPECT_EQ(tree.error().kind(), Kind::dataCorrupted);
    EXPECT_EQ(tree.error().localizedDescription(), kWrongFormat);
    EXPECT_NE(tree.error().debugDescription().find(c.words), std::string::npos) << tree.error().debugDescription();
    EXPECT_EQ(checked->debugDescription(), tree.error().debugDescription());
    EXPECT_FALSE(JSONDecoder::decode<nlohmann::json>(c.text).ok()) << "the decoder reads through the same reader";
  }
  EXPECT_EQ(JSONSerialization::readingError(platform::dataFromString("\"text\""))->localizedDescription(),
            kWrongFormat);
  EXPECT_FALSE(JSONSerialization::readingError(platform::dataFromString("\"text\""),
                                               JSONSerialization::ReadingOptions::fragmentsAllowed));
}

TEST(JSONReading, EnvelopeMemberTests) {
  auto reply = nlohmann::json::parse(R"({"error": null, "data": {}, "list": [], "count": 0})");
  EXPECT_TRUE(platform::hasMember(reply, "error"));
  // A null member is present, yet it is not an object.
  EXPECT_FALSE(platform::memberIsObject(reply, "error"));
  EXPECT_TRUE(platform::memberIsObject(reply, "data"));
  EXPECT_FALSE(platform::memberIsArray(reply, "data"));
  EXPECT_TRUE(platform::memberIsArray(reply, "list"));
  EXPECT_FALSE(platform::memberIsObject(reply, "count"));
  EXPECT_FALSE(platform::hasMember(reply, "missing"));

  auto array = nlohmann::json::parse(R"([{"data": {}}])");
  // The top level is an array; the object inside it does not lend it members, and asking is
  // answered with false.
  EXPECT_FALSE(platform::hasMember(array, "data"));
  EXPECT_FALSE(platform::memberIsObject(array, "data"));
}

}  // namespace
