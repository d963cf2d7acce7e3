#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/image_cache.h"
#include "platform/ui/image_view.h"

namespace platform {

// Fetches images by address into image views, as the phone's web-image package does: over the
// HTTP client, https (or plain http to a local-network origin the app names), kept in the caches folder so an address is downloaded once, and
// decoded images kept in memory up to a bound, least recently used going first. An image view
// gets the image decoded at about its own size in pixels. Completions run on the main loop;
// main thread only.
class RemoteImageLoader {
 public:
  // The image, or none with the reason.
  using Completion = std::function<void(std::shared_ptr<UIImage> image, std::optional<std::string> error)>;

  static RemoteImageLoader& shared();

  // Bitmap bytes the memory cache holds at most.
  static constexpr std::size_t kMemoryCacheBytes = 48 << 20;

  // Loads the image at the address, at full size or, given `pixels`, decoded to cover that many
  // pixels; requests for one address while it downloads share the download. No address, another
  // scheme, a failed transfer, a status outside 2xx or bytes that are no image end with an error.
  void loadImage(const std::optional<std::string>& url, Completion completion,
                 std::optional<CGSize> pixels = std::nullopt);
  // Shows the placeholder (none clears the view) at once, then the loaded image. A later call for
  // the same view wins over an earlier one still loading.
  void setImage(const std::shared_ptr<UIImageView>& view, const std::optional<std::string>& url,
                std::shared_ptr<UIImage> placeholder = nullptr, Completion completion = nullptr);

  // The image kept for the address in memory or on disk, without any download.
  std::shared_ptr<UIImage> cachedImage(const std::string& url, std::optional<CGSize> pixels = std::nullopt);
  // What either clears is gone for good: a download still running when it is called is not kept.
  void clearMemoryCache();
  const ImageCache& memoryCache() const { return memory_; }
  void clearDiskCache();

  // The origins ("http://127.0.0.1:8080") it also downloads from over plain http, as a phone's
  // local-networking exception lets an app reach a server on this machine: an origin off the
  // loopback address is not taken, and every other address still needs https.
  void setLocalNetworkOrigins(const std::set<std::string>& origins);
  // Forgets caches in memory, downloads in flight and the local-network origins; for tests.
  void reset();

 private:
  RemoteImageLoader() = default;
  struct Waiting {
    std::optional<CGSize> pixels;
    Completion completion;
  };
  // https anywhere; plain http only to a local-network origin.
  bool mayLoad(const std::string& url) const;
  void finish(const std::string& url, const Data* bytes, const std::optional<std::string>& error, bool keep = true);
  std::shared_ptr<UIImage> decodeAndKeep(const std::string& url, const Data& bytes, std::optional<CGSize> pixels);

  ImageCache memory_{kMemoryCacheBytes};
  std::map<std::string, std::vector<Waiting>> inFlight_;
  std::map<const UIImageView*, std::uint64_t> viewRequests_;
  std::uint64_t nextRequest_ = 0;
  std::uint64_t cacheGeneration_ = 0;
  std::set<std::string> localNetworkOrigins_;
};

}  // namespace platform
