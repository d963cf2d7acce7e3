/*
 * Narrows curl's many result codes to the platform's few URL errors, in one switch without state.
 * CurlTransfer::failure comes here last, after its own flags: a body stopped for its size or a
 * refused resend ends in a curl code that would fall to the default and read as unknown.
 */
#include "platform/net/curl_error.h"

namespace platform {

// CURLE_OK has no case and would come back as unknown, so the caller must rule out success first.
URLError urlErrorFromCurl(CURLcode code) {
  using Code = URLError::Code;
  switch (code) {
    case CURLE_URL_MALFORMAT: return URLError(Code::badURL);
    case CURLE_UNSUPPORTED_PROTOCOL: return URLError(Code::unsupportedURL);
    case CURLE_OPERATION_TIMEDOUT: return URLError(Code::timedOut);
    case CURLE_COULDNT_RESOLVE_HOST:
    // A proxy whose name does not resolve is reported just like a missing host.
    case CURLE_COULDNT_RESOLVE_PROXY: return URLError(Code::cannotFindHost);
    case CURLE_COULDNT_CONNECT: return URLError(Code::cannotConnectToHost);
    // The server went away before its reply was complete.
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return URLError(Code::networkConnectionLost);
    case CURLE_TOO_MANY_REDIRECTS: return URLError(Code::tooManyRedirects);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return URLError(Code::badServerResponse);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED: return URLError(Code::secureConnectionFailed);
    default: return URLError(Code::unknown);
  }
}

}  // namespace platform
