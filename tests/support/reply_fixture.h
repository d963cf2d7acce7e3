#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// The body of tests/support/fixtures/<caseName>.json, the realistic reply of one catalogue
// case. Fails the running test when the file cannot be read.
std::string replyFixture(std::string_view caseName);

// The folder of the reply fixtures, tests/support/fixtures, found from any working folder.
std::filesystem::path replyFixturesFolder();

}  // namespace testing_support
