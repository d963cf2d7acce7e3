/*
 * Moves a photograph's orientation from its flag into its pixels by redrawing it.
 */
#include "src/base/photo_file_utilities.h"

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image_context.h"

namespace app {

std::shared_ptr<platform::UIImage> fixedOrientation(const std::shared_ptr<platform::UIImage>& image) {
  VELM_ASSERT_MAIN_THREAD();
  if (!image || image->imageOrientation() == platform::UIImageOrientation::up) return image;
  const platform::CGSize size = image->size();
  // This pushes a context that must be ended below even when no image comes out, or later drawing
  // would land in it.
  platform::UIGraphicsBeginImageContextWithOptions(size, false, image->scale());
  // Drawing applies the orientation flag.
  image->draw(platform::CGRect{{0, 0}, size});
  auto upright = platform::UIGraphicsGetImageFromCurrentImageContext();
  platform::UIGraphicsEndImageContext();
  return upright ? upright : image;
}

}  // namespace app
