/*
 * Joins an entry's two texts into one attributed string; the line break belongs to the name's run,
 * so the type starts on a second line.
 */
#include "src/medications/medication_title.h"

namespace app {

platform::NSAttributedString medicationTitle(const Archived& entry) {
  platform::NSTextAttributes nameStyle;
  nameStyle.font = platform::UIFont::boldSystemFont(15);
  platform::NSTextAttributes typeStyle;
  typeStyle.font = platform::UIFont::systemFont(12);
  platform::NSAttributedString title(entry.medicineName.value_or("") + "\n", nameStyle);
  title.append(platform::NSAttributedString(entry.type.value_or(""), typeStyle));
  return title;
}

}  // namespace app
