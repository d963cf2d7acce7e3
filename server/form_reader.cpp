#include "server/form_reader.h"

#include <algorithm>
#include <cctype>

#include "server/connection_guard.h"
#include "server/header_list.h"
#include "server/request_framing.h"

namespace study_server {
namespace {

// A header value's media type or disposition, before its parameters.
std::string_view leadOf(std::string_view value) { return trimmed(value.substr(0, value.find(';'))); }

// The parameter `name` of a header value ("type; name=value; other=\"value\""), its quotes and
// escapes taken off; none when the value names none.
std::optional<std::string> parameterOf(std::string_view value, std::string_view name) {
  std::size_t at = value.find(';');
  while (at != std::string_view::npos && at < value.size()) {
    const std::size_t equals = value.find('=', at + 1);
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = trimmed(value.substr(at + 1, equals - at - 1));
    std::size_t next = equals + 1;
    while (next < value.size() && (value[next] == ' ' || value[next] == '\t')) ++next;
    std::string given;
    if (next < value.size() && value[next] == '"') {
      for (++next; next < value.size() && value[next] != '"'; ++next) {
        if (value[next] == '\\' && next + 1 < value.size()) ++next;
        given.push_back(value[next]);
      }
      if (next >= value.size()) return std::nullopt;  // a quote never closed
      at = value.find(';', next);
    } else {
      at = value.find(';', next);
      given = std::string(trimmed(value.substr(next, at == std::string_view::npos ? std::string_view::npos : at - next)));
    }
    if (sameName(key, name)) return given;
  }
  return std::nullopt;
}

constexpr std::string_view lineEnd = "\r\n";
// What may stand between a delimiter and its line's end (RFC 2046's transport padding).
constexpr std::size_t maximumPadding = 64;

}  // namespace

bool namesForm(std::string_view contentType) { return sameName(leadOf(contentType), "multipart/form-data"); }

std::optional<std::string> formBoundary(std::string_view contentType) {
  auto boundary = parameterOf(contentType, "boundary");
  if (!boundary || boundary->empty() || boundary->size() > 70) return std::nullopt;
  return boundary;
}

FormReader::FormReader(std::string boundary) : delimiter_("\r\n--" + boundary) {
  // What httplib hands on at once beside what waits for a delimiter: a room that grew by doubling
  // would stay twice that all through the form.
  pending_.reserve(4096 + delimiter_.size());
}

bool FormReader::take(std::string_view bytes) {
  if (state_ == State::refused) return false;
  if (state_ == State::epilogue) return countOutside(bytes.size());
  pending_.append(bytes);
  bool moving = true;
  while (moving && state_ != State::refused) {
    switch (state_) {
      case State::preamble: moving = readPreamble(); break;
      case State::afterDelimiter: moving = readAfterDelimiter(); break;
      case State::head: moving = readHead(); break;
      case State::content: moving = readContent(); break;
      case State::epilogue:
        moving = false;
        countOutside(pending_.size() - at_);
        at_ = pending_.size();
        break;
      case State::refused: break;
    }
  }
  pending_.erase(0, at_);
  at_ = 0;
  return state_ != State::refused;
}

bool FormReader::refuse(std::string reason) {
  refusal_ = std::move(reason);
  state_ = State::refused;
  parts_.clear();
  part_ = nullptr;
  pending_.clear();
  at_ = 0;
  return false;
}

bool FormReader::countOutside(std::size_t bytes) {
  outside_ += bytes;
  // The CRLF that ends the last delimiter's line is not outside the parts.
  if (outside_ <= maximumOutsideParts + lineEnd.size()) return true;
  return refuse("The form holds more than " + std::to_string(maximumOutsideParts / 1024) + " KiB outside its parts");
}

// What comes before the first delimiter is passed over, but for the start of a delimiter it may
// end in. A form may open with its delimiter, without the CRLF before it.
bool FormReader::readPreamble() {
  if (outside_ == 0) {
    const std::string_view rest = std::string_view(pending_).substr(at_);
    const std::string_view opening = std::string_view(delimiter_).substr(lineEnd.size());
    if (rest.size() < opening.size() && opening.starts_with(rest)) return false;
    if (rest.starts_with(opening)) {
      at_ += opening.size();
      state_ = State::afterDelimiter;
      return true;
    }
  }
  const std::size_t found = pending_.find(delimiter_, at_);
  if (found == std::string::npos) {
    const std::size_t kept = std::min(pending_.size() - at_, delimiter_.size() - 1);
    const std::size_t passed = pending_.size() - at_ - kept;
    at_ += passed;
    countOutside(passed);
    return false;
  }
  if (!countOutside(found - at_)) return false;
  at_ = found + delimiter_.size();
  state_ = State::afterDelimiter;
  return true;
}

// A delimiter is followed by "--", the form's end, or by blanks and its line's end: a next part,
// counted as it opens.
bool FormReader::readAfterDelimiter() {
  const std::string_view rest = std::string_view(pending_).substr(at_);
  if (rest.size() < 2) return false;
  if (rest.starts_with("--")) {
    at_ += 2;
    state_ = State::epilogue;
    return true;
  }
  const std::size_t blanks = std::min(rest.find_first_not_of(" \t"), rest.size());
  if (blanks > maximumPadding) return refuse(unreadableReason);
  if (blanks + 2 > rest.size()) return false;
  if (rest.substr(blanks, 2) != lineEnd) return refuse(unreadableReason);
  at_ += blanks + 2;
  if (++partsSeen_ > maximumParts) return refuse("The form holds more than " + std::to_string(maximumParts) + " parts");
  state_ = State::head;
  headRead_ = 0;
  partName_.clear();
  return true;
}

// A part's head, line by line up to its empty line: its name is the one part of it kept.
bool FormReader::readHead() {
  // A line that comes a byte at a time is searched only where it grew, but for a CR at its end.
  const std::size_t end = pending_.find(lineEnd, at_ + lineSearched_);
  const std::size_t line = end == std::string::npos ? pending_.size() - at_ : end - at_ + lineEnd.size();
  if (headRead_ + line > maximumPartHead) {
    return refuse("The head of a part of the form is longer than " + std::to_string(maximumPartHead / 1024) + " KiB");
  }
  if (end == std::string::npos) {
    lineSearched_ = line == 0 ? 0 : line - 1;
    return false;
  }
  lineSearched_ = 0;
  headRead_ += line;
  const std::string_view text = std::string_view(pending_).substr(at_, end - at_);
  at_ = end + lineEnd.size();
  if (!text.empty()) {
    readHeadLine(text);
    return true;
  }
  const auto [entry, added] = parts_.try_emplace(partName_);
  part_ = added ? &entry->second : nullptr;
  state_ = State::content;
  return true;
}

void FormReader::readHeadLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || !sameName(trimmed(line.substr(0, colon)), "Content-Disposition")) return;
  const std::string_view value = line.substr(colon + 1);
  if (!sameName(leadOf(value), "form-data")) return;
  partName_ = parameterOf(value, "name").value_or("");
}

// A part's content up to the next delimiter; what might be a delimiter's start waits for more.
bool FormReader::readContent() {
  const std::size_t found = pending_.find(delimiter_, at_);
  const std::size_t end = found != std::string::npos ? found
                          : pending_.size() - at_ >= delimiter_.size()
                              ? pending_.size() - delimiter_.size() + 1
                              : at_;
  if (part_) {
    makeRoomFor(*part_, end - at_, pooledPart);
    part_->append(pending_, at_, end - at_);
  }
  at_ = end;
  if (found == std::string::npos) return false;
  if (part_) fitHeld(*part_);
  at_ += delimiter_.size();
  state_ = State::afterDelimiter;
  return true;
}

}  // namespace study_server
