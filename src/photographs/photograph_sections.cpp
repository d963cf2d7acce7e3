/*
 * Maps the numbered sections of the photograph task to their names, view titles and stored
 * records, and decides whether a view has been photographed. An index from 0 to 4 ties the tables
 * and the switch together, so a change of section order has to be made in each of them.
 * sectionViewLists turns the differently named fields of each section into one array in part
 * order, which lets capturedParts treat the sections alike. Download paths rest on the same
 * capture test, followed by a check that a file name is really there.
 */
#include "src/photographs/photograph_sections.h"

#include <algorithm>

namespace app {

namespace {

// The section types share no field names, so the caller passes member pointers in part order. The
// result holds addresses inside `section` and copies nothing, so it must not outlive that object.
template <class Section>
ViewLists listsOf(const Section& section, const std::optional<std::vector<Optional>> Section::*front,
                  const std::optional<std::vector<Optional>> Section::*left,
                  const std::optional<std::vector<Optional>> Section::*right,
                  const std::optional<std::vector<Optional>> Section::*back) {
  return {&(section.*front), &(section.*left), &(section.*right), &(section.*back)};
}

}  // namespace

const std::array<std::string, kPhotographSectionCount>& photographSectionNames() {
  static const std::array<std::string, kPhotographSectionCount> names{
      "Full Body", "Upper Body", "Lower Body", "Head and Neck", "4 photos where YOUR disease is the worst"};
  return names;
}

std::optional<int> photographSectionIndex(std::string_view name) {
  const auto& names = photographSectionNames();
  // The position in the names array is the section index, so "Lower Body" gives 2. The match is
  // exact, including case.
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return std::nullopt;
  return static_cast<int>(found - names.begin());
}

std::optional<std::string> photographSectionForMarker(std::string_view marker) {
  static constexpr std::array<std::string_view, 4> markers{"section2", "section3", "section4", "section5"};
  const auto found = std::find(markers.begin(), markers.end(), marker);
  if (found == markers.end()) return std::nullopt;
  // The markers begin at the second section, hence the + 1: "section2" is found at 0 and gives
  // names[1], "Upper Body".
  return photographSectionNames()[static_cast<std::size_t>(found - markers.begin()) + 1];
}

const std::array<std::string, kViewsPerSection>& sectionViewTitles(int section) {
  static const std::array<std::array<std::string, kViewsPerSection>, kPhotographSectionCount> titles{{
      {"Front of your body", "Left side of your body", "Right side of your body", "Back of your body"},
      {"Front of your upper body", "Left side of your upper body", "Right side of your upper body",
       "Back of upper body"},
      {"Front of your lower body", "Left side of your lower body", "Right side of your lower body",
       "Back of your lower body"},
      {"Front of head and neck", "Left side of head and neck", "Right side of head and neck", "Back of head and neck"},
      {"Standardized close-up part 1", "Standardized close-up part 2", "Standardized close-up part 3",
       "Standardized close-up part 4"},
  }};
  // An index out of range is clamped instead of failing: -1 gives the full body titles and 7 gives
  // the close-up titles.
  return titles[static_cast<std::size_t>(std::clamp(section, 0, kPhotographSectionCount - 1))];
}

// The returned pointers lead into `model`, so they hold only while that model lives and its
// section is not replaced. A view with no list still has a non-null pointer, to an empty optional.
std::optional<ViewLists> sectionViewLists(const PhotographModel& model, int section) {
  switch (section) {
    case 0:
      if (!model.fullBody) return std::nullopt;
      return listsOf(*model.fullBody, &FullBody::frontOfYourBody, &FullBody::leftSideOfYourBody,
                     &FullBody::rightSideOfYourBody, &FullBody::backOfYourBody);
    case 1:
      if (!model.upperBody) return std::nullopt;
      return listsOf(*model.upperBody, &UpperBody::frontOfYourUpperBody, &UpperBody::leftSideofYourUpperBody,
                     &UpperBody::rightSideofYourUpperBody, &UpperBody::backOfUpperBody);
    case 2:
      if (!model.lowerBody) return std::nullopt;
      return listsOf(*model.lowerBody, &LowerBody::frontOfYourLowerBody, &LowerBody::leftSideOfYourLowerBody,
                     &LowerBody::rightSideOfYourLowerBody, &LowerBody::backOfYourLowerBody);
    case 3:
      if (!model.headAndNeck) return std::nullopt;
      return listsOf(*model.headAndNeck, &HeadAndNeck::frontOfHeadAndNeck, &HeadAndNeck::leftSideOfHeadAndNeck,
                     &HeadAndNeck::rightSideOfHeadAndNeck, &HeadAndNeck::backOfHeadAndNeck);
    case 4:
      if (!model.standardizedCloseUp) return std::nullopt;
      return listsOf(*model.standardizedCloseUp, &StandardizedCloseUp::part1, &StandardizedCloseUp::part2,
                     &StandardizedCloseUp::part3, &StandardizedCloseUp::part4);
    default:
      return std::nullopt;
  }
}

bool isViewCaptured(const std::optional<std::vector<Optional>>& list) {
  if (!list || list->empty()) return false;
  const auto& names = list->front().filename;
  // Only an empty first name rules a record out. One with no name list, or an empty one, still
  // counts as captured, though firstFileName has nothing to return for it.
  return !names || names->empty() || !names->front().empty();
}

std::vector<std::string> capturedParts(const PhotographModel& model, int section) {
  std::vector<std::string> parts;
  const auto lists = sectionViewLists(model, section);
  if (!lists) return parts;
  for (int part = 0; part < kViewsPerSection; ++part) {
    // Part numbers count from 1 while the array counts from 0: with only the front and right views
    // captured, the result is "1" and "3".
    if (isViewCaptured(*(*lists)[static_cast<std::size_t>(part)])) parts.push_back(std::to_string(part + 1));
  }
  return parts;
}

std::string firstFileName(const std::vector<Optional>& list) {
  if (list.empty() || !list.front().filename || list.front().filename->empty()) return "";
  return list.front().filename->front();
}

std::string storedPhotoPath(const std::optional<std::vector<Optional>>& list) {
  if (!isViewCaptured(list)) return "";
  const std::string file = firstFileName(*list);
  // Needed even after the capture test, because a record without any file name passes that test
  // and would otherwise give a path ending in a slash.
  if (file.empty()) return "";
  // Folder "a" and file "b.jpg" give "a/b.jpg"; without a folder the result is "/b.jpg".
  return list->front().imageURL.value_or("") + "/" + file;
}

std::vector<std::string> optionalPhotoPaths(const PhotographModel& model, const std::string& description) {
  std::vector<std::string> paths;
  for (const auto& photo : model.dataOptional.value_or(std::vector<Optional>{})) {
    if (photo.optionalDescription != description) continue;
    // Wrapping the record in a list of one lets storedPhotoPath apply the same rules as for a
    // section view. Records that give no path are dropped, and the rest keep the order of the
    // reply.
    const std::string path = storedPhotoPath(std::vector<Optional>{photo});
    if (!path.empty()) paths.push_back(path);
  }
  return paths;
}

}  // namespace app
