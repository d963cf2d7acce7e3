/*
 * Builds what the photograph screens need to load and save: routes, decoders, the upload body and
 * the submission key taken from that body. A route and its decoder must be asked for with the same
 * flare value, since the two tasks have separate endpoints and decoders.
 */
#include "src/photographs/photograph_requests.h"

#include "platform/foundation/log.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"

namespace app {

namespace {

// Read at each call, so a route carries the study stored at that moment.
TextParameters studyParameters() { return {{"studyId", storedStudyId().value_or("")}}; }

}  // namespace

WebApiType photographsRoute(bool flare) {
  return flare ? WebApiType::AllFlareBodyImages(studyParameters()) : WebApiType::AllBodyImages(studyParameters());
}

DecodeFunction<PhotographDataModel> photographsDecoder(bool flare) {
  return flare ? &DataViewModel::decodeFlareBodyImages : &DataViewModel::decodeBodyImages;
}

TextParameters photographUploadBody(const std::string& title, const std::string& description,
                                    const std::string& partImage, const std::optional<std::string>& previousFileName) {
  TextParameters body{{"description", description}, {"id", ""}, {"partImage", partImage}, {"title", title}};
  // A first photograph leaves the field out altogether; a name that is present but empty is still
  // sent.
  if (previousFileName) body["prevFileName"] = *previousFileName;
  return body;
}

WebApiType photographUploadRoute(bool flare, TextParameters body) {
  // Only the length of the picture's text is logged, and it is taken before the body is moved into
  // the route.
  const auto photo = body.find("partImage");
  platform::Log::info("Photograph upload: " + std::to_string(photo == body.end() ? 0 : photo->second.size()) +
                      " characters");
  return flare ? WebApiType::SaveFlareSurveyImage(std::move(body)) : WebApiType::SaveSurveyImage(std::move(body));
}

DecodeFunction<ConsentDataModel> photographUploadDecoder(bool flare) {
  return flare ? &DataViewModel::decodeFlareSurveyImageReply : &DataViewModel::decodeSurveyImageReply;
}

std::shared_ptr<SubmissionKey> photographUploadKey(bool flare, const TextParameters& body) {
  // The returned views point into body's own strings; an absent field reads as empty.
  const auto field = [&body](const std::string& name) -> std::string_view {
    const auto found = body.find(name);
    return found == body.end() ? std::string_view() : std::string_view(found->second);
  };
  // The newline keeps the two fields apart: "ab" with "c" and "a" with "bc" would otherwise both
  // give "abc".
  const std::string view = std::string(field("title")) + '\n' + std::string(field("description"));
  return heldViewPhotographKey(flare ? "SaveFlareSurveyImage" : "SaveSurveyImage", view, field("partImage"));
}

}  // namespace app
