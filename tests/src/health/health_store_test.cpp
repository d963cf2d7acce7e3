/*
 * Puts the shared health store contents through their loader and through the queries of
 * HKHealthStore. Most of the tests write a data file into the test's folder, load it into the
 * contents and then look at them directly; queries answer later, in a callback the test has to
 * wait for. The contents outlive a single test, so the fixture resets them before and after it.
 * Whether access was asked and how queries answer are switches in that same shared object, set
 * before a query is made.
 */
#include "platform/health/health_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"

namespace platform {
namespace {

class HealthStoreTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    HealthStoreContents::shared().reset();
  }
  void TearDown() override {
    HealthStoreContents::shared().reset();
    AppTest::TearDown();
  }
  // Runs a step query over all time and waits for its answer.
  std::optional<std::vector<HKQuantitySample>> querySteps(bool* onMainThread = nullptr) {
    // The answer may come on another thread, so `found` is written before the atomic `answered`:
    // once the waiting side sees true, the samples are complete. An empty optional stands for a
    // failed query, an empty vector for one that found nothing.
    std::atomic<bool> answered = false;
    std::optional<std::vector<HKQuantitySample>> found;
    HKHealthStore().executeQuantitySampleQuery(
        HKIdentifier::stepCount, "count", Date(0), Date(4e9), [&](auto samples, std::optional<std::string>) {
          if (onMainThread) *onMainThread = RunLoop::isMainThread();
          found = std::move(samples);
          answered = true;
        });
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return answered.load(); }));
    return found;
  }
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before a test calls load.
  void write(const std::string& name, const std::string& text) { std::ofstream(dataFolder() / name) << text; }
};

TEST_F(HealthStoreTest, LoadsAFixtureAndAnswersOnAWorkerOnlyOnceAccessWasAsked) {
  write("health.json", R"({"steps":[{"start":100,"end":200,"value":42}],
    "sleep":[{"start":0,"end":3600,"value":"In Bed"}],
    "activitySummaries":[{"date":"2024-03-05","activeEnergyBurned":400}]})");
  auto& contents = HealthStoreContents::shared();
  ASSERT_EQ(contents.load(dataFolder() / "health.json"), std::nullopt);
  EXPECT_EQ(contents.sleep.size(), 1u);
  EXPECT_EQ(contents.activitySummaries.at(0).day.month, 3);
  EXPECT_EQ(querySteps()->size(), 0u) << "nothing shows before access was asked";

  std::atomic<bool> asked = false;
  HKHealthStore().requestAuthorization({}, {HKIdentifier::stepCount}, [&](bool, auto) { asked = true; });
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return asked.load(); }));
  // Starts as true, so the check below passes only if the callback ran and wrote false.
  bool onMain = true;
  const auto steps = querySteps(&onMain);
  ASSERT_EQ(steps->size(), 1u);
  EXPECT_EQ(steps->at(0).value, 42);
  EXPECT_FALSE(onMain);

  // A start of "x" is not a number, so load returns a value instead of nullopt. The one step
  // sample counted afterwards is still the one from health.json.
  write("broken.json", R"({"steps":[{"start":"x"}]})");
  EXPECT_TRUE(contents.load(dataFolder() / "broken.json"));
  EXPECT_EQ(contents.steps.size(), 1u) << "a broken file leaves the contents alone";
}

TEST_F(HealthStoreTest, ImportsAPhoneExport) {
  write("export.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<HealthData locale="en_US">
 <Record type="HKQuantityTypeIdentifierStepCount" sourceName="Phone" unit="count" startDate="2024-03-05 10:00:00 +0100" endDate="2024-03-05 10:10:00 +0100" value="120"/>
 <Record type="HKQuantityTypeIdentifierHeartRate" unit="count/min" startDate="2024-03-05 10:00:00 +0100" endDate="2024-03-05 10:00:00 +0100" value="61"/>
 <Record type="HKCategoryTypeIdentifierSleepAnalysis" startDate="2024-03-04 23:00:00 +0000" endDate="2024-03-05 07:00:00 +0000" value="HKCategoryValueSleepAnalysisAsleepCore"/>
 <ActivitySummary dateComponents="2024-03-05" activeEnergyBurned="412.5" appleExerciseTime="31" appleStandHours="10"/>
</HealthData>)");
  auto& contents = HealthStoreContents::shared();
  ASSERT_EQ(contents.load(dataFolder() / "export.xml"), std::nullopt);
  // Of the two quantity records only the step count lands in `steps`; the heart rate does not. Its
  // start of 10:00 +0100 must have the offset applied: midnight UTC is 1709596800, plus 9 * 3600
  // gives 1709629200.
  ASSERT_EQ(contents.steps.size(), 1u);
  EXPECT_EQ(contents.steps[0].startDate, Date(1709629200));  // 09:00 UTC
  ASSERT_EQ(contents.sleep.size(), 1u);
  EXPECT_EQ(contents.sleep[0].value, "Asleep Core");
  EXPECT_EQ(contents.activitySummaries.at(0).appleExerciseTime, 31);
}

TEST_F(HealthStoreTest, AnExportKeepsItsGoodRecordsAndNamesNoneItSkips) {
  write("export.xml", R"(<HealthData>
 <Record type="HKQuantityTypeIdentifierStepCount" sourceName="Alex's Phone" startDate="2024-03-05 10:00:00 +0100" endDate="2024-03-05 10:10:00 +0100" value="many"/>
 <<<Record type="HKQuantityTypeIdentifierStepCount" startDate="2024-03-05 11:00:00 +0100" endDate="2024-03-05 11:10:00 +0100" value="80"/>
 <Record type="HKCategoryTypeIdentifierSleepAnalysis" sourceName="Alex's Watch" startDate="someday" endDate="2024-03-05 07:00:00 +0000" value="HKCategoryValueSleepAnalysisInBed"/>
 <ActivitySummary dateComponents="soon" activeEnergyBurned="412.5"/>
 <Record type="HKQuantityTypeIdentifierStepCount" startDate="2024-03-05 12:00:00 +0100" endDate="2024-03-05 12:10:00 +0100" value="95"/>
</HealthData>)");
  std::vector<std::string> logged;
  Log::setSink([&](Log::Level, std::string_view line) { logged.emplace_back(line); });
  auto& contents = HealthStoreContents::shared();
  EXPECT_EQ(contents.load(dataFolder() / "export.xml"), std::nullopt);
  // The sink refers to the local `logged`, so it is taken off before the first ASSERT, which could
  // leave the test early.
  Log::setSink(nullptr);
  ASSERT_EQ(contents.steps.size(), 2u);
  EXPECT_EQ(contents.steps[0].value, 80) << "stray brackets before a record do not hide it";
  EXPECT_EQ(contents.steps[1].value, 95);
  // The three skipped are the value "many", the start "someday" and the summary date "soon".
  // Comparing the whole vector also demands one line for the load, not one for each skipped
  // record.
  EXPECT_EQ(logged, std::vector<std::string>{"The health export export.xml: 3 records could not be read and were skipped"});
}

TEST_F(HealthStoreTest, ADeeplyNestedDataFileIsRefusedWithoutExhaustingTheStack) {
  const std::size_t depth = 1'000'000;
  // The brackets balance, so this is well-formed JSON a million arrays deep, and the refusal
  // cannot come from a syntax error.
  write("nested.json", "{\"steps\":" + std::string(depth, '[') + std::string(depth, ']') + "}");
  auto& contents = HealthStoreContents::shared();
  EXPECT_TRUE(contents.load(dataFolder() / "nested.json"));
  EXPECT_TRUE(contents.steps.empty());
}

TEST_F(HealthStoreTest, QueriesCanFailOrStaySilent) {
  auto& contents = HealthStoreContents::shared();
  contents.accessAsked = true;
  contents.answer = HealthStoreContents::Answer::withError;
  EXPECT_FALSE(querySteps());
  contents.answer = HealthStoreContents::Answer::never;
  std::atomic<bool> answered = false;
  HKHealthStore().executeCategorySampleQuery(HKIdentifier::sleepAnalysis, Date(0), Date(1),
                                             [&](auto, auto) { answered = true; });
  // Silence gives no condition to wait for, so the main loop just gets a fixed stretch in which a
  // wrong answer could arrive.
  RunLoop::main().runFor(0.05);
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace platform
