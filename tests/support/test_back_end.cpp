/*
 * Runs an HTTP server on a loopback port that logs requests and answers them from scripts keyed by
 * method and path. A connection is served through a recording stream, which thread-locals pass to
 * the handler on the same thread; the handler cuts the recorded bytes into header and body. One
 * mutex guards the log, the scripts and the stop and release flags. Held and delayed replies sleep
 * on one condition variable, so that a release or the destructor can wake them.
 */
#include "tests/support/test_back_end.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/recording_socket_stream.h"

namespace testing_support {
namespace {

constexpr int socketTimeoutMilliseconds = 5'000;
// A connection the client keeps open but leaves unused this long is closed.
constexpr int keepAliveMilliseconds = 5'000;
// Idle waits are cut into slices this long so that a stop is noticed soon; 250 empty slices make
// up the 5,000 ms of keep-alive.
constexpr int stopCheckMilliseconds = 20;
constexpr size_t connectionThreads = 64;

// The connection this server thread is serving and where its current request's body begins.
thread_local RecordingSocketStream* currentStream = nullptr;
thread_local size_t currentHeaderLength = 0;

// Passes the fields on in wire order with their names spelled as sent. A line without a colon,
// such as the empty one that ends the header, is skipped.
platform::HTTPHeaders headersFrom(std::string_view block) {
  platform::HTTPHeaders headers;
  block.remove_prefix(std::min(block.size(), block.find("\r\n") + 2));  // the request line
  while (!block.empty()) {
    const auto end = block.find("\r\n");
    const auto line = block.substr(0, end);
    // A last line without a line break uses up the rest, which ends the loop.
    block.remove_prefix(end == std::string_view::npos ? block.size() : end + 2);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    auto value = line.substr(colon + 1);
    // In a value of spaces alone nothing is found, and the minimum then empties it.
    value.remove_prefix(std::min(value.size(), value.find_first_not_of(' ')));
    headers.add(std::string(line.substr(0, colon)), std::string(value));
  }
  return headers;
}

std::string gzipCompressed(std::string_view text) {
  z_stream stream{};
  // 16 over the window bits asks for the gzip wrapper.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("the test back end could not start gzip");
  }
  // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
  // complete the stream; a result other than Z_STREAM_END means it did not.
  std::string compressed(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  const int result = deflate(&stream, Z_FINISH);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("the test back end could not gzip a body");
  return compressed;
}

}  // namespace

// httplib's server, serving each connection through a recording stream.
class TestBackEnd::Server : public httplib::Server {
 private:
  bool process_and_close_socket(int socket) override {
    // Header and body go out in separate writes; without this the second waits for an ACK.
    const int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    // One stream lasts for the whole connection, since its buffer may already hold the start of
    // the next request.
    RecordingSocketStream stream(socket, socketTimeoutMilliseconds);
    currentStream = &stream;
    bool connectionClosed = false;
    int idleMilliseconds = 0;
    while (!connectionClosed && svr_sock_ != INVALID_SOCKET && idleMilliseconds < keepAliveMilliseconds) {
      if (!stream.waitForData(stopCheckMilliseconds)) {
        idleMilliseconds += stopCheckMilliseconds;
        continue;
      }
      idleMilliseconds = 0;
      // Clearing the record here makes the header length below count from this request's first
      // byte.
      stream.startRequest();
      // The callback runs once the header is parsed and before the body is read, so the size of
      // the record at that moment is where the body begins.
      const bool served = process_request(stream, false, connectionClosed, [&](httplib::Request&) {
        currentHeaderLength = stream.consumed().size();
      });
      if (!served) break;
    }
    // The pool thread outlives this local stream, so the pointer must not stay behind.
    currentStream = nullptr;
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return true;
  }
};

TestBackEnd::TestBackEnd() : server_(std::make_unique<Server>()) {
  const httplib::Server::Handler handler = [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  };
  server_->Get(".*", handler)
      .Post(".*", handler)
      .Put(".*", handler)
      .Patch(".*", handler)
      .Delete(".*", handler)
      .Options(".*", handler);
  // Each open connection holds a thread while the client keeps it alive.
  server_->new_task_queue = [] { return new httplib::ThreadPool(connectionThreads); };
  // Binding before the thread starts makes the port known when the constructor returns, and lets a
  // failure throw while there is no thread to join.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test back end could not bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // `stop` is ignored until the server runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestBackEnd::~TestBackEnd() {
  {
    // Set under the mutex, the flag cannot change between a waiter's check and its sleep, so the
    // wake-up is not missed.
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  // Sleeping replies must wake before the join, because the listening thread waits for its workers
  // to finish.
  stopping_.notify_all();
  server_->stop();
  thread_.join();
}

std::string TestBackEnd::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void TestBackEnd::reply(const std::string& method, const std::string& path, ScriptedReply reply) {
  replyInTurn(method, path, {std::move(reply)});
}

void TestBackEnd::replyInTurn(const std::string& method, const std::string& path, std::vector<ScriptedReply> replies) {
  // The handler repeats the last reply and indexes with size() - 1, which would wrap around for an
  // empty list.
  if (replies.empty()) throw std::invalid_argument("a route needs at least one reply");
  std::lock_guard lock(mutex_);
  // Scripting a route again replaces its replies and its count of answers together.
  scripts_[{method, path}] = Script{std::move(replies)};
}

std::vector<ReceivedRequest> TestBackEnd::requests() const {
  // The caller gets a copy, which it can examine while server threads go on adding requests.
  std::lock_guard lock(mutex_);
  return requests_;
}

// Answers true when the full delay passed and false when a stop cut it short. The wait gives up
// the mutex, so other requests are handled meanwhile.
bool TestBackEnd::waitUnlessStopping(platform::TimeInterval seconds) {
  std::unique_lock lock(mutex_);
  return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopRequested_; });
}

void TestBackEnd::releaseHeldReplies() {
  {
    std::lock_guard lock(mutex_);
    heldReleased_ = true;
  }
  stopping_.notify_all();
}

bool TestBackEnd::waitForReleaseUnlessStopping() {
  std::unique_lock lock(mutex_);
  // A held reply that comes after the release finds the flag already set and does not wait.
  stopping_.wait(lock, [this] { return stopRequested_ || heldReleased_; });
  return !stopRequested_;
}

void TestBackEnd::handle(const httplib::Request& request, httplib::Response& response) {
  ReceivedRequest received{request.method, request.path, request.target, {}, {}, {}, {}, {}};
  std::string clientAddress;
  currentStream->get_remote_ip_and_port(clientAddress, received.clientPort);
  received.query.insert(request.params.begin(), request.params.end());
  const std::string_view wire = currentStream->consumed();
  received.headers = headersFrom(wire.substr(0, currentHeaderLength));
  // Taken off the wire, a multipart body keeps the boundaries and part headers that httplib's
  // parsed request splits up.
  received.body = std::string(wire.substr(currentHeaderLength));
  // With exceptions off, a body that is not JSON, or is empty, comes back as discarded and is not
  // stored as json.
  auto json = nlohmann::json::parse(received.body, nullptr, false);
  if (!json.is_discarded()) received.json = std::move(json);
  for (const auto& [name, part] : request.files) {
    received.parts.push_back({part.name, part.filename, part.content_type, part.content});
  }

  std::optional<ScriptedReply> scripted;
  {
    std::lock_guard lock(mutex_);
    // Logged before the script lookup and the waits, so a test can see a request whose reply is
    // still held or that has no script.
    requests_.push_back(std::move(received));
    const auto found = scripts_.find({request.method, request.path});
    if (found != scripts_.end()) {
      Script& script = found->second;
      // With two replies, successive requests get indexes 0, 1, 1, 1. The reply is copied, so the
      // waits below need no lock and the route may be scripted again meanwhile.
      scripted = script.replies[std::min(script.answered, script.replies.size() - 1)];
      ++script.answered;
    }
  }
  if (!scripted) {
    response.status = 404;
    return;
  }
  // The release comes first and the delay is counted from it; a stop during either ends the
  // handler early.
  if (scripted->held && !waitForReleaseUnlessStopping()) return;
  if (scripted->delay > 0 && !waitUnlessStopping(scripted->delay)) return;
  if (scripted->closeWithoutReply) {
    // The reply httplib then writes goes nowhere, and the connection ends.
    ::shutdown(currentStream->socket(), SHUT_RDWR);
    return;
  }

  response.status = scripted->status;
  for (const auto& [name, value] : scripted->headers) response.set_header(name, value);
  if (scripted->gzipEncoded) {
    // A provider with a known length: httplib sends it as given, without encoding it again.
    response.set_header("Content-Encoding", "gzip");
    // httplib calls the provider after this handler has returned, so the shared pointer in the
    // lambda keeps the bytes alive.
    auto compressed = std::make_shared<const std::string>(gzipCompressed(scripted->body));
    response.set_content_provider(compressed->size(), scripted->contentType,
                                  [compressed](size_t offset, size_t length, httplib::DataSink& sink) {
                                    return sink.write(compressed->data() + offset, length);
                                  });
    return;
  }
  if (!scripted->dropAfterBytes) {
    response.set_content(scripted->body, scripted->contentType);
    return;
  }
  // The declared length stays that of the whole body: of 100 bytes with a drop after 40, the
  // client is promised 100 and gets 40. The minimum keeps the write inside the body.
  const size_t sent = std::min(*scripted->dropAfterBytes, scripted->body.size());
  response.set_content_provider(
      scripted->body.size(), scripted->contentType,
      [body = scripted->body, sent](size_t, size_t, httplib::DataSink& sink) {
        sink.write(body.data(), sent);
        return false;  // httplib closes the connection with the body unfinished
      });
}

}  // namespace testing_support
