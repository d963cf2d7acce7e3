#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"

namespace app {

// The diary's way of writing lengths of time: "m:ss", or "h:mm:ss" from an hour on, in whole
// seconds; "0:00" for a negative or unknown length.
std::string clockText(double seconds);
// A voice entry's length as its row shows it: the clock text and " minutes".
std::string durationText(double seconds);
// How far playback has come, from 0 to 1; 0 while the length is unknown or zero.
double playbackFraction(double current, double duration);

// The pattern of the diary entries' dates, "2024-03-01 08:15:00.000".
inline constexpr const char* entryDatePattern = "yyyy-MM-dd HH:mm:ss.SSS";
// An entry date, read with en_US_POSIX in the device's time zone; none when it does not read.
std::optional<platform::Date> readEntryDate(const std::optional<std::string>& text);

// The day and month a diary row shows for an entry: "1st" and "Mar"; the current moment's when
// the entry's date is missing or does not read.
struct EntryDay {
  std::string day;
  std::string month;
};
EntryDay splitEntryDate(const std::optional<std::string>& text);
// The same for a moment of the phone's own (a recording kept on it).
EntryDay entryDay(platform::Date date);

// What every end of a session tells of the recordings kept on the phone that the study may lack:
// `notSent` never given or refused, `inDoubt` given with no answer that a reply or a read settled
// (the study may hold those). None when there are neither.
std::optional<std::string> recordingsKeptNotice(std::size_t notSent, std::size_t inDoubt);

// A kept recording's status as its row in My Diary tells it.
inline constexpr const char* recordingNotSentStatus = "Not sent";
inline constexpr const char* recordingInDoubtStatus = "May have been saved";

// The text without blanks, tabs and line breaks at either end.
std::string trimmedWhitespace(const std::string& text);

// Today as the back end's paths want it, "2024-03-01": Gregorian, en_US_POSIX, device time zone.
std::string backEndDay(platform::Date date);
// Every day `moment` falls on in some zone of the world (UTC-12 to UTC+14), and a day either side
// of them, earliest first, as the back end's paths want it: the days a back end, whatever its zone
// and however far its clock runs from the phone's (up to a day), may have filed what arrived then
// under. Four days, or five while the moment falls on three days across the zones (10:00 to 12:00
// UTC): no more than five reads.
std::vector<std::string> backEndDaysAround(platform::Date moment);

}  // namespace app
