#pragma once

// A bare libcurl GET with the options the app's HTTP client sets, reusing one easy handle so its
// connection stays open between transfers as the client's does: the baseline of the HTTP
// benchmarks.

#include <curl/curl.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace bench_support {

class BareTransfer {
 public:
  BareTransfer(const std::string& url, std::initializer_list<const char*> headers = {})
      : easy_(curl_easy_init()) {
    for (const char* header : headers) headers_ = curl_slist_append(headers_, header);
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    if (headers_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &keepBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
  }
  ~BareTransfer() {
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
  }
  BareTransfer(const BareTransfer&) = delete;
  BareTransfer& operator=(const BareTransfer&) = delete;

  // The reply body.
  const std::string& get() {
    body_.clear();
    if (curl_easy_perform(easy_) != CURLE_OK) throw std::runtime_error("bare transfer failed");
    return body_;
  }

 private:
  static size_t keepBody(char* bytes, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
  }

  CURL* easy_;
  curl_slist* headers_ = nullptr;
  std::string body_;
};

}  // namespace bench_support
