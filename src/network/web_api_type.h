#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/url_request.h"
#include "src/network/end_point_type.h"
#include "src/network/http_task.h"

namespace app {

// What `WebApiType::asURLRequest` builds: the URL with its query and the method, and beside it
// the JSON body parameters (an empty object when the case has none).
struct RequestDescription {
  platform::URLRequest request;
  Parameters bodyParameters;
};

// Every call of the study back end over the shared request road. A case names the call and
// carries its parameters; the list in web_api_cases.h gives each case its enum value, name,
// factory, payload kind, method, path and headers.
class WebApiType final : public EndPointType {
 public:
  // How a case carries its parameters, which decides its factory, its task and its path.
  enum class PayloadKind {
    body,           // text dictionary, JSON body
    bodyAnyValues,  // dictionary of any JSON values, JSON body
    bodyList,       // list of text dictionaries, sent nowhere
    bodyAsQuery,    // text dictionary handed over as a body, sent as the URL query
    query,          // text dictionary, URL query
    number,         // the path prefix followed by the number
    numberAndText,  // the path prefix, the number, "/", the text
    none,
  };
  enum class Headers { noHeaders, jsonWithBearer };

  enum class Case {
#define VELM_API_CASE(name, ...) name,
#include "src/network/web_api_cases.h"
#undef VELM_API_CASE
  };

  struct CatalogueEntry {
    std::string_view name;  // as in `Case`
    PayloadKind payload;
    HTTPMethod method;
    std::string_view path;  // the prefix for the number kinds
    Headers headers;
  };
  // Indexed by `Case`.
  static constexpr auto catalogue = std::to_array<CatalogueEntry>({
#define VELM_API_CASE(name, payload, method, path, headers) \
  {#name, PayloadKind::payload, HTTPMethod::method, path, Headers::headers},
#include "src/network/web_api_cases.h"
#undef VELM_API_CASE
  });
  static constexpr std::size_t caseCount = catalogue.size();

  // One factory per case, named after it. Its parameters follow the payload kind: a text
  // dictionary is the body, or the query for `query` and `bodyAsQuery`; `n` and `t` go into
  // the path. The definitions in web_api_type.cpp use the same parameter lists.
#define VELM_API_PARAMETERS_body TextParameters bodyParams
#define VELM_API_PARAMETERS_bodyAnyValues Parameters bodyParams
#define VELM_API_PARAMETERS_bodyList std::vector<TextParameters> bodyParams
#define VELM_API_PARAMETERS_bodyAsQuery TextParameters bodyParams
#define VELM_API_PARAMETERS_query TextParameters urlParams
#define VELM_API_PARAMETERS_number std::int64_t n
#define VELM_API_PARAMETERS_numberAndText std::int64_t n, std::string t
#define VELM_API_PARAMETERS_none
#define VELM_API_CASE(name, payload, ...) static WebApiType name(VELM_API_PARAMETERS_##payload);
#include "src/network/web_api_cases.h"
#undef VELM_API_CASE

  Case apiCase() const { return case_; }
  // The case's name, as in `Case`.
  std::string_view name() const;

  // The development base URL for photosInstructions, the API base URL for all others.
  std::string baseURL() const override;
  std::string path() const override;
  HTTPMethod httpMethod() const override;
  HTTPTask task() const override;
  // Read at each call, so a token stored a moment ago is used by the very next request. A call
  // that records something adds its idempotency key, and then what it tells beside its body.
  std::optional<platform::HTTPHeaders> headers() const override;

  // The same call, naming what it records with `key` (see idempotency_key.h).
  WebApiType withIdempotencyKey(std::string key) const;
  // The same call telling our server `value` under the header `name` (told_headers.h), beside
  // the body, where a back end that does not know the header ignores it.
  WebApiType telling(std::string name, std::string value) const;
  // The same call in the session `token` names rather than the stored one: a session the phone has
  // left, for the logout that ends it on the back end.
  WebApiType inSession(std::string token) const;
  const std::optional<std::string>& idempotencyKey() const { return idempotencyKey_; }

  // Nothing only when the base URL text does not parse ("baseURL could not be configured.").
  // URL parameters that cannot be written as a query leave the URL without one.
  std::optional<RequestDescription> asURLRequest() const;

 private:
  // What a case carries; which members count follows its payload kind.
  struct Payload {
    Parameters parameters = Parameters::object();  // the dictionary of the body and query kinds
    std::vector<TextParameters> list{};
    std::int64_t number = 0;
    std::string text{};
  };

  WebApiType(Case apiCase, Payload payload) : case_(apiCase), payload_(std::move(payload)) {}
  const CatalogueEntry& entry() const { return catalogue[static_cast<std::size_t>(case_)]; }

  Case case_;
  Payload payload_;
  std::optional<std::string> idempotencyKey_;
  std::vector<std::pair<std::string, std::string>> told_;
  std::optional<std::string> session_;
};

}  // namespace app
