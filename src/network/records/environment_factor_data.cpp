/*
 * Gives the reply's "data" as text whichever JSON shape it came in.
 */
#include "src/network/records/environment_factor_data.h"

namespace app {

std::optional<std::string> EnvironmentFactorData::dataText() const {
  if (!data) return std::nullopt;
  // Taken out directly because `dump` would add quotes and escapes: ok would become "ok".
  if (data->is_string()) return data->get<std::string>();
  return data->dump();
}

}  // namespace app
