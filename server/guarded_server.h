#pragma once

#include <httplib.h>

#include <functional>
#include <string>

#include "server/connection_guard.h"

namespace study_server {

// The answer to a caller the server has no room for now.
inline constexpr const char* busyReason = "The server is busy. Please try again in a moment.";

// An httplib server that serves a connection only once the guard counts it in, refusing the others
// at once with a 503 in the back end's error envelope, and that serves each connection itself, one
// request at a time: httplib 0.11 reads each request through a stream of its own, dropping what
// it read past the request's end (pipelined requests went unanswered), and reads on after any
// answer, its own refusals included (a refused request's body was read as a next request). Here
// one stream keeps what it read ahead for the next request, reads each request's head and chunks
// as RFC 9112 frames them before httplib sees them (request_framing.h), and the connection ends,
// read no further, once the guard says it ends after its answer or has cut it. A multipart form's
// body reaches its handler as bytes, its media type under `formTypeHeader`: httplib's own
// reading of a form counts little of it (form_reader.h). Every answer
// carries the headers the server promises, and a fault anywhere in a request's handling is
// answered 500, or ends the connection once its answer has started, never the server.
class GuardedServer : public httplib::Server {
 public:
  // `announce` takes a line for the console: each refusal and each fault.
  GuardedServer(ConnectionGuard& guard, std::function<void(const std::string&)> announce);

  // Answers `request` with a refusal in the back end's error envelope that ends the connection
  // once answered: the rest of the request, a body perhaps, is never read as a next request.
  void refuse(const httplib::Request& request, httplib::Response& response, int status, const std::string& reason);

 private:
  bool process_and_close_socket(int socket) override;
  bool serve(int socket);
  static void refuseBusy(int socket);

  ConnectionGuard& guard_;
  const std::function<void(const std::string&)> announce_;
};

}  // namespace study_server
