#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/demo_study.h"
#include "server/study_state.h"

namespace study_server {

// The status numbers of the study list, as the app routes by them.
struct StudyStatus {
  static constexpr std::int64_t invited = 0;
  static constexpr std::int64_t screening = 1;
  static constexpr std::int64_t screened = 2;  // waiting for the study team's review
  static constexpr std::int64_t approved = 3;
  static constexpr std::int64_t notEligible = 5;  // turned down by the review
  static constexpr std::int64_t disqualified = 7;  // by a screening answer
  static constexpr std::int64_t enrolled = 9;  // consented
};

// Where a participant stands in the demo study.
struct Participation {
  std::int64_t status = StudyStatus::invited;
  std::optional<std::int64_t> screenedAt;
  std::optional<std::int64_t> enrolledAt;
  std::int64_t screeningPhotos = 0;
};

// Reads the participant's standing, first moving a screened participant with photographs to
// approved once the approval delay has passed.
Participation participation(StudyState& state, std::int64_t userId);
void setStatus(StudyState& state, std::int64_t userId, std::int64_t status);
// Refuses, with a 403 in words and nothing read into being, a participant who has not consented
// to the study: before the screening, while it is reviewed, and once turned down or disqualified.
void requireEnrolled(StudyState& state, std::int64_t userId);
// Refuses, with a 400 in words, a study id sent that is not of the study the participant takes
// part in (the app sends the one its sign-in was told).
void requireOwnStudy(StudyState& state, std::int64_t userId, const std::string& sent);

// The study's days are days in UTC, the first the day of enrolment: its start (UTC midnight).
inline std::int64_t firstStudyDay(std::int64_t enrolledAt) { return enrolledAt - enrolledAt % day; }
// The instant every reply names a study day by (from its start): its noon in UTC, whose date is
// that day's in every zone from twelve hours behind UTC to eleven ahead. The app dates a task by
// its own zone's day, so every zone the study offers (Los Angeles to Tokyo) shows a task on the
// same days; further east (Auckland, Tonga) every day shows a day late.
inline std::int64_t studyDayNoon(std::int64_t dayStart) { return dayStart + day / 2; }

// A study week's tasks are open from the moment its first day begins in the easternmost zone
// those days are written for (twelve hours ahead of UTC) to the moment its last day, the one a
// task is shown available till, ends in the westernmost (twelve hours behind): on every one of
// its days, wherever the phone is, a task of the week is open. Neighbouring weeks overlap by a day.
inline std::int64_t weekOpensAt(std::int64_t weekStart) { return weekStart - day / 2; }
inline std::int64_t weekClosesAt(std::int64_t weekStart) { return weekStart + week + day / 2; }
// A weekly task's status at `now`, as the task list names it.
inline const char* weeklyTaskStatus(std::int64_t weekStart, std::int64_t now, bool done) {
  if (done) return "completed";
  if (now < weekOpensAt(weekStart)) return "upcoming";
  return now < weekClosesAt(weekStart) ? "current" : "overdue";
}

}  // namespace study_server
