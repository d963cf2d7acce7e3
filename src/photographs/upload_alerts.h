#pragma once

#include "src/network/records/consent_data_model.h"

namespace app {

// A save the back end refused: its own message, so the participant knows the photo is not stored.
void showSaveRefusal(const ConsentModel& result);

}  // namespace app
