#include "src/photographs/review_retake_texts.h"

#include <array>
#include <span>

namespace app {

namespace {

constexpr std::array<std::array<const char*, 2>, 6> kHeadTexts{{
    {"Front side of face (eyes closed)", "Head And Neck Front"},
    {"Left side of face", "Head And Neck Left Side"},
    {"Right side of face", "Head And Neck Right Side"},
    {"Back of head (include back of neck)", "Head And Neck Back"},
    {"Top of Head", "Top Of Head"},
    {"Chin and Neck", "Chin And Neck"},
}};
constexpr std::array<std::array<const char*, 2>, 8> kArmTexts{{
    {"Right Inner Upper arm", "Right Inner Upper Arm"},
    {"Right Inner forearm", "Right Inner Forearm"},
    {"Left Inner Upper arm", "Left Inner Upper Arm"},
    {"Left Inner forearm", "Left Inner Forearm"},
    {"Right Upper Outer arm", "Right Upper Outer Arm"},
    {"Right Lower Outer arm", "Right Lower Outer Arm"},
    {"Left Upper Outer arm", "Left Upper Outer Arm"},
    {"Left Lower Outer arm", "Left Lower Outer Arm"},
}};
constexpr std::array<std::array<const char*, 2>, 4> kLowerTexts{{
    {"Lower body front", "Lower Front"},
    {"Lower left side", "Lower Left Side"},
    {"Lower right side", "Lower Right Side"},
    {"Lower body back", "Lower Back"},
}};
constexpr std::array<std::array<const char*, 2>, 4> kHeadAndNeckTexts{{
    {"Head And Neck front", "Head And Neck Front"},
    {"Head And Neck left side", "Head And Neck Left Side"},
    {"Head And Neck right side", "Head And Neck Right Side"},
    {"Head And Neck back", "Head And Neck Back"},
}};
constexpr std::array<std::array<const char*, 2>, 4> kCloseUpTexts{{
    {"Standardized Close-up part 1", "Standardized Close-up Part 1"},
    {"Standardized Close-up part 2", "Standardized Close-up Part 2"},
    {"Standardized Close-up part 3", "Standardized Close-up Part 3"},
    {"Standardized Close-up part 4", "Standardized Close-up Part 4"},
}};

std::span<const std::array<const char*, 2>> textsOf(int bodyType) {
  switch (bodyType) {
    case 0:
      return kHeadTexts;
    case 1:
      return kArmTexts;
    case 2:
      return kLowerTexts;
    case 3:
      return kHeadAndNeckTexts;
    default:
      return kCloseUpTexts;
  }
}

}  // namespace

std::optional<RetakeTexts> sectionRetakeTexts(int bodyType, int photoIndex) {
  const auto texts = textsOf(bodyType);
  if (photoIndex < 0 || static_cast<std::size_t>(photoIndex) >= texts.size()) return std::nullopt;
  const auto& row = texts[static_cast<std::size_t>(photoIndex)];
  return RetakeTexts{row[0], row[1]};
}

std::optional<std::string> closeUpRegionName(int photoIndex) {
  static constexpr std::array<const char*, 4> kRegions{"Head", "Trunk", "Upper Extremity", "Lower Extremity"};
  if (photoIndex < 0 || photoIndex >= static_cast<int>(kRegions.size())) return std::nullopt;
  return kRegions[static_cast<std::size_t>(photoIndex)];
}

}  // namespace app
