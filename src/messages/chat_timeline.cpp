/*
 * Groups chat messages into day sections for a table and formats their dates. A day's text key
 * joins the two containers: one holds the keys in display order, the other the messages under
 * each. A message is then looked up by its section and row number.
 */
#include "src/messages/chat_timeline.h"

#include <algorithm>

#include "src/base/date_helpers.h"
#include "src/base/chat_documents.h"

namespace app {

ChatTimeline ChatTimeline::group(const std::vector<platform::DocumentSnapshot>& documents) {
  ChatTimeline timeline;
  std::map<std::string, platform::Date> firstOfDay;
  for (const auto& document : documents) {
    const auto date = createdAt(document.data);
    if (!date) continue;
    const std::string key = chatDayKey(*date);
    if (!firstOfDay.count(key)) {
      // One message is enough to place a day, since days do not overlap. Sorting the keys as text
      // would put 01/01/2024 before 12/31/2023.
      firstOfDay.emplace(key, *date);
      timeline.sortedArray.push_back(key);
    }
    timeline.documentsSortedByDate[key].push_back(document);
  }
  // By the day's first message rather than by reading the key back, which the device's digits
  // could defeat.
  std::stable_sort(timeline.sortedArray.begin(), timeline.sortedArray.end(),
                   [&](const std::string& a, const std::string& b) {
                     return firstOfDay.at(a).timeIntervalSince1970() < firstOfDay.at(b).timeIntervalSince1970();
                   });
  return timeline;
}

const platform::DocumentSnapshot* ChatTimeline::document(int section, int row) const {
  if (section < 0 || row < 0 || static_cast<std::size_t>(section) >= sortedArray.size()) return nullptr;
  const auto day = documentsSortedByDate.find(sortedArray[static_cast<std::size_t>(section)]);
  if (day == documentsSortedByDate.end() || static_cast<std::size_t>(row) >= day->second.size()) return nullptr;
  // Points into the timeline's own vector, so it is good only until the timeline is replaced or
  // destroyed.
  return &day->second[static_cast<std::size_t>(row)];
}

std::string chatDayKey(platform::Date date) { return dateToString(date, "MM/dd/yyyy"); }

std::string chatTimeOfDay(platform::Date date) { return dateToString(date, "hh:mm a"); }

}  // namespace app
