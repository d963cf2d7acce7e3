#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/graphics/image.h"

namespace app {

// The upload body of a screening photograph: its description, the part's id and the picture.
// None when the picture gives no JPEG data; the participant is then told and nothing is sent.
std::optional<std::map<std::string, std::string>> partImageBody(const platform::UIImage& photo,
                                                                const std::string& description, const std::string& id);

}  // namespace app
