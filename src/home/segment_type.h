#pragma once

namespace app {

// The segment the home task table shows.
enum class SegmentType { Pending, Completed, Flare };

}  // namespace app
