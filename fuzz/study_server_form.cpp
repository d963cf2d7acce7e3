// The study server's reading of a multipart form as its bytes arrive: a form read whole, read a
// byte at a time and read in uneven pieces keeps the same parts, ends or not alike, and is refused
// alike, in the same words; a form refused keeps no part, and one read keeps at most its bound of
// parts. Input: the first line is the boundary (1 to 70 bytes, as a form's media type gives it),
// the rest the form's body. The uneven pieces take their lengths from the body's own bytes.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/support/harness.h"
#include "server/form_reader.h"

namespace {

struct Read {
  bool whole = false;
  std::optional<std::string> refusal;
  std::map<std::string, std::string> parts;
  bool operator==(const Read&) const = default;
};

// Reads `body` in pieces, the next one's length given by `pieceAt` of where it starts, until the
// form is refused or the body is all given.
template <typename PieceAt>
Read readInPieces(const std::string& boundary, std::string_view body, PieceAt pieceAt) {
  study_server::FormReader form(boundary);
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t piece = std::min(pieceAt(at), body.size() - at);
    if (!form.take(body.substr(at, piece))) break;
    at += piece;
  }
  return {form.whole(), form.refusal(), std::move(form).parts()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = velm_fuzz::textOf(data, size);
  const std::size_t lineEnd = input.find('\n');
  if (lineEnd == std::string_view::npos || lineEnd == 0 || lineEnd > 70) return 0;
  const std::string boundary(input.substr(0, lineEnd));
  const std::string_view body = input.substr(lineEnd + 1);

  const Read whole = readInPieces(boundary, body, [&body](std::size_t) { return std::max<std::size_t>(body.size(), 1); });
  const Read byByte = readInPieces(boundary, body, [](std::size_t) { return std::size_t{1}; });
  const Read uneven = readInPieces(boundary, body, [&body](std::size_t at) {
    return 1 + static_cast<std::size_t>(static_cast<unsigned char>(body[at])) % 61;
  });
  velm_fuzz::require(byByte == whole, "a form read a byte at a time is read as the whole form is");
  velm_fuzz::require(uneven == whole, "a form read in uneven pieces is read as the whole form is");
  velm_fuzz::require(!whole.refusal || (whole.parts.empty() && !whole.whole), "a refused form keeps no part and never ends");
  velm_fuzz::require(whole.parts.size() <= study_server::maximumParts, "a form keeps at most its bound of parts");
  return 0;
}
