/*
 * Checks the defaults store from typed reads to its files on disk, including recovery from
 * damaged, unreadable or missing ones. Values that are set stay in memory until the main loop's
 * turn ends or synchronize is called; reopen saves, then drops the memory so that the next read
 * comes from disk. The store keeps one JSON file of values tagged with their type, and a folder
 * with separate files for bytes and large values. Tests plant, delete and read these files
 * directly, and capture log messages to see what the store reports.
 */
#include "platform/foundation/user_defaults.h"

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "tests/platform/foundation/exhausted_descriptors.h"
#include "tests/support/app_test.h"

namespace {

using platform::Data;
using platform::Date;
using platform::PropertyValue;
using platform::UserDefaults;
namespace fs = std::filesystem;

class UserDefaultsTest : public testing_support::AppTest {
 protected:
  // The sink set by captureWarnings holds this fixture's pointer, so it has to go before the
  // fixture does; a later message would otherwise reach a destroyed object.
  void TearDown() override {
    platform::Log::setSink(nullptr);
    AppTest::TearDown();
  }

  UserDefaults& defaults() { return UserDefaults::standard(); }
  fs::path file() const { return platform::AppFolders::library() / "user_defaults.json"; }

  fs::path valuesFolder() const { return platform::AppFolders::library() / "user_defaults.values"; }

  // Lets the main loop finish its turn, which saves what was set during it.
  void endTurn() { platform::RunLoop::main().runUntilIdle(); }

  // Ends the turn, then drops what the store holds, as a restart of the app would.
  UserDefaults& reopen() {
    // The save must come first: changes that are still only in memory would be lost with the
    // reset.
    endTurn();
    UserDefaults::resetStandard();
    return UserDefaults::standard();
  }

  std::vector<fs::path> valueFiles() const {
    std::vector<fs::path> files;
    // With an error code, a folder that does not exist gives an empty list instead of an
    // exception, so tests can ask before any value file has been written.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(valuesFolder(), ignored)) files.push_back(entry.path());
    return files;
  }

  void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
  }

  std::string readFile(const fs::path& path) {
    std::ostringstream contents;
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same here.
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
  }

  // Sorts messages into two lists by level and drops the other levels. It does not empty the
  // lists, so tests that check them in a loop clear them each round.
  void captureWarnings() {
    platform::Log::setSink([this](platform::Log::Level level, std::string_view message) {
      if (level == platform::Log::Level::warning) warnings_.emplace_back(message);
      if (level == platform::Log::Level::error) errors_.emplace_back(message);
    });
  }
  std::vector<std::string> warnings_;
  std::vector<std::string> errors_;
};

// `levels` values, each an array holding the next, as the store writes them.
std::string nestedArrays(int levels) {
  // For two levels this builds {"array": [{"array": [{"bool": true}]}]}.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"array": [)";
  text += R"({"bool": true})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

// One stored value and the answer expected from each typed reader. An empty stored means the key
// is removed; an empty asString means there is no text form at all, which differs from the empty
// text "".
struct TypedCase {
  const char* name;
  std::optional<PropertyValue> stored;
  bool asBool;
  std::int64_t asInteger;
  double asDouble;
  std::optional<std::string> asString;
};

TEST_F(UserDefaultsTest, TypedReadersConvertAsThePlatformDoes) {
  constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
  constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
  // Text is read up to the first character that doesn't fit the type asked for: "1e3" is 1 as an
  // integer but 1000 as a double, and "3.75" is 3 and 3.75. Integers out of range clamp to the
  // int64 limits instead of wrapping, while NaN becomes 0. Data, dates and containers answer
  // false, 0 and no string.
  const std::vector<TypedCase> cases = {
      {"missing", std::nullopt, false, 0, 0, std::nullopt},
      {"Bool true", true, true, 1, 1, "1"},
      {"Bool false", false, false, 0, 0, "0"},
      {"integer", 42, true, 42, 42, "42"},
      {"zero", 0, false, 0, 0, "0"},
      {"negative integer", -7, true, -7, -7, "-7"},
      {"int64 max", int64Max, true, int64Max, 9223372036854775807.0, "9223372036854775807"},
      {"double", 2.5, true, 2, 2.5, "2.5"},
      {"negative double truncates", -2.9, true, -2, -2.9, "-2.9"},
      {"whole double", 2.0, true, 2, 2, "2"},
      {"tiny double", 0.1, true, 0, 0.1, "0.1"},
      {"huge double clamps", 1e30, true, int64Max, 1e30, "1e+30"},
      {"huge negative double clamps", -1e30, true, int64Min, -1e30, "-1e+30"},
      {"NaN", std::nan(""), true, 0, std::nan(""), "nan"},
      {"text YES", "YES", true, 0, 0, "YES"},
      {"text yes", "yes", true, 0, 0, "yes"},
      {"text true", "true", true, 0, 0, "true"},
      {"text 1", "1", true, 1, 1, "1"},
      {"text NO", "NO", false, 0, 0, "NO"},
      {"text false", "false", false, 0, 0, "false"},
      {"text 0", "0", false, 0, 0, "0"},
      {"empty text", "", false, 0, 0, ""},
      {"leading blanks and trailing junk", "  12abc", true, 12, 12, "  12abc"},
      {"signed zeros", "-0012", true, -12, -12, "-0012"},
      {"zeros only", "+000", false, 0, 0, "+000"},
      {"decimal text", "3.75", true, 3, 3.75, "3.75"},
      {"exponent text", "1e3", true, 1, 1000, "1e3"},
      {"integer text overflows", "99999999999999999999", true, int64Max, 1e20, "99999999999999999999"},
      {"integer text underflows", "-99999999999999999999", true, int64Min, -1e20, "-99999999999999999999"},
      {"double text overflows", "1e999", true, 1, HUGE_VAL, "1e999"},
      {"double text underflows", "1e-999", true, 1, 0, "1e-999"},
      {"data", Data{1, 2}, false, 0, 0, std::nullopt},
      {"date", Date(1000), false, 0, 0, std::nullopt},
      {"array", PropertyValue::Array{1, 2}, false, 0, 0, std::nullopt},
      {"dictionary", PropertyValue::Dictionary{{"a", 1}}, false, 0, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) defaults().set(*c.stored, "key");
    else defaults().removeObject("key");
    EXPECT_EQ(defaults().boolForKey("key"), c.asBool);
    EXPECT_EQ(defaults().integerForKey("key"), c.asInteger);
    // NaN compares unequal even to itself, so it needs its own check.
    if (std::isnan(c.asDouble)) EXPECT_TRUE(std::isnan(defaults().doubleForKey("key")));
    else EXPECT_DOUBLE_EQ(defaults().doubleForKey("key"), c.asDouble);
    EXPECT_EQ(defaults().stringForKey("key"), c.asString);
  }
}

TEST_F(UserDefaultsTest, ObjectKeepsTheStoredTypeAndContainerReadersAnswerOnlyTheirOwn) {
  defaults().set("true", "textual");
  defaults().set(true, "flag");
  defaults().set(1, "one");
  // true, 1 and 1.0 all read as the integer 1, but object must still tell the three types apart.
  defaults().set(1.0, "real");

  EXPECT_TRUE(defaults().object("textual")->is<std::string>());
  EXPECT_TRUE(defaults().object("flag")->is<bool>());
  EXPECT_TRUE(defaults().object("one")->is<std::int64_t>());
  EXPECT_TRUE(defaults().object("real")->is<double>());
  EXPECT_FALSE(defaults().object("never"));

  const Data bytes{0, 255, 10};
  const PropertyValue::Array array{1, "two", false};
  const PropertyValue::Dictionary dictionary{{"n", 1}, {"nested", PropertyValue::Array{Data{7}}}};
  defaults().set(bytes, "bytes");
  defaults().set(array, "array");
  defaults().set(dictionary, "dictionary");
  EXPECT_EQ(defaults().dataForKey("bytes"), bytes);
  EXPECT_EQ(defaults().arrayForKey("array"), array);
  EXPECT_EQ(defaults().dictionaryForKey("dictionary"), dictionary);
  for (const char* other : {"textual", "flag", "one", "never"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(defaults().dataForKey(other));
    EXPECT_FALSE(defaults().arrayForKey(other));
    EXPECT_FALSE(defaults().dictionaryForKey(other));
  }
  EXPECT_FALSE(defaults().dataForKey("textual")) << "text is not bytes";
  EXPECT_FALSE(defaults().arrayForKey("dictionary"));
  EXPECT_FALSE(defaults().dictionaryForKey("array"));

  defaults().removeObject("flag");
  EXPECT_FALSE(defaults().object("flag"));
  EXPECT_FALSE(defaults().boolForKey("flag"));
}

TEST_F(UserDefaultsTest, EveryTypeSurvivesAReopen) {
  // The values are ones a text format easily loses: 0.1 needs full precision, infinity has no JSON
  // number, empty text and empty data must not turn into absent values, the date has a fraction of
  // a second, and 1, "1" and true must stay distinct inside an array.
  const PropertyValue::Dictionary stored{
      {"bool", false},
      {"integer", std::numeric_limits<std::int64_t>::min()},
      {"double", 0.1},
      {"infinity", -HUGE_VAL},
      {"text", "ünïcode \"quoted\"\n"},
      {"empty text", ""},
      {"data", Data{0, 1, 254, 255}},
      {"empty data", Data{}},
      {"date", Date(1'700'000'000.25)},
      {"array", PropertyValue::Array{1, "1", true, Data{1}}},
      {"dictionary", PropertyValue::Dictionary{{"inner", PropertyValue::Dictionary{{"x", 2.5}}}}},
  };
  for (const auto& [key, value] : stored) defaults().set(value, key);
  defaults().set("gone", "removed");
  defaults().removeObject("removed");

  UserDefaults& reopened = reopen();
  for (const auto& [key, value] : stored) {
    SCOPED_TRACE(key);
    EXPECT_EQ(reopened.object(key), value);
  }
  EXPECT_FALSE(reopened.object("removed"));
}

TEST_F(UserDefaultsTest, FileIsOwnerOnly) {
  defaults().set("secret-ish", "key");
  endTurn();
  struct stat info {};
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries and leaves the permissions: read
  // and write for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Rewritten whole: a looser file left by someone else comes back owner-only.
  fs::permissions(file(), fs::perms::all);
  defaults().set("again", "key");
  endTurn();
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  for (const auto& entry : fs::directory_iterator(file().parent_path())) {
    // The final dot keeps the file itself out of the match while catching names made by adding a
    // suffix to it.
    EXPECT_EQ(entry.path().filename().string().find("user_defaults.json."), std::string::npos)
        << "no temporary file is left behind: " << entry.path();
  }
}

TEST_F(UserDefaultsTest, CorruptFileIsSetAsideAndReported) {
  // Each entry breaks a different rule: JSON that does not parse, a top level that is no object, a
  // missing, unknown or doubled tag, a value that does not fit its tag, numbers out of range
  // (18446744073709551615 is above the int64 maximum, 1e309 above the largest double), text that
  // is not valid Unicode, and value-file references the store refuses. The last nests 100,000
  // arrays, which a parser recursing without a limit could overflow the stack on. One bad element,
  // as in the array with a bare 3, condemns the whole file.
  const std::vector<std::string> corrupt = {
      "",
      "not json",
      R"({"key": {"text": "cut off)",
      R"(["a", "b"])",
      R"({"key": "untagged"})",
      R"({"key": {"bool": 1}})",
      R"({"key": {"integer": 1.5}})",
      R"({"key": {"integer": 18446744073709551615}})",
      R"({"key": {"data": "abc"}})",
      R"({"key": {"text": "a", "bool": true}})",
      R"({"key": {"mystery": 1}})",
      R"({"key": {"array": [{"text": "ok"}, 3]}})",
      R"({"key": {"real": 1e309}})",
      R"({"key": {"date": -1e309}})",
      R"({"key": {"integer": 123456789012345678901234567890}})",
      "{\"key\": {\"text\": \"\xff\xfe\"}}",
      R"({"key": {"text": "\ud800"}})",
      R"({"key": {"dataFile": "../user_defaults.json"}})",
      R"({"key": {"textFile": "0123456789ABCDEF"}})",
      R"({"key": {"valueFile": 5}})",
      R"({"key": )" + nestedArrays(100'000) + "}",
  };
  captureWarnings();
  for (const auto& contents : corrupt) {
    // The deeply nested entry is over a million characters long, so only its start is shown, and
    // the size is traced separately.
    SCOPED_TRACE(contents.substr(0, 80));
    SCOPED_TRACE(contents.size());
    // No change is waiting in the store at this point, so the save inside reopen does not write
    // over the planted contents.
    writeFile(file(), contents);
    // With the previous round's copy still there, this one would be set aside under another name
    // and the comparison below would read the old contents.
    fs::remove(file().string() + ".corrupt");
    warnings_.clear();

    UserDefaults& reopened = reopen();
    // The store loads its file on first use, so this read is what sets the file aside; the checks
    // on disk have to follow it.
    EXPECT_FALSE(reopened.object("key"));
    EXPECT_EQ(readFile(file().string() + ".corrupt"), contents) << "kept for inspection";
    EXPECT_FALSE(fs::exists(file()));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("user_defaults.json.corrupt"), std::string::npos);

    reopened.set(true, "key");
    EXPECT_TRUE(reopen().boolForKey("key")) << "the store works again after setting aside";
  }
}

TEST_F(UserDefaultsTest, NestingAsDeepAsTheStoreAllowsLoads) {
  // Counterpart to the 100,000 levels refused above: a nesting limit below fifty would set aside a
  // file that has to load.
  writeFile(file(), R"({"key": )" + nestedArrays(50) + "}");
  EXPECT_TRUE(reopen().arrayForKey("key"));
  EXPECT_TRUE(fs::exists(file()));
}

TEST_F(UserDefaultsTest, AFileThatCannotBeReadNowIsLeftInPlaceAndReadAgain) {
  defaults().set("kept", "token");
  defaults().set("doomed", "removed later");
  endTurn();
  const std::string saved = readFile(file());
  // The file has not been read yet when descriptors run out below, because reopen alone does not
  // load it.
  UserDefaults& reopened = reopen();
  captureWarnings();
  {
    // Until this block closes the store can neither read nor save its file. That is a passing
    // condition, unlike corruption, so it is logged as an error and the file is not set aside.
    foundation_test::ExhaustedDescriptors exhausted;
    EXPECT_FALSE(reopened.object("token"));
    reopened.set("made meanwhile", "new");
    // The removal has to be remembered although the store has no such value in memory: the file
    // still holds it, and it would come back when the file is finally read.
    reopened.removeObject("removed later");
    // The store knows only its two changes here, so saving now would wipe out "token".
    EXPECT_FALSE(reopened.synchronize()) << "must not replace the file with the changes alone";
    EXPECT_EQ(reopened.stringForKey("new"), "made meanwhile");
  }
  EXPECT_EQ(readFile(file()), saved);
  EXPECT_FALSE(fs::exists(file().string() + ".corrupt"));
  EXPECT_TRUE(warnings_.empty());
  ASSERT_FALSE(errors_.empty());
  for (const auto& error : errors_) {
    EXPECT_EQ(error.find("kept"), std::string::npos) << "no values in logs";
    EXPECT_EQ(error.find("made meanwhile"), std::string::npos) << "no values in logs";
  }

  EXPECT_EQ(reopened.stringForKey("token"), "kept") << "the next use reads the file";
  EXPECT_EQ(reopened.stringForKey("new"), "made meanwhile") << "changes go over the file's values";
  EXPECT_FALSE(reopened.object("removed later"));
  EXPECT_TRUE(reopened.synchronize());
  UserDefaults& restarted = reopen();
  EXPECT_EQ(restarted.stringForKey("token"), "kept");
  EXPECT_EQ(restarted.stringForKey("new"), "made meanwhile");
  EXPECT_FALSE(restarted.object("removed later"));
}

// A folder is no file of the store's: set aside whole, as a corrupt file is, and the store
// starts empty and saves anew.
TEST_F(UserDefaultsTest, AFolderInTheFilesPlaceIsSetAside) {
  // The entry inside shows that the folder is moved with its contents, not emptied or replaced.
  fs::create_directories(file() / "inside");
  captureWarnings();
  EXPECT_FALSE(reopen().object("key"));
  EXPECT_TRUE(fs::exists(file().string() + ".corrupt/inside"));
  EXPECT_FALSE(warnings_.empty());
  defaults().set("saved", "key");
  EXPECT_TRUE(defaults().synchronize());
  EXPECT_EQ(reopen().stringForKey("key"), "saved");
}

TEST_F(UserDefaultsTest, AFailedSaveIsKeptAndTriedAgain) {
  // A way of getting a failed save tried again; the name appears in the failure trace.
  struct Retry {
    const char* name;
    std::function<void(UserDefaults&)> trigger;
  };
  const std::vector<Retry> retries = {
      {"next change", [](UserDefaults& store) { store.set(1, "other"); }},
      {"synchronize", [](UserDefaults& store) { EXPECT_TRUE(store.synchronize()); }},
  };
  for (const auto& retry : retries) {
    SCOPED_TRACE(retry.name);
    defaults().set("old", "key");
    defaults().set("old", "removed");
    captureWarnings();
    errors_.clear();
    {
      foundation_test::ExhaustedDescriptors exhausted;
      defaults().set("new", "key");
      defaults().removeObject("removed");
      // The explicit save must report its failure, and the checks after the block show that memory
      // still holds the new value.
      EXPECT_FALSE(defaults().synchronize());
    }
    EXPECT_EQ(defaults().stringForKey("key"), "new");
    EXPECT_FALSE(errors_.empty()) << "the failure is logged";
    for (const auto& error : errors_) EXPECT_EQ(error.find("new"), std::string::npos) << "no values in logs";

    // "next change" only sets another key, and the save happens in reopen when the turn ends. That
    // save must carry the earlier changes too, not just "other".
    retry.trigger(defaults());
    UserDefaults& restarted = reopen();
    EXPECT_EQ(restarted.stringForKey("key"), "new");
    EXPECT_FALSE(restarted.object("removed"));
  }
}

TEST_F(UserDefaultsTest, ADataFolderThatCannotBeMadeKeepsTheValuesInMemory) {
  const fs::path library = dataFolder() / "Library";
  fs::remove_all(library);
  // A plain file where the Library folder belongs keeps the folder from being created.
  writeFile(library, "a plain file");
  captureWarnings();
  UserDefaults& reopened = reopen();
  EXPECT_NO_THROW({
    EXPECT_FALSE(reopened.object("key"));
    reopened.set("in memory", "key");
    reopened.set(2, "other");
    reopened.removeObject("other");
    EXPECT_EQ(reopened.stringForKey("key"), "in memory");
    EXPECT_FALSE(reopened.synchronize());
  });
  // Reads, changes and an explicit save all meet the same obstacle, yet the log gets one error
  // rather than one for each call.
  EXPECT_EQ(errors_.size(), 1u) << "reported once";
  EXPECT_EQ(readFile(library), "a plain file");
}

TEST_F(UserDefaultsTest, ASecondCorruptFileDoesNotOverwriteTheFirst) {
  captureWarnings();
  writeFile(file(), "first");
  // Reading any key makes the store load the file and set it aside; without it the second
  // writeFile would just replace "first".
  reopen().object("key");
  writeFile(file(), "second");
  reopen().object("key");
  EXPECT_EQ(readFile(file().string() + ".corrupt"), "first");
  // The first copy takes the plain ".corrupt" name and numbering begins at 2, so earlier evidence
  // is never overwritten.
  EXPECT_EQ(readFile(file().string() + ".corrupt-2"), "second");
  EXPECT_EQ(warnings_.size(), 2u);
}

TEST_F(UserDefaultsTest, StandardReadsTheCurrentDataRootAfterReset) {
  defaults().set(5, "count");
  const fs::path otherRoot = dataFolder() / "other";
  // "count" is still unsaved when the root changes. The save inside reopen must go to the root in
  // use when it was set: the other root must not show it, and the last check finds 5 back in the
  // first.
  platform::AppFolders::setDataRoot(otherRoot);
  UserDefaults& reopened = reopen();
  EXPECT_EQ(&reopened, &defaults()) << "references stay valid";
  EXPECT_FALSE(reopened.object("count"));
  platform::AppFolders::setDataRoot(dataFolder());
  EXPECT_EQ(reopen().integerForKey("count"), 5);
}


TEST_F(UserDefaultsTest, BytesAndLargeValuesLiveRawInTheirOwnOwnerOnlyFiles) {
  Data photo(300'000);
  // The cast keeps the low byte of i * 7, so all 256 byte values occur, zeros and line breaks
  // included; storage that treats the bytes as text would damage them.
  for (std::size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<std::uint8_t>(i * 7);
  const std::string longText(5'000, 'x');
  const PropertyValue::Array longList(600, PropertyValue("item"));
  defaults().set(photo, "photo");
  defaults().set(Data{1, 2}, "small bytes");
  defaults().set(longText, "long text");
  defaults().set(longList, "long list");
  defaults().set(true, "flag");
  endTurn();

  EXPECT_LT(fs::file_size(file()), 1'000u) << readFile(file()).substr(0, 200);
  const auto files = valueFiles();
  // One file each for "photo", "small bytes", "long text" and "long list". Data set directly under
  // a key gets a file even at two bytes, text and arrays only when large, and the flag stays in
  // the main file.
  ASSERT_EQ(files.size(), 4u);
  bool photoFound = false;
  // The test does not rely on file names, so it recognises the photo by its contents and the long
  // text by its size.
  for (const auto& path : files) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    const std::string contents = readFile(path);
    photoFound = photoFound || Data(contents.begin(), contents.end()) == photo;
    if (contents.size() == longText.size()) {
      EXPECT_EQ(contents, longText) << "texts are raw too";
    }
  }
  EXPECT_TRUE(photoFound) << "the bytes are stored as they are";
  struct stat folder {};
  ASSERT_EQ(::stat(valuesFolder().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  UserDefaults& reopened = reopen();
  EXPECT_EQ(reopened.dataForKey("photo"), photo);
  EXPECT_EQ(reopened.dataForKey("small bytes"), (Data{1, 2}));
  EXPECT_EQ(reopened.stringForKey("long text"), longText);
  EXPECT_EQ(reopened.arrayForKey("long list"), longList);
  EXPECT_TRUE(reopened.boolForKey("flag"));

  // A replaced or removed value's file goes once the store no longer names it.
  reopened.set(Data{9}, "photo");
  reopened.removeObject("long text");
  reopened.set("short now", "long list");
  endTurn();
  // Left are "small bytes" and the new one-byte "photo". The long text is gone, and "short now" is
  // small enough for the main file.
  EXPECT_EQ(valueFiles().size(), 2u);
  EXPECT_EQ(reopen().dataForKey("photo"), (Data{9}));
}

TEST_F(UserDefaultsTest, ChangesOfOneTurnAreSavedOnceWhenItEndsOrAtOnceWhenSynchronized) {
  defaults().set("a", "first");
  defaults().set(Data(10'000, 1), "bytes");
  defaults().set("b", "second");
  EXPECT_FALSE(fs::exists(file())) << "nothing is written while the turn runs";
  EXPECT_EQ(defaults().dataForKey("bytes"), Data(10'000, 1)) << "unsaved values read back";
  endTurn();
  // The time is taken after the save so that the later comparison shows a reload and a read did
  // not write the file again.
  const auto savedOnce = fs::last_write_time(file());
  EXPECT_EQ(reopen().stringForKey("second"), "b");
  EXPECT_EQ(fs::last_write_time(file()), savedOnce) << "reading saves nothing";

  defaults().set("c", "third");
  EXPECT_TRUE(defaults().synchronize());
  // Nothing ends the turn before this reset, so "c" can only come from the file that synchronize
  // wrote.
  UserDefaults::resetStandard();  // a crash: the turn never ends
  EXPECT_EQ(defaults().stringForKey("third"), "c");
  EXPECT_EQ(defaults().dataForKey("bytes"), Data(10'000, 1));
}

TEST_F(UserDefaultsTest, FilesOfTheEarlierFormatAreReadAndMovedOutOnFirstRead) {
  // Bytes inline as hex, as the store wrote them before values had files of their own.
  writeFile(file(), R"({"photo": {"data": "00ff10"}, "name": {"text": "Ada"}, "list": {"array": [{"data": "01"}]}})");
  UserDefaults& reopened = reopen();
  // Two hex digits make one byte: 00, ff and 10 are 0, 255 and 16.
  EXPECT_EQ(reopened.dataForKey("photo"), (Data{0, 255, 16}));
  // The loop has not run since the read above, so the rewrite must happen during loading and not
  // wait for the turn to end.
  const std::string rewritten = readFile(file());
  EXPECT_EQ(rewritten.find("00ff10"), std::string::npos) << rewritten;
  EXPECT_NE(rewritten.find("dataFile"), std::string::npos) << rewritten;
  // Only "photo" moves out. The byte inside "list" stays inline with its array, so the store has
  // to go on reading inline bytes.
  EXPECT_EQ(valueFiles().size(), 1u) << "small containers stay inline";

  UserDefaults& restarted = reopen();
  EXPECT_EQ(restarted.dataForKey("photo"), (Data{0, 255, 16}));
  EXPECT_EQ(restarted.stringForKey("name"), "Ada");
  EXPECT_EQ(restarted.arrayForKey("list"), (PropertyValue::Array{Data{1}}));
}

TEST_F(UserDefaultsTest, StrayValueFilesGoAndAMissingOneReadsAsAbsent) {
  // Single bytes with different values let the test find the file of "lost" by its contents below.
  defaults().set(Data{1}, "kept");
  defaults().set(Data{2}, "lost");
  endTurn();
  const std::string saved = readFile(file());
  fs::create_directories(valuesFolder());
  // Neither planted name is mentioned in the main file, which is what marks them as strays to be
  // removed on loading.
  writeFile(valuesFolder() / "0000000000000000", "left by a crash");
  writeFile(valuesFolder() / "0000000000000000.Ab12Cd", "a temporary file left by a crash");
  // valueFiles returns a finished list, so removing files does not disturb the loop.
  for (const auto& path : valueFiles()) {
    if (readFile(path) == std::string(1, '\x02')) fs::remove(path);
  }
  captureWarnings();
  UserDefaults& reopened = reopen();
  EXPECT_EQ(reopened.dataForKey("kept"), (Data{1}));
  EXPECT_FALSE(reopened.object("lost"));
  EXPECT_FALSE(errors_.empty());
  // Only the file of "kept" remains: both strays were removed, and the one for "lost" was deleted
  // above.
  EXPECT_EQ(valueFiles().size(), 1u);
  // The main file still names the missing value. Finding it gone is logged and reads as absent,
  // but does not cause a rewrite.
  EXPECT_EQ(readFile(file()), saved);
}

}  // namespace
