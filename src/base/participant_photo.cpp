/*
 * Reads the stored address once and gives the view one of two sources: the named "childDP" image,
 * or the shared remote loader when an address exists.
 */
#include "src/base/participant_photo.h"

#include "platform/graphics/image.h"
#include "platform/ui/packages/remote_image_loader.h"
#include "src/base/session_store.h"

namespace app {

void showParticipantPhoto(const std::shared_ptr<platform::UIImageView>& view) {
  const auto imageURL = Stored::imageURL.value();
  if (!imageURL || imageURL->empty()) {
    view->setImage(platform::UIImage::named("childDP"));
  } else {
    platform::RemoteImageLoader::shared().setImage(view, *imageURL);
  }
}

}  // namespace app
