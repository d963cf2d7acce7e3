#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/network/records/photograph_data_model.h"

namespace app {

// The five sections of the photograph task, in the order the participant takes them.
inline constexpr int kPhotographSectionCount = 5;
inline constexpr int kViewsPerSection = 4;
// The last section: the four standardized close-ups where the disease is worst.
inline constexpr int kCloseUpSection = 4;

// Display names, compared exactly: "Full Body" ... "4 photos where YOUR disease is the worst".
const std::array<std::string, kPhotographSectionCount>& photographSectionNames();
// The index of a display name; none for any other text.
std::optional<int> photographSectionIndex(std::string_view name);
// The review and self-estimation screens name the section that follows them "section2" to
// "section5"; this is the display name of that section, or none for any other text.
std::optional<std::string> photographSectionForMarker(std::string_view marker);

// The titles of a section's four views (part numbers "1" to "4" in this order).
const std::array<std::string, kViewsPerSection>& sectionViewTitles(int section);

// The stored lists of a section's views in part order (front, left, right, back, or the four
// close-up parts); none when the section is absent from the reply or out of range.
using ViewLists = std::array<const std::optional<std::vector<Optional>>*, kViewsPerSection>;
std::optional<ViewLists> sectionViewLists(const PhotographModel& model, int section);

// A view counts as photographed when its list holds a record whose file-name list does not start
// with the empty text; an absent or empty list does not count.
bool isViewCaptured(const std::optional<std::vector<Optional>>& list);

// The part numbers ("1" to "4") of the section's views that the reply holds as photographed.
std::vector<std::string> capturedParts(const PhotographModel& model, int section);

// The first stored file name of a list, or the empty text.
std::string firstFileName(const std::vector<Optional>& list);

// Where a view's stored photograph is downloaded from: its record's folder and first file name;
// the empty text when the view is not photographed.
std::string storedPhotoPath(const std::optional<std::vector<Optional>>& list);

// Where the optional photographs described as `description` (a side of the scalp) are downloaded
// from, newest first.
std::vector<std::string> optionalPhotoPaths(const PhotographModel& model, const std::string& description);

}  // namespace app
