#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/data.h"

namespace platform {

struct StorageMetadata {
  std::optional<std::string> contentType;
};

// None on success, else the store's error text. Completions run on the main queue.
using StorageCompletion =
    std::function<void(const std::optional<StorageMetadata>& metadata, const std::optional<std::string>& error)>;
using DownloadURLCompletion =
    std::function<void(const std::optional<std::string>& url, const std::optional<std::string>& error)>;

// An object path of the file store, from the root of the default bucket.
class StorageReference {
 public:
  explicit StorageReference(std::string path = "") : path_(std::move(path)) {}
  // The path joined with "/"; empty, "." and ".." pieces are dropped.
  StorageReference child(const std::string& path) const;
  const std::string& fullPath() const { return path_; }

  void putData(const Data& data, std::optional<StorageMetadata> metadata, StorageCompletion completion) const;
  // Uploads the local file at the "file://" address (or plain path); a file that cannot be read
  // fails the upload.
  void putFile(const std::string& fileURL, std::optional<StorageMetadata> metadata, StorageCompletion completion) const;
  // The https address the object downloads from (see `FirebaseOptions`); fails when the object
  // does not exist.
  void downloadURL(DownloadURLCompletion completion) const;

 private:
  std::string path_;
};

// The cloud file store. Objects live under the data folder (see `CloudFolder`); the statics are
// what tests use.
class Storage {
 public:
  static Storage& storage();
  StorageReference reference() const { return StorageReference(); }

  static std::optional<Data> object(const std::string& path);
  static std::optional<StorageMetadata> metadata(const std::string& path);
  static std::vector<std::string> objectPaths();
  // The next upload, or the next download-address request, fails with this text.
  static void failNextUpload(std::string error);
  static void failNextDownloadURL(std::string error);
  static void reset();
  // Answers the download addresses of the configured options from the store (see
  // `HTTPClient::registerLocalHost`); configuring the app does it.
  static void serveDownloads();

 private:
  Storage() = default;
};

}  // namespace platform
