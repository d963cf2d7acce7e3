#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/data.h"

namespace platform {

// A multipart/form-data body: text fields and files, written in the order they were appended.
class MultipartFormData {
 public:
  // A random boundary.
  MultipartFormData();
  explicit MultipartFormData(std::string boundary) : boundary_(std::move(boundary)) {}

  void append(std::string name, std::string text);
  void appendFile(std::string name, std::string fileName, std::string contentType, Data bytes);

  // The first candidate that occurs in none of the contents, so that no content can end its part
  // early or forge another part.
  static std::string boundaryAvoiding(const std::vector<std::string_view>& contents,
                                      const std::function<std::string()>& nextCandidate);

  const std::string& boundary() const { return boundary_; }
  // The Content-Type header value that names the boundary.
  std::string contentType() const;
  Data encoded() const;

 private:
  struct Part {
    std::string name;
    bool isFile = false;
    std::string fileName;
    std::string contentType;
    Data bytes;
  };

  std::string boundary_;
  std::vector<Part> parts_;
};

}  // namespace platform
