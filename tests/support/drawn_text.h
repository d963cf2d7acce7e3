#pragma once

#include <string>

#include "platform/ui/rendering/text_drawing.h"

namespace testing_support {

// The words a label draws in its bounds, an ellipsis where it cuts, its lines joined by a blank.
inline std::string drawnText(const platform::UILabel& label) {
  std::string drawn;
  for (const platform::TextLine& line : platform::labelLayout(label, label.bounds()).lines) {
    for (const platform::TextFragment& piece : line.fragments) drawn += piece.text;
    drawn += ' ';
  }
  return drawn;
}

}  // namespace testing_support
