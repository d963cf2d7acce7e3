#include "server/dispatcher.h"

#include <unicode/uchar.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "server/idempotency.h"
#include "server/participation.h"
#include "server/routes.h"
#include "server/sent_values.h"
#include "server/stored_media.h"
#include "server/utf8.h"

namespace study_server {
namespace {

struct Match {
  const Route* route = nullptr;
  std::optional<std::int64_t> number;
  std::string text;
};

// The route a method and path name: an exact path first, then the prefixes a number or a text
// follows.
Match routeFor(const std::string& method, const std::string& path) {
  static const auto exact = [] {
    std::unordered_map<std::string, const Route*> table;
    for (const Route& route : apiRoutes()) table.emplace(route.method + " /api/" + route.path, &route);
    for (const Route& route : serviceRoutes()) table.emplace(route.method + " " + route.path, &route);
    return table;
  }();
  if (const auto found = exact.find(method + " " + path); found != exact.end()) {
    if (found->second->shape == Route::Shape::exact) return {found->second, std::nullopt, ""};
  }
  const auto prefixed = [&](const Route& route, const std::string& prefix) -> std::optional<Match> {
    if (route.shape == Route::Shape::exact || route.method != method || !path.starts_with(prefix + route.path)) {
      return std::nullopt;
    }
    const std::string_view rest = std::string_view(path).substr(prefix.size() + route.path.size());
    if (rest.empty() || rest.find('/') != rest.rfind('/')) return std::nullopt;
    const auto slash = rest.find('/');
    switch (route.shape) {
      case Route::Shape::number:
        if (auto number = idNumber(rest)) return Match{&route, number, ""};
        return std::nullopt;
      case Route::Shape::numberAndText:
        if (slash == std::string_view::npos) return std::nullopt;
        if (auto number = idNumber(rest.substr(0, slash))) return Match{&route, number, std::string(rest.substr(slash + 1))};
        return std::nullopt;
      case Route::Shape::text:
        if (slash != std::string_view::npos) return std::nullopt;
        return Match{&route, std::nullopt, std::string(rest)};
      case Route::Shape::exact:
        break;
    }
    return std::nullopt;
  };
  for (const Route& route : apiRoutes()) {
    if (auto match = prefixed(route, "/api/")) return *match;
  }
  for (const Route& route : serviceRoutes()) {
    if (auto match = prefixed(route, "")) return *match;
  }
  return {};
}

// Whether a member names a record by its id: "id", or a name that ends in "Id" or "ID". The push
// token a sign-in sends as "deviceId" names no record.
bool namesAnId(std::string_view name) {
  return name != "deviceId" && (name == "id" || name.ends_with("Id") || name.ends_with("ID"));
}

// Whether `text` holds a digit of any script, ASCII or Arabic-Indic among them: text that reads
// as a number.
bool holdsADigit(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = codePointAt(text, at);
    if (decoded && u_isdigit(static_cast<UChar32>(decoded->first))) return true;
    at += decoded ? decoded->second : 1;
  }
  return false;
}

std::string idReason(const std::string& name) {
  return "The " + name + " must be written as the study writes ids: digits alone, without a sign, a blank or a leading zero";
}

// An id is known by its text as the back end writes it and the app sends it back (`idNumber`).
// Any other number ("05", "-1", "+1", " 1", "1.0", Arabic-Indic digits, 2^64, a JSON number that
// is negative, fractional or past 2^63 − 1) is no id the study gave, on any route and at any depth
// of a body, so it names no record: it is refused here, before a route could read it as another
// number or keep it as sent. Text without a digit is the route's to refuse in its own words, and
// empty text names none.
std::optional<std::string> idRefusal(const std::string& name, std::string_view text) {
  if (!namesAnId(name) || text.empty() || idNumber(text) || !holdsADigit(text)) return std::nullopt;
  return idReason(name);
}
std::optional<std::string> idRefusalOf(const std::string& name, const ordered_json& value) {
  if (value.is_string()) return idRefusal(name, value.get_ref<const std::string&>());
  if (!namesAnId(name) || !value.is_number()) return std::nullopt;
  const bool isId = value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::uint64_t(INT64_MAX)
                                               : value.is_number_integer() && value.get<std::int64_t>() >= 0;
  if (isId) return std::nullopt;
  return idReason(name);
}

// The deepest a request body may nest: the same bound as the app's reader of replies.
constexpr std::size_t maximumNesting = 512;

// The most values a request body may hold: a tree takes several times the memory of its text
// (16 bytes a value for the two bytes of "0,"), and no call of the app sends more than a few
// thousand.
constexpr std::size_t maximumValues = 100'000;

// The most members one object of a body may hold: the app's largest object has a few dozen. A
// handler that looks up each of its members in turn then stays within a bounded cost (a form's
// parts are bounded as they are read, form_reader.h).
constexpr std::size_t maximumMembers = 1'000;

// Builds a body's tree as the parser reads it, in one pass, and stops at the container that
// would nest past the bound, the value past the count or the member past an object's bound.
// Each open object's member names are indexed, so that a member is found in constant time
// (the tree's own objects find one by looking at each in turn, which makes a body of many
// members cost time with the square of their number).
class BoundedTreeBuilder {
 public:
  explicit BoundedTreeBuilder(ordered_json& tree) : tree_(tree) {}
  // Why the body was refused before it was read whole, if it was.
  const std::optional<std::string>& refusal() const { return refusal_; }

  bool null() { return placed(nullptr); }
  bool boolean(bool value) { return placed(value); }
  bool number_integer(ordered_json::number_integer_t value) { return placed(value); }
  bool number_unsigned(ordered_json::number_unsigned_t value) { return placed(value); }
  bool number_float(ordered_json::number_float_t value, const std::string&) { return placed(value); }
  bool string(std::string& value) { return placed(std::move(value)); }
  bool binary(ordered_json::binary_t& value) { return placed(ordered_json::binary(std::move(value))); }
  bool start_object(std::size_t) { return opened(ordered_json::object()); }
  bool key(std::string& name) {
    Open& open = open_.back();
    auto& members = open.value->get_ref<ordered_json::object_t&>();
    const auto [found, added] = open.members.try_emplace(name, members.size());
    if (added) {
      if (members.size() >= maximumMembers) {
        refusal_ = "An object of the request body holds more than " + std::to_string(maximumMembers) + " members";
        return false;
      }
      members.emplace_back(name, nullptr);
    }
    // A member named twice keeps the value named last.
    auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(found->second));
    memberName_ = &member.first;
    member_ = &member.second;
    return true;
  }
  bool end_object() { return closed(); }
  bool start_array(std::size_t) { return opened(ordered_json::array()); }
  bool end_array() { return closed(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  struct Open {
    ordered_json* value;
    std::unordered_map<std::string, std::size_t> members;
  };
  // Where the next value goes: the tree itself, the next element of the open list, or the
  // member just named.
  ordered_json* placeForNext() {
    if (open_.empty()) return &tree_;
    ordered_json& container = *open_.back().value;
    if (container.is_array()) return &container.emplace_back();
    return member_;
  }
  bool placed(ordered_json value) {
    if (!counted()) return false;
    // An id is checked where it stands, a day of a list of days among them.
    if (!open_.empty() && open_.back().value->is_object()) refusal_ = idRefusalOf(*memberName_, value);
    if (refusal_) return false;
    *placeForNext() = std::move(value);
    return true;
  }
  bool opened(ordered_json container) {
    if (!counted() || !deeper()) return false;
    ordered_json* place = placeForNext();
    *place = std::move(container);
    open_.push_back({place, {}});
    return true;
  }
  bool closed() {
    open_.pop_back();
    return true;
  }
  bool counted() {
    if (++values_ > maximumValues) {
      refusal_ = "The request body holds more than " + std::to_string(maximumValues) + " values";
    }
    return !refusal_;
  }
  bool deeper() {
    if (open_.size() + 1 > maximumNesting) {
      refusal_ = "The request body is nested more than " + std::to_string(maximumNesting) + " deep";
    }
    return !refusal_;
  }
  ordered_json& tree_;
  std::vector<Open> open_;
  ordered_json* member_ = nullptr;
  const std::string* memberName_ = nullptr;
  std::size_t values_ = 0;
  std::optional<std::string> refusal_;
};

// The request's fields: a JSON object body, a multipart form's parts, or nothing. A body or
// query that is not what it should be is refused with the reason.
std::optional<std::string> readFields(const Request& request, Call& call) {
  for (const auto& [key, value] : request.query) {
    // Query values are stored and written back into JSON, which holds UTF-8 text only.
    if (!isUTF8(key) || !isUTF8(value)) return "The request's query is not valid UTF-8";
  }
  for (const auto& [key, value] : request.query) {
    if (auto refusal = idRefusal(key, value)) return refusal;
  }
  call.query = request.query;
  call.told = request.told;
  if (request.parts) {
    // The names are the map's, each once: appended, not looked up.
    auto& members = call.fields.get_ref<ordered_json::object_t&>();
    for (const auto& [name, content] : *request.parts) {
      if (auto refusal = idRefusal(name, content)) return refusal;
      members.emplace_back(name, content);
    }
    return std::nullopt;
  }
  if (request.body.empty()) return std::nullopt;
  // Copying, comparing or writing a tree recurses once per level, so a deeper one is refused
  // before it is built rather than left to overflow the stack later; a tree of very many values
  // is refused before it fills the memory.
  ordered_json parsed;
  BoundedTreeBuilder builder(parsed);
  const bool read = ordered_json::sax_parse(request.body, &builder);
  if (builder.refusal()) return builder.refusal();
  if (!read) return "The request body is not valid JSON";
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

}  // namespace

Reply Dispatcher::answer(const Request& request) {
  const auto started = std::chrono::steady_clock::now();
  Call call;
  call.method = request.method;
  call.path = request.path;
  call.address = request.address;
  Reply reply;
  try {
    reply = dispatch(request, call);
  } catch (const CallError& error) {
    reply = failureReply(error.status, error.message);
  } catch (const DiskFull& error) {
    state_.announce("No room in " + request.method + " " + request.path + ": " + error.what());
    reply = failureReply(507, "The study's server has no room to store this now. Please try again later.");
  } catch (const std::exception& error) {
    state_.announce("Error in " + request.method + " " + request.path + ": " + error.what());
    reply = failureReply(500, faultReason);
  }
  const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char milliseconds[32];
  std::snprintf(milliseconds, sizeof milliseconds, "%.2f", elapsed);
  // Method, path, status and sizes only: never a body, a query, a password or a token. A form's
  // parts are its body.
  std::size_t received = request.body.size();
  if (request.parts) {
    for (const auto& [name, part] : *request.parts) received += part.size();
  }
  state_.announce(request.method + " " + request.path + " " + std::to_string(reply.status) + " " +
                  std::to_string(received) + "B in, " + std::to_string(reply.body.size()) + "B out, " +
                  milliseconds + " ms");
  return reply;
}

std::optional<CallError> Dispatcher::refusalBeforeBody(const Request& request) {
  // A repeat of a call that ended its session is answered as the first was (`admit`).
  if (!request.idempotencyKey.empty()) return std::nullopt;
  const Match match = routeFor(request.method, request.path);
  if (!match.route || !match.route->signedIn || !match.route->sharesState) return std::nullopt;
  const std::string token =
      request.authorization.starts_with("Bearer ") ? request.authorization.substr(7) : std::string();
  std::lock_guard guard(state_.lock());
  if (!token.empty() && sessionOf(state_, token)) return std::nullopt;
  return endedSession(state_, token);
}

Reply Dispatcher::dispatch(const Request& request, Call& call) {
  const Match match = routeFor(request.method, request.path);
  if (!match.route) return failureReply(404, "No such call");
  call.pathNumber = match.number;
  call.pathText = match.text;
  if (auto reason = readFields(request, call)) return failureReply(400, *reason);
  // The outside services need no state, so a slow one (a large picture to rate) holds nobody.
  if (!match.route->sharesState) return match.route->handler(state_, call);
  // The digest of the body is made before the lock: a large one takes a while.
  const std::optional<CallKey> key = callKeyOf(request);
  std::unique_lock guard(state_.lock());
  std::optional<std::int64_t> keysOwner;
  if (auto answered = admit(request, *match.route, key, call, keysOwner)) return *answered;
  if (match.route->media) {
    guard.unlock();
    stageMedia(state_, call, match.route->media);
    guard.lock();
  }
  // A file the call wrote or replaced leaves the disk once the call has ended, kept or rolled
  // back, unless a row names it.
  struct Settle {
    StudyState& state;
    const Call& call;
    ~Settle() { state.settleFiles(call.writtenFiles()); }
  } settle{state_, call};
  // The session may have ended meanwhile (a sign-out, a new password), or a try of the same
  // key been answered.
  if (match.route->media) {
    if (auto answered = admit(request, *match.route, key, call, keysOwner)) return *answered;
  }
  if (match.route->form) call = withFormFields(call, *match.route->form);
  if (match.route->media) requirePicture(call, match.route->media);
  return answerOnce(state_, key, call, keysOwner, match.route->handler);
}

std::optional<Reply> Dispatcher::admit(const Request& request, const Route& route, const std::optional<CallKey>& key,
                                       Call& call, std::optional<std::int64_t>& keysOwner) {
  call.userId.reset();
  call.token.reset();
  keysOwner.reset();
  std::optional<Session> session;
  std::string token;
  if (request.authorization.starts_with("Bearer ") && request.authorization.size() > 7) {
    token = request.authorization.substr(7);
    session = sessionOf(state_, token);
  }
  // The key is read before the session: a repeat is answered as the first was, even when the
  // first ended the session. A session still waiting for its code may be anyone's who has the
  // password: it meets only the keys of its own token, never the account's.
  if (session && session->verified) keysOwner = session->userId;
  const std::optional<KeptCall> kept = key ? keptCall(state_, *key, keysOwner, route.handler) : std::nullopt;
  if (kept) {
    if (auto answered = keptAnswer(*kept, *key, call)) return *answered;
  }
  if (session) {
    if (session->verified || opensBeforeVerification(route.handler)) {
      call.userId = session->userId;
      call.token = token;
    } else if (route.signedIn) {
      return failureReply(403, "Please enter the verification code we sent you");
    }
  } else if (kept && kept->userId && endedSessionOf(*kept, token)) {
    // Other words for a call that ended its own session (a sign-out, a withdrawal) correct it for
    // the participant it was made for; the session stays ended.
    call.userId = kept->userId;
    call.token = token;
    keysOwner = kept->userId;
  }
  if (route.signedIn && !call.userId) throw endedSession(state_, token);
  if (route.enrolledOnly) requireEnrolled(state_, *call.userId);
  return std::nullopt;
}

}  // namespace study_server
