/*
 * Runs a health sync as a chain of asynchronous steps: the days the back end holds, access to the
 * store, sleep, the step unit, steps, activity summaries, and then the upload or the delegate.
 * Each step starts the next from its reply, and the samples gather in one day list along the way.
 * Replies carry the number of their chain and are dropped once that chain has ended. Every way out
 * of a started chain has to pass through its ending, which also frees the flag that keeps other
 * services from syncing.
 */
#include "src/health/zoreda_zov_uzerevov_service.h"

#include <algorithm>

#include "platform/foundation/calendar.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/reachability.h"
#include "src/base/sign_in_return.h"
#include "src/components/screen_request.h"
#include "src/health/health_day_bounds.h"
#include "src/health/health_sync_window.h"
#include "src/health/health_upload_request.h"
#include "src/health/stored_participant.h"
#include "src/network/data_view_model.h"
#include "src/network/http_start.h"

namespace app {

using platform::Calendar;
using platform::Date;
using platform::Log;

namespace {

// Whether any service's sync is running; touched on the main queue only.
bool& syncRunning() {
  // One flag for the whole app, returned by reference so that callers can both read and set it.
  static bool running = false;
  return running;
}

}  // namespace

ZoredaZovUzerevovService::ZoredaZovUzerevovService() {
  // Where health data is unavailable the optional stays empty, and a sync stops before any query
  // would use it.
  if (platform::HKHealthStore::isHealthDataAvailable()) {
    reporter.emplace();
  } else {
    Log::info("The health store is not available on this device");
  }
}

bool ZoredaZovUzerevovService::isSyncRunning() { return syncRunning(); }

void ZoredaZovUzerevovService::requestAuthorization(std::function<void(bool, std::optional<std::string>)> completion) {
  if (!reporter) return;
  reporter->requestAuthorization(
      typesToWrite, {platform::HKIdentifier::stepCount, platform::HKIdentifier::sleepAnalysis, platform::HKIdentifier::activitySummary},
      [completion = std::move(completion)](bool success, std::optional<std::string> error) {
        // The answer is moved to the main queue here, so a completion may touch the chain's state
        // directly.
        platform::RunLoop::main().post([completion, success, error] { completion(success, error); });
      });
}

void ZoredaZovUzerevovService::requestHealthAuthorization() {
  requestAuthorization([](bool success, std::optional<std::string> error) {
    if (!success || error) Log::warning("Health access: " + error.value_or("error"));
  });
}

template <class Work>
void ZoredaZovUzerevovService::onMain(std::uint64_t chain, Work work) {
  // The chain is checked when the work runs, not when it is posted. If chain 3 timed out and chain
  // 4 has begun, a late reply of chain 3 finds the number 4 and does nothing.
  platform::RunLoop::main().post([self = shared_from_this(), chain, work = std::move(work)]() mutable {
    if (self->chainRunning_ && self->chain_ == chain) work(*self);
  });
}

void ZoredaZovUzerevovService::syncHealthData(bool daily) {
  dailySync = daily;
  if (!reporter) {
    Log::info("No health store to read");
    return tellParticipant(notAvailableText);
  }
  if (syncRunning()) {
    Log::info("A health-data sync is running already");
    return tellParticipant(busyText);
  }
  healthDataArr.clear();
  syncRunning() = true;
  chainRunning_ = true;
  // A new number for each run makes any reply still pending from an earlier one stale.
  ++chain_;
  readHeldDays();
}

void ZoredaZovUzerevovService::readHeldDays() {
  const auto participant = storedParticipant();
  // Without a participant there is nobody to ask about, so the window is made from no held days.
  if (!participant) return readStore({});
  const auto chain = chain_;
  // The session is noted when the request is made, so a refusal is judged against the session that
  // asked, not one begun since.
  routerStart(WebApiType::GetAppleHeathInfo(participant->userId, participant->studyId), RouterSend::data)(
      [self = shared_from_this(), chain, session = signedInSession()](ReplyBody body, ReplyResponse response,
                                                                      ReplyFailure failure) {
        DataViewModel::decodeHealthDaysHeld(
            body, response, failure,
            [self, chain, session](std::optional<HealthDaysHeldModel> held, std::optional<FailureModel> refusal,
                                   std::optional<std::string>) {
              self->onMain(chain, [held = std::move(held), refusal = std::move(refusal),
                                   session](ZoredaZovUzerevovService& service) {
                if (held) return service.readStore(held->data);
                // The participant who asked is led to sign in again, as from any screen.
                if (saysSessionEnded(refusal, session) && !service.dailySync) {
                  Log::warning("The session ended before the health sync");
                  // The chain ends before the session does, so the next sync is not turned away as
                  // busy.
                  service.endChain();
                  return endSessionAsTold(*session, refusal->error.message);
                }
                // The days held only widen the window; without them it is this zone's own.
                Log::info("The days the back end holds could not be read; syncing this zone's window");
                service.readStore({});
              });
            });
      });
}

void ZoredaZovUzerevovService::readStore(const std::vector<HealthDayHeld>& held) {
  const Calendar calendar = Calendar::current();
  const HealthSyncWindow window = dailySync ? HealthSyncWindow::daily(calendar, Date::now(), held)
                                            : HealthSyncWindow::manual(calendar, Date::now(), held);
  // Taken from the same calendar that splits the days, because the upload names this zone for
  // them.
  recordsZone_ = calendar.timeZone().identifier();
  days_.emplace(calendar, window.first, window.last);
  const auto chain = chain_;
  // One limit covers the access request and all the queries together; it does not start anew with
  // each step. The upload drops the day list, so a timer that fires while the upload is still
  // waiting finds none and leaves it alone.
  platform::RunLoop::main().postAfter(queryTimeLimit, [self = shared_from_this(), chain] {
    if (self->chainRunning_ && self->chain_ == chain && self->days_) {
      self->fail("The health store did not answer in time", readFailedText);
    }
  });
  // A store not yet asked answers every query with nothing, which an upload would confirm for
  // good; asking again once granted shows the participant nothing.
  requestAuthorization([self = shared_from_this(), chain](bool success, std::optional<std::string> error) {
    // This answer already arrives on the main queue, so it checks the chain itself instead of
    // posting once more.
    if (!self->chainRunning_ || self->chain_ != chain) return;
    if (!success || error) return self->fail("Health access: " + error.value_or("refused"), readFailedText);
    self->querySleep();
  });
}

void ZoredaZovUzerevovService::querySleep() {
  const auto chain = chain_;
  // A window can reach into tomorrow; the query stops at the present moment.
  reporter->executeCategorySampleQuery(
      platform::HKIdentifier::sleepAnalysis, days_->sleepStart(), std::min(days_->sleepEnd(), Date::now()),
      [self = shared_from_this(), chain](auto samples, std::optional<std::string> error) {
        self->onMain(chain, [samples = std::move(samples), error](ZoredaZovUzerevovService& service) {
          // No list at all means the query failed; an empty list is a valid answer and adds
          // nothing.
          if (!samples) return service.fail("Sleep query failed: " + error.value_or(""), readFailedText);
          service.days_->addSleep(*samples);
          service.queryStepUnits();
        });
      });
}

void ZoredaZovUzerevovService::queryStepUnits() {
  const auto chain = chain_;
  // The step query has to name a unit, so the preferred one is looked up first.
  reporter->preferredUnits({platform::HKIdentifier::stepCount}, [self = shared_from_this(), chain](
                                                                    auto units, std::optional<std::string> error) {
    self->onMain(chain, [units = std::move(units), error](ZoredaZovUzerevovService& service) {
      const auto unit = units.find(platform::HKIdentifier::stepCount);
      // A reply that lacks the step unit ends the sync even when it reports no error.
      if (error || unit == units.end()) {
        return service.fail("No preferred step unit: " + error.value_or(""), readFailedText);
      }
      service.querySteps(unit->second);
    });
  });
}

void ZoredaZovUzerevovService::querySteps(const std::string& unit) {
  const auto chain = chain_;
  reporter->executeQuantitySampleQuery(
      platform::HKIdentifier::stepCount, unit, days_->stepsStart(), std::min(days_->stepsEnd(), Date::now()),
      [self = shared_from_this(), chain](auto samples, std::optional<std::string> error) {
        self->onMain(chain, [samples = std::move(samples), error](ZoredaZovUzerevovService& service) {
          if (!samples) return service.fail("Step query failed: " + error.value_or(""), readFailedText);
          service.days_->addSteps(*samples);
          service.queryActivitySummaries();
        });
      });
}

void ZoredaZovUzerevovService::queryActivitySummaries() {
  const auto chain = chain_;
  const Calendar calendar = Calendar::current();
  const auto& texts = days_->dayTexts();
  // Summaries are asked for by calendar day, so a day text is turned into its parts: "2024-03-05"
  // gives year 2024, month 3, day 5. A text without a midnight falls back to today. The day list
  // must hold at least one day, as its first and last are read.
  const auto dayOf = [&](const std::string& text) {
    return calendar.dateComponents({Calendar::Component::year, Calendar::Component::month, Calendar::Component::day},
                                   healthDayMidnight(calendar, text).value_or(Date::now()));
  };
  healthStore.executeActivitySummaryQuery(
      dayOf(texts.front()), dayOf(texts.back()),
      [self = shared_from_this(), chain](auto summaries, std::optional<std::string> error) {
        self->onMain(chain, [summaries = std::move(summaries), error](ZoredaZovUzerevovService& service) {
          if (!summaries) return service.fail("Activity query failed: " + error.value_or(""), readFailedText);
          service.days_->addActivitySummaries(*summaries);
          service.finishReading();
        });
      });
}

void ZoredaZovUzerevovService::finishReading() {
  // Copied out now, because both the upload and the chain's end drop the day list.
  healthDataArr = days_->records();
  if (dailySync) {
    // Nothing read at all is what a store that withholds access answers: sending it would wipe
    // the days, and confirming it would leave them behind once access is given again.
    if (healthDataArr.empty()) {
      Log::info("No health samples in the days to sync; nothing is uploaded");
      return endChain();
    }
    return uploadHealthData();
  }
  // Ended before the delegate hears of it, so no sync counts as running during its call.
  endChain();
  if (auto receiver = delegate.lock()) receiver->didReceiveHealthData(healthDataArr);
}

void ZoredaZovUzerevovService::fail(const std::string& logLine, const std::string& participantText) {
  Log::warning(logLine);
  endChain();
  tellParticipant(participantText);
}

void ZoredaZovUzerevovService::tellParticipant(const std::string& participantText) {
  if (dailySync) return;
  // Told on a later turn, as a sync's outcome always comes after the tap that started it.
  platform::RunLoop::main().post([weak = delegate, text = participantText] {
    if (auto receiver = weak.lock()) receiver->healthSyncDidFail(text);
  });
}

void ZoredaZovUzerevovService::endChain() {
  // The chain's number, the records and their zone stay; clearing this flag is enough to drop late
  // replies, and the next sync raises the number.
  chainRunning_ = false;
  days_.reset();
  syncRunning() = false;
}

void ZoredaZovUzerevovService::uploadHealthData() {
  // Set from here until the reply, so the same service cannot send a second upload while one is
  // unanswered.
  if (isAPICalledHK) {
    Log::info("2nd time api called");
    return endChain();
  }
  isAPICalledHK = true;
  if (!platform::Reachability::shared().isReachable()) {
    // No request goes out, so no reply will clear the flag; it is cleared here, or later uploads
    // would be skipped.
    isAPICalledHK = false;
    Log::info("Please check network connection.");
    return endChain();
  }
  // The day list is dropped when the chain ends.
  days_.reset();
  Log::info("Uploading health data of " + std::to_string(healthDataArr.size()) + " days");
  // The chain keeps running until the reply comes, so other syncs are refused as busy during the
  // upload.
  httpStart(healthUploadRequest(healthDataArr, recordsZone_, upload_.key()))(
      [self = shared_from_this()](ReplyBody body, ReplyResponse response, ReplyFailure) {
        self->handleUploadReply(body, response);
      });
}

void ZoredaZovUzerevovService::handleUploadReply(const ReplyBody& body, const ReplyResponse& response) {
  isAPICalledHK = false;
  // No response counts as status 0, which lies outside 200 to 299 and so never confirms. A status
  // of 200 is not enough either: the body has to pass its own check.
  const int status = response ? response->statusCode : 0;
  const bool confirmed = status >= 200 && status < 300 && healthUploadSucceeded(body);
  Log::info("Health data upload answered with status " + std::to_string(status) + (confirmed ? ", confirmed" : ""));
  if (confirmed) upload_.succeeded();
  // Refused as too late, the next sync is a new upload under a new key rather than the same refusal.
  upload_.refused(status);
  endChain();
}

void registerHealthDataSync() {
  // Each call makes a new service, which is why the running flag is shared and not a member. It
  // must be owned by a shared pointer, since its steps take shared ownership of it.
  setHealthDataSyncFactory([] { return std::make_shared<ZoredaZovUzerevovService>(); });
}

}  // namespace app
