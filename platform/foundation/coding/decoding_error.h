#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Why a reply could not be read. Its descriptions read like the platform decoder's, because
// screens show the localized one and log the debug one.
class DecodingError {
 public:
  enum class Kind {
    keyNotFound,    // a required key is not there
    valueNotFound,  // a required value is null
    typeMismatch,   // a value of another JSON type
    dataCorrupted,  // not readable as JSON, or a number that does not fit its member
  };

  DecodingError(Kind kind, std::string reason);

  Kind kind() const { return kind_; }
  // Where the failure is, such as "data.list[3].taskStatus"; empty for the root.
  const std::string& codingPath() const { return codingPath_; }
  const std::string& reason() const { return reason_; }

  std::string localizedDescription() const;
  std::string debugDescription() const;

  // A failure travels back out through its enclosing members, each putting its key or index
  // in front of the path, so a successful decode never builds a path.
  void prependKey(std::string_view key);
  void prependIndex(std::size_t index);

 private:
  void prepend(std::string segment);

  Kind kind_;
  std::string reason_;
  std::string codingPath_;
};

std::string_view toString(DecodingError::Kind kind);

}  // namespace platform
