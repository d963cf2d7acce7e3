#include "platform/net/curl_transfer.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/curl_error.h"
#include "platform/net/transport_security.h"

namespace platform {
namespace {

// As many redirects as the platform follows.
constexpr int maximumRedirects = 16;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// What the log names a transfer by: the method and the host. Paths carry user ids and dates,
// queries personal data, and the authority may hold credentials before an "@".
std::string logLabel(const URLRequest& request) {
  std::string_view url = request.url;
  const auto scheme = url.find("://");
  const auto start = scheme == std::string_view::npos ? 0 : scheme + 3;
  auto authority = url.substr(start, url.find_first_of("/?#", start) - start);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return "HTTP " + request.method + " " + std::string(authority);
}

// Methods that only read, which curl may send again when a kept connection died before any
// reply came, as the phone's client does. Any other may have been acted on already.
bool readsOnly(const std::string& method) {
  return method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "TRACE";
}

}  // namespace

CurlTransfer::CurlTransfer(CURL* easy, URLRequest request, Completion completion, int hops)
    : easy_(easy), request_(std::move(request)), completion_(std::move(completion)), hops_(hops) {
  configure();
}

CurlTransfer::~CurlTransfer() { curl_slist_free_all(headerList_); }

void CurlTransfer::configure() {
  curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");

  const auto& method = request_.method;
  if (request_.body) {
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body->size()));
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body->data());
    if (method != "POST") curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "HEAD") {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else if (method == "POST") {
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, "");
  } else if (method != "GET") {
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  for (const auto& [name, value] : request_.headers) {
    // curl sends "Name;" as a field with an empty value; "Name:" would remove the field.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    headerList_ = curl_slist_append(headerList_, line.c_str());
  }
  // No waiting for "100 Continue" before a large body.
  if (!request_.headers.contains("Expect")) headerList_ = curl_slist_append(headerList_, "Expect:");
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);

  // curl has no switch for its resend on a fresh connection when a kept one dies with no reply
  // byte; the server may have acted on the request already. Refusing the second sending makes
  // such a request fail as the connection was lost, and keeps connection reuse for every method.
  if (!readsOnly(method)) {
    curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &CurlTransfer::beforeSending);
    curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
  }
}

int CurlTransfer::beforeSending(void* self, char*, char*, int, int) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  if (++transfer.sendings_ == 1) return CURL_PREREQFUNC_OK;
  transfer.resendRefused_ = true;
  return CURL_PREREQFUNC_ABORT;
}

size_t CurlTransfer::onBody(char* bytes, size_t size, size_t count, void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  const size_t length = size * count;
  transfer.lastActivity_ = Clock::now();
  // The bytes arrive decoded, so a small compressed reply that inflates is caught as it grows.
  if (length > transfer.request_.maximumReplySize - transfer.body_.size()) {
    transfer.oversized_ = true;
    return CURL_WRITEFUNC_ERROR;
  }
  if (transfer.body_.empty()) transfer.reserveAnnouncedLength();
  transfer.body_.insert(transfer.body_.end(), bytes, bytes + length);
  return length;
}

void CurlTransfer::reserveAnnouncedLength() {
  // Room for the announced length at once: a body grown by doubling holds up to twice its size,
  // and every reply waiting for the main loop holds its body.
  // A length past the largest reply accepted reserves nothing; that reply fails as it grows.
  curl_off_t announced = -1;
  if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK || announced <= 0 ||
      static_cast<std::uint64_t>(announced) > request_.maximumReplySize) {
    return;
  }
  body_.reserve(static_cast<std::size_t>(announced));
}

size_t CurlTransfer::onHeader(char* bytes, size_t size, size_t count, void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  const std::string_view line(bytes, size * count);
  transfer.lastActivity_ = Clock::now();
  if (line.starts_with("HTTP/")) {
    // A new status line: a redirect or an interim reply came before; keep the last one's fields.
    transfer.responseHeaders_ = {};
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer.responseHeaders_.add(std::string(trimmed(line.substr(0, colon))),
                                  std::string(trimmed(line.substr(colon + 1))));
  }
  return size * count;
}

int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  if (uploaded != transfer.uploaded_ || downloaded != transfer.downloaded_) {
    transfer.uploaded_ = uploaded;
    transfer.downloaded_ = downloaded;
    transfer.lastActivity_ = Clock::now();
  }
  return 0;
}

CurlTransfer::Clock::time_point CurlTransfer::idleDeadline() const {
  return lastActivity_ + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(request_.timeoutInterval));
}

URLError CurlTransfer::failure(CURLcode result) const {
  if (oversized_) return URLError(URLError::Code::dataLengthExceedsMaximum);
  if (resendRefused_) return URLError(URLError::Code::networkConnectionLost);
  return urlErrorFromCurl(result);
}

std::optional<CurlTransfer::Redirect> CurlTransfer::follow(int status, const std::string& location) {
  if (hops_ >= maximumRedirects) {
    deliver({std::nullopt, std::nullopt, URLError(URLError::Code::tooManyRedirects)});
    return std::nullopt;
  }
  auto next = redirectedRequest(request_, status, location);
  if (const auto* refused = std::get_if<URLError>(&next)) {
    Log::debug(logLabel(request_) + " " + std::to_string(status) + ": redirect refused");
    deliver({std::nullopt, std::nullopt, *refused});
    return std::nullopt;
  }
  Log::debug(logLabel(request_) + " " + std::to_string(status) + ": redirected");
  return Redirect{std::get<URLRequest>(std::move(next)), hops_ + 1};
}

std::optional<CurlTransfer::Redirect> CurlTransfer::complete(CURLcode result) {
  if (result != CURLE_OK) {
    Log::debug(logLabel(request_) + " failed: curl " + std::to_string(result));
    deliver({std::nullopt, std::nullopt, failure(result)});
    return std::nullopt;
  }
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  // curl works out the absolute address of a Location it does not follow itself.
  char* location = nullptr;
  if (isFollowedRedirect(static_cast<int>(status)) &&
      curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
    return follow(static_cast<int>(status), location);
  }
  HTTPURLResponse response;
  response.statusCode = static_cast<int>(status);
  char* effectiveURL = nullptr;
  curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effectiveURL);
  response.url = effectiveURL ? effectiveURL : request_.url;
  response.headers = std::move(responseHeaders_);
  Log::debug(logLabel(request_) + " " + std::to_string(status));
  deliver({std::move(response), std::move(body_), std::nullopt});
  return std::nullopt;
}

void CurlTransfer::completeWithTimeout() {
  Log::debug(logLabel(request_) + " timed out");
  deliver({std::nullopt, std::nullopt, URLError(URLError::Code::timedOut)});
}

void CurlTransfer::deliver(HTTPReply reply) {
  RunLoop::main().post([completion = std::move(completion_), reply = std::move(reply)]() mutable {
    completion(std::move(reply));
  });
}

}  // namespace platform
