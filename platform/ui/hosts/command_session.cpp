#include "platform/ui/hosts/command_session.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/work_under_way.h"
#include "platform/foundation/work_lineage.h"
#include "platform/graphics/animation.h"
#include "platform/net/http_client.h"
#include "platform/ui/driver/quoted.h"
#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/driver/screen_outline.h"
#include "platform/ui/rendering/snapshot.h"
#include "platform/ui/responder.h"
#include "platform/ui/signature_view.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The first word and the rest of the line.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
  const auto space = text.find_first_of(" \t");
  if (space == std::string_view::npos) return {text, {}};
  return {text.substr(0, space), trimmed(text.substr(space + 1))};
}

// The view a command aims at and the rest of the line: "#id", one word, or a text of several words
// in double quotes.
std::pair<std::string_view, std::string_view> splitTarget(std::string_view text) {
  if (text.starts_with('"')) {
    const auto closing = text.find('"', 1);
    if (closing != std::string_view::npos && closing > 1) {
      return {text.substr(1, closing - 1), trimmed(text.substr(closing + 1))};
    }
  }
  return splitWord(text);
}

// A number of seconds: finite and not negative.
std::optional<double> secondsIn(std::string_view text) {
  double seconds = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || !(seconds >= 0) || std::isinf(seconds)) {
    return std::nullopt;
  }
  return seconds;
}

// Real seconds `wait-for` allows when the script names none: generous, so that a script passes on
// a busy machine; it returns as soon as the text shows.
constexpr double defaultWaitForSeconds = 120;

struct AwaitedText {
  std::string text;
  double seconds = defaultWaitForSeconds;
};

// "TEXT [SECONDS]": a last word that reads as a number is the time allowed, so a text that ends
// in a number goes in double quotes ("Question 5 of 7").
std::optional<AwaitedText> awaitedTextIn(std::string_view argument) {
  if (argument.starts_with('"')) {
    const auto closing = argument.find('"', 1);
    if (closing == std::string_view::npos || closing == 1) return std::nullopt;
    AwaitedText awaited{std::string(argument.substr(1, closing - 1))};
    const auto rest = trimmed(argument.substr(closing + 1));
    if (rest.empty()) return awaited;
    const auto seconds = secondsIn(rest);
    if (!seconds) return std::nullopt;
    awaited.seconds = *seconds;
    return awaited;
  }
  if (argument.empty()) return std::nullopt;
  const auto space = argument.find_last_of(" \t");
  if (space != std::string_view::npos) {
    if (const auto seconds = secondsIn(argument.substr(space + 1))) {
      return AwaitedText{std::string(trimmed(argument.substr(0, space))), *seconds};
    }
  }
  return AwaitedText{std::string(argument)};
}

std::string secondsText(double seconds) {
  std::ostringstream text;
  text << seconds << (seconds == 1 ? " second" : " seconds");
  return text.str();
}

// The commands that touch the screen.
bool touchesTheScreen(std::string_view command) {
  for (const std::string_view touching : {"tap", "long-press", "type", "scroll", "pick", "slide", "draw"}) {
    if (command == touching) return true;
  }
  return false;
}

// The commands that only wait or look: what runs meanwhile is set going by the ones before.
bool onlyWaitsOrLooks(std::string_view command) {
  for (const std::string_view waiting : {"wait", "wait-for", "wait-for-gone", "settle", "snapshot"}) {
    if (command == waiting) return true;
  }
  return false;
}

std::vector<std::shared_ptr<ProgressHUD>> shownLoaders(const ScreenDriver& driver);

}  // namespace

CommandSession::Result CommandSession::execute(std::string_view line) {
  line = trimmed(line);
  if (line.empty() || line.starts_with('#')) return {};
  auto [command, argument] = splitWord(line);
  if (command == "quit") return {Outcome::quit, {}};
  if (command == "screen") {
    printScreen();
    return {};
  }
  std::optional<WorkLineage::Scope> setGoing;
  if (!onlyWaitsOrLooks(command)) setGoing.emplace();
  auto status = perform(command, argument);
  setGoing.reset();
  if (!status) return {Outcome::failed, status.error()};
  // Let what the command set going (posted work, completions) run before showing the screen.
  RunLoop::main().runUntilIdle();
  printScreen();
  return {};
}

DriverStatus CommandSession::perform(std::string_view command, std::string_view argument) {
  if (!touchesTheScreen(command)) return performOnce(command, argument);
  // A touch lands wherever the hit test finds a view that takes it, a tab beside a loading screen
  // too. One that cannot land while a loader shows (the loader over its view takes it, or what it
  // aims at comes with the reply) is tried again until it lands or no loader shows: a
  // participant waits for the loader.
  auto status = performOnce(command, argument);
  if (status || shownLoaders(driver_).empty()) return status;
  std::vector<std::shared_ptr<ProgressHUD>> loaders;
  const bool landed = RunLoop::main().runUntil(
      [&] {
        status = performOnce(command, argument);
        loaders = shownLoaders(driver_);
        return status || loaders.empty();
      },
      defaultSettleSeconds);
  if (landed) return status;
  return DriverError{"A loading indicator " + inQuotes(loaders.front()->label()->text().value_or("")) +
                     " still covers the screen after " + secondsText(defaultSettleSeconds) + ": " + status.error()};
}

DriverStatus CommandSession::performOnce(std::string_view command, std::string_view argument) {
  if (command == "tap") {
    if (argument.empty()) return DriverError{"tap needs a text or #id"};
    return driver_.tap(argument);
  }
  if (command == "long-press") {
    if (argument.empty()) return DriverError{"long-press needs a text or #id"};
    return driver_.longPress(argument);
  }
  if (command == "type") {
    auto [target, text] = splitWord(argument);
    if (target.empty()) return DriverError{"type needs a field (#id) and a text"};
    return driver_.type(target, text);
  }
  if (command == "alert") {
    if (argument.empty()) return DriverError{"alert needs a button title"};
    return driver_.tapAlertButton(argument);
  }
  if (command == "tap-around") return driver_.tapAroundAlert();
  if (command == "scroll") {
    auto [target, direction] = splitTarget(argument);
    if (target.empty() || direction.empty()) {
      return DriverError{"scroll needs a view (#id or its text) and a direction: up, down, left, right, top or bottom"};
    }
    return driver_.scroll(target, direction);
  }
  if (command == "pick" || command == "slide") {
    auto [target, value] = splitTarget(argument);
    if (target.empty() || value.empty()) {
      return DriverError{std::string(command) + " needs a view (#id or its text) and a value: " + std::string(command) +
                         (command == "pick" ? " #id ROW-TITLE or yyyy-MM-dd" : " #id NUMBER")};
    }
    return command == "pick" ? driver_.pick(target, value) : driver_.slide(target, value);
  }
  if (command == "back") return driver_.goBack();
  if (command == "delete") {
    // The keyboard's delete key, pressed N times: it deletes in the field that has the focus,
    // whatever lies over it.
    int times = 0;
    auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), times);
    if (error != std::errc() || end != argument.data() + argument.size() || times < 1) {
      return DriverError{"delete needs how many times to press the delete key, a whole number from 1: delete N"};
    }
    return driver_.pressDelete(times);
  }
  if (command == "done") {
    // The keyboard toolbar's Done button: the field being edited ends editing.
    auto focused = UIResponder::currentFirstResponder();
    if (!focused) return DriverError{"No field is being edited"};
    if (!focused->resignFirstResponder()) return DriverError{"The field being edited refused to end editing"};
    return driverDone();
  }
  if (command == "draw") {
    if (argument.empty()) return DriverError{"draw needs a signature pad (#id)"};
    auto pad = driver_.reach<SignatureView>(argument);
    if (!pad) return DriverError{pad.error()};
    // A looping scrawl across the middle of the pad, as a finger signs.
    const CGRect bounds = (*pad)->bounds();
    std::vector<CGPoint> stroke;
    for (int step = 0; step <= 24; ++step) {
      const CGFloat along = step / 24.0;
      stroke.push_back({bounds.width() * (0.1 + 0.8 * along),
                        bounds.height() * (0.5 + 0.3 * std::sin(along * 4 * std::numbers::pi))});
    }
    (*pad)->drawStroke(stroke);
    return driverDone();
  }
  if (command == "wait" || command == "background") {
    const auto seconds = secondsIn(argument);
    if (!seconds) {
      return DriverError{std::string(command) + " needs a number of seconds, not \"" + std::string(argument) + "\""};
    }
    if (command == "wait") {
      RunLoop::main().runFor(*seconds);
    } else {
      app_.spendTimeInBackground(*seconds);
    }
    return driverDone();
  }
  if (command == "wait-for" || command == "wait-for-gone") {
    const auto awaited = awaitedTextIn(argument);
    if (!awaited) {
      return DriverError{std::string(command) + " needs a text and may name the seconds it allows: " +
                         std::string(command) + " TEXT [SECONDS]"};
    }
    return waitFor(awaited->text, awaited->seconds, command == "wait-for-gone");
  }
  if (command == "settle") {
    const auto seconds = argument.empty() ? std::optional<double>(defaultSettleSeconds) : secondsIn(argument);
    if (!seconds) return DriverError{"settle may name the seconds it allows, not \"" + std::string(argument) + "\""};
    return settleScreen(driver_, *seconds);
  }
  if (command == "snapshot") {
    if (argument.empty()) return DriverError{"snapshot needs a file name"};
    return writeSnapshot(driver_, std::filesystem::path(argument));
  }
  return DriverError{"Unknown command \"" + std::string(command) +
                     "\" (commands: tap, type, delete, done, draw, alert, back, scroll, pick, slide, wait, wait-for, wait-for-gone, settle, "
                     "background, snapshot, screen, quit)"};
}

DriverStatus CommandSession::waitFor(const std::string& text, double seconds, bool gone) {
  // Only what runs on the main loop changes the screen, so the outline is read between its turns.
  std::string shown;
  const bool reached = RunLoop::main().runUntil(
      [&] {
        shown = screenOutline(driver_);
        return (shown.find(text) != std::string::npos) != gone;
      },
      seconds);
  if (reached) return driverDone();
  return DriverError{"\"" + text + "\" did not " + (gone ? "go" : "appear") + " within " + secondsText(seconds) +
                     "; the screen shows:\n" + shown};
}

namespace {

// Down from the key window through shown views only, so each view need not look up its tree: one
// neither hidden nor clear under a shown one is shown (`ScreenDriver::isVisible`). Settling asks
// this at every turn of the loop.
void collectLoaders(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<ProgressHUD>>& loaders) {
  if (view->isHidden() || view->alpha() <= 0.01) return;
  if (auto loader = std::dynamic_pointer_cast<ProgressHUD>(view)) loaders.push_back(loader);
  for (const auto& subview : view->subviews()) collectLoaders(subview, loaders);
}

std::vector<std::shared_ptr<ProgressHUD>> shownLoaders(const ScreenDriver& driver) {
  std::vector<std::shared_ptr<ProgressHUD>> loaders;
  if (auto window = driver.window()) collectLoaders(window, loaders);
  return loaders;
}

// What keeps the screen from having settled, as a sentence; empty once it has. `lookAhead` is
// when a step the last command put off must fall due to be waited for.
std::string stillUnderWay(const ScreenDriver& driver, Date lookAhead) {
  std::vector<std::string> busy;
  if (!Clock::current().isManual() && WorkLineage::newestHasWorkDue(lookAhead)) {
    busy.push_back("a step the last command set going has not run yet");
  }
  if (const auto requests = HTTPClient::requestsInFlight(); !requests.empty()) {
    std::string named;
    for (const auto& request : requests) named += (named.empty() ? "" : ", ") + request;
    busy.push_back(std::to_string(requests.size()) + (requests.size() == 1 ? " request is" : " requests are") +
                   " not answered (" + named + ")");
  }
  for (const auto& work : WorkUnderWay::names()) busy.push_back(work + " is not answered");
  for (const auto& loader : shownLoaders(driver)) {
    busy.push_back("a loading indicator " + inQuotes(loader->label()->text().value_or("")) + " is shown");
  }
  // A ring counting up on a screen that has been left does not keep the one shown from settling.
  const auto shown = [&](const CALayer& layer) { return driver.showsLayer(layer); };
  if (const auto end = AnimationsUnderWay::lastEnd(shown); end && !Clock::current().isManual()) {
    busy.push_back("an animation is under way");
    // The loop sleeps until work falls due; this wakes it when the animation ends.
    RunLoop::main().postAt(*end, [] {});
  }
  std::string sentence;
  for (const auto& part : busy) sentence += (sentence.empty() ? "" : ", ") + part;
  return sentence;
}

}  // namespace

DriverStatus settleScreen(const ScreenDriver& driver, double seconds) {
  const Date lookAhead = Date::now().addingTimeInterval(putOffStepSeconds);
  std::string busy;
  const bool settled = RunLoop::main().runUntil(
      [&] {
        busy = stillUnderWay(driver, lookAhead);
        return busy.empty();
      },
      seconds);
  if (settled) return driverDone();
  return DriverError{"The screen did not settle within " + secondsText(seconds) + ": " + busy};
}

DriverStatus writeSnapshot(const ScreenDriver& driver, const std::filesystem::path& file) {
  auto window = driver.window();
  if (!window) return DriverError{"There is no window to snapshot"};
  if (auto settled = settleScreen(driver); !settled) return settled;
  if (!renderSnapshot(*window, file)) return DriverError{"The snapshot could not be written to " + file.string()};
  return driverDone();
}

void CommandSession::printScreen() { output_ << screenOutline(driver_) << std::flush; }

}  // namespace platform
