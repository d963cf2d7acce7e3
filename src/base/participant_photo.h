#pragma once

#include <memory>

#include "platform/ui/image_view.h"

namespace app {

// The participant's stored photo, fetched from its "imageURL"; the default avatar where none is
// stored or the address is empty.
void showParticipantPhoto(const std::shared_ptr<platform::UIImageView>& view);

}  // namespace app
