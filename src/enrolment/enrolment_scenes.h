#pragma once

namespace app {

// The enrolment scenes of storyboard "Main" and the nibs of their rows.
void registerEnrolmentScenes();

}  // namespace app
