#include "src/base/unsent_words.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/foundation/run_loop.h"

namespace app {
namespace {

struct Entry {
  std::weak_ptr<const void> owner;
  std::function<std::optional<std::string>()> told;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> added;
  return added;
}

}  // namespace

void UnsentWords::add(const std::weak_ptr<const void>& owner, std::function<std::optional<std::string>()> told) {
  VELM_ASSERT_MAIN_THREAD();
  auto& all = entries();
  std::erase_if(all, [](const Entry& entry) { return entry.owner.expired(); });
  all.push_back({owner, std::move(told)});
}

std::vector<std::string> UnsentWords::pending() {
  VELM_ASSERT_MAIN_THREAD();
  auto& all = entries();
  std::erase_if(all, [](const Entry& entry) { return entry.owner.expired(); });
  std::vector<std::string> texts;
  // A copy: a notice may not add or remove forms, but it must not be able to invalidate the walk.
  const auto living = all;
  for (const auto& entry : living) {
    if (!entry.told || entry.owner.expired()) continue;
    if (auto text = entry.told()) texts.push_back(std::move(*text));
  }
  return texts;
}

std::string notSavedNotice(std::string_view what, const std::optional<std::string>& title, bool inDoubt) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  std::string given = title.value_or("");
  given.erase(given.begin(), std::find_if_not(given.begin(), given.end(), blank));
  given.erase(std::find_if_not(given.rbegin(), given.rend(), blank).base(), given.end());
  const std::string outcome = inDoubt ? " may not have been saved." : " was not saved.";
  if (given.empty()) return "Your " + std::string(what) + outcome;
  return "Your " + std::string(what) + " '" + given + "'" + outcome;
}

}  // namespace app
