#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/data.h"
#include "src/components/screen_request.h"
#include "src/components/sent_picture.h"
#include "src/components/stored_picture_request.h"

namespace app {

// What the server shows, read after a save whose reply was lost: the save stored; an earlier
// picture held where the last one was sent, so the last one is not; nothing held there; or nothing
// known, since the read (or a picture's download) failed too.
enum class ReadBack { stored, earlierHeld, absent, unread };

// What a read shows where the save went: a record there, which proves a save that sent no
// picture (a consent); or the addresses of the pictures held there, which prove a picture's save
// only when one of them holds the bytes it sent.
struct HeldThere {
  bool recordHeld = false;
  std::vector<std::string> pictures = {};
};

// The read of what the server holds that every save whose reply was lost passes before a "lost"
// word: `read` decoded by `decode`, `shows` telling what it holds where the save went, and the
// last picture sent there (none for a save of no picture). The loader stays up through the read.
template <typename Owner, typename Read>
struct ReadBackRequest {
  RequestStart read = nullptr;
  ReplyDecoder<Read> decode = nullptr;
  std::function<HeldThere(Owner&, const Read&)> shows = nullptr;
  std::optional<SentPicture> sent = std::nullopt;
  StoredPictureSource source = StoredPictureSource::surveyImages;
};

// Downloads the pictures at `paths` one after the other and tells whether one holds `sent`.
template <typename Owner>
void findSentPicture(const std::shared_ptr<Owner>& owner, StoredPictureSource source, std::vector<std::string> paths,
                     SentPicture sent, std::function<void(Owner&, ReadBack)> settled) {
  if (!owner) return;
  if (paths.empty()) return settled(*owner, ReadBack::earlierHeld);
  const std::string path = paths.front();
  paths.erase(paths.begin());
  std::weak_ptr<Owner> weak = owner;
  requestForScreen<Owner, platform::Data>(
      owner, routerStart(storedPictureRoute(source, path), RouterSend::data), storedPictureDecoder(source),
      [weak, source, paths, sent, settled](Owner& alive, const platform::Data& bytes) {
        if (sent.isStoredAs(bytes)) return settled(alive, ReadBack::stored);
        findSentPicture<Owner>(weak.lock(), source, paths, sent, settled);
      },
      [settled](Owner& alive, const RequestFailure&) { settled(alive, ReadBack::unread); },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

// Reads what the server holds after a save whose outcome is unknown (no reply came, or one that
// could not be read) and tells `settled`, once, on the main loop, while `owner` lives. A picture
// counts as stored only when the server holds its very bytes: a place that held a picture before
// proves nothing of the last one sent there.
template <typename Owner, typename Read>
void readBackBeforeLost(const std::shared_ptr<Owner>& owner, ReadBackRequest<Owner, Read> request,
                        std::type_identity_t<std::function<void(Owner&, ReadBack)>> settled) {
  if (!owner) return;
  std::weak_ptr<Owner> weak = owner;
  requestForScreen<Owner, Read>(
      owner, std::move(request.read), std::move(request.decode),
      [weak, shows = std::move(request.shows), sent = std::move(request.sent), source = request.source,
       settled](Owner& alive, Read reply) {
        const HeldThere there = shows(alive, reply);
        if (!sent) return settled(alive, there.recordHeld ? ReadBack::stored : ReadBack::absent);
        if (there.pictures.empty()) return settled(alive, ReadBack::absent);
        findSentPicture<Owner>(weak.lock(), source, there.pictures, *sent, settled);
      },
      [settled](Owner& alive, const RequestFailure&) { settled(alive, ReadBack::unread); },
      {.offlineTitle = std::nullopt});
}

}  // namespace app
