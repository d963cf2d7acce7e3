#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/date.h"
#include "platform/foundation/run_loop.h"

namespace platform {

// What a host's command set going on the main loop. Work posted on the main thread while a
// lineage is current (during the command, or while work of that lineage runs) belongs to it, so
// a step the app puts off (an upload after the camera has closed) is known as the command's
// until it has run. A repeating timer's firings belong to none: they never end.
class WorkLineage {
 public:
  // Makes a new lineage the newest and current until the scope ends.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::uint64_t outer_;
  };

  // Keeps the work posted inside the scope out of every lineage.
  class Detached {
   public:
    Detached();
    ~Detached();
    Detached(const Detached&) = delete;
    Detached& operator=(const Detached&) = delete;

   private:
    std::uint64_t outer_;
  };

  // Whether work of the newest lineage waits on the main loop, posted to run at once or delayed
  // to no later than `by`.
  static bool newestHasWorkDue(Date by);

  // The loop's side: the work as it is to be queued, carrying the current lineage when it runs.
  static RunLoop::Work carry(RunLoop::Work work, std::optional<Date> deadline);
  // The loop dropped all its pending work.
  static void forgetPending();
};

}  // namespace platform
