#pragma once

#include <httplib.h>

#include <string>

namespace testing_support {

// A server connection that keeps every byte the HTTP parser reads from it, so that a request's
// header fields can be read back in the order they came, which the parsed request does not keep.
class RecordingSocketStream : public httplib::Stream {
 public:
  RecordingSocketStream(int socket, int timeoutMilliseconds);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* bytes, size_t size) override;
  ssize_t write(const char* bytes, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return socket_; }

  // Waits up to `milliseconds` for the next request's first bytes.
  bool waitForData(int milliseconds) const;
  // Starts recording afresh for the next request on the connection.
  void startRequest() { consumed_.clear(); }
  // What the parser has read of the current request so far.
  const std::string& consumed() const { return consumed_; }

 private:
  bool poll(short events, int milliseconds) const;

  int socket_;
  int timeoutMilliseconds_;
  std::string buffer_;
  size_t bufferOffset_ = 0;
  std::string consumed_;
};

}  // namespace testing_support
