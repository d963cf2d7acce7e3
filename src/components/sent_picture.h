#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/data.h"
#include "src/components/stored_picture_request.h"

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

// Asks for the pictures at `paths` one after the other, under the loading indicator and without an
// alert, and tells `found` whether one of them is `sent`: false when none is, a download fails or there is no
// path. `found` runs once, on the main loop, while `owner` lives.
template <typename Owner>
void lookForSentPicture(const std::shared_ptr<Owner>& owner, StoredPictureSource source, std::vector<std::string> paths,
                        SentPicture sent, std::function<void(Owner&, bool)> found) {
  if (!owner) return;
  if (paths.empty()) return found(*owner, false);
  const std::string path = paths.front();
  paths.erase(paths.begin());
  std::weak_ptr<Owner> weak = owner;
  requestForScreen<Owner, platform::Data>(
      owner, routerStart(storedPictureRoute(source, path), RouterSend::data), storedPictureDecoder(source),
      [weak, source, paths, sent, found](Owner& alive, const platform::Data& bytes) {
        if (sent.isStoredAs(bytes)) return found(alive, true);
        lookForSentPicture<Owner>(weak.lock(), source, paths, sent, found);
      },
      [found](Owner& alive, const RequestFailure&) { found(alive, false); },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

}  // namespace app
