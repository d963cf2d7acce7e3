/*
 * Finds what a tree of screens still holds unsent and words it for the participant. unsentNotices
 * starts the walk on the main thread; collect asks each screen that is a HoldsParticipantWords for
 * its things, passes over the settled ones and adds a sentence for the rest. The sentence builders
 * share named, which trims the title, so a thing is called the same wherever it is told.
 */
#include "src/base/unsent_words.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/foundation/run_loop.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/view_controller.h"
#include "src/base/session_store.h"

namespace app {
namespace {

// A missing text reads as empty, and an all-blank one is emptied by the first erase.
std::string trimmed(const std::optional<std::string>& text) {
  // isspace is undefined for a negative char, so each byte arrives as unsigned char.
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  std::string given = text.value_or("");
  given.erase(given.begin(), std::find_if_not(given.begin(), given.end(), blank));
  // base() turns the reverse hit into the position just past the last non-blank: for "Lunch  "
  // that is 5, and both trailing blanks go.
  given.erase(std::find_if_not(given.rbegin(), given.rend(), blank).base(), given.end());
  return given;
}

void collect(const std::shared_ptr<platform::UIViewController>& screen, std::set<const void*>& seen,
             std::vector<std::string>& notices) {
  // A screen may be reached by more than one path; its address in seen has it told once and ends
  // any loop.
  if (!screen || !seen.insert(screen.get()).second) return;
  if (const auto* holder = dynamic_cast<const HoldsParticipantWords*>(screen.get())) {
    for (const auto& thing : holder->unsentThings()) {
      // Saved, or left by the participant's word: each was told as it ended.
      if (thing.outcome == SendOutcome::saved || thing.outcome == SendOutcome::left) continue;
      notices.push_back(thing.notice());
    }
  }
  // A copy: a screen's answer must not be able to invalidate the walk.
  const auto children = screen->children();
  for (const auto& child : children) collect(child, seen, notices);
  // Only what this screen presents itself: a child answers with its ancestor's presentation too.
  const auto presented = screen->presentedViewController();
  if (presented && presented->presentingViewController() == screen) collect(presented, seen, notices);
}

}  // namespace

// Saved and left would also read as "not saved" here, which is why collect drops them first.
std::string UnsentThing::notice() const {
  // A thing in doubt is told at a session's end in the very words its form told it.
  const std::string outcomeText = outcome == SendOutcome::maybeSaved
                                      ? inDoubt() + "."
                                      : named() + (plural ? " were" : " was") + " not saved.";
  const std::string kept = keptOnPhone ? " It is kept on this phone for when you sign in again." : "";
  return outcomeText + kept;
}

std::string UnsentThing::inDoubt() const { return named() + " may have been saved"; }

std::string UnsentThing::savedAsFirstGiven() const { return named() + (plural ? " were" : " was") + " saved as first given"; }

std::string UnsentThing::isSaved() const { return named() + (plural ? " are" : " is") + " saved."; }

std::string UnsentThing::notSentAgain() const { return named() + (plural ? " were" : " was") + " not sent again"; }

std::string UnsentThing::named() const {
  const std::string given = trimmed(title);
  if (given.empty()) return whose + " " + what;
  return whose + " " + what + " '" + given + "'";
}

UnsentThing photographOf(const std::optional<std::string>& place, SendOutcome outcome) {
  // Without a place, "photograph of" would lead to nothing, so the plain noun is used.
  if (trimmed(place).empty()) return UnsentThing("photograph", std::nullopt, outcome);
  return UnsentThing("photograph of", place, outcome);
}

bool holdsTypedText(std::initializer_list<std::shared_ptr<platform::UITextField>> fields) {
  // Nothing is trimmed, so a single space counts as typed; null fields are skipped.
  return std::any_of(fields.begin(), fields.end(),
                     [](const auto& field) { return field && !field->text().value_or("").empty(); });
}

std::vector<UnsentThing> typedOnTheWayIn(std::initializer_list<std::shared_ptr<platform::UITextField>> fields,
                                         UnsentThing typed) {
  // With no login stored the flag reads false, so typed text still counts.
  if (Stored::loggedIn.valueOr(false) || !holdsTypedText(fields)) return {};
  return {std::move(typed)};
}

std::vector<std::string> unsentNotices(const std::shared_ptr<platform::UIViewController>& root) {
  VELM_ASSERT_MAIN_THREAD();
  std::set<const void*> seen;
  std::vector<std::string> notices;
  collect(root, seen, notices);
  return notices;
}

}  // namespace app
