#pragma once

namespace app {

// The camera's scenes of the storyboard "Main": "CustomCameraViewController" and
// "CustomPickerViewController".
void registerCameraScenes();

}  // namespace app
