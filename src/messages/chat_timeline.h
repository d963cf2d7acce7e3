#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/cloud/firestore.h"
#include "platform/foundation/date.h"

namespace app {

// The chat's messages by day: one section per day key, oldest day first, each day's messages in
// the listener's order.
struct ChatTimeline {
  std::vector<std::string> sortedArray;
  std::map<std::string, std::vector<platform::DocumentSnapshot>> documentsSortedByDate;

  // Groups the documents by the day of their "createdAt". A document without a time-stamp
  // "createdAt" (a just-sent message whose server time is pending, or a stray document) is left
  // out; the others still show.
  static ChatTimeline group(const std::vector<platform::DocumentSnapshot>& documents);

  bool empty() const { return sortedArray.empty(); }
  // The message of the row; null when the day or row does not exist.
  const platform::DocumentSnapshot* document(int section, int row) const;
};

// "MM/dd/yyyy" of the date in the device's time zone: the day a message belongs to.
std::string chatDayKey(platform::Date date);
// "hh:mm a" of the date in the device's time zone.
std::string chatTimeOfDay(platform::Date date);

}  // namespace app
