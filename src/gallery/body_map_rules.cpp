#include "src/gallery/body_map_rules.h"

#include <algorithm>
#include <cctype>

namespace app {

const std::array<BodyAreaRow, bodyAreaCount>& bodyAreaRows() {
  static const std::array<BodyAreaRow, bodyAreaCount> rows{{
      {BodyArea::head, "headBodySectionBtn", "front_head", "body-front-head", "back_head", "body-back-head"},
      {BodyArea::trunk, "upperFrontBodySectionBtn", "front_trunk", "body-front-trunk", "back_trunk", "body-back-trunk"},
      {BodyArea::lowerTrunk, "lowerButtocksBtn", "front-groin", "body-front-groin", "back_buttocks",
       "body-back-buttocks"},
      {BodyArea::genitalia, "genitaliaSectionBtn", "front_genitalia", "body-front-genitalia", "", ""},
      {BodyArea::rightLowerLeg, "rightlowerLegBtn", "front_right_lower_leg", "body-front-right-lwr-leg",
       "back_right_lower_leg", "body-back-right-lwr-leg"},
      {BodyArea::leftLowerLeg, "leftlowerLegBtn", "front_left_lower_leg", "body-front-left-lwr-leg",
       "back_left_lower_leg", "body-back-left-lwr-leg"},
      {BodyArea::rightThigh, "rightthighBtn", "front_right_thigh", "body-front-right-thigh", "back_right_thigh",
       "body-back-right-thigh"},
      {BodyArea::leftThigh, "leftthighBtn", "front_left_thigh", "body-front-left-thigh", "back_left_thigh",
       "body-back-left-thigh"},
      {BodyArea::rightFoot, "rightFootSectionBtn", "front_right_foot", "body-front-right-foot", "back_right_foot",
       "body-back-right-foot"},
      {BodyArea::leftFoot, "leftFootSectionBtn", "front_left_foot", "body-front-left-foot", "back_left_foot",
       "body-back-left-foot"},
      {BodyArea::leftUpperArm, "leftUpperArmBtn", "front_left_upper_arm", "body-front-left-upr-arm",
       "back_left_upper_arm", "body-back-left-upr-arm"},
      {BodyArea::rightUpperArm, "rightUpperArmBtn", "front_right_upper_arm", "body-front-right-upr-arm",
       "back_right_upper_arm", "body-back-right-upr-arm"},
      {BodyArea::leftLowerArm, "leftLowerArmBtn", "front_left_lower_arm", "body-front-left-lwr-arm",
       "back_left_lower_arm", "body-back-left-lwr-arm"},
      {BodyArea::rightLowerArm, "rightLowerArmBtn", "front_right_lower_arm", "body-front-right-lwr-arm",
       "back_right_lower_arm", "body-back-right-lwr-arm"},
      {BodyArea::leftHand, "leftHandFrontSectionBtn", "front_left_hand", "body-front-left-hand", "back_left_hand",
       "body-back-left-hand"},
      {BodyArea::rightHand, "rightHandFrontSectionBtn", "front_right_hand", "body-front-right-hand", "back_right_hand",
       "body-back-right-hand"},
      {BodyArea::wholeSide, "wholeFrontBtn", "full_front", "", "full_back", ""},
  }};
  return rows;
}

std::string bodyPartCaption(const std::string& caption) {
  const bool isPartCode = std::any_of(bodyAreaRows().begin(), bodyAreaRows().end(), [&](const BodyAreaRow& row) {
    return (*row.frontCode != '\0' && caption == row.frontCode) || (*row.backCode != '\0' && caption == row.backCode);
  });
  if (!isPartCode) return caption;
  std::string words = caption;
  for (char& letter : words) {
    if (letter == '_' || letter == '-') letter = ' ';
  }
  words.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(words.front())));
  return words;
}

namespace {

const BodyAreaRow& rowOf(BodyArea area) { return bodyAreaRows()[static_cast<std::size_t>(area)]; }

}  // namespace

bool BodyMapRules::choose(BodyArea area) {
  const BodyAreaRow& row = rowOf(area);
  const std::string areaCode = code(row);
  if (areaCode.empty()) return false;
  photoDes = areaCode;
  const std::string image = isFront ? row.frontImage : row.backImage;
  if (!image.empty()) {
    (isFront ? selectedImgFront : selectedImgBack) = image;
    showsDefaultDrawing_ = false;
  }
  return true;
}

bool BodyMapRules::chooseByCode(const std::string& areaCode) {
  if (areaCode.empty()) return false;
  for (const BodyAreaRow& row : bodyAreaRows()) {
    if (areaCode != row.frontCode && areaCode != row.backCode) continue;
    showSide(areaCode == row.frontCode);
    return choose(row.area);
  }
  return false;
}

std::string BodyMapRules::drawing() const {
  if (showsDefaultDrawing_) return defaultDrawing();
  const std::string& selected = isFront ? selectedImgFront : selectedImgBack;
  return selected.empty() ? defaultDrawing() : selected;
}

bool BodyMapRules::isEnabled(BodyArea area) const {
  if (area == BodyArea::wholeSide) return true;
  const std::string areaCode = code(rowOf(area));
  if (areaCode.empty()) return false;
  return std::find(selImgDes.begin(), selImgDes.end(), areaCode) == selImgDes.end();
}

std::optional<int> BodyMapRules::weekSegment(long long currentWeek, int segmentCount) {
  if (currentWeek < 1 || currentWeek > segmentCount) return std::nullopt;
  return static_cast<int>(currentWeek - 1);
}

}  // namespace app
