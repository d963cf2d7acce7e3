/*
 * Fills a request's body together with the Content-Type that describes it.
 */
#include "platform/net/url_request.h"

#include <nlohmann/json.hpp>

#include "platform/net/multipart_form_data.h"

namespace platform {
namespace {

void setJSONText(URLRequest& request, const std::string& text) {
  request.body = dataFromString(text);
  if (!request.headers.contains("Content-Type")) request.headers.add("Content-Type", "application/json");
}

}  // namespace

void URLRequest::setJSONBody(const nlohmann::json& value) { setJSONText(*this, value.dump()); }

void URLRequest::setJSONBody(const nlohmann::ordered_json& value) { setJSONText(*this, value.dump()); }

void URLRequest::setMultipartBody(const MultipartFormData& form) {
  body = form.encoded();
  // Set without looking for an existing type, unlike the JSON path: the receiver needs this form's
  // boundary to split the body.
  headers.set("Content-Type", form.contentType());
}

}  // namespace platform
