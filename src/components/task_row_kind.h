#pragma once

#include <optional>
#include <string>

namespace app {

// How a task row looks: the three Pending states by the task's state, and the rows of the
// Completed and Flare segments.
enum class TaskRowKind { overdue, current, upcoming, completed, flare };

// The row kind of a Pending task by its exact state; none for any other state.
std::optional<TaskRowKind> pendingRowKind(const std::optional<std::string>& taskStatus);

}  // namespace app
