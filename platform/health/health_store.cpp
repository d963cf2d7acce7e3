/*
 * Answers health queries from an in-memory store that can be filled from a file. A query first
 * fetches the shared contents, which reloads the file if it has changed, then picks its samples
 * under the contents' mutex on the calling thread. The finished answer goes to a queue whose
 * single worker thread runs the callback, with neither the contents' mutex nor the queue's held.
 * Callers must not hold the contents' mutex when they make a query or fetch the contents, because
 * both may lock it.
 */
#include "platform/health/health_store.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <tuple>

#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/log.h"
#include "platform/foundation/work_under_way.h"
#include "platform/health/health_export.h"

namespace platform {
namespace {

// The store's delivery queue: one worker thread, answers in the order the queries were made.
class HealthQueue {
 public:
  static HealthQueue& shared() {
    static HealthQueue queue;
    return queue;
  }
  // Each answer is work under way until the main queue has taken what the answer posted there.
  void post(std::function<void()> work) {
    // Taken on the calling thread before the work is queued, so the query counts as under way from
    // the moment it is made.
    auto ticket = WorkUnderWay::take("a health-store query");
    {
      std::lock_guard lock(mutex_);
      pending_.push_back([work = std::move(work), ticket = std::move(ticket)]() mutable {
        work();
        // Comes after work(), so whatever the answer posts to the main queue is posted before the
        // ticket is handed over.
        WorkUnderWay::giveUpOnMain(std::move(ticket));
      });
    }
    ready_.notify_one();
  }
  ~HealthQueue() {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so that the worker cannot check the condition, miss the change and then
      // sleep through the notification.
      stopping_ = true;
    }
    ready_.notify_one();
    worker_.join();
  }

 private:
  HealthQueue() : worker_([this] { run(); }) {}
  void run() {
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // Reached with an empty queue only when stopping, so answers already queued still run
        // before the destructor's join returns.
        if (pending_.empty()) return;
        work = std::move(pending_.front());
        pending_.pop_front();
      }
      // Runs outside the lock, so a callback may make another query without deadlocking on the
      // queue's mutex.
      work();
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> pending_;
  bool stopping_ = false;
  // Declared last because members are initialised in order: the thread starts running at once and
  // uses the mutex, condition, queue and flag above.
  std::thread worker_;
};

constexpr const char* queryFailure = "The operation couldn't be completed. (com.apple.healthkit error 5.)";

// Answers the query on the worker thread as the contents say, with what `select` picks from them.
template <class Sample>
void answer(HKSampleResults<Sample> results,
            const std::function<std::vector<Sample>(HealthStoreContents&)>& select) {
  auto& contents = HealthStoreContents::shared();
  // Stays empty for the error answer; an empty list is a successful answer that found nothing.
  std::optional<std::vector<Sample>> samples;
  {
    std::lock_guard lock(contents.mutex());
    // The callback is dropped uncalled, and no work is queued.
    if (contents.answer == HealthStoreContents::Answer::never) return;
    if (contents.answer == HealthStoreContents::Answer::normally) {
      // Missing access gives an empty list and not an error, so the caller cannot tell it from a
      // store without samples.
      samples = contents.accessAsked && contents.grantsAccess ? select(contents) : std::vector<Sample>{};
    }
  }
  // The samples were copied out under the lock, so later changes to the contents do not alter an
  // answer that is already queued.
  HealthQueue::shared().post([results = std::move(results), samples = std::move(samples)]() mutable {
    if (samples) return results(std::move(samples), std::nullopt);
    results(std::nullopt, std::string(queryFailure));
  });
}

template <class Sample>
std::vector<Sample> overlapping(const std::vector<Sample>& all, Date start, Date end) {
  std::vector<Sample> found;
  for (const auto& sample : all) {
    // A sample of zero length needs its own test, since the interval test would miss one lying
    // exactly on start. For [100, 200), 100–100 and 150–250 are found, while 50–100 and 200–200
    // are not.
    const bool touches = sample.startDate == sample.endDate ? sample.startDate >= start && sample.startDate < end
                                                            : sample.endDate > start && sample.startDate < end;
    if (touches) found.push_back(sample);
  }
  // Stable, so samples with the same start keep their stored order.
  std::stable_sort(found.begin(), found.end(),
                   [](const Sample& a, const Sample& b) { return a.startDate > b.startDate; });
  return found;
}

// Tuples compare year first, then month, then day, which is calendar order. A missing part counts
// as 0 and sorts before any real one.
std::tuple<int, int, int> dayKey(const DateComponents& day) {
  return {day.year.value_or(0), day.month.value_or(0), day.day.value_or(0)};
}

// "2024-03-05" as year, month and day; none for anything else.
std::optional<DateComponents> parseDay(const std::string& text) {
  int year = 0, month = 0, day = 0;
  char tail = 0;
  // The extra %c catches trailing text: "2024-03-05" converts three fields, "2024-03-05x" four,
  // and only three is accepted.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  DateComponents components;
  components.year = year;
  components.month = month;
  components.day = day;
  return components;
}

// Throws a JSON exception when the key is absent or not a number; load catches it and turns it
// into its error text.
Date dateMember(const nlohmann::json& entry, const char* key) {
  return Date(entry.at(key).get<double>());
}

}  // namespace

// The file is read again whenever it was written since: a sample another app adds to the store
// (a watch's walk of today) is found by the next query, as on the phone.
HealthStoreContents& HealthStoreContents::shared() {
  static HealthStoreContents contents;
  static std::mutex fileMutex;
  static bool read = false;
  static std::filesystem::file_time_type readWritten{};
  const char* file = std::getenv("VELM_HEALTH_DATA_FILE");
  if (!file || !*file) return contents;
  std::lock_guard lock(fileMutex);
  std::error_code unreadable;
  const auto written = std::filesystem::last_write_time(file, unreadable);
  // The first call goes on even when the time cannot be read, so that load reports the problem
  // once. Later calls keep the current contents while the file is unreadable or its time is
  // unchanged.
  if (read && (unreadable || written == readWritten)) return contents;
  read = true;
  // Noted before loading, so a file that fails to parse is not parsed and warned about again until
  // it is rewritten.
  readWritten = written;
  if (const auto error = contents.load(file)) Log::warning(*error);
  return contents;
}

// Does not forget that the data file was read: the samples cleared here come back from it only
// once its write time changes.
void HealthStoreContents::reset() {
  std::lock_guard lock(mutex_);
  available = true;
  grantsAccess = true;
  accessAsked = false;
  readTypesAsked.clear();
  answer = Answer::normally;
  preferredStepUnit = "count";
  steps.clear();
  sleep.clear();
  activitySummaries.clear();
}

// The file: {"steps": [{"start": s, "end": s, "value": n}], "sleep": [{"start": s, "end": s,
// "value": "In Bed"}], "activitySummaries": [{"date": "yyyy-MM-dd", "activeEnergyBurned": n,
// "appleStandHours": n, "appleExerciseTime": n}]}, times in seconds since 1970.
std::optional<std::string> HealthStoreContents::load(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return "The health data file " + file.string() + " cannot be read";
  std::ostringstream text;
  text << stream.rdbuf();
  if (file.extension() == ".xml") {
    HealthExport exported;
    readHealthExport(text.str(), exported);
    if (exported.skippedRecords > 0) {
      Log::warning("The health export " + file.filename().string() + ": " + std::to_string(exported.skippedRecords) +
                   " records could not be read and were skipped");
    }
    // Reading and parsing are done by now, so the lock is held only while the three lists are
    // replaced.
    std::lock_guard lock(mutex_);
    steps = std::move(exported.steps);
    sleep = std::move(exported.sleep);
    activitySummaries = std::move(exported.activitySummaries);
    return std::nullopt;
  }
  const auto parsed = JSONSerialization::jsonObject(text.str());
  if (!parsed || !parsed.value().is_object()) return "The health data file " + file.string() + " is not a JSON object";
  const nlohmann::json& document = parsed.value();
  std::vector<HKQuantitySample> readSteps;
  std::vector<HKCategorySample> readSleep;
  std::vector<HKActivitySummary> readSummaries;
  try {
    // A missing list reads as empty, and the matching samples are then replaced by nothing.
    for (const auto& entry : document.value("steps", nlohmann::json::array())) {
      readSteps.push_back({dateMember(entry, "start"), dateMember(entry, "end"), entry.at("value").get<double>()});
    }
    for (const auto& entry : document.value("sleep", nlohmann::json::array())) {
      readSleep.push_back({dateMember(entry, "start"), dateMember(entry, "end"), entry.at("value").get<std::string>()});
    }
    for (const auto& entry : document.value("activitySummaries", nlohmann::json::array())) {
      const auto day = parseDay(entry.at("date").get<std::string>());
      if (!day) return "The health data file " + file.string() + " has a summary without a day";
      // An absent figure becomes 0, but one of the wrong type throws and rejects the whole file.
      readSummaries.push_back({*day, entry.value("activeEnergyBurned", 0.0), entry.value("appleStandHours", 0.0),
                               entry.value("appleExerciseTime", 0.0)});
    }
  } catch (const nlohmann::json::exception&) {
    return "The health data file " + file.string() + " has an entry of the wrong form";
  }
  // Everything was gathered in local lists first, so each error return above leaves the previous
  // samples untouched.
  std::lock_guard lock(mutex_);
  steps = std::move(readSteps);
  sleep = std::move(readSleep);
  activitySummaries = std::move(readSummaries);
  return std::nullopt;
}

bool HKHealthStore::isHealthDataAvailable() {
  auto& contents = HealthStoreContents::shared();
  std::lock_guard lock(contents.mutex());
  return contents.available;
}

void HKHealthStore::requestAuthorization(const std::vector<std::string>&, const std::vector<std::string>& read,
                                         std::function<void(bool, std::optional<std::string>)> completion) {
  auto& contents = HealthStoreContents::shared();
  bool available = false;
  {
    std::lock_guard lock(contents.mutex());
    available = contents.available;
    if (available) {
      // Records that the question was put, whatever grantsAccess says. The completion's true
      // likewise means only that health data is available, not that access was granted.
      contents.accessAsked = true;
      contents.readTypesAsked = read;
    }
  }
  HealthQueue::shared().post([completion = std::move(completion), available] {
    if (available) return completion(true, std::nullopt);
    completion(false, std::string("Health data is unavailable on this device"));
  });
}

void HKHealthStore::preferredUnits(
    const std::vector<std::string>& quantityTypes,
    std::function<void(std::map<std::string, std::string>, std::optional<std::string>)> completion) {
  auto& contents = HealthStoreContents::shared();
  std::map<std::string, std::string> units;
  {
    std::lock_guard lock(contents.mutex());
    if (contents.answer == HealthStoreContents::Answer::never) return;
    for (const auto& type : quantityTypes) {
      // Types other than the step count are left out of the map, so callers must expect missing
      // keys.
      if (type == HKIdentifier::stepCount) units[type] = contents.preferredStepUnit;
    }
  }
  HealthQueue::shared().post([completion = std::move(completion), units = std::move(units)]() mutable {
    completion(std::move(units), std::nullopt);
  });
}

void HKHealthStore::executeQuantitySampleQuery(const std::string& identifier, const std::string&, Date start, Date end,
                                               HKSampleResults<HKQuantitySample> results) {
  // Capturing by reference works because answer calls the selection before it returns; only the
  // results callback outlives this call.
  answer<HKQuantitySample>(std::move(results), [&](HealthStoreContents& contents) {
    return identifier == HKIdentifier::stepCount ? overlapping(contents.steps, start, end)
                                                 : std::vector<HKQuantitySample>{};
  });
}

void HKHealthStore::executeCategorySampleQuery(const std::string& identifier, Date start, Date end,
                                               HKSampleResults<HKCategorySample> results) {
  answer<HKCategorySample>(std::move(results), [&](HealthStoreContents& contents) {
    // An identifier the store holds no samples for gives an empty list, not an error.
    return identifier == HKIdentifier::sleepAnalysis ? overlapping(contents.sleep, start, end)
                                                     : std::vector<HKCategorySample>{};
  });
}

void HKHealthStore::executeActivitySummaryQuery(const DateComponents& start, const DateComponents& end,
                                                HKSampleResults<HKActivitySummary> results) {
  answer<HKActivitySummary>(std::move(results), [&](HealthStoreContents& contents) {
    std::vector<HKActivitySummary> found;
    for (const auto& summary : contents.activitySummaries) {
      const auto key = dayKey(summary.day);
      // Both ends count: from 2024-02-28 to 2024-03-01, the key (2024, 2, 29) lies between them
      // because the month decides before the day. Summaries keep their stored order.
      if (key >= dayKey(start) && key <= dayKey(end)) found.push_back(summary);
    }
    return found;
  });
}

}  // namespace platform
