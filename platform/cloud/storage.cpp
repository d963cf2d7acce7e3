/*
 * Keeps uploaded objects as files in the cloud folder, beside a JSON index that decides which
 * objects exist and holds their content types. Uploads and download-address requests do their work
 * during the call and post only the outcome to the main loop. Both they and the static helpers go
 * through one shared store, which holds the index in memory and reloads it when the root changes.
 * The addresses handed out carry a prefix that the local host handler strips and decodes to find
 * the object again.
 */
#include "platform/cloud/storage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/cloud/cloud_folder.h"
#include "platform/cloud/firebase_app.h"
#include "platform/foundation/app_folders.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"

namespace platform {

namespace {

// Objects sit under "storage/" of the cloud folder, their content types in "storage.json".
class ObjectStore {
 public:
  static ObjectStore& shared() {
    static ObjectStore store;
    // Checked on every access, so callers should fetch the store anew instead of keeping the
    // reference. Reloading also drops scripted failures set under the previous root.
    if (store.index_.rootChanged()) store.load();
    return store;
  }

  // Returns none on success, else the error text. The bytes are written before the index is
  // touched, so a failed write adds no entry for an object without content.
  std::optional<std::string> put(const std::string& path, const Data& data, std::optional<StorageMetadata> metadata) {
    if (auto failure = take(uploadFailure_)) return failure;
    static const std::string unknownError = "An unknown error occurred, please check the server response.";
    const auto folder = objects();
    if (!folder) return unknownError;
    const auto file = *folder / path;
    std::error_code error;
    AppFolders::makeOwnerOnlyFolder(file.parent_path(), error);
    if (error ||
        !SecureFile::write(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))) {
      return unknownError;
    }
    const auto type = metadata ? metadata->contentType : std::nullopt;
    const auto failure = index_.update([&](nlohmann::json& stored) {
      // Rebuilds the map from the JSON passed in before adding the entry, so entries found there
      // but not yet in memory survive the rewrite.
      adopt(stored);
      contentTypes_[path] = type;
      stored = serialized();
    });
    if (failure) return unknownError;
    return std::nullopt;
  }

  std::optional<Data> object(const std::string& path) const {
    const auto folder = objects();
    // The index decides: a file on disk without an entry counts as no object.
    if (!contentTypes_.count(path) || !folder) return std::nullopt;
    std::ifstream stream(*folder / path, std::ios::binary);
    if (!stream) return std::nullopt;
    return Data(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }

  // None means no such object; an object stored without a type yields metadata whose content type
  // is empty.
  std::optional<StorageMetadata> metadata(const std::string& path) const {
    auto found = contentTypes_.find(path);
    if (found == contentTypes_.end()) return std::nullopt;
    return StorageMetadata{found->second};
  }

  std::vector<std::string> paths() const {
    std::vector<std::string> result;
    for (const auto& [path, type] : contentTypes_) result.push_back(path);
    return result;
  }

  std::optional<std::string> takeDownloadFailure() { return take(downloadFailure_); }
  void failUpload(std::string error) { uploadFailure_ = std::move(error); }
  void failDownload(std::string error) { downloadFailure_ = std::move(error); }

  void reset() {
    contentTypes_.clear();
    uploadFailure_.reset();
    downloadFailure_.reset();
    if (const auto folder = objects()) {
      std::error_code ignored;
      std::filesystem::remove_all(*folder, ignored);
    }
    index_.save(serialized());
  }

 private:
  static std::optional<std::filesystem::path> objects() {
    auto folder = CloudFolder::path();
    if (folder) *folder /= "storage";
    return folder;
  }
  static std::optional<std::string> take(std::optional<std::string>& failure) {
    auto taken = std::move(failure);
    // Moving from an optional leaves it engaged, so without this reset a scripted failure would
    // strike again on later calls.
    failure.reset();
    return taken;
  }

  void load() {
    uploadFailure_.reset();
    downloadFailure_.reset();
    adopt(index_.load());
    if (const auto folder = objects()) {
      for (const auto& [path, type] : contentTypes_) SecureFile::removeEarlierCopiesOf(*folder / path);
    }
  }
  void adopt(const nlohmann::json& stored) {
    contentTypes_.clear();
    // Anything but a JSON object is read as an empty index.
    if (!stored.is_object()) return;
    for (const auto& [path, type] : stored.items()) {
      contentTypes_[path] = type.is_string() ? std::optional<std::string>(type.get<std::string>()) : std::nullopt;
    }
  }
  // An object without a type is written as null instead of being left out, since its key is what
  // marks it as existing; `adopt` turns the null back into an empty type.
  nlohmann::json serialized() const {
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [path, type] : contentTypes_)
      stored[path] = type ? nlohmann::json(*type) : nlohmann::json(nullptr);
    return stored;
  }

  CloudFolder index_{"storage.json"};
  // Keyed by object path, a present key meaning the object exists; the value is empty when no type
  // was given.
  std::map<std::string, std::optional<std::string>> contentTypes_;
  std::optional<std::string> uploadFailure_;
  std::optional<std::string> downloadFailure_;
};

// Everything but RFC 3986's unreserved characters is escaped, "/" included, as object names in
// download addresses are.
std::string escapedObjectName(const std::string& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string escaped;
  // Unsigned, so bytes from 0x80 up stay valid for `isalnum` and index the hex table correctly.
  // "/" is 0x2F: the high half gives "2" and the low half 15 gives "F", so "a/b" becomes "a%2Fb".
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += hex[c >> 4];
      escaped += hex[c & 15];
    }
  }
  return escaped;
}

// The local path of a "file://" address, its percent escapes decoded; a plain path as it is.
std::string localPath(const std::string& fileURL) {
  const std::string scheme = "file://";
  if (fileURL.rfind(scheme, 0) != 0) return fileURL;
  std::string path;
  for (std::size_t i = scheme.size(); i < fileURL.size(); ++i) {
    // Only a complete escape is decoded: "a%20b" gives "a b", while "a%2" at the end or "a%zz"
    // stays as written.
    if (fileURL[i] == '%' && i + 2 < fileURL.size() && std::isxdigit(static_cast<unsigned char>(fileURL[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(fileURL[i + 2]))) {
      path += static_cast<char>(std::stoi(fileURL.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += fileURL[i];
    }
  }
  return path;
}

// Shared end of both upload calls. Missing data fails before the store is reached, so a scripted
// upload failure stays armed for the next upload. On success the completion gets the given
// metadata, or an empty one if none was given; on error it gets none.
void finishUpload(const std::string& path, const std::optional<Data>& data, std::optional<StorageMetadata> metadata,
                  StorageCompletion completion) {
  std::optional<std::string> error = data ? ObjectStore::shared().put(path, *data, metadata)
                                          : std::optional<std::string>("The file couldn't be opened.");
  RunLoop::main().post([metadata = error ? std::nullopt : std::optional(metadata.value_or(StorageMetadata{})), error,
                        completion = std::move(completion)] {
    if (completion) completion(metadata, error);
  });
}

}  // namespace

StorageReference StorageReference::child(const std::string& path) const {
  std::string joined = path_;
  std::size_t start = 0;
  // Runs up to and including the end position, where `substr` still returns an empty piece; the
  // last step moves past the end and stops the loop. ".." is dropped, not resolved: "a//b/../c"
  // under "root" gives "root/a/b/c".
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const std::string piece = path.substr(start, end - start);
    // "." and ".." name no object; kept, they would climb out of the store's folder.
    if (!piece.empty() && piece != "." && piece != "..") joined += (joined.empty() ? "" : "/") + piece;
    start = end + 1;
  }
  return StorageReference(joined);
}

void StorageReference::putData(const Data& data, std::optional<StorageMetadata> metadata,
                               StorageCompletion completion) const {
  finishUpload(path_, data, std::move(metadata), std::move(completion));
}

void StorageReference::putFile(const std::string& fileURL, std::optional<StorageMetadata> metadata,
                               StorageCompletion completion) const {
  const std::string local = localPath(fileURL);
  std::optional<Data> data;
  // The regular-file check matters because on some systems a directory opens as a stream too. An
  // empty file still yields data, so it uploads as an empty object.
  if (std::ifstream stream{local, std::ios::binary}; stream && std::filesystem::is_regular_file(local)) {
    data = Data(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  finishUpload(path_, data, std::move(metadata), std::move(completion));
}

void StorageReference::downloadURL(DownloadURLCompletion completion) const {
  // Taken before the existence check, so a scripted failure is used up and reported even when the
  // object is missing.
  auto error = ObjectStore::shared().takeDownloadFailure();
  std::optional<std::string> url;
  if (!error && !ObjectStore::shared().object(path_)) error = "Object " + path_ + " does not exist.";
  if (!error) {
    const auto& options = FirebaseApp::options();
    // The base must end in "/", as the rest is appended directly. `serveDownloads` builds the same
    // prefix, so change both together.
    url = options.storageDownloadBaseURL + "v0/b/" + options.storageBucket + "/o/" + escapedObjectName(path_) +
          "?alt=media";
  }
  RunLoop::main().post([url, error, completion = std::move(completion)] {
    if (completion) completion(url, error);
  });
}

void Storage::serveDownloads() {
  const auto& options = FirebaseApp::options();
  const std::string base = options.storageDownloadBaseURL;
  const auto hostStart = base.find("://");
  if (hostStart == std::string::npos) return;
  const auto pathStart = base.find('/', hostStart + 3);
  // Takes the text between "://" and the next "/", or to the end without one; a port stays part of
  // it. With "https" the marker is at 5, so the host starts at 8.
  const std::string host = base.substr(hostStart + 3, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart - 3);
  const std::string prefix = base + "v0/b/" + options.storageBucket + "/o/";
  // The prefix is captured by value because the handler outlives this call; options changed later
  // need a new registration.
  HTTPClient::registerLocalHost(host, [prefix](const URLRequest& request) {
    HTTPReply reply;
    // Starts as a 404 with an empty body, which each early return below sends unchanged.
    reply.response = HTTPURLResponse{request.url, 404, {}};
    reply.data = Data();
    if (request.url.rfind(prefix, 0) != 0 || request.method != "GET") return reply;
    // Cuts off the query. Without a "?" the length becomes huge and `substr` stops at the end of
    // the address.
    const std::string escaped = request.url.substr(prefix.size(), request.url.find('?', prefix.size()) - prefix.size());
    // The scheme is added because `localPath` decodes escapes only in text that starts with it.
    const std::string path = localPath("file://" + escaped);
    // Only what the store holds, by its own name: no escape climbs out of its folder.
    if (StorageReference().child(path).fullPath() != path) return reply;
    auto object = ObjectStore::shared().object(path);
    if (!object) return reply;
    reply.response->statusCode = 200;
    const auto metadata = ObjectStore::shared().metadata(path);
    reply.response->headers.set("Content-Type", metadata && metadata->contentType ? *metadata->contentType
                                                                                     : "application/octet-stream");
    reply.data = std::move(*object);
    return reply;
  });
}

Storage& Storage::storage() {
  static Storage shared;
  return shared;
}

std::optional<Data> Storage::object(const std::string& path) { return ObjectStore::shared().object(path); }
std::optional<StorageMetadata> Storage::metadata(const std::string& path) {
  return ObjectStore::shared().metadata(path);
}
std::vector<std::string> Storage::objectPaths() { return ObjectStore::shared().paths(); }
void Storage::failNextUpload(std::string error) { ObjectStore::shared().failUpload(std::move(error)); }
void Storage::failNextDownloadURL(std::string error) { ObjectStore::shared().failDownload(std::move(error)); }
void Storage::reset() { ObjectStore::shared().reset(); }

}  // namespace platform
