#include "server/request_framing.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "server/call.h"
#include "server/header_list.h"

namespace study_server {
namespace {

// RFC 9110's token characters: what a method, a header's name and a connection option are made of.
bool isTokenCharacter(unsigned char c) {
  return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool isToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return isTokenCharacter(c); });
}

// A header value's characters: visible ones, blanks and tabs, and bytes past ASCII. No control
// character, a bare CR or NUL among them.
bool isValueCharacter(unsigned char c) { return c == ' ' || c == '\t' || (c > 0x20 && c != 0x7f); }

// A target's characters: visible ones and bytes past ASCII.
bool isTargetCharacter(unsigned char c) { return c > 0x20 && c != 0x7f; }

// What the server does not act on, whatever the caller asks: a range, its condition, an encoding
// of the reply.
constexpr std::array ignoredHeaders{"Range", "If-Range", "Accept-Encoding"};

// Whether a header of `name` is one a request names one thing in.
bool isReadOnce(std::string_view name) {
  const auto named = [name](const char* once) { return sameName(name, once); };
  return std::any_of(std::begin(headersReadOnce), std::end(headersReadOnce), named) ||
         std::any_of(std::begin(toldHeaders), std::end(toldHeaders), named);
}

// Whether a list of connection options names `option`.
bool namesOption(std::string_view options, std::string_view option) {
  const auto entries = headerListEntries(options);
  return std::any_of(entries.begin(), entries.end(), [option](std::string_view entry) { return sameName(entry, option); });
}

// RFC 3986's unreserved characters and sub-delims: what a host's name is written in.
bool isHostCharacter(unsigned char c) {
  return std::isalnum(c) || std::string_view("-._~!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

// What stands in a Host's brackets: an IPv6 address, or a future version's ("v1.x").
bool isIPLiteral(std::string_view literal) {
  if (literal.starts_with('v') || literal.starts_with('V')) {
    const std::size_t dot = literal.find('.');
    if (dot == std::string_view::npos || dot == 1 || dot + 1 == literal.size()) return false;
    const std::string_view version = literal.substr(1, dot - 1);
    const std::string_view address = literal.substr(dot + 1);
    return std::all_of(version.begin(), version.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }) &&
           std::all_of(address.begin(), address.end(), [](unsigned char c) { return isHostCharacter(c) || c == ':'; });
  }
  in6_addr address{};
  return inet_pton(AF_INET6, std::string(literal).c_str(), &address) == 1;
}

// A host's name or IPv4 address: its characters, or "%" and two hexadecimal digits; a comma, which
// would make the value a list of hosts, is none of them here.
bool isRegisteredName(std::string_view name) {
  for (std::size_t at = 0; at < name.size(); ++at) {
    const auto c = static_cast<unsigned char>(name[at]);
    if (c == '%') {
      if (at + 2 >= name.size() || !std::isxdigit(static_cast<unsigned char>(name[at + 1])) ||
          !std::isxdigit(static_cast<unsigned char>(name[at + 2]))) {
        return false;
      }
      at += 2;
    } else if (c == ',' || !isHostCharacter(c)) {
      return false;
    }
  }
  return true;
}

// Whether a Host value is one RFC 9112 reads: a host (a name, an IPv4 address or an IP literal in
// brackets) and perhaps a port, or nothing. No user before an "@", no bracket left open, no list.
bool isHostValue(std::string_view value) {
  std::string_view port;
  if (value.starts_with('[')) {
    const std::size_t close = value.find(']');
    if (close == std::string_view::npos || !isIPLiteral(value.substr(1, close - 1))) return false;
    port = value.substr(close + 1);
  } else {
    const std::size_t colon = value.find(':');
    if (!isRegisteredName(value.substr(0, colon))) return false;
    if (colon != std::string_view::npos) port = value.substr(colon);
  }
  return port.empty() ||
         (port[0] == ':' && std::all_of(port.begin() + 1, port.end(), [](unsigned char c) { return std::isdigit(c) != 0; }));
}

// A request line: a method, one blank, a target of visible characters, one blank, the version.
// Which methods are known is httplib's to say; an over-long line is refused here, by the bound
// httplib would refuse it by.
std::optional<int> requestLineRefusal(std::string_view line, bool& speaksOldVersion) {
  const auto firstSpace = line.find(' ');
  const auto lastSpace = line.rfind(' ');
  if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return 400;
  const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  const std::string_view version = line.substr(lastSpace + 1);
  if (!isToken(line.substr(0, firstSpace)) || target.empty() ||
      !std::all_of(target.begin(), target.end(), isTargetCharacter)) {
    return 400;
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return 400;
  if (line.size() + 2 > maximumRequestLine) return 414;
  speaksOldVersion = version == "HTTP/1.0";
  return std::nullopt;
}

}  // namespace

HeadRefusal headRefusal(std::string_view head, int status) {
  HeadRefusal refusal{status, "", ""};
  const std::string_view line = head.substr(0, head.find_first_of("\r\n"));
  const auto space = line.find(' ');
  if (space == std::string_view::npos || !isToken(line.substr(0, space))) return refusal;
  const std::string_view rest = line.substr(space + 1);
  const std::string_view target = rest.substr(0, rest.find_first_of(" ?"));
  // Nothing past a control character: the console's lines stay lines.
  if (target.empty() || !std::all_of(target.begin(), target.end(), isTargetCharacter)) {
    return refusal;
  }
  refusal.method = std::string(line.substr(0, space));
  refusal.path = std::string(target.substr(0, 200));
  return refusal;
}

std::variant<RequestHead, HeadRefusal> readRequestHead(std::string_view head) {
  // Made only for a head refused: a good one never needs it.
  const auto unreadable = [head] { return headRefusal(head, 400); };
  RequestHead read;
  // Each line ends in CRLF: a CR or an LF anywhere else is a bare one.
  std::size_t lineStart = 0;
  bool firstLine = true;
  bool speaksOldVersion = false;
  bool askedToClose = false;
  // The names of the headers read once that have come, in lower case.
  std::vector<std::string> readOnce;
  while (lineStart < head.size()) {
    const std::size_t lineEnd = head.find("\r\n", lineStart);
    if (lineEnd == std::string_view::npos) return unreadable();
    const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
    const std::string_view whole = head.substr(lineStart, lineEnd + 2 - lineStart);
    lineStart = lineEnd + 2;
    if (line.find_first_of("\r\n") != std::string_view::npos) return unreadable();
    if (firstLine) {
      firstLine = false;
      if (const auto status = requestLineRefusal(line, speaksOldVersion)) return headRefusal(head, *status);
      read.passed.append(whole);
      continue;
    }
    if (line.empty()) {
      read.passed.append(whole);
      read.closes = askedToClose || speaksOldVersion;
      // HTTP/1.0 has no chunks: its framing is faulty. A request names one host, and an HTTP/1.1
      // one always names it.
      if (lineStart != head.size() || (speaksOldVersion && read.chunked)) return unreadable();
      if (std::find(readOnce.begin(), readOnce.end(), "host") == readOnce.end() && !speaksOldVersion) return unreadable();
      return read;
    }
    // A line over the bound, an obs-fold (a line that starts with a blank), a blank before the
    // colon, no colon, or a character no value may hold.
    const std::size_t colon = line.find(':');
    if (whole.size() > maximumHeaderLine || colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
      return unreadable();
    }
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = line.substr(colon + 1);
    if (!std::all_of(value.begin(), value.end(), isValueCharacter)) {
      return unreadable();
    }
    const std::string_view given = trimmed(value);
    if (sameName(name, "Content-Length") &&
        (given.empty() || !std::all_of(given.begin(), given.end(), [](unsigned char c) { return std::isdigit(c); }))) {
      return unreadable();
    }
    if (sameName(name, "Transfer-Encoding")) {
      if (!sameName(given, "chunked")) return unreadable();
      read.chunked = true;
    }
    if (sameName(name, "Connection") && namesOption(given, "close")) askedToClose = true;
    if (sameName(name, "Host") && !isHostValue(given)) return unreadable();
    if (isReadOnce(name)) {
      std::string lower(name);
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      if (std::find(readOnce.begin(), readOnce.end(), lower) != readOnce.end()) return unreadable();
      readOnce.push_back(std::move(lower));
    }
    if (sameName(name, "Expect") && sameName(given, "100-continue")) {
      // httplib tells a sender to go on only when it asks in lower case; the token has no case.
      read.passed.append("Expect: 100-continue\r\n");
      read.fields.emplace_back("Expect", "100-continue");
    } else if (std::none_of(ignoredHeaders.begin(), ignoredHeaders.end(),
                            [&](const char* ignored) { return sameName(name, ignored); })) {
      read.passed.append(whole);
      read.fields.emplace_back(name, given);
    }
  }
  return unreadable();
}

std::size_t ChunkedBody::framed(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(bytes[at]);
    // A size line is counted as it comes, its leading zeros and blanks as much as its extension:
    // the byte past the bound is never handed on.
    const bool onSizeLine =
        part_ == Part::size || part_ == Part::blanksAfterSize || part_ == Part::extension || part_ == Part::sizeEnd;
    if (onSizeLine && ++sizeLineRead_ > maximumChunkSizeLine) return at;
    switch (part_) {
      case Part::size:
        if (std::isxdigit(c)) {
          // Past what 64 bits hold, httplib's reading of the size would throw.
          if (size_ > (UINT64_MAX >> 4)) return at;
          size_ = size_ * 16 + static_cast<std::uint64_t>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
          sizeHasDigits_ = true;
          break;
        }
        if (!sizeHasDigits_) return at;
        if (c == ';') {
          part_ = Part::extension;
        } else if (c == ' ' || c == '\t') {
          part_ = Part::blanksAfterSize;
        } else if (c == '\r') {
          part_ = Part::sizeEnd;
        } else {
          return at;
        }
        break;
      case Part::blanksAfterSize:
        if (c == ';') {
          part_ = Part::extension;
        } else if (c != ' ' && c != '\t') {
          return at;
        }
        break;
      case Part::extension:
        if (c == '\r') {
          part_ = Part::sizeEnd;
        } else if (!isValueCharacter(c)) {
          return at;
        }
        break;
      case Part::sizeEnd:
        if (c != '\n') return at;
        if (size_ == 0) {
          // The last chunk is followed by an empty line alone.
          part_ = Part::lineCR;
          afterLine_ = Part::over;
        } else {
          part_ = Part::data;
          dataLeft_ = size_;
        }
        break;
      case Part::data: {
        const std::uint64_t taken = std::min<std::uint64_t>(dataLeft_, bytes.size() - at);
        dataLeft_ -= taken;
        at += static_cast<std::size_t>(taken) - 1;
        if (dataLeft_ == 0) {
          part_ = Part::lineCR;
          afterLine_ = Part::size;
          size_ = 0;
          sizeHasDigits_ = false;
          sizeLineRead_ = 0;
        }
        break;
      }
      case Part::lineCR:
        if (c != '\r') return at;
        part_ = Part::lineLF;
        break;
      case Part::lineLF:
        if (c != '\n') return at;
        part_ = afterLine_;
        break;
      case Part::over:
        return at;
    }
  }
  return bytes.size();
}

}  // namespace study_server
