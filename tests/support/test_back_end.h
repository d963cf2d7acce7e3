#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/net/http_headers.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

// What the back end answers on one method and path.
struct ScriptedReply {
  explicit ScriptedReply(int status = 200, std::string body = {}) : status(status), body(std::move(body)) {}

  ScriptedReply& header(std::string name, std::string value) {
    headers.add(std::move(name), std::move(value));
    return *this;
  }
  ScriptedReply& typed(std::string type) {
    contentType = std::move(type);
    return *this;
  }
  ScriptedReply& delayedBy(platform::TimeInterval seconds) {
    delay = seconds;
    return *this;
  }
  ScriptedReply& droppedAfter(size_t bytes) {
    dropAfterBytes = bytes;
    return *this;
  }
  // Reads the request, then closes the connection before any byte of a reply: what a client
  // sees when a reply is lost after the server has acted.
  ScriptedReply& closedWithoutReply() {
    closeWithoutReply = true;
    return *this;
  }
  // Keeps the reply back until the test calls `releaseHeldReplies`: the test, not the machine's
  // load, decides whether it lands before or after the replies to later requests.
  ScriptedReply& heldUntilReleased() {
    held = true;
    return *this;
  }
  // Sends the body gzip-compressed with "Content-Encoding: gzip", whatever the client accepts.
  ScriptedReply& gzipped() {
    gzipEncoded = true;
    return *this;
  }

  int status;
  std::string body;
  std::string contentType = "application/json";
  platform::HTTPHeaders headers;
  // Real seconds to wait before answering.
  platform::TimeInterval delay = 0;
  // Announce the whole body but close the connection after this many of its bytes.
  std::optional<size_t> dropAfterBytes;
  bool gzipEncoded = false;
  bool closeWithoutReply = false;
  bool held = false;
};

struct ReceivedPart {
  std::string name;
  std::string fileName;
  std::string contentType;
  std::string content;
};

// One request as the server received and parsed it.
struct ReceivedRequest {
  std::string method;
  std::string path;    // decoded, without the query
  std::string target;  // as sent: path and encoded query
  std::multimap<std::string, std::string> query;
  platform::HTTPHeaders headers;  // in the order they were sent
  std::string body;
  std::optional<nlohmann::json> json;  // when the body parses as JSON
  std::vector<ReceivedPart> parts;     // multipart form data, by name
  // The client's port: the same for requests that came over one kept connection.
  int clientPort = 0;
};

// A real HTTP server on 127.0.0.1, on a free port, serving from its own threads while the test
// runs. Tests script replies per method and path and read back what was sent. An unscripted
// route answers 404 with an empty body.
class TestBackEnd {
 public:
  TestBackEnd();
  ~TestBackEnd();
  TestBackEnd(const TestBackEnd&) = delete;
  TestBackEnd& operator=(const TestBackEnd&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/"
  std::string baseURL() const;

  // Replaces what `method` on `path` answers, for every later request.
  void reply(const std::string& method, const std::string& path, ScriptedReply reply);
  // Replaces what `method` on `path` answers with these replies, one a request in order; the last
  // answers every request after them. A conversation is scripted up front this way.
  void replyInTurn(const std::string& method, const std::string& path, std::vector<ScriptedReply> replies);
  std::vector<ReceivedRequest> requests() const;
  // Lets every held reply go, and any held from now on.
  void releaseHeldReplies();

 private:
  class Server;
  void handle(const httplib::Request& request, httplib::Response& response);
  bool waitUnlessStopping(platform::TimeInterval seconds);
  bool waitForReleaseUnlessStopping();

  std::unique_ptr<Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  // Wakes the replies waiting out a delay or a hold, when the server stops or the holds end.
  std::condition_variable stopping_;
  bool stopRequested_ = false;
  bool heldReleased_ = false;
  // The replies of a method and path, and how many requests they have answered.
  struct Script {
    std::vector<ScriptedReply> replies;
    std::size_t answered = 0;
  };
  std::map<std::pair<std::string, std::string>, Script> scripts_;
  std::vector<ReceivedRequest> requests_;
};

}  // namespace testing_support
