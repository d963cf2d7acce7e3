/*
 * Passes the stored estimation's id through the shared conversion in `self_estimation_id.h`.
 */
#include "src/network/records/head_area_estimation_data_model.h"

#include "src/network/records/self_estimation_id.h"

namespace app {

std::optional<std::int64_t> HeadEstimationAreaModel::selfEstimationIdNumber() const {
  // `app::` is needed: unqualified, the name would find this member, which takes no argument.
  return app::selfEstimationIdNumber(selfEstimationID);
}

}  // namespace app
