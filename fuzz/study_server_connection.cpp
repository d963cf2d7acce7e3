// The study server's framing of requests on a real connection: whatever bytes a caller sends on
// one connection before ending its side, every answer is whole and carries the headers the server
// promises ("X-Content-Type-Options: nosniff", "Accept-Ranges: none"), never a range of itself nor
// Keep-Alive beside "Connection: close"; an answer that says "Connection: close" is the last on
// its connection, and so is every refusal of a request the server cannot read; a connection
// refused at its first request makes no account, whatever its body held; no answer is a 500; and
// the server ends the connection once the caller has ended its side: its own timeouts are set far
// past any run, so only the caller's end can end it, however busy the machine.
// Input: the bytes sent on one connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/harness.h"
#include "server/database.h"
#include "server/request_framing.h"
#include "server/study_server.h"

namespace {

struct Server {
  Server() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velm-fuzz-connection-XXXXXX").string();
    velm_fuzz::require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    folder = pattern;
    study_server::ServerSettings settings;
    settings.dataDir = folder;
    settings.port = 0;
    settings.demoCode = "2468";
    settings.approvalDelaySeconds = 0;
    const std::chrono::hours never(24);
    settings.connectionLimits.silence = never;
    settings.connectionLimits.header = never;
    settings.connectionLimits.bodyLag = never;
    settings.connectionLimits.exchange = never;
    server = std::make_unique<study_server::StudyServer>(settings, [](const std::string&) {});
    server->start();
  }
  ~Server() {
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::int64_t accounts() {
    std::lock_guard guard(server->state().lock());
    return study_server::integerOf(server->state().database().query("SELECT COUNT(*) FROM users").at(0).at(0));
  }
  std::filesystem::path folder;
  std::unique_ptr<study_server::StudyServer> server;
};

// What the server answered on a connection, and whether it ended it with a reset (it closes a
// connection whose caller sends on past a refusal, which may cut the last answer short).
struct Exchange {
  std::string answers;
  bool reset = false;
};

// Whether `socket` connects to `address`. A connect interrupted by libFuzzer's timer goes on
// by itself: its end is waited for.
bool connected(int socket, const sockaddr_in& address) {
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno == EINTR) {
    pollfd watched{socket, POLLOUT, 0};
    while (poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return true;
    errno = error;
  }
  std::fprintf(stderr, "the connection failed: %s\n", std::strerror(errno));
  return false;
}

// Sends `bytes` on a new connection, ends the sending side, and reads until the server ends the
// connection, however long that takes.
Exchange exchange(int port, std::string_view bytes) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  velm_fuzz::require(socket >= 0, "a socket can be made");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  velm_fuzz::require(connected(socket, address), "the server takes a connection");
  // The server may end the connection before all is sent: a refusal reads no further. libFuzzer's
  // timer interrupts a call now and then; it is made again.
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t went = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (went < 0 && errno == EINTR) continue;
    if (went <= 0) break;
    sent += static_cast<std::size_t>(went);
  }
  shutdown(socket, SHUT_WR);
  Exchange ended;
  char chunk[16 * 1024];
  ssize_t got = 0;
  while ((got = recv(socket, chunk, sizeof chunk, 0)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) ended.answers.append(chunk, static_cast<std::size_t>(got));
  }
  ended.reset = got < 0 && errno == ECONNRESET;
  if (got < 0 && !ended.reset) std::fprintf(stderr, "the connection failed: %s\n", std::strerror(errno));
  velm_fuzz::require(got == 0 || ended.reset, "the server ends the connection once the caller has ended its side");
  close(socket);
  return ended;
}

struct Answer {
  int status;
  std::string head;
  std::string body;
  bool says(std::string_view line) const { return head.find(std::string("\r\n").append(line)) != std::string::npos; }
  // A refusal of a request the server cannot read, or of a body past its bound. (The server's
  // "busy" is also a call's answer while pictures wait for their turn, and ends nothing.)
  bool refusal() const {
    for (const char* reason : {study_server::unreadableReason, study_server::tooLargeReason}) {
      if (body.find(std::string("\"message\":\"") + reason + "\"") != std::string::npos) return true;
    }
    return false;
  }
};

// The answers the server sent, each checked to be whole but the last of a reset connection. An
// answer to a HEAD names its length but carries no body: the next answer, or the end, follows its
// header at once.
std::vector<Answer> answersIn(const Exchange& exchanged) {
  const std::string& text = exchanged.answers;
  std::vector<Answer> answers;
  for (std::size_t at = 0; at < text.size();) {
    if (exchanged.reset && std::string_view("HTTP/1.1 ").starts_with(std::string_view(text).substr(at))) break;
    velm_fuzz::require(text.compare(at, 9, "HTTP/1.1 ") == 0, "each answer starts with its status line");
    const std::size_t headEnd = text.find("\r\n\r\n", at);
    if (headEnd == std::string::npos && exchanged.reset) break;
    velm_fuzz::require(headEnd != std::string::npos, "each answer's header is whole");
    Answer answer{std::atoi(text.c_str() + at + 9), text.substr(at, headEnd - at), ""};
    at = headEnd + 4;
    if (answer.status == 100) continue;
    const std::size_t lengthAt = answer.head.find("\r\nContent-Length: ");
    velm_fuzz::require(lengthAt != std::string::npos, "each answer names its length");
    const std::size_t length = std::strtoull(answer.head.c_str() + lengthAt + 18, nullptr, 10);
    const bool bodiless =
        at == text.size() || (text.compare(at, 9, "HTTP/1.1 ") == 0 &&
                              (at + length >= text.size() || text.compare(at + length, 9, "HTTP/1.1 ") != 0));
    if (!bodiless) {
      velm_fuzz::require(at + length <= text.size() || exchanged.reset, "each answer's body is whole");
      answer.body = text.substr(at, length);
      at += length;
    }
    answers.push_back(std::move(answer));
  }
  return answers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Server server;
  const std::int64_t accountsBefore = server.accounts();
  const std::vector<Answer> answers = answersIn(exchange(server.server->port(), velm_fuzz::textOf(data, size)));
  for (std::size_t index = 0; index < answers.size(); ++index) {
    const Answer& answer = answers[index];
    velm_fuzz::require(answer.status != 500, "no answer is a 500");
    velm_fuzz::require(answer.says("X-Content-Type-Options: nosniff") && answer.says("Accept-Ranges: none"),
                       "every answer carries the promised headers");
    velm_fuzz::require(answer.status != 206 && answer.status != 416 && !answer.says("Content-Range:"),
                       "no answer is a range of itself");
    const bool closes = answer.says("Connection: close");
    velm_fuzz::require(!closes || !answer.says("Keep-Alive:"), "no answer says Keep-Alive beside Connection: close");
    velm_fuzz::require(!answer.refusal() || closes, "a refusal ends the connection");
    velm_fuzz::require(!closes || index + 1 == answers.size(), "nothing is answered after an answer that ends the connection");
  }
  if (!answers.empty() && answers.front().refusal()) {
    velm_fuzz::require(server.accounts() == accountsBefore,
                       "a connection refused at its first request makes no account");
  }
  return 0;
}
