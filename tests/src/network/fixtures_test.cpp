// Every reply fixture decodes into its call's model with the call's own decoding operation.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "tests/src/network/case_decoders.h"
#include "tests/support/reply_fixture.h"

namespace app {
namespace {

using namespace decoding_test;

// Checks the folder of reply fixtures against the table of decoders in both directions, with the
// file name minus its extension as the key that joins them. The fixtures in the failures subfolder
// must all read as error envelopes instead.
const std::filesystem::path fixtureFolder = testing_support::replyFixturesFolder();

std::set<std::string> fixtureNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The iterator does not descend, and the subfolder is no regular file, so failure fixtures
    // stay out of the main set.
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.insert(entry.path().stem().string());
  }
  return names;
}

TEST(ReplyFixturesTest, EveryFixtureDecodesIntoItsCallsModel) {
  const auto names = fixtureNames(fixtureFolder);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto decoder = caseDecoders().find(name);
    if (decoder == caseDecoders().end()) {
      ADD_FAILURE() << "a fixture for a case that no decoding operation reads";
      continue;
    }
    Outcome outcome = decoder->second(body(testing_support::replyFixture(name)), std::nullopt);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.kind, Outcome::Kind::model) << outcome;
  }
  // The reverse check also catches an empty fixture folder, for which the loop above would pass
  // without testing anything.
  for (const auto& [name, decoder] : caseDecoders()) {
    EXPECT_TRUE(names.contains(name)) << "no fixture for " << name;
  }
}

TEST(ReplyFixturesTest, EveryFailureFixtureIsAnErrorEnvelope) {
  const auto names = fixtureNames(fixtureFolder / "failures");
  EXPECT_FALSE(names.empty());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    // The task list decoder stands in for the common flow, since these fixtures belong to no
    // single call.
    Outcome outcome = run(&DVM::decodeTaskList)(body(testing_support::replyFixture("failures/" + name)), std::nullopt);
    EXPECT_EQ(outcome.kind, Outcome::Kind::failure) << outcome;
    EXPECT_TRUE(outcome.failureCode);
  }
}

}  // namespace
}  // namespace app
