#pragma once

#include "platform/graphics/font.h"

namespace app {

// The multi-unit ruler's fonts, each made once on first use at 10 points. Screens take their
// fonts by name from the Roboto family instead.

// "HelveticaNeue-Bold": the ruler's segment titles.
const platform::UIFont& rulerSegmentTitleFont();
// "HelveticaNeue-Light": the default label font of the ruler's tick styles.
const platform::UIFont& rulerTickLabelFont();
// "HelveticaNeue-Light": the default font of the ruler's numeric box.
const platform::UIFont& rulerNumericBoxFont();

}  // namespace app
