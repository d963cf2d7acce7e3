#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/curl_transfer.h"
#include "platform/net/reachability.h"
#include "platform/net/transport_security.h"

namespace platform {
namespace {

// How long the worker sleeps with nothing to do; new work wakes it at once.
constexpr int idleWaitMilliseconds = 60'000;

}  // namespace

// The worker thread and the curl multi handle it drives. Only the worker touches the multi
// handle and the transfers; other threads hand it requests through `pending_`.
class HTTPClient::Engine {
 public:
  Engine() : multi_(curl_multi_init()), worker_([this] { run(); }) {}

  ~Engine() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    worker_.join();
    for (auto& [easy, transfer] : active_) {
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
    }
    active_.clear();
    for (CURL* easy : spareHandles_) curl_easy_cleanup(easy);
    curl_multi_cleanup(multi_);
  }

  void enqueue(URLRequest request, Completion completion, int hops = 0) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back({std::move(request), std::move(completion), hops});
    }
    curl_multi_wakeup(multi_);
  }

 private:
  struct Pending {
    URLRequest request;
    Completion completion;
    // Redirects followed to reach this request.
    int hops = 0;
  };

  void run() {
    while (startPending()) {
      int running = 0;
      curl_multi_perform(multi_, &running);
      completeFinished();
      completeSilent();
      curl_multi_poll(multi_, nullptr, 0, waitMilliseconds(), nullptr);
    }
  }

  // Answers false once the client is going away.
  bool startPending() {
    std::deque<Pending> starting;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return false;
      starting.swap(pending_);
    }
    for (auto& item : starting) {
      CURL* easy = takeHandle();
      auto transfer =
          std::make_unique<CurlTransfer>(easy, std::move(item.request), std::move(item.completion), item.hops);
      curl_multi_add_handle(multi_, easy);
      active_.emplace(easy, std::move(transfer));
    }
    return true;
  }

  void completeFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      const CURLcode result = message->data.result;
      finish(message->easy_handle, [this, result](CurlTransfer& transfer) {
        if (auto next = transfer.complete(result)) {
          enqueue(std::move(next->request), transfer.takeCompletion(), next->hops);
        }
      });
    }
  }

  // Transfers that stayed silent past their timeout.
  void completeSilent() {
    const auto now = CurlTransfer::Clock::now();
    std::vector<CURL*> expired;
    for (const auto& [easy, transfer] : active_) {
      if (transfer->idleDeadline() <= now) expired.push_back(easy);
    }
    for (CURL* easy : expired) finish(easy, [](CurlTransfer& transfer) { transfer.completeWithTimeout(); });
  }

  int waitMilliseconds() const {
    long curlWait = -1;
    curl_multi_timeout(multi_, &curlWait);
    auto wait = std::chrono::milliseconds(curlWait < 0 ? idleWaitMilliseconds : curlWait);
    const auto now = CurlTransfer::Clock::now();
    for (const auto& [easy, transfer] : active_) {
      wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(transfer->idleDeadline() - now));
    }
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, idleWaitMilliseconds));
  }

  // Takes the transfer off the multi handle, lets it answer, and keeps its easy handle for the
  // next request; the connection it used stays in the multi handle's cache.
  template <typename Answer>
  void finish(CURL* easy, Answer answer) {
    curl_multi_remove_handle(multi_, easy);
    auto found = active_.find(easy);
    answer(*found->second);
    active_.erase(found);
    curl_easy_reset(easy);
    spareHandles_.push_back(easy);
  }

  CURL* takeHandle() {
    if (spareHandles_.empty()) return curl_easy_init();
    CURL* easy = spareHandles_.back();
    spareHandles_.pop_back();
    return easy;
  }

  CURLM* multi_;
  std::mutex mutex_;
  std::deque<Pending> pending_;
  bool stopping_ = false;
  std::unordered_map<CURL*, std::unique_ptr<CurlTransfer>> active_;
  std::vector<CURL*> spareHandles_;
  std::thread worker_;
};

HTTPClient& HTTPClient::shared() {
  static HTTPClient client;
  return client;
}

HTTPClient::HTTPClient() {
  // Completions are posted to the main run loop, so it must outlive the client.
  RunLoop::main();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  engine_ = std::make_unique<Engine>();
}

HTTPClient::~HTTPClient() = default;

namespace {

std::mutex& localHostsLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, HTTPClient::LocalResponder>& localHosts() {
  static std::map<std::string, HTTPClient::LocalResponder> hosts;
  return hosts;
}

// What is in flight: each request's method and address without its query, which may carry data.
struct InFlight {
  std::mutex lock;
  std::map<std::uint64_t, std::string> requests;
  std::uint64_t next = 0;
};

InFlight& inFlight() {
  // Never destroyed: a completion the main loop still holds at exit gives up its ticket after
  // the statics are gone.
  static auto* requests = new InFlight;
  return *requests;
}

// A request's place among those in flight, given up when its completion has run or, if the
// completion is dropped unrun (a main loop emptied for the next test), when it goes away.
class FlightTicket {
 public:
  explicit FlightTicket(std::string request) {
    auto& flying = inFlight();
    std::lock_guard guard(flying.lock);
    id_ = flying.next++;
    flying.requests[id_] = std::move(request);
  }
  ~FlightTicket() { land(); }
  FlightTicket(const FlightTicket&) = delete;
  FlightTicket& operator=(const FlightTicket&) = delete;
  void land() const {
    auto& flying = inFlight();
    std::lock_guard guard(flying.lock);
    flying.requests.erase(id_);
  }

 private:
  std::uint64_t id_ = 0;
};

}  // namespace

std::vector<std::string> HTTPClient::requestsInFlight() {
  auto& flying = inFlight();
  std::lock_guard guard(flying.lock);
  std::vector<std::string> requests;
  for (const auto& [id, request] : flying.requests) requests.push_back(request);
  return requests;
}

void HTTPClient::registerLocalHost(const std::string& host, LocalResponder responder) {
  std::lock_guard guard(localHostsLock());
  localHosts()[hostOfURL("http://" + host)] = std::move(responder);
}

void HTTPClient::send(URLRequest request, Completion answer) {
  auto ticket = std::make_shared<FlightTicket>(request.method + " " + request.url.substr(0, request.url.find_first_of("?#")));
  Completion completion = [answer = std::move(answer), ticket](HTTPReply reply) {
    if (answer) answer(std::move(reply));
    ticket->land();
  };
  // A line break in a field would end it early and let the rest pass as fields of its own.
  const auto breaksLine = [](const std::string& text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
  };
  const auto forged = std::find_if(request.headers.begin(), request.headers.end(), [&](const auto& field) {
    return breaksLine(field.first) || breaksLine(field.second);
  });
  if (forged != request.headers.end()) {
    // The value is never logged: it may be a token.
    Log::error("HTTP request refused: " +
               (breaksLine(forged->first) ? std::string("a header name") : "the value of header " + forged->first) +
               " holds a line break");
    RunLoop::main().post([completion = std::move(completion)] {
      completion({std::nullopt, std::nullopt, URLError(URLError::Code::badURL)});
    });
    return;
  }
  if (auto refused = transportSecurityRefusal(request.url)) {
    RunLoop::main().post([completion = std::move(completion), refused = *refused] {
      completion({std::nullopt, std::nullopt, refused});
    });
    return;
  }
  LocalResponder local;
  {
    std::lock_guard guard(localHostsLock());
    if (auto found = localHosts().find(hostOfURL(request.url)); found != localHosts().end()) local = found->second;
  }
  if (local) {
    RunLoop::main().post([local = std::move(local), request = std::move(request), completion = std::move(completion)] {
      completion(local(request));
    });
    return;
  }
  if (!Reachability::shared().isReachable()) {
    RunLoop::main().post([completion = std::move(completion)] {
      completion({std::nullopt, std::nullopt, URLError(URLError::Code::notConnectedToInternet)});
    });
    return;
  }
  engine_->enqueue(std::move(request), std::move(completion));
}

}  // namespace platform
