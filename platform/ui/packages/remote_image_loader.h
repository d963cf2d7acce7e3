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
#include "platform/ui/image_view.h"

namespace platform {

// Fetches images by address into image views, as the phone's web-image package does: over the
// HTTP client, https only, decoded and kept in memory and in the caches folder, so an address is
// downloaded once. Completions run on the main loop; main thread only.
class RemoteImageLoader {
 public:
  // The image, or none with the reason.
  using Completion = std::function<void(std::shared_ptr<UIImage> image, std::optional<std::string> error)>;

  static RemoteImageLoader& shared();

  // Loads the image at the address; requests for one address while it downloads share the
  // download. No address, another scheme, a failed transfer, a status outside 2xx or bytes that
  // are no image end with an error.
  void loadImage(const std::optional<std::string>& url, Completion completion);
  // Shows the placeholder (none clears the view) at once, then the loaded image. A later call for
  // the same view wins over an earlier one still loading.
  void setImage(const std::shared_ptr<UIImageView>& view, const std::optional<std::string>& url,
                std::shared_ptr<UIImage> placeholder = nullptr, Completion completion = nullptr);

  // The image kept for the address in memory or on disk, without any download.
  std::shared_ptr<UIImage> cachedImage(const std::string& url);
  // What either clears is gone for good: a download still running when it is called is not kept.
  void clearMemoryCache();
  void clearDiskCache();

  // Schemes it downloads over: https; tests widen it for the loopback back end.
  void setAllowedSchemes(std::set<std::string> schemes) { schemes_ = std::move(schemes); }
  // Forgets caches in memory, downloads in flight and the scheme setting; for tests.
  void reset();

 private:
  RemoteImageLoader() = default;
  void finish(const std::string& url, const std::shared_ptr<UIImage>& image,
              const std::optional<std::string>& error);

  std::map<std::string, std::shared_ptr<UIImage>> memory_;
  std::map<std::string, std::vector<Completion>> inFlight_;
  std::map<const UIImageView*, std::uint64_t> viewRequests_;
  std::uint64_t nextRequest_ = 0;
  std::uint64_t cacheGeneration_ = 0;
  std::set<std::string> schemes_{"https"};
};

}  // namespace platform
