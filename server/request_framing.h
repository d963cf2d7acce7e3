#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace study_server {

// The reasons a request is refused with when the server cannot read it as framed, and when its
// body is past the largest the server takes.
inline constexpr const char* unreadableReason = "The request cannot be read";
inline constexpr const char* tooLargeReason = "The request is larger than 64 MiB";

// Bounds on a request's head: its request line and each of its header lines (their CRLF counted,
// as httplib counts the request line), and the whole head.
inline constexpr std::size_t maximumRequestLine = 8 * 1024;
inline constexpr std::size_t maximumHeaderLine = 8 * 1024;
inline constexpr std::size_t maximumHead = 64 * 1024;

// A head the server will not hand on: the status it is refused with, and what of it names the
// call for the console (empty when its request line cannot be read).
struct HeadRefusal {
  int status;
  std::string method;
  std::string path;
};

// The refusal of `head`, whole or not, with `status`: its call named by its request line's method
// and path (the target before any query), when they can be read.
HeadRefusal headRefusal(std::string_view head, int status);

// A request's head read as RFC 9112 reads it, before httplib does: httplib passes over what it
// cannot parse (a blank before a colon, an obs-fold, a bare CR, a line without a colon), reads a
// value's "%32" as "2", and compares connection options by their case. Here each header line
// must be a name, a colon and a value of visible characters, blanks and tabs, a length one plain
// number, a transfer coding "chunked" alone and one Host, a host and perhaps a port as RFC 9112
// reads them (none only in HTTP/1.0); each header the server reads once (`headersReadOnce`) comes
// once, an empty copy counted as any other (httplib keeps no empty value); anything else is
// refused whole. An "Expect: 100-continue" in any case is handed on as httplib looks for it.
struct RequestHead {
  // What httplib reads: the request line and the header lines as they came, but for those the
  // server ignores (a range and its condition, and the encodings a reply may take: every reply is
  // sent whole as written), then the empty line.
  std::string passed;
  // The header fields passed on, each value as it came but for the blanks around it: httplib
  // percent-decodes every header value it reads ("k%31" as "k1", "Bearer%20x" as "Bearer x"),
  // and the server hands httplib these in their place.
  std::vector<std::pair<std::string, std::string>> fields;
  // The body comes in chunks.
  bool chunked = false;
  // The connection ends after the answer: the caller asked ("Connection: close", in any case,
  // among other options), or it speaks HTTP/1.0.
  bool closes = false;
};

// The headers a request names one thing in: which of two the caller meant is not the server's to
// guess. A request from two callers, under two keys, of two hosts, or telling one of our phone's
// things twice (call.h's `toldHeaders`) is refused.
inline constexpr const char* headersReadOnce[] = {"Host", "Authorization", "Idempotency-Key"};

// Reads `head`, a whole head up to and including its empty line, each line ending in CRLF.
std::variant<RequestHead, HeadRefusal> readRequestHead(std::string_view head);

// Bound on a chunk's size line: its size, blanks and extension, and its CRLF. None of it is a
// body byte, and httplib keeps the whole line while it reads it.
inline constexpr std::size_t maximumChunkSizeLine = 1024;

// Checks a chunked body's framing as its bytes are read: each chunk's size in hexadecimal digits
// only (no "0x", blank or sign before them; an extension after a ";"), its size line at most
// `maximumChunkSizeLine`, its data followed by CRLF, and the last chunk followed by CRLF alone
// (trailer fields are refused, as httplib refuses them).
class ChunkedBody {
 public:
  // How many of `bytes`, the next of the body, are framed well; fewer than all when the byte
  // after them is not.
  std::size_t framed(std::string_view bytes);

 private:
  enum class Part { size, blanksAfterSize, extension, sizeEnd, data, lineCR, lineLF, over };
  Part part_ = Part::size;
  // What follows the CRLF after a chunk's data (the next size) or after the last chunk (the end).
  Part afterLine_ = Part::size;
  std::uint64_t size_ = 0;
  bool sizeHasDigits_ = false;
  // How much of the size line under way has come.
  std::size_t sizeLineRead_ = 0;
  std::uint64_t dataLeft_ = 0;
};

}  // namespace study_server
