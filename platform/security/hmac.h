#pragma once

#include <memory>
#include <string_view>

#include "platform/foundation/data.h"

namespace platform {

// HMAC-SHA1 (RFC 2104) of `message` under `key`: 20 bytes. Any key length, empty included.
Data hmacSha1(const Data& key, const Data& message);

// HMAC-SHA256 (RFC 2104, RFC 4231) taken a piece at a time, as `Sha256` is: a digest that only the
// holder of `key` can make, so a guess at the message cannot be checked against it. Any key
// length, empty included.
class HmacSha256 {
 public:
  explicit HmacSha256(const Data& key);
  ~HmacSha256();
  HmacSha256(const HmacSha256&) = delete;
  HmacSha256& operator=(const HmacSha256&) = delete;

  void add(std::string_view bytes);
  // The 32-byte tag of everything added; the tag ends with it.
  Data finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace platform
