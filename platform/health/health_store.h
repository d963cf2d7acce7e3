#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/foundation/date_components.h"

namespace platform {

// The type identifiers the app reads.
namespace HKIdentifier {
inline constexpr const char* stepCount = "HKQuantityTypeIdentifierStepCount";
inline constexpr const char* heartRate = "HKQuantityTypeIdentifierHeartRate";
inline constexpr const char* restingHeartRate = "HKQuantityTypeIdentifierRestingHeartRate";
inline constexpr const char* appleExerciseTime = "HKQuantityTypeIdentifierAppleExerciseTime";
inline constexpr const char* sleepAnalysis = "HKCategoryTypeIdentifierSleepAnalysis";
inline constexpr const char* activitySummary = "HKActivitySummaryTypeIdentifier";
}  // namespace HKIdentifier

// The value texts of sleep-analysis samples: in bed, the asleep kinds, awake.
namespace HKSleepValue {
inline constexpr const char* inBed = "In Bed";
inline constexpr const char* asleep = "Asleep";
inline constexpr const char* asleepCore = "Asleep Core";
inline constexpr const char* asleepDeep = "Asleep Deep";
inline constexpr const char* awake = "Awake";
}  // namespace HKSleepValue

// A quantity over an interval, its value in the unit the query asked for.
struct HKQuantitySample {
  Date startDate;
  Date endDate;
  double value = 0;
};

// A category over an interval, its value as text.
struct HKCategorySample {
  Date startDate;
  Date endDate;
  std::string value;
};

// One day's rings: kilocalories, stand hours (a count) and exercise minutes.
struct HKActivitySummary {
  DateComponents day;  // year, month and day
  double activeEnergyBurned = 0;
  double appleStandHours = 0;
  double appleExerciseTime = 0;
};

template <class Sample>
using HKSampleResults = std::function<void(std::optional<std::vector<Sample>>, std::optional<std::string> error)>;

// What the device's health store holds and how it answers, shared by every `HKHealthStore`. On
// first use it loads the file named by VELM_HEALTH_DATA_FILE, when set, and again whenever that
// file was written since; tests fill it directly.
class HealthStoreContents {
 public:
  // How queries answer: with their samples, with an error, or never.
  enum class Answer { normally, withError, never };

  static HealthStoreContents& shared();

  bool available = true;
  // What the user answers when asked for read access; until asked, queries find nothing.
  bool grantsAccess = true;
  bool accessAsked = false;
  // The types read access was last asked for, as the permission sheet lists them.
  std::vector<std::string> readTypesAsked;
  Answer answer = Answer::normally;
  std::string preferredStepUnit = "count";
  std::vector<HKQuantitySample> steps;
  std::vector<HKCategorySample> sleep;
  std::vector<HKActivitySummary> activitySummaries;

  // Empty, available, access not yet asked.
  void reset();
  // Replaces the samples by those of a file: a phone's health export (".xml", see
  // health_export.h) or a JSON fixture (see `load` in the source); an error text when the file
  // cannot be read, and the contents stay as they were.
  std::optional<std::string> load(const std::filesystem::path& file);

  // Guards the members against a query copying them on its worker thread.
  std::mutex& mutex() { return mutex_; }

 private:
  std::mutex mutex_;
};

// The health store. Every query answers once, on a worker thread, unless the contents say it
// never answers; a query made before access was granted answers with no samples, as the phone's
// store hides what it may not show.
class HKHealthStore {
 public:
  static bool isHealthDataAvailable();

  void requestAuthorization(const std::vector<std::string>& share, const std::vector<std::string>& read,
                            std::function<void(bool success, std::optional<std::string> error)> completion);
  // The preferred unit of each quantity type, as (identifier, unit text) pairs.
  void preferredUnits(const std::vector<std::string>& quantityTypes,
                      std::function<void(std::map<std::string, std::string>, std::optional<std::string>)> completion);

  // Samples that overlap [start, end), newest start first.
  void executeQuantitySampleQuery(const std::string& identifier, const std::string& unit, Date start, Date end,
                                  HKSampleResults<HKQuantitySample> results);
  void executeCategorySampleQuery(const std::string& identifier, Date start, Date end,
                                  HKSampleResults<HKCategorySample> results);
  // The summaries of the days from `start` to `end` (year, month and day), both included.
  void executeActivitySummaryQuery(const DateComponents& start, const DateComponents& end,
                                   HKSampleResults<HKActivitySummary> results);
};

}  // namespace platform
