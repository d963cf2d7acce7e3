#pragma once

#include "platform/ui/text/attributed_string.h"
#include "src/network/records/medication_data_model.h"

namespace app {

// The name in bold over the type in small print, as the list rows and the detail header show an
// entry; an absent text shows as empty.
platform::NSAttributedString medicationTitle(const Archived& entry);

}  // namespace app
