#pragma once

#include <string>

#include "src/network/http_task.h"

namespace app {

// The withdrawal as its form sends it: the reason written and the pad's drawing, JPEG in Base64.
inline TextParameters withdrawalBody(const std::string& reason, const std::string& signature) {
  return {{"reason", reason}, {"signature", signature}};
}

}  // namespace app
