#pragma once

#include <optional>
#include <string>

namespace app {

// The title and description a replacement photograph is saved with.
struct RetakeTexts {
  std::string title;
  std::string description;
};

// For a review's retake: the texts of the reviewed photograph's own view (`section` 0 to 4,
// `view` 0 to 3 in part order), as the section capture screen saved it, so the replacement is
// filed where the photograph was; none outside the sections and their four views.
std::optional<RetakeTexts> sectionRetakeTexts(int section, int view);

// The close-up review names its four photographs by body region ("Head", "Trunk", "Upper
// Extremity", "Lower Extremity"); none for any other index.
std::optional<std::string> closeUpRegionName(int photoIndex);

}  // namespace app
