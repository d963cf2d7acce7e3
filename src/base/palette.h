#pragma once

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace app {

// The app's fixed colours, opaque, each made once on first use.
const platform::UIColor& appCyan();
const platform::UIColor& appNavy();
const platform::UIColor& appSkyBlue();
const platform::UIColor& appTeal();
const platform::UIColor& appLightGray();
const platform::UIColor& appDarkBlue();
const platform::UIColor& appGreen();
const platform::UIColor& appOffWhite();

// The shadow radius screens pass to addDarkGrayShadow and addShadow.
platform::CGFloat appShadowRadius();

}  // namespace app
