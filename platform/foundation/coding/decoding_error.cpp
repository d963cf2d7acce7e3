/*
 * Words a decoding failure and builds the path to it. The path grows from the inside out: the
 * level nearest the failure prepends its segment first, then each enclosing level puts its own in
 * front. Kind picks the localized text, while the debug text joins kind, path and reason.
 */
#include "platform/foundation/coding/decoding_error.h"

#include <utility>

namespace platform {

DecodingError::DecodingError(Kind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

std::string DecodingError::localizedDescription() const {
  switch (kind_) {
    case Kind::keyNotFound:
    case Kind::valueNotFound:
      return "The data couldn't be read because it is missing.";
    case Kind::typeMismatch:
    case Kind::dataCorrupted:
      break;
  }
  return "The data couldn't be read because it isn't in the correct format.";
}

std::string DecodingError::debugDescription() const {
  std::string text(toString(kind_));
  if (!codingPath_.empty()) text += " at " + codingPath_;
  return text + ": " + reason_;
}

void DecodingError::prependKey(std::string_view key) { prepend(std::string(key)); }

void DecodingError::prependIndex(std::size_t index) {
  std::string segment = "[";
  segment.append(std::to_string(index)).push_back(']');
  prepend(std::move(segment));
}

void DecodingError::prepend(std::string segment) {
  // The dot is left out before an index: "list" put before "[3].taskStatus" gives
  // "list[3].taskStatus", and "data" put before that gives "data.list[3].taskStatus".
  if (!codingPath_.empty() && codingPath_.front() != '[') segment += '.';
  codingPath_.insert(0, segment);
}

std::string_view toString(DecodingError::Kind kind) {
  switch (kind) {
    case DecodingError::Kind::keyNotFound:
      return "keyNotFound";
    case DecodingError::Kind::valueNotFound:
      return "valueNotFound";
    case DecodingError::Kind::typeMismatch:
      return "typeMismatch";
    case DecodingError::Kind::dataCorrupted:
      break;
  }
  return "dataCorrupted";
}

}  // namespace platform
