#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/date.h"
#include "src/network/records/notification_time_data_model.h"

namespace app {

// How far the stored schedule has been read.
enum class ScheduleLoad { running, loaded, failedInTransport };

// The daily notification window as the schedule screen edits it: the choice, the two times as
// they are sent, the time zone, and whether Save may go.
class NotificationScheduleRules {
 public:
  explicit NotificationScheduleRules(platform::Date createdAt) : fromTime(createdAt) {}

  // The stored schedule; its start, read as today at that time, bounds the end picker.
  void fill(const NotificationTimeModel& model, platform::Date now);
  void chooseAllDay();
  void chooseCustomWindow();
  void pickStart(platform::Date date);
  void pickEnd(platform::Date date);

  // The message that refuses Save, in the order the screen checks; none when it may go. Makes
  // the type follow the choice, and clears both times for a window of all day.
  std::optional<std::string> prepareSave();
  // The five texts Save sends.
  std::map<std::string, std::string> body() const;

  // "HH:mm" read in the device's time zone on the day of `now`, written as
  // "yyyy-MM-dd'T'HH:mm:ss"; the current instant when the text does not read.
  static std::string windowText(const std::string& timeText, platform::Date now);
  // The instant written as the button shows it, "HH:mm".
  static std::string buttonText(platform::Date date);

  ScheduleLoad load = ScheduleLoad::running;
  std::string toTimeSelected;
  std::string fromTimeSelected;
  std::string timeZone;
  platform::Date fromTime;
  bool isCustomTime = false;
  std::string type = "ALL_DAY";
  std::int64_t notificationId = 0;
  // The button titles of the loaded window, as stored.
  std::string startText = "00:00";
  std::string endText = "00:00";
};

// Whether the stored window `held` is the one a Save sent as `sent` (its body): the same choice
// and zone, and for a custom window the same start and end, which the back end gives back as
// "HH:mm".
bool holdsSchedule(const NotificationTimeModel& held, const std::map<std::string, std::string>& sent);

// What the screen tells where a read shows its Save stored.
inline constexpr const char* scheduleSavedText = "Notification schedule saved successfully";

inline constexpr const char* scheduleStillLoadingText = "Please wait, your notification schedule is still loading.";
inline constexpr const char* scheduleNotLoadedText =
    "Your notification schedule could not be loaded. Please go back and try again.";

}  // namespace app
