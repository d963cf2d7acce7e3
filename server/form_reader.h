#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace study_server {

// Bounds on a multipart form besides the 64 MiB of every body: its parts (the app's forms send a
// handful), each part's head (the app's are a line or two), and what comes before its first part
// and after its last together (the app sends nothing there).
inline constexpr std::size_t maximumParts = 100;
inline constexpr std::size_t maximumPartHead = 8 * 1024;
inline constexpr std::size_t maximumOutsideParts = 8 * 1024;

// The header a form's media type reaches the server's handlers under: httplib reads a form's body
// as it reads any other, as bytes, for the server to read the form itself (guarded_server.h). No
// request can carry a header of this name: a header's name holds no blank.
inline constexpr const char* formTypeHeader = "Content-Type of a form";

// Whether a Content-Type names a multipart form ("multipart/form-data", in any case).
bool namesForm(std::string_view contentType);
// The boundary a form's Content-Type gives ("boundary=", quoted or not); none when it gives none
// of 1 to 70 characters.
std::optional<std::string> formBoundary(std::string_view contentType);

// A multipart form read as its bytes arrive, each byte counted against the form's bounds where it
// falls: a part's head, its content, or outside the parts. It is refused as soon as a bound is
// passed, or as it stops being a form, and keeps no more than a delimiter's length of what it has
// not placed yet. Of the parts of one name the first is kept; the others are counted and dropped.
class FormReader {
 public:
  explicit FormReader(std::string boundary);

  // Takes the form's next bytes; false once the form is refused.
  bool take(std::string_view bytes);
  // Whether the form has ended: its last part was closed.
  bool whole() const { return state_ == State::epilogue; }
  // Why the form was refused, in words; none while it is read as a form.
  const std::optional<std::string>& refusal() const { return refusal_; }
  // The parts kept, by name.
  std::map<std::string, std::string> parts() && { return std::move(parts_); }

 private:
  enum class State { preamble, afterDelimiter, head, content, epilogue, refused };
  // Each step reads from the front of what is pending: false when it needs more bytes first.
  bool readPreamble();
  bool readAfterDelimiter();
  bool readHead();
  bool readContent();
  bool refuse(std::string reason);
  void readHeadLine(std::string_view line);
  // Counts bytes outside the parts: false, and the form refused, past their bound.
  bool countOutside(std::size_t bytes);

  // CRLF, "--" and the boundary: what ends a part's content or the preamble.
  const std::string delimiter_;
  State state_ = State::preamble;
  std::string pending_;
  std::size_t at_ = 0;
  std::size_t outside_ = 0;
  std::size_t partsSeen_ = 0;
  std::size_t headRead_ = 0;
  // How much of the head line under way, from `at_`, holds no line end.
  std::size_t lineSearched_ = 0;
  std::string partName_;
  std::string* part_ = nullptr;
  std::map<std::string, std::string> parts_;
  std::optional<std::string> refusal_;
};

}  // namespace study_server
