#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Work handed to another thread whose outcome comes back on the main queue (a health-store
// query), for a host that waits until the screen has settled. Its ticket is taken as the work is
// handed over and given up once the main queue has run the turn the outcome was posted before: by
// then whatever the outcome started (the next query, a request) is under way in its own right.
class WorkUnderWay {
 public:
  class Ticket {
   public:
    explicit Ticket(std::string what);
    ~Ticket();
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

   private:
    std::size_t id_;
  };

  // `what` names the work for a host that tells what it still waits for.
  static std::shared_ptr<Ticket> take(std::string what);
  // Gives `ticket` up on a later turn of the main queue, after what was posted there before now;
  // callable from any thread.
  static void giveUpOnMain(std::shared_ptr<Ticket> ticket);
  // What is under way now, by name.
  static std::vector<std::string> names();
};

}  // namespace platform
