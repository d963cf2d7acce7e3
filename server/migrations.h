#pragma once

#include <string_view>
#include <vector>

namespace study_server {

// The schema's migrations in order, the texts of server/migrations/*.sql (built into the
// program by CMake, so the server needs no file beside it).
const std::vector<std::string_view>& migrations();

}  // namespace study_server
