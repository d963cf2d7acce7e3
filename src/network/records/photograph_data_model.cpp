/*
 * Supplies the one method of the photograph records that has a body.
 */
#include "src/network/records/photograph_data_model.h"

#include "src/network/records/self_estimation_id.h"

namespace app {

std::optional<std::string> Estimation::selfEstimationIdText() const {
  // The `app::` is needed: inside the member, the bare name finds the member itself, which takes
  // no argument, and the call would not compile.
  return app::selfEstimationIdText(selfEstimationId);
}

}  // namespace app
