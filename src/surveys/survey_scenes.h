#pragma once

namespace app {

// The survey screens of storyboard "Main" and the nibs of the answer cells every questionnaire
// places.
void registerSurveyScenes();

}  // namespace app
