#pragma once

// Used inside platform/net only.

#include <curl/curl.h>

#include "platform/net/url_error.h"

namespace platform {

// The platform's error for a curl transfer that failed.
URLError urlErrorFromCurl(CURLcode code);

}  // namespace platform
