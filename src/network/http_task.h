#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// A JSON body or a URL query: an object from text keys to values of any JSON type.
using Parameters = nlohmann::json;
// A dictionary of texts, as screens fill most catalogue cases.
using TextParameters = std::map<std::string, std::string>;

// What a request carries besides its URL and method.
struct HTTPTask {
  // A JSON body, or URL parameters for the query; no case carries both.
  struct requestWith {
    std::optional<Parameters> bodyParameters;
    std::optional<Parameters> urlParameters;
    bool operator==(const requestWith&) const = default;
  };
  // A JSON body.
  struct requestNew {
    std::optional<Parameters> bodyParameters;
    bool operator==(const requestNew&) const = default;
  };
  // A list of dictionaries; the request builder sends it nowhere.
  struct requestArrayNew {
    std::optional<std::vector<TextParameters>> bodyParameter;
    bool operator==(const requestArrayNew&) const = default;
  };
  struct requestwithSingleParam {
    std::optional<std::int64_t> urlParameters;
    bool operator==(const requestwithSingleParam&) const = default;
  };
  struct upload {
    bool operator==(const upload&) const = default;
  };
  struct request {
    bool operator==(const request&) const = default;
  };

  std::variant<requestWith, requestNew, requestArrayNew, requestwithSingleParam, upload, request> kind;

  bool operator==(const HTTPTask&) const = default;
};

}  // namespace app
