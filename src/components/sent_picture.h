#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/data.h"

namespace app {

// The picture a save sent, kept while its outcome is unknown (no reply came, or one that could not
// be read). The server keeps a picture's bytes as they came, so a read that shows these bytes
// where the save sent them proves the save stored, whatever the reply said or failed to say; a
// count cannot, when the place held a picture before.
class SentPicture {
 public:
  // The picture as the body carried it, in Base64; none when the text is no Base64.
  static std::optional<SentPicture> fromBase64(std::string_view text);

  // Whether `stored`, the bytes of a picture the server holds where the save sent it, is this one.
  bool isStoredAs(const platform::Data& stored) const { return !bytes_.empty() && stored == bytes_; }

 private:
  explicit SentPicture(platform::Data bytes) : bytes_(std::move(bytes)) {}
  platform::Data bytes_;
};

}  // namespace app
