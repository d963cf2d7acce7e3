/*
 * Answers image requests from memory, then from disk, then over the network. loadImage checks the
 * address, tries cachedImage and otherwise adds the caller to inFlight_; the first caller for an
 * address starts the download, and finish hands the outcome to all who wait. setImage builds on
 * this and numbers its requests, so a late result cannot replace a newer one. cacheGeneration_
 * tells a reply whether a cache was cleared while it was under way.
 */
#include "platform/ui/packages/remote_image_loader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/secure_file.h"
#include "platform/net/http_client.h"
#include "platform/net/transport_security.h"

namespace platform {

namespace {

std::filesystem::path diskCacheFolder() { return AppFolders::caches() / "remote-images"; }

// The address itself is not a file name; its hash is, and the loader reads back only what it wrote.
std::filesystem::path diskCacheFile(const std::string& url) {
  char name[17];
  std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>{}(url));
  return diskCacheFolder() / name;
}

// Sizes are whole pixels, so one view size is one key.
std::string memoryKey(const std::string& url, std::optional<CGSize> pixels) {
  // A full-size image is kept under the bare address, while a size of 99.2 by 50 adds "#100x50",
  // so the two are separate entries.
  if (!pixels) return url;
  return url + "#" + std::to_string(static_cast<long long>(std::ceil(pixels->width))) + "x" +
         std::to_string(static_cast<long long>(std::ceil(pixels->height)));
}

std::string schemeOf(const std::string& url) {
  const auto colon = url.find("://");
  std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
  for (char& letter : scheme) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return scheme;
}

}  // namespace

RemoteImageLoader& RemoteImageLoader::shared() {
  static RemoteImageLoader loader;
  return loader;
}

std::shared_ptr<UIImage> RemoteImageLoader::decodeAndKeep(const std::string& url, const Data& bytes,
                                                          std::optional<CGSize> pixels) {
  auto image = pixels ? UIImage::fromData(bytes, *pixels) : UIImage::fromData(bytes);
  // Only a successful decode is stored, so a failed one is tried again on the next request.
  if (image) memory_.insert(memoryKey(url, pixels), image);
  return image;
}

std::shared_ptr<UIImage> RemoteImageLoader::cachedImage(const std::string& url, std::optional<CGSize> pixels) {
  if (auto found = memory_.image(memoryKey(url, pixels))) return found;
  std::shared_ptr<UIImage> image;
  // The file holds the bytes as downloaded, not a decoded bitmap, so one file serves every
  // requested size. Decoding also puts the image in memory for the next call.
  SecureFile::load(diskCacheFile(url), [&](std::string_view bytes) {
    image = decodeAndKeep(url, Data(bytes.begin(), bytes.end()), pixels);
  });
  return image;
}

void RemoteImageLoader::clearMemoryCache() {
  memory_.removeAll();
  // A running download captured the earlier number and compares it when its reply comes.
  ++cacheGeneration_;
}

void RemoteImageLoader::clearDiskCache() {
  std::error_code ignored;
  std::filesystem::remove_all(diskCacheFolder(), ignored);
  ++cacheGeneration_;
}

void RemoteImageLoader::reset() {
  memory_.removeAll();
  // Waiters dropped here get no completion, since finish only answers those still in the map.
  inFlight_.clear();
  viewRequests_.clear();
  localNetworkOrigins_.clear();
}

void RemoteImageLoader::setLocalNetworkOrigins(const std::set<std::string>& origins) {
  localNetworkOrigins_.clear();
  // An https address needs no exception; an http one off this machine gets none.
  for (const std::string& origin : origins) {
    if (schemeOf(origin) == "http" && isLoopbackHost(hostOfURL(origin))) localNetworkOrigins_.insert(originOfURL(origin));
  }
}

bool RemoteImageLoader::mayLoad(const std::string& url) const {
  const std::string scheme = schemeOf(url);
  if (scheme == "https") return !hostOfURL(url).empty();
  return scheme == "http" && isLoopbackHost(hostOfURL(url)) && localNetworkOrigins_.contains(originOfURL(url));
}

void RemoteImageLoader::loadImage(const std::optional<std::string>& url, Completion completion,
                                  std::optional<CGSize> pixels) {
  // Early results are posted to the main loop, so the caller gets control back before its
  // completion runs. This lambda refers to completion itself and so can only be used before
  // completion is moved into the waiting list below.
  auto fail = [&completion](std::string error) {
    if (!completion) return;
    RunLoop::main().post([completion, error] { completion(nullptr, error); });
  };
  if (!url || url->empty()) return fail("No image address");
  if (!mayLoad(*url)) return fail("Unsupported image address");
  if (auto image = cachedImage(*url, pixels)) {
    if (completion) RunLoop::main().post([completion, image] { completion(image, std::nullopt); });
    return;
  }
  auto& waiting = inFlight_[*url];
  waiting.push_back({pixels, std::move(completion)});
  // A longer list means a download for this address is already under way and will answer this
  // caller too.
  if (waiting.size() > 1) return;
  // A download that ends after the caches were cleared (a sign-out) is handed over but not kept.
  HTTPClient::shared().send(URLRequest(*url), [this, address = *url, generation = cacheGeneration_](HTTPReply reply) {
    if (reply.error) return finish(address, nullptr, reply.error->localizedDescription());
    const int status = reply.response ? reply.response->statusCode : 0;
    if (status < 200 || status >= 300) {
      return finish(address, nullptr, "Image download failed with status " + std::to_string(status));
    }
    const Data body = reply.data.value_or(Data{});
    // Decoded once at the size the first waiter asked for; that also tells bytes that are no image.
    const auto waiting = inFlight_.find(address);
    const auto pixels = waiting != inFlight_.end() && !waiting->second.empty() ? waiting->second.front().pixels
                                                                              : std::nullopt;
    const bool keep = generation == cacheGeneration_;
    const auto image = keep ? decodeAndKeep(address, body, pixels)
                            : (pixels ? UIImage::fromData(body, *pixels) : UIImage::fromData(body));
    if (!image) return finish(address, nullptr, "Downloaded data is not an image");
    // Only bytes that decoded as an image get this far. If the folder cannot be made, the file is
    // skipped and the waiters still get their image.
    if (keep) {
      std::error_code error;
      AppFolders::makeOwnerOnlyFolder(diskCacheFolder(), error);
      if (!error) {
        SecureFile::write(diskCacheFile(address),
                          std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
      }
    }
    finish(address, &body, std::nullopt, keep);
  });
}

void RemoteImageLoader::finish(const std::string& url, const Data* bytes, const std::optional<std::string>& error,
                               bool keep) {
  auto found = inFlight_.find(url);
  if (found == inFlight_.end()) return;
  // The list is taken out and its entry erased before any completion runs, so a completion that
  // loads the same address again starts a new entry instead of changing the list being walked.
  const std::vector<Waiting> waiting = std::move(found->second);
  inFlight_.erase(found);
  if (error) Log::warning("Remote image not loaded: " + *error);
  for (const auto& [pixels, completion] : waiting) {
    // Each size once: the cache answers the second waiter for it.
    std::shared_ptr<UIImage> image;
    if (bytes) {
      image = memory_.image(memoryKey(url, pixels));
      if (!image && keep) image = decodeAndKeep(url, *bytes, pixels);
      // After a cache was cleared, each waiter's image is decoded for it alone and not stored.
      if (!image && !keep) image = pixels ? UIImage::fromData(*bytes, *pixels) : UIImage::fromData(*bytes);
    }
    if (completion) completion(image, error);
  }
}

void RemoteImageLoader::setImage(const std::shared_ptr<UIImageView>& view,
                                 const std::optional<std::string>& url,
                                 std::shared_ptr<UIImage> placeholder, Completion completion) {
  if (view == nullptr) return;
  view->setImage(std::move(placeholder));
  const std::uint64_t request = ++nextRequest_;
  // The raw pointer serves only as a map key and is not dereferenced; the weak pointer tells
  // whether the view still exists.
  const UIImageView* key = view.get();
  viewRequests_[key] = request;
  std::weak_ptr<UIImageView> weakView = view;
  loadImage(
      url,
      [this, weakView, key, request, completion](std::shared_ptr<UIImage> image, std::optional<std::string> error) {
        auto found = viewRequests_.find(key);
        // If request 7 is followed by request 8 for the same view, the map holds 8 when 7 ends, so
        // 7 changes nothing and its completion is not called.
        if (found == viewRequests_.end() || found->second != request) return;
        // Erased before the completion runs, so a setImage made from within it keeps its own
        // entry.
        viewRequests_.erase(found);
        auto view = weakView.lock();
        if (view == nullptr) return;
        // After a failure the placeholder stays in the view.
        if (image) view->setImage(image);
        if (completion) completion(image, error);
      },
      shownPixelSize(*view));
}

}  // namespace platform
