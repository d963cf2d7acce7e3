#pragma once

namespace app {

// The scenes of the storyboard "Medications" and the nibs of its rows.
void registerMedicationsScenes();

}  // namespace app
