#include "server/study_server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <regex>

#include "server/routes.h"

namespace study_server {
namespace {

std::string escaped(const std::string& path) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(path, special, R"(\$&)");
}

std::string pattern(const std::string& prefix, const Route& route) {
  const std::string path = escaped(prefix + route.path);
  switch (route.shape) {
    case Route::Shape::exact:
      return path;
    case Route::Shape::number:
      return path + "(-?[0-9]+)";
    case Route::Shape::numberAndText:
      return path + "(-?[0-9]+)/([^/]*)";
    case Route::Shape::text:
      return path + "([^/]+)";
  }
  return path;
}

// The request's fields: a JSON object body, a multipart form's parts, or nothing. A body that
// is not what its type says is refused with the reason.
std::optional<std::string> readFields(const httplib::Request& request, Call& call) {
  for (const auto& [key, value] : request.params) call.query.emplace(key, value);
  if (request.is_multipart_form_data()) {
    for (const auto& [name, file] : request.files) call.fields[name] = file.content;
    return std::nullopt;
  }
  if (request.body.empty()) return std::nullopt;
  auto parsed = ordered_json::parse(request.body, nullptr, false);
  if (parsed.is_discarded()) return "The request body is not valid JSON";
  // A list body (the health upload) is kept as one field.
  if (parsed.is_array()) {
    call.fields["list"] = std::move(parsed);
  } else if (parsed.is_object()) {
    call.fields = std::move(parsed);
  } else {
    return "The request body must be a JSON object or list";
  }
  return std::nullopt;
}

std::optional<std::string> bearerOf(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  if (!header.starts_with("Bearer ") || header.size() == 7) return std::nullopt;
  return header.substr(7);
}

}  // namespace

StudyServer::StudyServer(ServerSettings settings, std::function<void(const std::string&)> console)
    : state_(std::move(settings), std::move(console)), http_(std::make_unique<httplib::Server>()) {
  const auto install = [this](const std::string& prefix, const Route& route) {
    auto handle = [this, route](const httplib::Request& request, httplib::Response& response) {
      const auto started = std::chrono::steady_clock::now();
      Reply reply;
      Call call;
      call.method = request.method;
      call.path = request.path;
      if (route.shape != Route::Shape::exact) {
        if (route.shape != Route::Shape::text) {
          try {
            call.pathNumber = std::stoll(request.matches[1].str());
          } catch (const std::exception&) {
            call.pathNumber = std::nullopt;
          }
        }
        call.pathText = request.matches[request.matches.size() - 1].str();
      }
      try {
        if (auto reason = readFields(request, call)) {
          reply = failureReply(400, *reason);
        } else {
          std::lock_guard guard(state_.lock());
          if (auto token = bearerOf(request)) {
            auto rows = state_.database().query("SELECT user_id FROM sessions WHERE token = ?1", {*token});
            if (!rows.empty()) {
              call.userId = integerOf(rows[0][0]);
              call.token = *token;
            }
          }
          reply = route.signedIn && !call.userId
                      ? failureReply(403, "Your session has expired. Please log in again.")
                      : route.handler(state_, call);
        }
      } catch (const CallError& error) {
        reply = failureReply(error.status, error.message);
      } catch (const std::exception& error) {
        state_.announce("Error in " + request.method + " " + request.path + ": " + error.what());
        reply = failureReply(500, "Something went wrong. Please try again later.");
      }
      response.status = reply.status;
      response.set_content(reply.body, reply.contentType);
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
      // Method, path, status and sizes only: never a body, a query, a password or a token.
      char milliseconds[16];
      std::snprintf(milliseconds, sizeof milliseconds, "%.2f", elapsed / 1000.0);
      state_.announce(request.method + " " + request.path + " " + std::to_string(reply.status) + " " +
                      std::to_string(request.body.size()) + "B in, " + std::to_string(reply.body.size()) + "B out, " +
                      milliseconds + " ms");
    };
    const std::string path = pattern(prefix, route);
    if (route.method == "GET") {
      http_->Get(path, handle);
    } else {
      http_->Post(path, handle);
    }
  };
  for (const Route& route : apiRoutes()) install("/api/", route);
  for (const Route& route : serviceRoutes()) install("", route);
  http_->set_payload_max_length(64 * 1024 * 1024);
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
