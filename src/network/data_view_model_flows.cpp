// The operations that do not follow the common flow: logout, health info, sleep info, raw
// files, the drug-log save and the photograph uploads.
#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "src/base/loading_indicator.h"
#include "src/base/top_most_view_controller.h"
#include "src/network/records/consent_data_model.h"
#include "src/network/records/data_model.h"
#include "src/network/records/sleep_data_model.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"

namespace app {
namespace {

using Settings = DecodingSettings;

// The reader's or decoder's failure: its kind and path to the debug log, its localized
// description to the caller.
std::string loggedFailure(std::string_view label, const platform::DecodingError& error) {
  // The text goes back to the caller as well as the failure being logged, so one call serves both
  // ends. Settings not named here keep their defaults.
  return failureText(Settings{.label = label, .logsFailure = true}, error);
}

}  // namespace

// Success means only that the body parsed as a JSON object: {} and {"error": {}} both give true,
// while [] or broken JSON gives false. Each path calls the callback once.
void DataViewModel::decodeLogout(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                 const LogoutCallback& callback) {
  // routerText yields an optional, so a caller must be ready for false with no text at all.
  if (!body) return callback(false, std::nullopt, routerText(failure));
  auto tree = platform::JSONSerialization::jsonObject(*body);
  if (!tree) return callback(false, std::nullopt, loggedFailure("LOGOUT Response", tree.error()));
  if (!tree.value().is_object()) return callback(false, std::nullopt, unexpectedRootText("LOGOUT Response"));
  // Only the size is logged, which keeps the reply's contents out of the debug log. The success
  // call below carries a text too, so callers must tell success by the flag, not by whether a text
  // is present.
  platform::Log::debug("LOGOUT Response: reply of " + std::to_string(body->size()) + " bytes");
  // The reply's members do not matter: the session ends whatever the back end says.
  callback(true, std::nullopt, std::string(reply_texts::noDataFound));
}

// Goes from bytes to JSON tree to model, and hands over at most one of model, error envelope or
// text. A reply that fits DataModel is never checked for an error.
void DataViewModel::decodeAppleHealthInfo(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                          const ModelCallback<DataModel>& callback) {
  static constexpr std::string_view label = "Health info reply";
  if (!body) return callback(std::nullopt, std::nullopt, routerText(failure));
  auto tree = platform::JSONSerialization::jsonObject(*body);
  if (!tree) return callback(std::nullopt, std::nullopt, loggedFailure(label, tree.error()));
  if (!tree.value().is_object()) return callback(std::nullopt, std::nullopt, unexpectedRootText(label));
  // The model is tried first; only a reply that is not one is read as the error envelope.
  auto model = platform::JSONDecoder::decode<DataModel>(tree.value());
  // The decode above was given the tree without a move, so the same tree can still be read as an
  // envelope when this test fails.
  if (model) return callback(std::move(model).value(), std::nullopt, std::nullopt);
  // Called for its log entry alone; the text is dropped because the envelope may still decode. If
  // both decodes fail, two failures are logged and the caller gets the second one's text.
  loggedFailure(label, model.error());
  // This is the last use of the tree, so it can be moved; a further attempt added below would need
  // this move taken out.
  auto envelope = platform::JSONDecoder::decode<FailureModel>(std::move(tree).value());
  if (envelope) return callback(std::nullopt, std::move(envelope).value(), std::nullopt);
  callback(std::nullopt, std::nullopt, loggedFailure(label, envelope.error()));
}

// There is no envelope step here: a reply that does not decode as SleepDataModel reaches the
// caller as the decoder's failure text.
void DataViewModel::decodeSleepInfo(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                    const ErrorDictionaryCallback<SleepDataModel>& callback) {
  static constexpr std::string_view label = "Sleep info reply";
  // Failures of this call travel as a map with the single key "error". Building it in one place
  // keeps that shape the same on all the failure paths.
  auto errorDictionary = [](std::string text) {
    return std::map<std::string, std::string>{{"error", std::move(text)}};
  };
  // The map needs a real string, so an absent router text is replaced here and the "error" key
  // exists even then.
  if (!body) return callback(std::nullopt, errorDictionary(routerText(failure).value_or("")));
  auto tree = platform::JSONSerialization::jsonObject(*body);
  if (!tree) return callback(std::nullopt, errorDictionary(loggedFailure(label, tree.error())));
  if (!tree.value().is_object()) return callback(std::nullopt, errorDictionary(unexpectedRootText(label)));
  auto model = platform::JSONDecoder::decode<SleepDataModel>(std::move(tree).value());
  if (model) return callback(std::move(model).value(), std::nullopt);
  callback(std::nullopt, errorDictionary(loggedFailure(label, model.error())));
}

// Tests only whether a body is present, not its size or contents: zero bytes, or an error sent as
// JSON, still go out as data. The envelope argument stays empty on both paths.
void DataViewModel::passRawReply(const ReplyBody& body, const ReplyFailure& failure, const RawCallback& callback) {
  if (body) return callback(*body, std::nullopt, std::nullopt);
  callback(std::nullopt, std::nullopt, routerText(failure));
}

void DataViewModel::passStudyImageData(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                       const RawCallback& callback) {
  passRawReply(body, failure, callback);
}

void DataViewModel::passSurveyImageData(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                        const RawCallback& callback) {
  // The log separates a reported failure from plain silence; the callback's result is the same as
  // without this line.
  if (!body) platform::Log::debug(failure ? "Survey image download failed" : "Survey image download got no reply");
  passRawReply(body, failure, callback);
}

void DataViewModel::passAffectedAreaImageData(const ReplyBody& body, const ReplyResponse&,
                                              const ReplyFailure& failure, const RawCallback& callback) {
  passRawReply(body, failure, callback);
}

// The bytes go out unparsed, so the receiver has to cope with malformed content itself.
void DataViewModel::passWeeksAndStatusData(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                           const RawCallback& callback) {
  passRawReply(body, failure, callback);
}

void DataViewModel::passMonthPhotosData(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                        const RawCallback& callback) {
  passRawReply(body, failure, callback);
}

void DataViewModel::passAttachmentData(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                       const RawCallback& callback) {
  passRawReply(body, failure, callback);
}

void DataViewModel::passPhotoDiaryImageData(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                            const RawCallback& callback) {
  passRawReply(body, failure, callback);
}

// Looks for the success key, then for an error object, and otherwise reports an unexpected reply.
// The order matters: a reply holding both a message and an error counts as saved.
void DataViewModel::decodeDrugLogSaveReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                                           const MessageCallback& callback) {
  static constexpr std::string_view label = "Drug log save reply";
  // The back end reports success under this key, colon and blank included.
  static constexpr const char* successKey = "Message: ";
  if (!body) return callback(std::nullopt, std::nullopt, routerText(failure));
  auto read = platform::JSONSerialization::jsonObject(*body);
  if (!read) return callback(std::nullopt, std::nullopt, loggedFailure(label, read.error()));
  nlohmann::json tree = std::move(read).value();
  if (!tree.is_object()) return callback(std::nullopt, std::nullopt, unexpectedRootText(label));
  // The key must match to the last character: {"Message: ": "Saved"} gives "Saved", while
  // {"Message": "Saved"} is not found and falls through to the error test.
  if (auto message = tree.find(successKey); message != tree.end()) {
    if (message->is_string()) return callback(message->get<std::string>(), std::nullopt, std::nullopt);
    // A key with a non-text value, such as {"Message: ": 5}, ends here with all three arguments
    // empty, and the error test is skipped.
    return callback(std::nullopt, std::nullopt, std::nullopt);
  }
  if (platform::memberIsObject(tree, "error")) {
    // Moving the tree is possible because both outcomes below return, so no later line reads it.
    auto envelope = platform::JSONDecoder::decode<FailureModel>(std::move(tree));
    if (envelope) return callback(std::nullopt, std::move(envelope).value(), std::nullopt);
    return callback(std::nullopt, std::nullopt, loggedFailure(label, envelope.error()));
  }
  platform::Log::debug(std::string(label) + ": neither a message nor an error");
  callback(std::nullopt, std::nullopt, std::string(reply_texts::unexpectedReply));
}

// With a body, decoding starts at once; without one, the report is posted to the main run loop
// because it touches the screen.
void DataViewModel::decodeUploadReply(const ReplyBody& body, const ReplyFailure& failure,
                                      const ModelCallback<ConsentDataModel>& callback) {
  static constexpr Settings settings{.label = "Response of upload photos",
                                     .echo = Settings::Echo::reply,
                                     .order = Settings::Order::dataFirst,
                                     .fallback = Settings::Fallback::noDataOrUnexpected,
                                     .logsFailure = true};
  if (body) return decodeReply(settings, body, failure, callback);
  platform::Log::debug("Response of upload photos: no reply");
  // Both values are captured by copy, since the parameters are references that may be gone when
  // the posted task runs. No view model is captured, so the reporting method has to stay static.
  platform::RunLoop::main().post([callback, failure] { reportMissingUploadReply(callback, failure); });
}

// Belongs on the main run loop, where decodeUploadReply posts it, because it changes a view. The
// loader comes off before the callback runs, so anything the callback shows is not affected by the
// removal.
void DataViewModel::reportMissingUploadReply(const ModelCallback<ConsentDataModel>& callback,
                                             const ReplyFailure& failure) {
  // The upload's own screen may be gone or covered by now: the loader comes off whichever screen
  // is in front.
  if (auto front = topMostViewControllerOfKeyWindow()) hideLoader(front->view());
  // The router's own text wins; the timeout text stands in only when there is none.
  callback(std::nullopt, std::nullopt, routerText(failure).value_or(reply_texts::uploadTimedOut));
}

}  // namespace app
