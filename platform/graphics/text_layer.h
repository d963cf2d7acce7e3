#pragma once

#include <optional>
#include <string>

#include "platform/graphics/font.h"
#include "platform/graphics/layer.h"

namespace platform {

enum class CATextLayerAlignmentMode { natural, left, right, center, justified };

// Text in its bounds from the top, one line per newline, in the font at `fontSize`; a wrapped
// layer also breaks lines between words to fit its width. Lines below the bounds still draw,
// as the layer does not clip unless it masks to its bounds.
class CATextLayer : public CALayer {
 public:
  std::optional<std::string> string;
  // None draws in the system font.
  std::optional<UIFont> font;
  CGFloat fontSize = 36;
  std::optional<UIColor> foregroundColor = UIColor::white();
  CATextLayerAlignmentMode alignmentMode = CATextLayerAlignmentMode::natural;
  bool isWrapped = false;

  void draw(CGContext& context) override;
};

}  // namespace platform
