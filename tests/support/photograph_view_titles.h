#pragma once

#include <array>

namespace testing_support {

// The titles of the photograph task's views as the participant sees them and the back end files
// them: five sections, each with its front, left, right and back (or close-up parts 1 to 4).
inline constexpr std::array<std::array<const char*, 4>, 5> photographViewTitles{{
    {"Front of your body", "Left side of your body", "Right side of your body", "Back of your body"},
    {"Front of your upper body", "Left side of your upper body", "Right side of your upper body",
     "Back of upper body"},
    {"Front of your lower body", "Left side of your lower body", "Right side of your lower body",
     "Back of your lower body"},
    {"Front of head and neck", "Left side of head and neck", "Right side of head and neck", "Back of head and neck"},
    {"Standardized close-up part 1", "Standardized close-up part 2", "Standardized close-up part 3",
     "Standardized close-up part 4"},
}};

}  // namespace testing_support
