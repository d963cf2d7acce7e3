#include "tests/support/reply_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string replyFixture(std::string_view caseName) {
  // The fixtures sit next to this file in the source tree.
  auto path = std::filesystem::path(__FILE__).parent_path() / "fixtures" / (std::string(caseName) + ".json");
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    ADD_FAILURE() << "no reply fixture " << path;
    return {};
  }
  std::ostringstream body;
  body << file.rdbuf();
  return body.str();
}

}  // namespace testing_support
