/*
 * Turns one call of the catalogue into what the router sends. The case list is expanded into
 * factories that store a payload, and the entry of the case later says how that payload is read:
 * into the path, the query or the body. asURLRequest joins base URL and path and then places what
 * task() sorted out; headers() is asked separately. The modifiers return changed copies, so they
 * must be applied before the route is handed over.
 */
#include "src/network/web_api_type.h"

#include "platform/foundation/log.h"
#include "platform/net/url_query.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/network/base_url.h"
#include "src/network/idempotency_key.h"

namespace app {
namespace {

// The query of a text dictionary; nothing for other values, which no query of ours can carry.
std::optional<platform::QueryParameters> queryParameters(const Parameters& parameters) {
  // An empty object passes and gives an empty query, which differs from none.
  if (!parameters.is_object()) return std::nullopt;
  platform::QueryParameters query;
  for (const auto& [key, value] : parameters.items()) {
    // One value that is not text drops the whole query: {"a": "x", "n": 5} gives none, not a=x
    // alone.
    if (!value.is_string()) return std::nullopt;
    query.emplace_back(key, value.get<std::string>());
  }
  return query;
}

// Body parameters are a dictionary; anything else leaves the body empty.
void copyObject(const Parameters& from, Parameters& to) {
  // Otherwise the target keeps what it held, which is an empty object at both calls in
  // asURLRequest.
  if (from.is_object()) to = from;
}

}  // namespace

// The payload each kind's factory builds from its parameters.
#define VELM_API_PAYLOAD_body {.parameters = Parameters(bodyParams)}
#define VELM_API_PAYLOAD_bodyAnyValues {.parameters = std::move(bodyParams)}
#define VELM_API_PAYLOAD_bodyList {.list = std::move(bodyParams)}
// Stored just as body is; task() is where the two part, sending this one in the URL.
#define VELM_API_PAYLOAD_bodyAsQuery {.parameters = Parameters(bodyParams)}
#define VELM_API_PAYLOAD_query {.parameters = Parameters(urlParams)}
#define VELM_API_PAYLOAD_number {.number = n}
// Designated initializers must follow the order in which Payload declares its fields, so number
// stays before text.
#define VELM_API_PAYLOAD_numberAndText {.number = n, .text = std::move(t)}
#define VELM_API_PAYLOAD_none {}
// The payload word picks both halves by token pasting: number selects VELM_API_PARAMETERS_number
// for the signature and VELM_API_PAYLOAD_number for the value, so both must use the same parameter
// names. The remaining columns of a case are swallowed by the variadic part.
#define VELM_API_CASE(name, payload, ...)                             \
  WebApiType WebApiType::name(VELM_API_PARAMETERS_##payload) {         \
    return WebApiType(Case::name, Payload VELM_API_PAYLOAD_##payload); \
  }
#include "src/network/web_api_cases.h"
#undef VELM_API_CASE

std::string_view WebApiType::name() const { return entry().name; }

std::string WebApiType::baseURL() const {
  const auto& config = AppConfig::shared();
  return case_ == Case::photosInstructions ? config.developmentBaseURL : config.apiBaseURL;
}

// No slash is put before the number, so the entry's path must bring its own: "a/" with 7 and "b"
// gives "a/7/b".
std::string WebApiType::path() const {
  std::string path(entry().path);
  switch (entry().payload) {
    case PayloadKind::number:
      return path + std::to_string(payload_.number);
    case PayloadKind::numberAndText:
      return path + std::to_string(payload_.number) + "/" + payload_.text;
    default:
      return path;
  }
}

HTTPMethod WebApiType::httpMethod() const { return entry().method; }

// Numbers and texts are already in the path, so those kinds end as a plain request with neither
// body nor query.
HTTPTask WebApiType::task() const {
  switch (entry().payload) {
    case PayloadKind::body:
      return {HTTPTask::requestWith{payload_.parameters, std::nullopt}};
    case PayloadKind::bodyAsQuery:
    case PayloadKind::query:
      return {HTTPTask::requestWith{std::nullopt, payload_.parameters}};
    case PayloadKind::bodyAnyValues:
      return {HTTPTask::requestNew{payload_.parameters}};
    case PayloadKind::bodyList:
      return {HTTPTask::requestArrayNew{payload_.list}};
    case PayloadKind::number:
    case PayloadKind::numberAndText:
    case PayloadKind::none:
      break;
  }
  return {HTTPTask::request{}};
}

std::optional<platform::HTTPHeaders> WebApiType::headers() const {
  // Stays none unless something below needs a header; each later step must therefore create the
  // set before writing to it.
  std::optional<platform::HTTPHeaders> headers;
  if (entry().headers == Headers::jsonWithBearer) {
    // No stored token sends an empty value; a token stored as empty text sends the bare word.
    const auto token = session_ ? session_ : SessionStore::storedAccessToken();
    headers = platform::HTTPHeaders{{"Content-Type", "application/json"},
                                    {"Authorization", token ? "Bearer " + *token : std::string()}};
  }
  if (idempotencyKey_) {
    if (!headers) headers.emplace();
    addIdempotencyKey(*headers, idempotencyKey_);
  }
  for (const auto& [name, value] : told_) {
    if (!headers) headers.emplace();
    headers->set(name, value);
  }
  return headers;
}

// The route it is called on stays unchanged. A second key replaces the first, whereas telling()
// adds to the headers already told.
WebApiType WebApiType::withIdempotencyKey(std::string key) const {
  WebApiType keyed = *this;
  keyed.idempotencyKey_ = std::move(key);
  return keyed;
}

WebApiType WebApiType::telling(std::string name, std::string value) const {
  WebApiType told = *this;
  told.told_.emplace_back(std::move(name), std::move(value));
  return told;
}

// headers() prefers this token to the stored one, so the call keeps its session even if the store
// changes before it is sent.
WebApiType WebApiType::inSession(std::string token) const {
  WebApiType named = *this;
  named.session_ = std::move(token);
  return named;
}

std::optional<RequestDescription> WebApiType::asURLRequest() const {
  const auto url = urlByAppendingPathComponent(baseURL(), path());
  if (!url) {
    platform::Log::error("baseURL could not be configured.");
    return std::nullopt;
  }
  RequestDescription description{platform::URLRequest(*url, std::string(toString(httpMethod()))),
                                  Parameters::object()};
  const HTTPTask built = task();
  if (const auto* with = std::get_if<HTTPTask::requestWith>(&built.kind)) {
    // A body wins over a query here, though task() fills just one of the two.
    if (with->bodyParameters) {
      copyObject(*with->bodyParameters, description.bodyParameters);
    } else if (with->urlParameters) {
      if (auto query = queryParameters(*with->urlParameters)) {
        description.request.url = platform::urlByAppendingQuery(description.request.url, *query);
      } else {
        platform::Log::warning("URL parameters could not be encoded; the request goes without its query.");
      }
    }
  } else if (const auto* fresh = std::get_if<HTTPTask::requestNew>(&built.kind); fresh && fresh->bodyParameters) {
    copyObject(*fresh->bodyParameters, description.bodyParameters);
  }
  return description;
}

}  // namespace app
