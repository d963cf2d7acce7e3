#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A camera photograph of a body-map area whose Keep has not ended: the camera's next shot has
// other bytes, so while the study may lack the area (or its gallery copy) these bytes are the only
// way to give it again as first sent. Held in the data folder, in the signed-in participant's own
// place ("Held photographs", named by the back end and the participant), one file a photograph.
struct HeldPhotograph {
  // The area's code, the photograph's upload form (Base64 JPEG), and whether its Keep goes on to
  // the gallery.
  std::string area;
  std::string photo;
  bool toGallery = false;
};

// Holds `held` whole before anything of its Keep leaves, so a kill after the upload finds it; true
// once it is on the phone (already, or now). False without a signed-in participant or when the
// phone cannot store it: the Keep then goes as a photograph no one can send again.
bool holdPhotograph(const HeldPhotograph& held);
// Whether the photograph of `area` is held for the signed-in participant.
bool isPhotographHeld(const std::string& area, const std::string& photo);
// The Keep's outcome is known (stored, refused, or left by the participant): what was learnt is
// written to the kept keys first, then the held bytes go, so a kill between finds them beside it.
void letHeldPhotographGo(const std::string& area, const std::string& photo);
// The signed-in participant's held photographs, oldest first; one that cannot be read is none.
std::vector<HeldPhotograph> heldPhotographs();
// Whether a kept state names the Keep of `held`: something of it left and the study is not known
// to hold all of it, so keeping it again goes on from where it stands.
bool isKeepUnfinished(const HeldPhotograph& held);

// At a signed-in start: a held photograph whose Keep no kept state names (nothing of it left, or
// the study holds all of it; what a kill left between the write and the letting go) goes.
void letHeldPhotographsOfNoKeepGo();

}  // namespace app
