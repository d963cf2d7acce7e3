#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The buttons of the body map, in the order of the area table; `wholeSide` is the whole-front or
// whole-back button.
enum class BodyArea {
  head,
  trunk,
  lowerTrunk,
  genitalia,
  rightLowerLeg,
  leftLowerLeg,
  rightThigh,
  leftThigh,
  rightFoot,
  leftFoot,
  leftUpperArm,
  rightUpperArm,
  leftLowerArm,
  rightLowerArm,
  leftHand,
  rightHand,
  wholeSide
};
inline constexpr std::size_t bodyAreaCount = 17;

// One row of the area table: the button's outlet name and, per side, the part code sent with a
// photograph and the drawing that highlights the area. An empty code: the area has no button on
// that side; an empty image: the drawing stays as it is.
struct BodyAreaRow {
  BodyArea area;
  const char* outlet;
  const char* frontCode;
  const char* frontImage;
  const char* backCode;
  const char* backImage;
};
const std::array<BodyAreaRow, bodyAreaCount>& bodyAreaRows();

// A caption as the participant reads it: a part code of the area table ("front_right_thigh") as
// words ("Front right thigh"), so that it also wraps between words; any other text as it is.
std::string bodyPartCaption(const std::string& caption);

// The body map's choices, without views: which side is shown, which area is highlighted on each
// side, the part code of the photograph to come and the areas already photographed.
class BodyMapRules {
 public:
  static constexpr const char* frontDrawing = "full_front";
  static constexpr const char* backDrawing = "body-back";

  bool isFront = true;
  std::string selectedImgFront;
  std::string selectedImgBack;
  std::string photoDes;
  std::vector<std::string> selImgDes;

  // Takes the area's row for the side shown: highlights it and keeps its code. False when the
  // area has no code on this side (the back view's genitalia): no photograph may be taken for it,
  // since it would go out under the code chosen before.
  bool choose(BodyArea area);
  // Chooses the area whose part code is `areaCode` as a tap on its button would, on the side that
  // has it (shown now); false, changing nothing, when no area has that code.
  bool chooseByCode(const std::string& areaCode);
  // The drawing of the side shown: its highlighted area, else its default drawing.
  std::string drawing() const;
  std::string defaultDrawing() const { return isFront ? frontDrawing : backDrawing; }
  // No photograph was taken after all (a cancelled sheet, camera or library): the drawing is the
  // default one, also when the screen appears again as the camera or library closes, until an area
  // is chosen or the sides are switched. The highlighted names and the part code stay.
  void resetDrawing() { showsDefaultDrawing_ = true; }
  void showSide(bool front) {
    isFront = front;
    showsDefaultDrawing_ = false;
  }
  // Whether the area's button can be tapped on the side shown: not when it has no code there,
  // nor when a photograph of that code was saved on this visit. The whole-side button always can.
  bool isEnabled(BodyArea area) const;
  const char* code(const BodyAreaRow& row) const { return isFront ? row.frontCode : row.backCode; }

  // The week control's segment for the stored study week: week 1 is the first segment; a week
  // below 1 or beyond the last segment selects none.
  static std::optional<int> weekSegment(long long currentWeek, int segmentCount);

 private:
  bool showsDefaultDrawing_ = false;
};

}  // namespace app
