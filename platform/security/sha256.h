#pragma once

#include <memory>
#include <string_view>

#include "platform/foundation/data.h"

namespace platform {

// SHA-256 taken a piece at a time, so a large text is digested where it lies.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void add(std::string_view bytes);
  // The 32-byte digest of everything added; the digest ends with it.
  Data finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace platform
