/*
 * Loads canned reply bodies from a folder compiled in as a macro; ADD_FAILURE marks the test
 * failed without stopping it, so the caller goes on with an empty body.
 */
#include "tests/support/reply_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

std::filesystem::path replyFixturesFolder() { return VELM_REPLY_FIXTURES_FOLDER; }

std::string replyFixture(std::string_view caseName) {
  auto path = replyFixturesFolder() / (std::string(caseName) + ".json");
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
