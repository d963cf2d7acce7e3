#include "platform/foundation/work_lineage.h"

#include <map>

namespace platform {

namespace {

// Touched on the main thread only: work posted from other threads carries no lineage.
struct Lineages {
  std::uint64_t newest = 0;
  std::uint64_t current = 0;
  std::uint64_t nextTicket = 0;
  // The newest lineage's work not yet run, by ticket: when it falls due, none for at once.
  std::map<std::uint64_t, std::optional<Date>> pending;
};

Lineages& lineages() {
  static Lineages state;
  return state;
}

}  // namespace

WorkLineage::Scope::Scope() : outer_(lineages().current) {
  Lineages& state = lineages();
  state.pending.clear();
  state.current = ++state.newest;
}

WorkLineage::Scope::~Scope() { lineages().current = outer_; }

WorkLineage::Detached::Detached() : outer_(lineages().current) { lineages().current = 0; }

WorkLineage::Detached::~Detached() { lineages().current = outer_; }

bool WorkLineage::newestHasWorkDue(Date by) {
  for (const auto& [ticket, deadline] : lineages().pending) {
    if (!deadline || *deadline <= by) return true;
  }
  return false;
}

RunLoop::Work WorkLineage::carry(RunLoop::Work work, std::optional<Date> deadline) {
  if (!RunLoop::isMainThread()) return work;
  Lineages& state = lineages();
  const std::uint64_t lineage = state.current;
  if (lineage == 0) return work;
  const std::uint64_t ticket = ++state.nextTicket;
  if (lineage == state.newest) state.pending.emplace(ticket, deadline);
  return [work = std::move(work), lineage, ticket] {
    Lineages& running = lineages();
    running.pending.erase(ticket);
    struct Restore {
      std::uint64_t outer;
      ~Restore() { lineages().current = outer; }
    } restore{running.current};
    running.current = lineage;
    work();
  };
}

void WorkLineage::forgetPending() { lineages().pending.clear(); }

}  // namespace platform
