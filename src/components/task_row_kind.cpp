/*
 * Maps a task's status text to its row kind by exact, case-sensitive comparison; an absent status
 * matches nothing.
 */
#include "src/components/task_row_kind.h"

namespace app {

std::optional<TaskRowKind> pendingRowKind(const std::optional<std::string>& taskStatus) {
  if (taskStatus == "overdue") return TaskRowKind::overdue;
  if (taskStatus == "current") return TaskRowKind::current;
  if (taskStatus == "upcoming") return TaskRowKind::upcoming;
  return std::nullopt;
}

}  // namespace app
