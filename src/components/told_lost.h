#pragma once

#include <optional>
#include <string>
#include <utility>

#include "src/base/alerts.h"

namespace app {

// Something the participant gave (a questionnaire's step, through `StepToldLost`) whose outcome is
// left unknown: no reply came, or one that could not be read. It is told as failed, though it may
// have reached the back end; the next read of what the back end holds settles it. A read that shows
// it stored takes back the alert that called it lost, from the screen or from behind the lock; one
// that does not leaves the alert standing. `Given` is what a read is held against: the question the
// step left.
template <typename Given>
class ToldLost {
 public:
  // `given` was told lost by `showAlert(title, message, button)`.
  void told(Given given, std::string title, std::string message, std::string button) {
    told_ = Told{std::move(given), std::move(title), std::move(message), std::move(button)};
  }
  // `given` leaves: its outcome is open until its reply comes.
  void leaving(Given given) { open_ = std::move(given); }
  void answered() { open_.reset(); }
  bool isOpen() const { return open_.has_value(); }
  // Whether anything waits for a read to settle it: told lost, or still without its reply.
  bool inDoubt() const { return told_ || open_; }

  // Whether a read proves stored what was told lost or is still without its reply; `shows` tells
  // whether the read shows one given thing stored.
  template <typename Shows>
  bool provesStored(const Shows& shows) const {
    return (told_ && shows(told_->given)) || (open_ && shows(*open_));
  }
  // A read settles what was told lost: where it `shows` it stored, the alert is taken back. Either
  // way it is forgotten, so a later read takes nothing back.
  template <typename Shows>
  void settledBy(const Shows& shows) {
    auto told = std::exchange(told_, std::nullopt);
    if (told && shows(told->given)) withdrawAlert(told->title, told->message, told->button);
  }

 private:
  struct Told {
    Given given;
    std::string title;
    std::string message;
    std::string button;
  };
  std::optional<Told> told_;
  std::optional<Given> open_;
};

}  // namespace app
