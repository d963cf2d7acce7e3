#pragma once

#include <optional>
#include <string>

namespace app {

// The title and description a replacement photograph is saved with.
struct RetakeTexts {
  std::string title;
  std::string description;
};

// For the section review: by the reviewed section (`bodyType`) and the photograph's index; none
// for an index outside the section's photographs.
std::optional<RetakeTexts> sectionRetakeTexts(int bodyType, int photoIndex);

// For the close-up review: the region name ("Head", "Trunk", "Upper Extremity", "Lower
// Extremity") serves as both; none for any other index.
std::optional<std::string> closeUpRegionName(int photoIndex);

}  // namespace app
