#pragma once

#include "platform/graphics/path.h"

namespace platform {

// The part of the path between two fractions (0...1) of its length, as a shape layer strokes
// it between strokeStart and strokeEnd. Curves come back as short lines.
CGPath trimmedPath(const CGPath& path, CGFloat start, CGFloat end);

}  // namespace platform
