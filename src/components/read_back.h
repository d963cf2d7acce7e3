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

// What the server shows, read after a save whose reply was lost: the save stored; not held where
// it went (an earlier picture held there proves nothing of the last one); nothing known, since
// the read (or a picture's download) failed too; or read, and nothing in it can tell (entries
// just like it, more than the phone kept of those there before): no read ever will.
enum class ReadBack { stored, absent, unread, cannotTell };

// What a read shows where the save went: a record there, which proves a save that sent no
// picture (a consent); or the addresses of the pictures held there, which prove a picture's save
// only when one of them holds the bytes it sent.
struct HeldThere {
  bool recordHeld = false;
  std::vector<std::string> pictures = {};
  // Something there may be the thing and nothing tells: unless it is proved held, it is not
  // proved missing either.
  bool cannotTell = false;
};

// The way to one stored file by its address: the request that fetches it, and the decoder of the
// bytes it brings.
struct StoredFileRead {
  std::function<RequestStart(const std::string&)> start = nullptr;
  ReplyDecoder<platform::Data> decode = nullptr;
};

// A thing the server keeps as a file of its own (a recording), at an address its read gives back
// (`HeldThere::pictures`): how such a file is fetched, and whether the bytes fetched are the very
// thing sent. A read that shows the thing named (`HeldThere::recordHeld`) proves it held.
struct SentFile {
  StoredFileRead read;
  std::function<bool(const platform::Data&)> isSent = nullptr;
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
  // In place of `sent`, for a thing kept as a file of its own.
  std::optional<SentFile> file = std::nullopt;
};

// A stored file's download (a picture, a recording) that takes a reply with a status past 2xx for
// one that brought no file, whatever its body says (a gateway's "Not Found"): a failed download,
// never an earlier file.
inline ReplyDecoder<platform::Data> storedFileDownload(ReplyDecoder<platform::Data> decode) {
  return [decode = std::move(decode)](const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                      const ModelCallback<platform::Data>& done) {
    if (response && response->statusCode / 100 != 2) return done(std::nullopt, std::nullopt, "No file came back.");
    decode(body, response, failure, done);
  };
}

// Downloads the files at `addresses` one after the other by `read` and tells `found` whether one
// holds what was sent (`isSent`): true at the first that does, false when none does, none when a
// download failed first. No offline alert: a read after a lost reply says nothing of its own.
template <typename Owner>
void findSentBytes(const std::shared_ptr<Owner>& owner, StoredFileRead read, std::vector<std::string> addresses,
                   std::function<bool(const platform::Data&)> isSent,
                   std::type_identity_t<std::function<void(Owner&, std::optional<bool>)>> found) {
  if (!owner) return;
  if (addresses.empty()) return found(*owner, false);
  const std::string address = addresses.front();
  addresses.erase(addresses.begin());
  std::weak_ptr<Owner> weak = owner;
  RequestStart start = read.start(address);
  ReplyDecoder<platform::Data> decode = read.decode;
  requestForScreen<Owner, platform::Data>(
      owner, std::move(start), std::move(decode),
      [weak, read = std::move(read), addresses, isSent, found](Owner& alive, const platform::Data& bytes) {
        if (isSent(bytes)) return found(alive, true);
        findSentBytes<Owner>(weak.lock(), read, addresses, isSent, found);
      },
      [found](Owner& alive, const RequestFailure&) { found(alive, std::nullopt); },
      {.offlineTitle = std::nullopt});
}

// Reads what the server holds after a save whose outcome is unknown (no reply came, or one that
// could not be read) and tells `settled`, once, on the main loop, while `owner` lives. A picture
// counts as stored only when the server holds its very bytes: a place that held a picture before
// proves nothing of the last one sent there.
template <typename Owner, typename Read>
void readBackBeforeLost(const std::shared_ptr<Owner>& owner, ReadBackRequest<Owner, Read> request,
                        std::type_identity_t<std::function<void(Owner&, ReadBack)>> settled) {
  if (!owner) return;
  // A picture sent is looked for as a file of its own among those held where it went.
  std::optional<SentFile> file = std::move(request.file);
  if (!file && request.sent) {
    file = SentFile{{[source = request.source](const std::string& path) {
                       return routerStart(storedPictureRoute(source, path), RouterSend::data);
                     },
                     storedFileDownload(storedPictureDecoder(request.source))},
                    [sent = *request.sent](const platform::Data& bytes) { return sent.isStoredAs(bytes); }};
  }
  std::weak_ptr<Owner> weak = owner;
  requestForScreen<Owner, Read>(
      owner, std::move(request.read), std::move(request.decode),
      [weak, shows = std::move(request.shows), file = std::move(file), settled](Owner& alive, Read reply) {
        const HeldThere there = shows(alive, reply);
        const ReadBack notFound = there.cannotTell ? ReadBack::cannotTell : ReadBack::absent;
        if (there.recordHeld || !file || there.pictures.empty()) {
          return settled(alive, there.recordHeld ? ReadBack::stored : notFound);
        }
        findSentBytes<Owner>(weak.lock(), file->read, there.pictures, file->isSent,
                             [settled, notFound](Owner& owner, std::optional<bool> found) {
                               settled(owner, !found ? ReadBack::unread : *found ? ReadBack::stored : notFound);
                             });
      },
      [settled](Owner& alive, const RequestFailure&) { settled(alive, ReadBack::unread); },
      {.offlineTitle = std::nullopt});
}

// Before anything of a thing in doubt goes again, the phone asks the back end. While a call under
// `key` has had no reply that settled it, `read` tells what the back end holds: the thing held as
// sent is settled as accepted and `held` runs, and nothing is sent; held nowhere (or an earlier
// picture where this one went), `send` sends it, as the very request first sent where nothing of
// it changed; a read that fails too sends nothing, the thing stays in doubt, and `unread` tells so,
// as does a read that can never tell, unless `cannotTell` is there to let the participant decide.
// The key goes along with what is sent, but no outcome rests on it: the study's back end ignores
// keys. A thing the participant left in doubt is read for too, as the back end may hold it; a thing
// the back end cannot hold goes at once.
template <typename Owner, typename Read>
void askBeforeSending(const std::shared_ptr<Owner>& owner, const std::shared_ptr<SubmissionKey>& key,
                      ReadBackRequest<Owner, Read> read, std::type_identity_t<std::function<void(Owner&)>> send,
                      std::type_identity_t<std::function<void(Owner&)>> held,
                      std::type_identity_t<std::function<void(Owner&)>> unread,
                      std::type_identity_t<std::function<void(Owner&)>> cannotTell = nullptr) {
  if (!owner) return;
  if (!key || !key->mayBeHeld()) return send(*owner);
  readBackBeforeLost<Owner, Read>(owner, std::move(read), [key, send, held, unread, cannotTell](Owner& alive,
                                                                                               ReadBack outcome) {
    if (outcome == ReadBack::cannotTell && cannotTell) return cannotTell(alive);
    if (outcome == ReadBack::unread || outcome == ReadBack::cannotTell) return unread(alive);
    if (outcome != ReadBack::stored) return send(alive);
    key->succeeded();
    held(alive);
  });
}

}  // namespace app
