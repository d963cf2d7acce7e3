#include "platform/foundation/work_under_way.h"

#include <map>
#include <mutex>

#include "platform/foundation/run_loop.h"

namespace platform {
namespace {

struct Tickets {
  std::mutex lock;
  std::map<std::size_t, std::string> held;
  std::size_t next = 0;
};

Tickets& tickets() {
  // Never destroyed: a ticket the main queue still holds at exit is given up after the statics go.
  static auto* all = new Tickets;
  return *all;
}

}  // namespace

WorkUnderWay::Ticket::Ticket(std::string what) {
  auto& all = tickets();
  std::lock_guard guard(all.lock);
  id_ = all.next++;
  all.held[id_] = std::move(what);
}

WorkUnderWay::Ticket::~Ticket() {
  auto& all = tickets();
  std::lock_guard guard(all.lock);
  all.held.erase(id_);
}

std::shared_ptr<WorkUnderWay::Ticket> WorkUnderWay::take(std::string what) {
  return std::make_shared<Ticket>(std::move(what));
}

void WorkUnderWay::giveUpOnMain(std::shared_ptr<Ticket> ticket) {
  // The turn's work is dropped with the ticket in it when it has run, or when a test empties the
  // queue unrun.
  RunLoop::main().post([ticket = std::move(ticket)] {});
}

std::vector<std::string> WorkUnderWay::names() {
  auto& all = tickets();
  std::lock_guard guard(all.lock);
  std::vector<std::string> names;
  for (const auto& [id, what] : all.held) names.push_back(what);
  return names;
}

}  // namespace platform
