#include "src/components/stored_picture_request.h"

namespace app {

WebApiType storedPictureRoute(StoredPictureSource source, const std::string& imagePath) {
  const TextParameters query{{"imagePath", imagePath}};
  if (source == StoredPictureSource::affectedAreaImages) return WebApiType::GetAffectedAreaImages(query);
  return WebApiType::GetSurveyImages(query);
}

DecodeFunction<platform::Data> storedPictureDecoder(StoredPictureSource source) {
  return source == StoredPictureSource::affectedAreaImages ? &DataViewModel::passAffectedAreaImageData
                                                           : &DataViewModel::passSurveyImageData;
}

}  // namespace app
