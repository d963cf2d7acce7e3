#include "tests/e2e/failing_gateway.h"

#include <httplib.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include "src/network/idempotency_key.h"
#include "src/network/web_api_type.h"

// httplib's own serving of one connection, private to it; reached by its name, as the study
// server reaches it.
bool httplibServeConnection(httplib::Server* server, int socket) asm("_ZN7httplib6Server24process_and_close_socketEi");

namespace e2e {

// Paths outside "/api/" count as offered. For the rest the prefix's five characters are cut off,
// so "/api/chat/getChatToken" is looked up as "chat/getChatToken", first in the catalogue and then
// in the lists below it.
bool studyBackEndOffers(const std::string& method, const std::string& path) {
  if (!path.starts_with("/api/")) return true;
  const std::string call = path.substr(5);
  for (const auto& row : app::WebApiType::catalogue) {
    // Rows that carry a number have it in the path after the row's own text, so they match by
    // prefix; other rows must match whole.
    const bool numbered = row.payload == app::WebApiType::PayloadKind::number ||
                          row.payload == app::WebApiType::PayloadKind::numberAndText;
    if (method == app::toString(row.method) && (numbered ? call.starts_with(row.path) : call == row.path)) return true;
  }
  // The catalogue's two picture calls that its only sender, the data road, sends as GET.
  const std::set<std::string> picturesSentAsGet{"kestrin/surveyImages/getImage", "affectedAreaImage/getAffectedAreaImage"};
  if (method == "GET" && picturesSentAsGet.contains(call)) return true;
  const std::set<std::pair<std::string, std::string>> byHand{{"POST", "appleHealth/saveAppleHeathAndSleepData"},
                                                             {"POST", "userVoiceDiary/qirUploadUserVoice"},
                                                             {"POST", "flareTask/uploadUserFlareVoice"},
                                                             {"GET", "qir/photographInstructions"}};
  return byHand.contains({method, call}) || (method == "POST" && call.starts_with("users/editPatient/"));
}

namespace {

// Whether the study's own back end reads the header `name`: not the repeat key, nor any "X-"
// header of our server's.
bool isTheStudysHeader(std::string_view name) {
  // Header names are case-insensitive in HTTP, so both sides are lowered before comparing. The
  // cast to unsigned char matters because std::tolower is undefined for a negative char.
  const auto lowered = [](std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
  };
  const std::string header = lowered(name);
  return header != lowered(app::idempotencyKeyHeader) && !header.starts_with("x-");
}

// The connection the gateway's thread serves, so a handler can end it without a reply.
thread_local int servedSocket = -1;
// The call the gateway's thread answers and its number among the calls to its address, for the
// log that comes once its reply has been written.
thread_local std::pair<std::pair<std::string, std::string>, int> answeredCall;

// Notes the socket before httplib serves the connection on this same thread, which is how the
// handler finds it in servedSocket. The call by symbol goes straight to httplib's own function and
// so does not come back to this override.
class GatewayServer : public httplib::Server {
 private:
  bool process_and_close_socket(int socket) override {
    servedSocket = socket;
    return httplibServeConnection(this, socket);
  }
};

// httplib reads a form's parts as it takes the call and keeps no raw body of it, so
// the gateway writes the parts out again, in one order and with one boundary, so that a form sent
// twice with the same parts is the same bytes twice.
void passFormOn(const httplib::Request& request, httplib::Request& passed) {
  const std::string boundary = "velm-gateway-3f9c1a7e5b2d4860";
  std::string body;
  for (const auto& [name, part] : request.files) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
    // A part without a file name is a plain field, and it stays one only if no filename is written
    // for it.
    if (!part.filename.empty()) body += "; filename=\"" + part.filename + "\"";
    body += "\r\n";
    if (!part.content_type.empty()) body += "Content-Type: " + part.content_type + "\r\n";
    body += "\r\n" + part.content + "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  // Headers are a multimap, so the old Content-Type has to go first: it names the program's
  // boundary, which no longer separates the parts.
  passed.headers.erase("Content-Type");
  passed.headers.emplace("Content-Type", "multipart/form-data; boundary=" + boundary);
  passed.body = std::move(body);
}

// Interim replies ("102 Processing") on the program's connection, one a second from a second on,
// until stopped: a program waits as long as a reply keeps coming, as it does for a slow back end,
// so a call on a busy machine never runs into the program's time-out unless the gateway falls
// silent on purpose.
class KeptWaiting {
 public:
  explicit KeptWaiting(int socket) : thread_([this, socket] { keepWaiting(socket); }) {}
  ~KeptWaiting() { stop(); }
  KeptWaiting(const KeptWaiting&) = delete;
  KeptWaiting& operator=(const KeptWaiting&) = delete;
  // Silence from now on; returns once the last interim reply is written.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    stopping_.notify_all();
    // The joinable test lets stop be called again, as the destructor does after a handler has
    // already stopped the replies.
    if (thread_.joinable()) thread_.join();
  }

 private:
  void keepWaiting(int socket) {
    constexpr std::string_view processing = "HTTP/1.1 102 Processing\r\n\r\n";
    std::unique_lock lock(mutex_);
    // The first wait lasts a second, so a call answered sooner gets no interim reply. The lock is
    // held while sending, so stop cannot set the flag in the middle of a reply.
    while (!stopping_.wait_for(lock, std::chrono::seconds(1), [this] { return stopped_; })) {
      ::send(socket, processing.data(), processing.size(), MSG_NOSIGNAL);
    }
  }

  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  // Declared last so that the mutex, the condition variable and the flag exist before the thread
  // that uses them starts.
  std::thread thread_;
};

// Returns once the program has closed its end of `socket` (it gave up on the call), or after two
// minutes.
void awaitGivingUp(int socket) {
  // Only the peer's closing is asked for, not readable data, so bytes the program may still send
  // do not end the wait.
  pollfd closed{socket, POLLRDHUP, 0};
  ::poll(&closed, 1, 120'000);
}

}  // namespace

FailingGateway::FailingGateway(int serverPort) : serverPort_(serverPort), server_(std::make_unique<GatewayServer>()) {
  const httplib::Server::Handler handler = [this](const httplib::Request& request, httplib::Response& response) {
    KeptWaiting waiting(servedSocket);
    const bool keyed = request.has_header("Idempotency-Key");
    int arrival = 0;
    {
      std::lock_guard lock(mutex_);
      arrivals_.push_back({request.method, request.path, keyed, std::chrono::system_clock::now(), request.body});
      // Counts each call that comes, refused ones too, whereas counted_ grows only in admit. The
      // two numbers for one call differ once a call to its address has been refused.
      arrival = ++arrived_[{request.method, request.path}];
    }
    letTheOvertakingCallGoFirst({request.method, request.path}, arrival);
    letAWithheldCallAhead(request.method, request.path, keyed);
    std::function<void(const std::string&, const std::string&)> comes;
    {
      std::lock_guard lock(mutex_);
      // Copied under the lock and run outside it, so the act may call methods such as fail that
      // take the lock. It runs before the refusal is decided, so it can still make this very call
      // fail.
      comes = whenCallComes_;
    }
    if (comes) comes(request.method, request.path);
    // A refused call returns before admit: it takes no ticket and does not use up a number that
    // loseReply or dropCall counts by.
    if (const int status = failureFor(request.method, request.path)) {
      {
        std::lock_guard lock(mutex_);
        // Searched from the newest back, so an earlier call to the same address keeps its own
        // record.
        for (auto arrival = arrivals_.rbegin(); arrival != arrivals_.rend(); ++arrival) {
          if (arrival->method == request.method && arrival->path == request.path) {
            arrival->refusedWith = status;
            break;
          }
        }
      }
      waiting.stop();
      response.status = status;
      bool asTheStudy = false;
      {
        std::lock_guard lock(mutex_);
        asTheStudy = onlyTheStudysHeaders_;
      }
      // The study's back end says a call it lacks in its error envelope; a bare gateway in text.
      if (status == 404 && asTheStudy) {
        response.set_content(R"({"error":{"code":404,"message":"Not found"}})", "application/json");
      } else {
        response.set_content(status == 404 ? "Not Found" : "Bad Gateway", "text/plain");
      }
      return;
    }
    const Admission admission = admit(request.method, request.path);
    const Fate fate = admission.fate;
    answeredCall = {{request.method, request.path}, admission.number};
    // The next call goes on once this one has its answer, so the server meets them in order.
    struct Turn {
      FailingGateway& gateway;
      bool passed = false;
      // Passes the turn once, however often it is called. A second pass could move ticketLetOn_
      // from 6 to 7 before the holder of ticket 6 has looked, and admit waits for equality without
      // a time limit.
      void pass() {
        if (!std::exchange(passed, true)) gateway.passTurn();
      }
      ~Turn() { pass(); }
    } turn{*this};
    if (fate == Fate::dropped) {
      waiting.stop();
      ::shutdown(servedSocket, SHUT_RDWR);
      // This lock ends with the inner block, before `turn` is destroyed, whose passTurn takes the
      // same mutex.
      std::lock_guard lock(mutex_);
      ++dropped_;
      return;
    }
    if (fate == Fate::heldPastTimeOut) {
      // Silent until the program gives up; only then does the server hear of the call.
      waiting.stop();
      // The turn is kept meanwhile, so calls admitted after this one, whatever their address, wait
      // until the server has answered it.
      awaitGivingUp(servedSocket);
    }
    httplib::Client client("127.0.0.1", serverPort_);
    client.set_read_timeout(120, 0);
    httplib::Request passed;
    passed.method = request.method;
    // The target carries the query string too; the schedules and counters go by the path without
    // it.
    passed.path = request.target;
    for (const auto& [name, value] : request.headers) {
      // Host and Content-Length are written afresh for the connection to the server, and the
      // address and port entries are httplib's own notes on the program's connection.
      if (name == "Host" || name == "Content-Length" || name == "Accept-Encoding" || name == "REMOTE_ADDR" ||
          name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") {
        continue;
      }
      {
        std::lock_guard lock(mutex_);
        // This set compares names exactly, so a header has to be listed in the case in which it is
        // sent, unlike in isTheStudysHeader.
        if (ignoredHeaders_.contains(name)) continue;
        if (onlyTheStudysHeaders_ && !isTheStudysHeader(name)) continue;
      }
      passed.headers.emplace(name, value);
    }
    passed.body = request.body;
    if (request.is_multipart_form_data()) passFormOn(request, passed);
    if (fate == Fate::replyWithheld) {
      client.send(passed);
      // Passed on before the waits, so other calls reach the server while this one is still open.
      // Interim replies go on until the releasing call has come; then silence makes the program
      // give up.
      turn.pass();
      awaitNextCall(admission.releasedBy, admission.releasedAfter);
      waiting.stop();
      awaitGivingUp(servedSocket);
      ::shutdown(servedSocket, SHUT_RDWR);
      std::lock_guard lock(mutex_);
      ++lost_;
      return;
    }
    if (fate == Fate::late) {
      waiting.stop();
      // Say this is call 4. Its turn is passed, call 5 to the same address comes and is counted,
      // and that ends the wait here; admit holds call 5 back until lateAhead_ is zero again, so
      // the server still meets 4 before 5. If no call 5 comes, 4 is sent after two minutes.
      turn.pass();
      awaitNextCall({request.method, request.path}, admission.number);
      client.send(passed);
      {
        std::lock_guard lock(mutex_);
        --lateAhead_[{request.method, request.path}];
        ++lost_;
      }
      // The next call's wait on lateAhead_ has no time limit, so it must be woken here.
      letOn_.notify_all();
      awaitGivingUp(servedSocket);
      ::shutdown(servedSocket, SHUT_RDWR);
      return;
    }
    const auto answer = client.send(passed);
    if (fate == Fate::answeredLate) {
      turn.pass();
      // An empty method means answerAfterTheNextCall chose this call, which then waits until a
      // later call to its address has been answered. Otherwise it is enough that the call named in
      // answerOnceCalled has come. The interim replies keep the program waiting in both cases.
      if (admission.releasedBy.first.empty()) awaitNextAnswer({request.method, request.path}, admission.number);
      else awaitNextCall(admission.releasedBy, admission.releasedAfter);
    }
    // Joins the interim thread first, so no "102" can land inside or after the final reply.
    waiting.stop();
    if (answer && fate == Fate::replyLost) {
      std::function<void()> act;
      {
        std::lock_guard lock(mutex_);
        act = whenReplyLost_;
      }
      if (act) act();
      // The server has answered; the program never hears it: the connection ends unanswered.
      ::shutdown(servedSocket, SHUT_RDWR);
      std::lock_guard lock(mutex_);
      ++lost_;
      return;
    }
    if (!answer) {
      response.status = 502;
      response.set_content("Bad Gateway", "text/plain");
      return;
    }
    response.status = answer->status;
    for (const auto& [name, value] : answer->headers) {
      // Length, framing and connection belong to the hop to the server; httplib writes its own for
      // this reply, and the content type comes with set_content.
      if (name != "Content-Length" && name != "Transfer-Encoding" && name != "Connection" && name != "Content-Type" &&
          name != "Content-Encoding") {
        response.headers.emplace(name, value);
      }
    }
    response.set_content(answer->body, answer->get_header_value("Content-Type"));
  };
  server_->Get(".*", handler).Post(".*", handler).Put(".*", handler).Patch(".*", handler).Delete(".*", handler);
  // The server logs a call once its reply has been written, on the thread that answered it.
  server_->set_logger([this](const httplib::Request&, const httplib::Response&) {
    // Zero marks a call that was refused and never numbered. Resetting it keeps a refused call
    // later on this thread from being logged as the earlier one.
    if (answeredCall.second > 0) answered(answeredCall.first, std::exchange(answeredCall.second, 0));
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the gateway could not bind a port");
  // Waiting for the server to run means a call made right after construction is taken, and the
  // destructor's stop finds a running server.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FailingGateway::~FailingGateway() {
  // The handlers use this object's members, so it has to outlive them: listening ends only when
  // httplib's workers are done, and the join waits for that.
  server_->stop();
  thread_.join();
}

void FailingGateway::fail(const std::string& method, const std::string& path, int times, int status) {
  std::lock_guard lock(mutex_);
  failures_[{method, "/api/" + path}] = {times, status};
}

void FailingGateway::offerOnly(std::function<bool(const std::string&, const std::string&)> offered,
                               std::set<std::string> ignoredHeaders) {
  std::lock_guard lock(mutex_);
  offered_ = std::move(offered);
  ignoredHeaders_ = std::move(ignoredHeaders);
}

void FailingGateway::answerAsTheStudysBackEnd() {
  std::lock_guard lock(mutex_);
  offered_ = studyBackEndOffers;
  onlyTheStudysHeaders_ = true;
}

int FailingGateway::failureFor(const std::string& method, const std::string& path) {
  std::lock_guard lock(mutex_);
  // Runs under the lock, so the predicate must not call the gateway. A call refused here leaves
  // the count of planned failures as it was.
  if (offered_ && !offered_(method, path)) return 404;
  const auto found = failures_.find({method, path});
  if (found == failures_.end() || found->second.first <= 0) return 0;
  // With times 2 and status 404 the first two calls get 404, the count reaches zero, and the third
  // returns 0 and goes on.
  --found->second.first;
  return found->second.second;
}

void FailingGateway::loseReply(const std::string& method, const std::string& path, int nth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  // nth counts from now: with three calls already admitted, nth 1 means call 4. The other
  // schedules by nth work the same way.
  losing_[call].insert(counted_[call] + nth);
}

void FailingGateway::whenReplyLost(std::function<void()> act) {
  std::lock_guard lock(mutex_);
  whenReplyLost_ = std::move(act);
}

void FailingGateway::dropCall(const std::string& method, const std::string& path, int nth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  dropping_[call].insert(counted_[call] + nth);
}

void FailingGateway::withholdReplyUntilNextCall(const std::string& method, const std::string& path, int nth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  withholding_[call][counted_[call] + nth] = Release{call};
}

void FailingGateway::withholdReplyUntilNextCall(const std::string& method, const std::string& path, int nth,
                                                const std::string& releasingMethod, const std::string& releasingPath,
                                                int releasingNth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  const Call releasingCall{releasingMethod, "/api/" + releasingPath};
  const int number = counted_[call] + nth;
  const int releasingNumber = counted_[releasingCall] + releasingNth;
  withholding_[call][number] = Release{releasingCall, releasingNumber};
  // The same pair seen from the releasing side, so that letAWithheldCallAhead can hold the
  // releasing call until the withheld one has been admitted.
  releasing_[releasingCall][releasingNumber] = {call, number};
}

void FailingGateway::letAWithheldCallAhead(const std::string& method, const std::string& path, bool keyed) {
  std::unique_lock lock(mutex_);
  const Call call{method, path};
  // counted_ + 1 is the number this call would get. If it is due to release a withheld call, it
  // waits until that one is counted. If the number is itself marked for withholding, a call
  // without a key waits for a keyed one to take it. After two minutes it goes on regardless.
  letOn_.wait_for(lock, std::chrono::minutes(2), [&] {
    if (const auto releases = releasing_.find(call); releases != releasing_.end()) {
      if (const auto withheld = releases->second.find(counted_[call] + 1); withheld != releases->second.end()) {
        return counted_[withheld->second.first] >= withheld->second.second;
      }
    }
    if (keyed) return true;
    const auto withheld = withholding_.find(call);
    return withheld == withholding_.end() || !withheld->second.contains(counted_[call] + 1);
  });
}

void FailingGateway::awaitNextCall(const Call& call, int number) {
  std::unique_lock lock(mutex_);
  letOn_.wait_for(lock, std::chrono::minutes(2), [&] { return counted_[call] > number; });
}

void FailingGateway::answerAfterTheNextCall(const std::string& method, const std::string& path, int nth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  answeringLate_[call].insert(counted_[call] + nth);
}

void FailingGateway::answerOnceCalled(const std::string& method, const std::string& path, int nth,
                                      const std::string& byMethod, const std::string& byPath) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  // Only the releasing address is stored; admit notes how often it has been called by then, so
  // earlier calls to it do not release the reply.
  answeringOnceCalled_[call][counted_[call] + nth] = {byMethod, "/api/" + byPath};
}

void FailingGateway::deliverBeforeTheNextCall(const std::string& method, const std::string& path, int nth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  delivering_[call].insert(counted_[call] + nth);
}

void FailingGateway::holdUntilAnswered(const std::string& method, const std::string& path, int nth,
                                       const std::string& byMethod, const std::string& byPath, int byNth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  const Call by{byMethod, "/api/" + byPath};
  // The held call goes by arrived_, since it waits before admit gives it a number; the call it
  // waits for goes by counted_, the number that answered reports.
  overtaken_[call][arrived_[call] + nth] = {by, counted_[by] + byNth};
}

void FailingGateway::letTheOvertakingCallGoFirst(const Call& call, int arrival) {
  std::unique_lock lock(mutex_);
  const auto overtaken = overtaken_.find(call);
  if (overtaken == overtaken_.end()) return;
  const auto by = overtaken->second.find(arrival);
  if (by == overtaken->second.end()) return;
  const auto [first, number] = by->second;
  letOn_.wait_for(lock, std::chrono::minutes(2), [&] { return lastAnswered_[first] >= number; });
}

void FailingGateway::awaitNextAnswer(const Call& call, int number) {
  std::unique_lock lock(mutex_);
  letOn_.wait_for(lock, std::chrono::minutes(2), [&] { return lastAnswered_[call] > number; });
}

void FailingGateway::answered(const Call& call, int number) {
  std::lock_guard lock(mutex_);
  // Replies can finish out of order: when call 4 waits for call 5's answer, 5 is recorded first,
  // and the later 4 must not bring the value back down.
  lastAnswered_[call] = std::max(lastAnswered_[call], number);
  letOn_.notify_all();
}

void FailingGateway::holdPastTheTimeOut(const std::string& method, const std::string& path, int nth) {
  std::lock_guard lock(mutex_);
  const Call call{method, "/api/" + path};
  holding_[call].insert(counted_[call] + nth);
}

void FailingGateway::passTurn() {
  std::lock_guard lock(mutex_);
  ++ticketLetOn_;
  letOn_.notify_all();
}

// Counts replies lost, withheld or given up on through a late delivery; dropped calls have their
// own count.
int FailingGateway::lostReplies() {
  std::lock_guard lock(mutex_);
  return lost_;
}

int FailingGateway::droppedCalls() {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::vector<FailingGateway::Arrival> FailingGateway::arrivals() {
  std::lock_guard lock(mutex_);
  return arrivals_;
}

void FailingGateway::whenCallComes(std::function<void(const std::string&, const std::string&)> act) {
  std::lock_guard lock(mutex_);
  whenCallComes_ = std::move(act);
}

FailingGateway::Admission FailingGateway::admit(const std::string& method, const std::string& path) {
  std::unique_lock lock(mutex_);
  const Call call{method, path};
  // Counted before waiting for the turn, so a call still in the queue already releases those
  // waiting for it to come.
  const int number = ++counted_[call];
  // A withheld call's wait for the next one ends as it comes.
  letOn_.notify_all();
  // Tickets are shared by all addresses and let on one at a time, in the order taken here.
  const std::uint64_t ticket = nextTicket_++;
  letOn_.wait(lock, [&] { return ticket == ticketLetOn_; });
  // A call late on its way to this address reaches the server first.
  letOn_.wait(lock, [&] { return lateAhead_[call] == 0; });
  // Erasing the number uses the choice up. The checks below stop at the first match, so a number
  // chosen for two fates gets the earlier one in this order.
  const auto chosen = [&call, number](std::map<Call, std::set<int>>& calls) {
    const auto found = calls.find(call);
    return found != calls.end() && found->second.erase(number) > 0;
  };
  if (chosen(dropping_)) return {Fate::dropped, number};
  if (chosen(holding_)) return {Fate::heldPastTimeOut, number};
  if (chosen(answeringLate_)) return {Fate::answeredLate, number};
  if (const auto late = answeringOnceCalled_.find(call); late != answeringOnceCalled_.end()) {
    if (const auto release = late->second.extract(number)) {
      return {Fate::answeredLate, number, release.mapped(), counted_[release.mapped()]};
    }
  }
  if (chosen(delivering_)) {
    // Raised under the same lock in which the fate is decided, so the next call to this address
    // cannot slip past the check above.
    ++lateAhead_[call];
    return {Fate::late, number};
  }
  if (const auto withheld = withholding_.find(call); withheld != withholding_.end()) {
    if (const auto release = withheld->second.extract(number)) {
      const Release& by = release.mapped();
      // awaitNextCall waits for a count above the given one: releasing number 5 becomes 4, so the
      // fifth call ends the wait. Without a number, the next call after this moment does.
      return {Fate::replyWithheld, number, by.by, by.number > 0 ? by.number - 1 : counted_[by.by]};
    }
  }
  return {chosen(losing_) ? Fate::replyLost : Fate::passed, number};
}

}  // namespace e2e
