/*
 * Sorts a reply into one of three outcomes before any model is decoded: a model, an error envelope
 * or a text to show. judgeReply first rules out a missing body, bytes that are not JSON and a root
 * that is not an object, then tests the "error" and "data" members as the settings ask. If neither
 * test holds, the fallback setting picks the text. The parsed tree travels with the first two
 * outcomes, and log lines give sizes, labels and failure kinds.
 */
#include "src/network/reply_decoding.h"

#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/log.h"
#include "src/network/reply_texts.h"

namespace app {
namespace {

using Settings = DecodingSettings;

// The tree is null for this outcome. The text may be nullopt too, when the router reported no
// failure and the settings ask for its text.
ReplyJudgement textOutcome(std::optional<std::string> text) {
  return {ReplyJudgement::Outcome::text, nullptr, std::move(text)};
}

void logSize(const Settings& settings, std::size_t bytes) {
  platform::Log::debug(std::string(settings.label) + ": reply of " + std::to_string(bytes) + " bytes");
}

// With routerText and no failure the result is nullopt. The other setting always gives a text: a
// failure described as "timed out" becomes "Optional(timed out)", and no failure becomes "nil".
std::optional<std::string> absentBodyText(const Settings& settings, const ReplyFailure& failure) {
  if (settings.absentBodyText == Settings::AbsentBodyText::routerText) return routerText(failure);
  return failure ? "Optional(" + failure->localizedDescription() + ")" : std::string("nil");
}

// A missing key and a value of another type both give nullopt, but an empty string counts as text.
std::optional<std::string> memberText(const nlohmann::json& tree, const char* key) {
  auto found = tree.find(key);
  if (found == tree.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

bool errorTestHolds(const Settings& settings, const nlohmann::json& tree) {
  return settings.errorTest == Settings::ErrorTest::object ? platform::memberIsObject(tree, "error")
                                                           : platform::hasMember(tree, "error");
}

bool dataTestHolds(const Settings& settings, const nlohmann::json& tree) {
  switch (settings.dataTest) {
    case Settings::DataTest::object:
      return platform::memberIsObject(tree, "data");
    case Settings::DataTest::array:
      return platform::memberIsArray(tree, "data");
    case Settings::DataTest::objectOrText:
      return platform::memberIsObject(tree, "data") || memberText(tree, "data").has_value();
  }
  // Reached only with a setting outside the cases above; the reply then counts as having no usable
  // data.
  return false;
}

std::string noDataOrUnexpected(const Settings& settings, const nlohmann::json& tree) {
  auto data = tree.find("data");
  // A missing "data" and a null one are treated alike. Any other value that gets here, such as the
  // number 5, is logged and reported as unexpected.
  if (data == tree.end() || data->is_null()) return reply_texts::noDataFound;
  platform::Log::debug(std::string(settings.label) + ": \"data\" has an unexpected shape");
  return reply_texts::unexpectedReply;
}

// Runs when neither member test held, so "data" may still be present here in a shape the settings
// did not accept.
std::optional<std::string> fallbackText(const Settings& settings, const nlohmann::json& tree,
                                        const ReplyFailure& failure) {
  switch (settings.fallback) {
    case Settings::Fallback::noData:
      return reply_texts::noDataFound;
    case Settings::Fallback::routerText:
      return routerText(failure);
    case Settings::Fallback::routerTextIfDataObject:
      // An object can get this far when the data test asks for an array; the other two tests would
      // have accepted it.
      if (platform::memberIsObject(tree, "data")) return routerText(failure);
      return reply_texts::noDataFound;
    case Settings::Fallback::errorText:
      // An "error" that is plain text does not pass the object test, so its words can still be
      // shown from here.
      if (auto text = memberText(tree, "error")) return text;
      return reply_texts::noDataFound;
    case Settings::Fallback::dataText:
      // For a reply of {"data": "Saved"} under a test that does not accept text, this returns
      // "Saved".
      if (auto text = memberText(tree, "data")) return text;
      return noDataOrUnexpected(settings, tree);
    case Settings::Fallback::noDataOrUnexpected:
      return noDataOrUnexpected(settings, tree);
  }
  return reply_texts::noDataFound;
}

}  // namespace

std::optional<std::string> routerText(const ReplyFailure& failure) {
  if (!failure) return std::nullopt;
  return failure->localizedDescription();
}

std::string unexpectedRootText(std::string_view label) {
  platform::Log::debug(std::string(label) + ": reply is not a JSON object");
  return reply_texts::unexpectedReply;
}

// The log line and the returned text are chosen by separate settings, so turning logging off does
// not change what the caller gets.
std::string failureText(const Settings& settings, const platform::DecodingError& error) {
  if (settings.logsFailure) {
    // The kind and key path only: the debug description may quote the body.
    std::string line = std::string(settings.label) + ": " + std::string(platform::toString(error.kind()));
    if (!error.codingPath().empty()) line += " at " + error.codingPath();
    platform::Log::debug(line);
  }
  return settings.failureText == Settings::FailureText::localized ? error.localizedDescription()
                                                                 : error.debugDescription();
}

// The checks run in a fixed order, since each needs the one before: the body must exist to be
// parsed, and the root must be an object before its members are looked up.
ReplyJudgement judgeReply(const Settings& settings, const ReplyBody& body, const ReplyFailure& failure) {
  if (!body) return textOutcome(absentBodyText(settings, failure));
  auto read = platform::JSONSerialization::jsonObject(*body);
  if (!read) return textOutcome(failureText(settings, read.error()));
  nlohmann::json tree = std::move(read).value();
  if (!tree.is_object()) return textOutcome(unexpectedRootText(settings.label));
  if (settings.echo == Settings::Echo::reply) logSize(settings, body->size());

  // Both tests run before the choice and before the tree is moved into a result.
  const bool errorHolds = errorTestHolds(settings, tree);
  const bool dataHolds = dataTestHolds(settings, tree);
  // When both hold, the order decides.
  if (errorHolds && (!dataHolds || settings.order == Settings::Order::errorFirst)) {
    return {ReplyJudgement::Outcome::failure, std::move(tree), std::nullopt};
  }
  if (dataHolds) {
    // This echo setting logs the size for model outcomes only, while Echo::reply has already
    // logged it for any object root.
    if (settings.echo == Settings::Echo::dataReply) logSize(settings, body->size());
    return {ReplyJudgement::Outcome::model, std::move(tree), std::nullopt};
  }
  // The moves above sit in branches that return, so the tree is still whole here.
  return textOutcome(fallbackText(settings, tree, failure));
}

}  // namespace app
