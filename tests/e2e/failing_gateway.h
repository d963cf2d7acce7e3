#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}  // namespace httplib

namespace e2e {

// A gateway on a loopback port of its own in front of the study server, as a back end's gateway
// stands in front of its services: it passes every call on and hands back the server's answer,
// except the first few of a call it is told to fail, which get the gateway's own status (a 404
// for a back end that lacks the call, a 502 for a service that is down). It can also lose the
// reply to a chosen call after the server has handled it (the connection closes before the reply
// comes back, as a train's tunnel does), and hold a chosen call past the program's time-out, as a
// server paused for longer than the app waits: the held call reaches the server once the program
// has given up on it, and the calls after it in the order they came. And it can drop a chosen call
// unsent: the connection ends and the server never hears of it. Calls are handed on one at a time;
// while one waits for its turn or for the server, the program hears interim replies ("102
// Processing") once a second, so that only the calls the gateway falls silent on run into the
// program's time-out, however busy the machine.
// Whether the study's own back end offers `method` to `path` (the path under the gateway, "/api/"
// first): a call of the catalogue, or one of the uploads and pages the app builds by hand beside
// it. Outside "/api/" are the outside services, which the study does not run.
bool studyBackEndOffers(const std::string& method, const std::string& path);

class FailingGateway {
 public:
  explicit FailingGateway(int serverPort);
  ~FailingGateway();
  FailingGateway(const FailingGateway&) = delete;
  FailingGateway& operator=(const FailingGateway&) = delete;

  // The next `times` calls of `method` to `path` (under "/api/", without the query) get `status`.
  void fail(const std::string& method, const std::string& path, int times, int status);
  // The `nth` call from now (1 for the next) of `method` to `path` reaches the server, and its
  // reply is lost.
  void loseReply(const std::string& method, const std::string& path, int nth);
  // `act` runs whenever a reply is lost, after the server answered and before the program hears
  // the connection end: what changes on the phone while the call was out.
  void whenReplyLost(std::function<void()> act);
  // The `nth` call from now of `method` to `path` never reaches the server; its connection ends
  // unanswered.
  void dropCall(const std::string& method, const std::string& path, int nth);
  // The `nth` call from now of `method` to `path`, one that names a thing, reaches the server, and
  // the calls after it go on, but its reply never comes back: the program is kept waiting with interim replies ("102
  // Processing", as a slow back end sends) until the next call to the same address comes, then
  // hears nothing more, so that it gives up on the call by its own time-out only after the next
  // one has left it. The connection ends once the program has given up.
  void withholdReplyUntilNextCall(const std::string& method, const std::string& path, int nth);
  // The same, released by the `releasingNth` call from now of `releasingMethod` to `releasingPath`
  // in place of the next to the same address: for a screen whose next read goes elsewhere first.
  // The program sends that call after this one, but over a connection of its own it may come
  // first; it waits here until this one has come, so the reply is always withheld until it.
  void withholdReplyUntilNextCall(const std::string& method, const std::string& path, int nth,
                                  const std::string& releasingMethod, const std::string& releasingPath,
                                  int releasingNth);
  // The `nth` call from now of `method` to `path` hears nothing until the program has given up on
  // it (its time-out); then it reaches the server, whose reply goes nowhere. The calls after it
  // wait their turn behind it.
  void holdPastTheTimeOut(const std::string& method, const std::string& path, int nth);
  // The `nth` call from now of `method` to `path` reaches the server in its turn, but the program
  // hears its reply only once the next call to the same address has had its own: two reads in
  // flight answered the other way round.
  void answerAfterTheNextCall(const std::string& method, const std::string& path, int nth);
  // The same, heard only once the next call of `byMethod` to `byPath` has come: a reply that comes
  // back after the screen that sent it has gone (the lock's Sign out, whose logout call releases it).
  void answerOnceCalled(const std::string& method, const std::string& path, int nth, const std::string& byMethod,
                        const std::string& byPath);
  // The `nth` call from now of `method` to `path` to come is overtaken: it waits here, unheard,
  // until the `byNth` call from now of `byMethod` to `byPath` has had its reply, then goes on as
  // usual. Two calls the program sent in one order reach the back end the other way round, as they
  // may over connections of their own.
  void holdUntilAnswered(const std::string& method, const std::string& path, int nth, const std::string& byMethod,
                         const std::string& byPath, int byNth);
  // The `nth` call from now of `method` to `path` is late on its way: the program hears nothing
  // and gives up on it by its time-out, the calls after it go on, and it reaches the server only
  // when the next call to the same address comes, just before that one.
  void deliverBeforeTheNextCall(const std::string& method, const std::string& path, int nth);
  // A call as it came to the gateway: whether it named a thing with an Idempotency-Key, and when.
  struct Arrival {
    std::string method;
    std::string path;
    bool keyed = false;
    std::chrono::system_clock::time_point at;
    std::string body = {};
    // The status the gateway answered it with itself; 0 when it went on to the server.
    int refusedWith = 0;
  };
  // A back end that offers less: a call `offered` says no to gets a 404, and the headers named
  // never reach the server, as a back end that does not know them ignores them.
  void offerOnly(std::function<bool(const std::string& method, const std::string& path)> offered,
                 std::set<std::string> ignoredHeaders);
  // A back end that answers as the study's own: it offers only the catalogue's calls and the
  // uploads the app builds by hand beside them (`studyBackEndOffers`), and knows none of our
  // server's additions: no repeat key and no "X-" header reaches the server. A call it lacks gets
  // its 404 in its error envelope (`{"error":{"code":404,"message":"Not found"}}`).
  void answerAsTheStudysBackEnd();
  // Every call so far, in the order they came.
  std::vector<Arrival> arrivals();
  // `act` runs as each call comes (its method and path), before the server hears of it.
  void whenCallComes(std::function<void(const std::string&, const std::string&)> act);
  // The calls whose reply the server gave and the gateway lost or withheld so far, and those it
  // dropped unsent.
  int lostReplies();
  int droppedCalls();
  std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  // The status a call gets from the gateway itself, or 0 when it goes on to the server.
  int failureFor(const std::string& method, const std::string& path);
  enum class Fate { passed, replyLost, replyWithheld, heldPastTimeOut, dropped, answeredLate, late };
  // Counts the call of `method` to `path` and tells what becomes of it, and its number among the
  // calls to that address. Waits for its turn: calls go on one at a time in the order they came,
  // none while calls are held.
  // A withheld call's reply is released once the call `releasedBy` has come more than
  // `releasedAfter` times.
  struct Admission {
    Fate fate;
    int number;
    std::pair<std::string, std::string> releasedBy = {};
    int releasedAfter = 0;
  };
  Admission admit(const std::string& method, const std::string& path);
  void passTurn();
  // Holds the call that came as the `arrival`th to its address while it is to be overtaken.
  void letTheOvertakingCallGoFirst(const std::pair<std::string, std::string>& call, int arrival);
  // A withheld call names a thing (it carries an Idempotency-Key). A read to the same address that
  // the program sends while that call is on its way may come first, over a connection of its own;
  // it waits here until the withheld call has come, so both are counted in the order they were
  // sent and the read is the one that releases the reply. A call named to release a withheld one
  // elsewhere waits for it the same way.
  void letAWithheldCallAhead(const std::string& method, const std::string& path, bool keyed);
  // Returns once a call to the address of `call` after its `number`th has come, or after two minutes.
  void awaitNextCall(const std::pair<std::string, std::string>& call, int number);
  // Returns once the reply to a call to the address of `call` after its `number`th has been written
  // to the program, or after two minutes.
  void awaitNextAnswer(const std::pair<std::string, std::string>& call, int number);
  // Called once a reply has been written to the program.
  void answered(const std::pair<std::string, std::string>& call, int number);

  int serverPort_;
  int port_ = 0;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::mutex mutex_;
  // (method, path) -> (calls left to fail, status).
  std::map<std::pair<std::string, std::string>, std::pair<int, int>> failures_;
  using Call = std::pair<std::string, std::string>;
  // Calls counted since a fault named them, and the numbers chosen.
  std::map<Call, int> counted_;
  std::map<Call, std::set<int>> losing_;
  std::function<void()> whenReplyLost_;
  std::function<void(const std::string&, const std::string&)> whenCallComes_;
  std::function<bool(const std::string&, const std::string&)> offered_;
  std::set<std::string> ignoredHeaders_;
  bool onlyTheStudysHeaders_ = false;
  std::vector<Arrival> arrivals_;
  std::map<Call, std::set<int>> dropping_;
  // Withheld calls by their number, each with the address of the call that releases it and that
  // call's number (0: the next to come after it).
  struct Release {
    Call by;
    int number = 0;
  };
  std::map<Call, std::map<int, Release>> withholding_;
  // The calls named to release a withheld call elsewhere, by their number, each with the withheld
  // call and its number, which must come first.
  std::map<Call, std::map<int, std::pair<Call, int>>> releasing_;
  std::map<Call, std::set<int>> holding_;
  std::map<Call, std::set<int>> answeringLate_;
  // Calls whose replies wait for a call elsewhere: by their number, that call.
  std::map<Call, std::map<int, Call>> answeringOnceCalled_;
  std::map<Call, std::set<int>> delivering_;
  // Late calls to each address not yet at the server: the next call there waits for them.
  std::map<Call, int> lateAhead_;
  // The highest number of a call to each address whose reply has been written to the program.
  std::map<Call, int> lastAnswered_;
  // Calls as they came, before any waits for its turn; and those to be overtaken by their number
  // among them, each with the call that goes first and its number.
  std::map<Call, int> arrived_;
  std::map<Call, std::map<int, std::pair<Call, int>>> overtaken_;
  std::uint64_t nextTicket_ = 0;
  std::uint64_t ticketLetOn_ = 0;
  std::condition_variable letOn_;
  int lost_ = 0;
  int dropped_ = 0;
};

}  // namespace e2e
