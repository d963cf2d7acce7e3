// The strict reading of a request's head and of a chunked body, apart from any connection: what
// is handed on to httplib, and where a chunked body stops being framed however its bytes arrive.
#include "server/request_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace study_server_test {
namespace {

using study_server::ChunkedBody;
using study_server::HeadRefusal;
using study_server::RequestHead;

// The fields the server ignores are never handed on; every other line goes as it came, in order.
TEST(RequestFramingTest, AHeadIsHandedOnWithoutTheFieldsTheServerIgnores) {
  const auto read = study_server::readRequestHead(
      "GET /pages/privacy-policy?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nrange: bytes=0-1\r\nX-Note:  a \t\r\n"
      "If-Range: \"x\"\r\nACCEPT-ENCODING: gzip\r\nTransfer-Encoding: CHUNKED\r\nConnection: keep-alive , Close\r\n\r\n");
  ASSERT_TRUE(std::holds_alternative<RequestHead>(read));
  const RequestHead& head = std::get<RequestHead>(read);
  EXPECT_EQ(head.passed,
            "GET /pages/privacy-policy?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Note:  a \t\r\n"
            "Transfer-Encoding: CHUNKED\r\nConnection: keep-alive , Close\r\n\r\n");
  EXPECT_TRUE(head.chunked);
  EXPECT_TRUE(head.closes);

  // A refused head names its call for the console, never its query, nor anything past a control
  // character.
  const auto refused = study_server::readRequestHead("POST /api/qir/authenticate?token=secret HTTP/1.1\r\nX : 1\r\n\r\n");
  ASSERT_TRUE(std::holds_alternative<HeadRefusal>(refused));
  EXPECT_EQ(std::get<HeadRefusal>(refused).method, "POST");
  EXPECT_EQ(std::get<HeadRefusal>(refused).path, "/api/qir/authenticate");
  EXPECT_EQ(study_server::headRefusal("GET /a\x1b[2J HTTP/1.1\r\n", 400).path, "");
}

// How many bytes of each body are framed, whether it comes whole or a byte at a time.
TEST(RequestFramingTest, AChunkedBodyIsFramedAlikeHoweverItsBytesArrive) {
  constexpr std::size_t all = std::string::npos;
  const struct {
    const char* what;
    std::string body;
    std::size_t framed;  // all: every byte
  } cases[] = {
      {"two chunks and the last", "2\r\n{}\r\nA;x=1\r\n0123456789\r\n0\r\n\r\n", all},
      {"a size in capitals, blanks before an extension", "1F \t;e\r\n" + std::string(31, 'a') + "\r\n0\r\n\r\n", all},
      {"a size after 0x", "0x2\r\n{}\r\n0\r\n\r\n", 1},
      {"a size after a blank", " 2\r\n", 0},
      {"a blank after a size with no extension", "2 \r\n", 2},
      {"no size", ";x\r\n", 0},
      {"a size past 64 bits", "10000000000000000\r\n", 16},
      {"data longer than its size", "2\r\n{}}\r\n", 5},
      {"a bare LF after a size", "2\n{}\r\n", 1},
      {"a trailer field", "0\r\nX: 1\r\n\r\n", 3},
      {"bytes after the end", "0\r\n\r\nGET", 5},
      // A size line, its CRLF counted, is taken up to 1 KiB and refused at the byte past it,
      // whatever fills it; each line is counted on its own.
      {"an extension filling a size line", "1;" + std::string(1020, 'a') + "\r\nx\r\n0;" + std::string(1020, 'a') + "\r\n\r\n",
       all},
      {"an extension a byte past it", "1;" + std::string(1021, 'a') + "\r\nx\r\n0\r\n\r\n", 1024},
      {"an extension never ended", "1;" + std::string(4096, 'a'), 1024},
      {"leading zeros filling a size line", std::string(1021, '0') + "1\r\nx\r\n0\r\n\r\n", all},
      {"leading zeros a byte past it", std::string(1022, '0') + "1\r\nx\r\n0\r\n\r\n", 1024},
      {"blanks filling a size line", "1" + std::string(1020, ' ') + ";\r\nx\r\n0\r\n\r\n", all},
      {"blanks a byte past it", "1" + std::string(1021, '\t') + ";\r\nx\r\n0\r\n\r\n", 1024},
  };
  for (const auto& [what, body, framedOrAll] : cases) {
    const std::size_t framed = framedOrAll == all ? body.size() : framedOrAll;
    EXPECT_EQ(ChunkedBody().framed(body), framed) << what << ", whole";
    ChunkedBody byByte;
    std::size_t taken = 0;
    while (taken < body.size() && byByte.framed(body.substr(taken, 1)) == 1) ++taken;
    EXPECT_EQ(taken, framed) << what << ", a byte at a time";
  }
}

}  // namespace
}  // namespace study_server_test
