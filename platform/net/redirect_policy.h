#pragma once

#include <string_view>

namespace platform {

// The schemes a redirect from `url` may lead to, as curl's protocol list. From https only https:
// a downgrade would send the request again, body and all, in clear. A redirect anywhere else
// fails with appTransportSecurityRequiresSecureConnection.
std::string_view allowedRedirectSchemes(std::string_view url);

}  // namespace platform
