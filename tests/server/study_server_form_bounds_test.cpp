// Every byte of a multipart form, and of a chunk's size line, counts as it arrives, chunked or not:
// a form or a line past a bound is refused as the byte past it comes, long before the rest of it,
// and what it held goes back.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "tests/server/study_server_fixture.h"
#include "tests/support/study_server_process.h"

namespace study_server_test {
namespace {

using nlohmann::json;

constexpr std::size_t maximumBody = 64 * 1024 * 1024;
constexpr std::size_t pieceSize = 64 * 1024;

// A body given a piece at a time: none once it has all been given.
using Pieces = std::function<std::string()>;

// A body made of `count` texts, the i-th `text(i)`, between `prefix` and `suffix`, in pieces of
// some 64 KiB; and its size.
struct SentBody {
  Pieces pieces;
  std::size_t size = 0;
};
SentBody bodyOf(std::string prefix, std::size_t count, std::function<std::string(std::size_t)> text, std::string suffix) {
  std::size_t size = prefix.size() + suffix.size();
  for (std::size_t i = 0; i < count; ++i) size += text(i).size();
  auto next = std::make_shared<std::size_t>(0);
  auto prefixLeft = std::make_shared<std::string>(std::move(prefix));
  auto suffixLeft = std::make_shared<std::string>(std::move(suffix));
  return {[=] {
            std::string piece = std::move(*prefixLeft);
            prefixLeft->clear();
            while (piece.size() < pieceSize && *next < count) piece += text((*next)++);
            if (piece.size() < pieceSize && *next == count) {
              piece += *suffixLeft;
              suffixLeft->clear();
            }
            return piece;
          },
          size};
}

// A form's part of no content, named `name`.
std::string emptyPart(const std::string& name) {
  return "--b\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n\r\n";
}

// `head`, then bytes "x" up to `size` in all with `end`.
SentBody filledTo(std::size_t size, const std::string& head, const std::string& end) {
  const std::size_t fill = size - head.size() - end.size();
  const std::string block(pieceSize, 'x');
  return bodyOf(head, fill / pieceSize + 1, [fill, block](std::size_t i) {
    return (i + 1) * pieceSize <= fill ? block : block.substr(0, fill % pieceSize);
  }, end);
}

// A form whose last part, after the parts `before`, fills it to `size` bytes.
SentBody formOfSize(std::size_t size, const std::string& before = "") {
  return filledTo(size, before + "--b\r\nContent-Disposition: form-data; name=\"filler\"\r\n\r\n", "\r\n--b--\r\n");
}

// What the server answered a request whose body went piece by piece, the answer watched for
// between pieces, and how many bytes went before it came.
struct Streamed {
  std::string statusLine;
  std::string message;
  std::size_t sent = 0;
  bool allSent = false;
};

// Sends `head`, then the body's pieces (each a chunk of its own when `chunked`), until all of it
// is sent or the server answers or ends the connection; then calls `stopped`, if given, and reads
// the answer to the end.
Streamed streamed(int socket, const std::string& head, const Pieces& pieces, bool chunked,
                  const std::function<void()>& stopped = nullptr) {
  Streamed result;
  std::string pending = head;
  bool lastGiven = false;
  for (;;) {
    if (pending.empty()) {
      if (lastGiven) {
        result.allSent = true;
        break;
      }
      std::string piece = pieces();
      if (piece.empty()) {
        lastGiven = true;
        pending = chunked ? "0\r\n\r\n" : "";
        continue;
      }
      char size[20];
      std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
      pending = chunked ? size + piece + "\r\n" : std::move(piece);
    }
    pollfd watched{socket, POLLIN | POLLOUT, 0};
    if (poll(&watched, 1, static_cast<int>(std::chrono::milliseconds(StudyServerTest::patience).count())) != 1 ||
        (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      break;
    }
    const ssize_t went = send(socket, pending.data(), pending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (went < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    if (went <= 0) continue;
    result.sent += static_cast<std::size_t>(went);
    pending.erase(0, static_cast<std::size_t>(went));
  }
  if (stopped) stopped();
  StudyServerTest::waitForReplies(socket);
  std::string answer;
  char chunk[4096];
  for (ssize_t got; (got = recv(socket, chunk, sizeof chunk, 0)) > 0;) answer.append(chunk, static_cast<std::size_t>(got));
  result.statusLine = answer.substr(0, answer.find("\r\n"));
  const auto body = answer.find("\r\n\r\n");
  const json parsed = json::parse(body == std::string::npos ? "" : answer.substr(body + 4), nullptr, false);
  if (parsed.is_object() && parsed.contains("error")) result.message = parsed["error"].value("message", "");
  return result;
}

std::string headOf(const std::string& path, const std::string& type, bool chunked, std::size_t size) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type + "\r\n" +
         (chunked ? std::string("Transfer-Encoding: chunked") : "Content-Length: " + std::to_string(size)) + "\r\n\r\n";
}

constexpr const char* formType = "multipart/form-data; boundary=b";
constexpr const char* tooManyParts = "The form holds more than 100 parts";

// A million empty parts, each of a name of its own, sent to the server as a program of its own,
// whose memory is its own: refused as the 101st part comes, long before the rest of the body is
// sent, chunked or with its length, and the server's memory is as it was before.
TEST(StudyServerFormMemoryTest, AMillionEmptyPartsAreRefusedAsTheyComeAndTheMemoryStaysAsItWas) {
  std::random_device random;
  const auto folder = std::filesystem::temp_directory_path() / ("velm-form-memory-" + std::to_string(random()));
  testing_support::StudyServerProcess server(testing_support::studyServerProgram(), folder, {});
  ASSERT_TRUE(server.start()) << server.console();
  const auto millionParts = [] {
    return bodyOf("", 1'000'000, [](std::size_t i) { return emptyPart("p" + std::to_string(i)); }, "--b--\r\n");
  };
  ASSERT_LT(millionParts().size, maximumBody) << "a body the server would take whole by its length";
  // A first refusal of each kind starts what serving one takes (a thread, its buffers).
  for (const bool chunked : {true, false}) {
    const SentBody few = bodyOf("", 101, [](std::size_t i) { return emptyPart("p" + std::to_string(i)); }, "--b--\r\n");
    const int socket = loopbackConnection(server.port());
    EXPECT_EQ(streamed(socket, headOf("/api/qir/authenticate", formType, chunked, few.size), few.pieces, chunked).message,
              tooManyParts);
    close(socket);
  }
  const std::size_t before = server.residentBytes();
  ASSERT_GT(before, 0u);
  for (const bool chunked : {true, false}) {
    SCOPED_TRACE(chunked ? "chunked" : "with its length");
    const SentBody body = millionParts();
    const int socket = loopbackConnection(server.port());
    const Streamed reply = streamed(socket, headOf("/api/qir/authenticate", formType, chunked, body.size), body.pieces, chunked);
    close(socket);
    EXPECT_EQ(reply.statusLine, "HTTP/1.1 400 Bad Request");
    EXPECT_EQ(reply.message, tooManyParts);
    EXPECT_LT(reply.sent, body.size / 2) << "answered only once " << reply.sent << " of " << body.size << " bytes were sent";
    const std::size_t after = server.residentBytes();
    EXPECT_LT(after, before + 16 * 1024 * 1024) << "from " << before / 1024 << " KiB to " << after / 1024 << " KiB";
  }
  ASSERT_TRUE(server.running()) << server.console();
  server.stop();
  std::filesystem::remove_all(folder);
}

// A chunk's size line of 32 MiB, of an extension, of leading zeros or of blanks, sent to the
// server as a program of its own: refused as the byte past its 1 KiB comes, long before the rest
// of the line is sent, and the server's memory as the sending stops, the connection still open, is
// as it was before.
TEST(StudyServerChunkLineMemoryTest, AnEndlessChunkSizeLineIsRefusedAsItComesAndTheMemoryStaysAsItWas) {
  std::random_device random;
  const auto folder = std::filesystem::temp_directory_path() / ("velm-chunk-line-memory-" + std::to_string(random()));
  testing_support::StudyServerProcess server(testing_support::studyServerProgram(), folder, {});
  ASSERT_TRUE(server.start()) << server.console();
  constexpr std::size_t lineSize = 32 * 1024 * 1024;
  const auto lineOf = [](std::string start, char filler) {
    const std::string block(pieceSize, filler);
    return bodyOf(std::move(start), lineSize / pieceSize, [block](std::size_t) { return block; }, "");
  };
  const struct {
    const char* what;
    std::string start;
    char filler;
  } lines[] = {{"an extension", "1;", 'a'}, {"leading zeros", "", '0'}, {"blanks", "1", ' '}};
  const std::string head = headOf("/api/qir/authenticate", "application/json", true, 0);
  // A first refusal starts what serving one takes (a thread, its buffers).
  const int first = loopbackConnection(server.port());
  EXPECT_EQ(streamed(first, head, lineOf("1;", 'a').pieces, false).statusLine, "HTTP/1.1 400 Bad Request");
  close(first);
  const std::size_t before = server.residentBytes();
  ASSERT_GT(before, 0u);
  for (const auto& [what, start, filler] : lines) {
    SCOPED_TRACE(what);
    const SentBody line = lineOf(start, filler);
    std::size_t held = 0;
    const int socket = loopbackConnection(server.port());
    const Streamed reply = streamed(socket, head, line.pieces, false, [&] { held = server.residentBytes(); });
    close(socket);
    EXPECT_EQ(reply.statusLine, "HTTP/1.1 400 Bad Request");
    EXPECT_EQ(reply.message, "The request cannot be read");
    EXPECT_LT(reply.sent, line.size / 2) << "answered only once " << reply.sent << " of " << line.size << " bytes were sent";
    EXPECT_LT(held, before + 16 * 1024 * 1024) << "from " << before / 1024 << " KiB to " << held / 1024 << " KiB";
  }
  ASSERT_TRUE(server.running()) << server.console();
  server.stop();
  std::filesystem::remove_all(folder);
}

class StudyServerFormBoundsTest : public StudyServerTest {};

// Each bound of a form is passed by one byte as it arrives: the byte past 64 MiB of a chunked
// form, as of chunked JSON; a preamble of 200 MiB, a part's head never ended, many parts. Each is
// refused as that byte comes, and the connection ends; a form of 64 MiB is read whole.
TEST_F(StudyServerFormBoundsTest, AFormIsRefusedAsTheBytePastABoundArrives) {
  const std::string tooLarge = "The request is larger than 64 MiB";
  const std::string block(pieceSize, 'x');
  const struct {
    const char* what;
    const char* type;
    bool chunked;
    SentBody body;
    const char* status;
    std::string message;
    bool refusedEarly;
  } cases[] = {
      {"a chunked form a byte past 64 MiB", formType, true, formOfSize(maximumBody + 1), "413 Payload Too Large", tooLarge,
       false},
      {"chunked JSON a byte past 64 MiB", "application/json", true,
       filledTo(maximumBody + 1, "[\"", "\"]"), "413 Payload Too Large", tooLarge, false},
      {"a preamble of 200 MiB", formType, true,
       bodyOf("", 200 * 16, [&block](std::size_t) { return block; }, "\r\n--b--\r\n"), "400 Bad Request",
       "The form holds more than 8 KiB outside its parts", true},
      {"a part's head never ended", formType, true,
       bodyOf("--b\r\nContent-Disposition: form-data; name=\"a\"\r\nX-Filler: ", 1024, [&block](std::size_t) { return block; },
              "\r\n\r\n\r\n--b--\r\n"),
       "400 Bad Request", "The head of a part of the form is longer than 8 KiB", true},
      {"50,000 parts", formType, false,
       bodyOf("", 50'000, [](std::size_t i) { return emptyPart("part" + std::to_string(i)); }, "--b--\r\n"),
       "400 Bad Request", tooManyParts, true},
      {"100,000 parts of one name", formType, true,
       bodyOf("", 100'000, [](std::size_t) { return emptyPart("same"); }, "--b--\r\n"), "400 Bad Request", tooManyParts,
       true},
  };
  for (const auto& [what, type, chunked, body, status, message, refusedEarly] : cases) {
    SCOPED_TRACE(what);
    console.clear();
    const int socket = connectFrom();
    const Streamed reply = streamed(socket, headOf("/api/qir/authenticate", type, chunked, body.size), body.pieces, chunked);
    EXPECT_TRUE(endedByServer(socket, patience));
    close(socket);
    EXPECT_EQ(reply.statusLine, std::string("HTTP/1.1 ") + status);
    EXPECT_EQ(reply.message, message);
    if (refusedEarly) {
      EXPECT_LT(reply.sent, body.size / 2) << "answered once " << reply.sent << " bytes were sent";
    }
  }

  // At the bound itself, a form is read whole: a sign-in whose last part fills it to 64 MiB.
  signUp();
  const std::string account = "--b\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\ndemo@example.org\r\n"
                              "--b\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nSecret#12\r\n";
  for (const bool chunked : {true, false}) {
    const SentBody whole = formOfSize(maximumBody, account);
    const int socket = connectFrom();
    const Streamed reply = streamed(socket, headOf("/api/qir/authenticate", formType, chunked, whole.size), whole.pieces, chunked);
    close(socket);
    EXPECT_TRUE(reply.allSent);
    EXPECT_EQ(reply.statusLine, "HTTP/1.1 200 OK") << (chunked ? "chunked" : "with its length") << ": " << reply.message;
  }
}

}  // namespace
}  // namespace study_server_test
