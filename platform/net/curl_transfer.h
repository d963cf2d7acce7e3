#pragma once

// Used inside platform/net only.

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/net/http_reply.h"
#include "platform/net/url_request.h"

namespace platform {

// One request on a curl easy handle: sets the handle up from the request, gathers the reply as it
// arrives and notes when bytes last moved, so that a silent transfer can be timed out. Redirects
// are not left to curl: each hop is checked as a first address is, and goes out as a transfer of
// its own.
class CurlTransfer {
 public:
  using Clock = std::chrono::steady_clock;
  using Completion = std::function<void(HTTPReply)>;
  // The next hop of a followed redirect, and how many hops came before it.
  struct Redirect {
    URLRequest request;
    int hops;
  };

  CurlTransfer(CURL* easy, URLRequest request, Completion completion, int hops = 0);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CURL* handle() const { return easy_; }
  Clock::time_point idleDeadline() const;
  // Hands the reply to the completion on the main run loop, unless it is a redirect to follow:
  // then the completion stays for `takeCompletion` and the next hop is answered.
  std::optional<Redirect> complete(CURLcode result);
  Completion takeCompletion() { return std::move(completion_); }
  void completeWithTimeout();

 private:
  static size_t onBody(char* bytes, size_t size, size_t count, void* self);
  static size_t onHeader(char* bytes, size_t size, size_t count, void* self);
  static int onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded);
  static int beforeSending(void* self, char*, char*, int, int);
  void configure();
  void reserveAnnouncedLength();
  URLError failure(CURLcode result) const;
  std::optional<Redirect> follow(int status, const std::string& location);
  void deliver(HTTPReply reply);

  CURL* easy_;
  URLRequest request_;
  Completion completion_;
  int hops_;
  curl_slist* headerList_ = nullptr;
  HTTPHeaders responseHeaders_;
  Data body_;
  Clock::time_point lastActivity_ = Clock::now();
  curl_off_t uploaded_ = 0;
  curl_off_t downloaded_ = 0;
  // The body grew past the request's maximumReplySize and the transfer was stopped.
  bool oversized_ = false;
  // Times the request was about to go out; a second time is curl resending it on a fresh
  // connection after a kept one died.
  int sendings_ = 0;
  // curl was about to send a state-changing request again, and was stopped.
  bool resendRefused_ = false;
};

}  // namespace platform
