#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What the open forms hold that has not reached the back end, so that a session ended under them
// (another phone's sign-in) says what was not saved instead of dropping it without a word. Each
// form adds itself once; its entry goes with it. The words stay in the form's memory only.
// Main thread only.
class UnsentWords {
 public:
  // `told` says what `owner` holds unsent, none while it holds nothing.
  static void add(const std::weak_ptr<const void>& owner, std::function<std::optional<std::string>()> told);
  // What every living form holds unsent, in the order they were added.
  static std::vector<std::string> pending();
};

// "Your note 'After lunch' was not saved.", or without the title when it has nothing but blanks;
// "may not have been saved" once a Submit went out unanswered (`inDoubt`), since the back end may
// hold it.
std::string notSavedNotice(std::string_view what, const std::optional<std::string>& title, bool inDoubt);

}  // namespace app
