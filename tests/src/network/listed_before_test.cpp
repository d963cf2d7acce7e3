// What a list held before a thing named only by its form left, as a read after it needs it: the
// thing's own new entry is never taken for an old one however long the list, an entry that was
// there before (a twin, listed as the thing was sent) is never taken for it, and where the phone
// cannot tell, the read proves neither held nor missing.
#include "src/network/listed_before.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/security/secure_random.h"

namespace app {
namespace {

std::shared_ptr<const platform::Data> secret() {
  return std::make_shared<const platform::Data>(platform::secureRandomBytes(32));
}

std::vector<std::string> idsFrom(int first, int count) {
  std::vector<std::string> ids;
  for (int id = first; id < first + count; ++id) ids.push_back(std::to_string(id));
  return ids;
}

// Ten thousand notes listed before, none with the thing's words: every id the thing's own entry
// could take is new. (A filter of every id, as kept before, took nearly all of them for old.)
TEST(ListedBeforeTest, TheThingsOwnEntryIsNeverTakenForAnOldOneInALongList) {
  const auto key = secret();
  const ListedBefore before(key, "notes", {});
  const auto read = ListedBefore::read(key, "notes", before.text());
  ASSERT_TRUE(read.has_value());
  for (const std::string& own : idsFrom(10000, 20000)) {
    const auto told = read->tell({own});
    ASSERT_TRUE(told.oneIsNew) << own;
    ASSERT_EQ(told.newOnes, std::vector<std::size_t>{0});
    ASSERT_FALSE(told.undetermined);
  }
}

TEST(ListedBeforeTest, WhatAReadsEntriesTellOfTheThing) {
  const auto key = secret();
  const auto twins = idsFrom(100, 3);
  const auto many = idsFrom(200, ListedBefore::mostTwins + 8);
  const auto withOwn = [](std::vector<std::string> ids) {
    ids.push_back("5000");
    return ids;
  };
  struct Case {
    const char* name;
    std::optional<ListedBefore> before;
    std::vector<std::string> shown;
    bool oneIsNew;
    bool undetermined;
  };
  const Case cases[] = {
      {"twins only: the thing is missing", ListedBefore(key, "notes", twins), twins, false, false},
      {"twins and its own entry", ListedBefore(key, "notes", twins), withOwn(twins), true, false},
      {"a twin gone since, its own entry there", ListedBefore(key, "notes", twins), {"100", "5000"}, true, false},
      {"more twins than kept, all still there: missing cannot be told", ListedBefore(key, "notes", many), many,
       false, true},
      {"more twins than kept, and one more entry: one is new", ListedBefore(key, "notes", many), withOwn(many), true,
       true},
      {"more twins than kept, only the kept ones there: missing",
       ListedBefore(key, "notes", many),
       std::vector<std::string>(many.begin(), many.begin() + ListedBefore::mostTwins),
       false,
       false},
      {"the list before unknown", std::nullopt, {"5000"}, false, true},
      {"the list before unknown, nothing listed as sent", std::nullopt, {}, false, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    const auto told = tellByListBefore(each.before, each.shown);
    EXPECT_EQ(told.oneIsNew, each.oneIsNew);
    EXPECT_EQ(told.undetermined, each.undetermined);
    if (!each.before) continue;
    const auto read = ListedBefore::read(key, "notes", each.before->text());
    ASSERT_TRUE(read.has_value()) << "read back as written";
    EXPECT_LE(each.before->text().size(), ListedBefore::textSize);
  }
}

// Other words under the same key keep their own twins beside the first words'.
TEST(ListedBeforeTest, TheTwinsOfACorrectionAreKeptBeside) {
  const auto key = secret();
  ListedBefore before(key, "notes", {"1"});
  before.add(ListedBefore(key, "notes", {"2"}));
  const auto read = ListedBefore::read(key, "notes", before.text());
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->tell({"1", "2"}).oneIsNew);
  EXPECT_TRUE(read->tell({"2", "3"}).oneIsNew);
}

// An earlier version kept a filter of every id listed, which may take an id for listed when it
// was not: such an id tells nothing, so the thing is never sent again on its word.
TEST(ListedBeforeTest, AnEarlierFilterMayTellNothingButNeverSendsAgain) {
  const auto key = secret();
  const auto earlier = ListedBefore::ofEveryId(key, "notes", idsFrom(0, 5000));
  const auto read = ListedBefore::read(key, "notes", earlier.text().substr(earlier.text().rfind(':') + 1));
  ASSERT_TRUE(read.has_value()) << "the filter as an earlier version wrote it";
  EXPECT_TRUE(read->tell({"17"}).undetermined) << "listed before";
  EXPECT_FALSE(read->tell({"17"}).oneIsNew);
  std::size_t told = 0;
  for (const std::string& fresh : idsFrom(100000, 2000)) {
    const auto seen = read->tell({fresh});
    EXPECT_NE(seen.oneIsNew, seen.undetermined) << fresh;
    told += seen.oneIsNew ? 1 : 0;
  }
  EXPECT_GT(told, 0u) << "an id the filter certainly lacks is new";
  for (const char* damaged : {"", "3:", "x:AAAA", "2:AAAAAAAAAAA=", "0::AAAA", "AAAA"}) {
    EXPECT_FALSE(ListedBefore::read(key, "notes", damaged).has_value()) << damaged;
  }
}

}  // namespace
}  // namespace app
