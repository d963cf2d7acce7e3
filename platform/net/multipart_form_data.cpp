/*
 * Collects form parts in memory and writes them out as one multipart body. The append calls only
 * store parts; encoded() walks them and builds a new buffer on each call, leaving the object
 * unchanged. The boundary is fixed at construction, and both contentType() and encoded() use it,
 * so header and body agree.
 */
#include "platform/net/multipart_form_data.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace platform {
namespace {

std::string randomBoundary() {
  std::random_device random;
  // Two 32-bit values at eight hex digits each, plus the terminator, fill exactly 17 characters.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%08x%08x", random(), random());
  return std::string("velm.boundary.") + hex;
}

void appendText(Data& body, std::string_view text) { body.insert(body.end(), text.begin(), text.end()); }

}  // namespace

MultipartFormData::MultipartFormData() : boundary_(randomBoundary()) {}

std::string MultipartFormData::boundaryAvoiding(const std::vector<std::string_view>& contents,
                                                const std::function<std::string()>& nextCandidate) {
  // There is no limit on attempts, so nextCandidate has to vary its answers. With no contents the
  // first candidate is returned.
  for (;;) {
    std::string candidate = nextCandidate();
    if (std::none_of(contents.begin(), contents.end(), [&](std::string_view content) {
          return std::search(content.begin(), content.end(), candidate.begin(), candidate.end()) != content.end();
        })) {
      return candidate;
    }
  }
}

void MultipartFormData::append(std::string name, std::string text) {
  parts_.push_back({std::move(name), false, {}, {}, dataFromString(text)});
}

void MultipartFormData::appendFile(std::string name, std::string fileName, std::string contentType,
                                   Data bytes) {
  parts_.push_back({std::move(name), true, std::move(fileName), std::move(contentType), std::move(bytes)});
}

std::string MultipartFormData::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

Data MultipartFormData::encoded() const {
  Data body;
  for (const auto& part : parts_) {
    appendText(body, "--" + boundary_ + "\r\n");
    appendText(body, "Content-Disposition: form-data; name=\"" + part.name + "\"");
    if (part.isFile) {
      appendText(body, "; filename=\"" + part.fileName + "\"\r\nContent-Type: " + part.contentType);
    }
    // Ends the last header line and adds the blank line that separates headers from content, for
    // fields and files alike.
    appendText(body, "\r\n\r\n");
    body.insert(body.end(), part.bytes.begin(), part.bytes.end());
    // This line break belongs to the delimiter that follows, not to the content.
    appendText(body, "\r\n");
  }
  appendText(body, "--" + boundary_ + "--\r\n");
  return body;
}

}  // namespace platform
