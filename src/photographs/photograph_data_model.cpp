/*
 * Gives an estimation's id as text through the shared conversion function.
 */
#include "src/photographs/photograph_data_model.h"

#include "src/photographs/self_estimation_id.h"

namespace app {

std::optional<std::string> Estimation::selfEstimationIdText() const {
  // Without the qualifier the name would find this method itself.
  return app::selfEstimationIdText(selfEstimationId);
}

}  // namespace app
