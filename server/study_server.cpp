#include "server/study_server.h"

#include <httplib.h>

#include <chrono>

namespace study_server {

StudyServer::StudyServer(ServerSettings settings, std::function<void(const std::string&)> console)
    : state_(std::move(settings), std::move(console)), dispatcher_(state_), http_(std::make_unique<httplib::Server>()) {
  const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    Request received{request.method, request.path, {}, request.get_header_value("Authorization"), request.body, {}};
    for (const auto& [key, value] : request.params) received.query.emplace(key, value);
    if (request.is_multipart_form_data()) {
      received.parts.emplace();
      for (const auto& [name, file] : request.files) received.parts->emplace(name, file.content);
    }
    const Reply reply = dispatcher_.answer(received);
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType);
  };
  http_->Get(".*", handle);
  http_->Post(".*", handle);
  http_->set_payload_max_length(64 * 1024 * 1024);
  // What httplib refuses before a handler sees it (a request it cannot read).
  http_->set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
    if (!response.body.empty()) return;
    const char* reason = response.status == 404 ? "No such call" : "The request cannot be read";
    response.set_content(failureReply(response.status, reason).body, "application/json");
    state_.announce(request.method + " " + request.path + " " + std::to_string(response.status));
  });
}

StudyServer::~StudyServer() { stop(); }

void StudyServer::bind() {
  const auto& settings = state_.settings();
  port_ = settings.port == 0 ? http_->bind_to_any_port(settings.host)
                             : (http_->bind_to_port(settings.host, settings.port) ? settings.port : -1);
  if (port_ <= 0) throw std::runtime_error("cannot listen on " + settings.host + ":" + std::to_string(settings.port));
  const bool literal = settings.host.find(':') != std::string::npos;  // an IPv6 address
  state_.setAddress("http://" + (literal ? "[" + settings.host + "]" : settings.host) + ":" + std::to_string(port_));
}

void StudyServer::start() {
  bind();
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void StudyServer::run() {
  bind();
  state_.announce("velm-study-server answers on http://" + state_.settings().host + ":" + std::to_string(port_) +
                  "/api/ (data in " + state_.settings().dataDir.string() + ")");
  http_->listen_after_bind();
}

void StudyServer::stop() {
  http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace study_server
