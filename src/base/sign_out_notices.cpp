#include "src/base/sign_out_notices.h"

#include <map>

#include "platform/foundation/run_loop.h"

namespace app {
namespace {

std::map<std::string, std::function<std::optional<std::string>()>>& notices() {
  static std::map<std::string, std::function<std::optional<std::string>()>> registered;
  return registered;
}

}  // namespace

void SignOutNotices::add(const std::string& name, std::function<std::optional<std::string>()> notice) {
  VELM_ASSERT_MAIN_THREAD();
  notices()[name] = std::move(notice);
}

std::vector<std::string> SignOutNotices::pending() {
  VELM_ASSERT_MAIN_THREAD();
  std::vector<std::string> texts;
  for (const auto& [name, notice] : notices()) {
    if (!notice) continue;
    if (auto text = notice()) texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace app
