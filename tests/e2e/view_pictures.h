#pragma once

// What the photograph walks read of the pictures the server holds: a guided view's records, its
// picture's stored name and bytes, and the library photograph a picture was taken from.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/bundle.h"
#include "platform/graphics/image.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {

// The library photograph (1 to 6) a stored picture was taken from: the nearest in its pixels,
// as the JPEG the app sent keeps them nearly as they were; 0 when it cannot be read.
inline int libraryPhotographOf(const std::filesystem::path& stored) {
  const auto pixelsOf = [](const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const auto image = platform::UIImage::fromData(
        platform::Data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
    return image ? image->cgImage() : nullptr;
  };
  const auto picture = pixelsOf(stored);
  if (!picture) return 0;
  int nearest = 0;
  double least = 0;
  for (int index = 1; index <= 6; ++index) {
    const auto library = pixelsOf(platform::Bundle::main().resourcePath() / "images" / "photo-library" /
                                  ("demo-photo-" + std::to_string(index) + ".png"));
    if (!library || library->width() != picture->width() || library->height() != picture->height()) continue;
    double difference = 0;
    for (std::size_t y = 0; y < picture->height(); y += 4) {
      for (std::size_t x = 0; x < picture->width(); x += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
          difference += std::abs(int(picture->pixel(x, y)[channel]) - int(library->pixel(x, y)[channel]));
        }
      }
    }
    if (nearest == 0 || difference < least) {
      nearest = index;
      least = difference;
    }
  }
  return nearest;
}

// The photograph task's records of `view` ("frontOfYourBody"...), and the stored name and bytes of
// the picture the server holds for it now.
inline std::int64_t viewRecords(const LostReplyRoadsTest& test, const std::string& view) {
  return test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage' AND json_extract(fields, '$.view') = '" +
                    view + "'");
}
inline std::string viewPictureName(const LostReplyRoadsTest& test, const std::string& view) {
  return test.text("SELECT json_extract(fields, '$.partImage') FROM records WHERE kind = 'surveyImage' AND "
                   "json_extract(fields, '$.view') = '" + view + "'");
}
inline std::string viewPicture(const LostReplyRoadsTest& test, const std::string& view) {
  const std::string name = viewPictureName(test, view);
  if (name.empty()) return {};
  std::ifstream file(test.folder / "server" / "files" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The full body's review, from the home tab or the hub, up to its front view's retake sheet.
inline const std::vector<std::string> retakeTheFront = {"wait-for Full Body", "tap Full Body", "wait-for Section 1 Review",
                                                 "wait-for-gone Loading", "tap #fullFrontBtn", "wait-for Retake",
                                                 "tap Retake"};

// From a photograph hub whose twenty views are stored: the close-ups' review, Continue, both
// sides of the scalp declined, and the estimate's `answer` marked.
inline std::vector<std::string> estimateAfterTheCloseUps(const std::string& answer) {
  return {"wait-for Full Body", "wait-for-gone Loading", "tap 4 photos where YOUR disease is the worst",
          "wait-for Continue", "wait-for-gone Loading", "tap Continue",
          "wait-for Do you have eczema on the right side of your scalp?", "tap No", "tap Next",
          "wait-for left side of your scalp", "tap No", "tap Next", "wait-for handprints", "tap " + answer};
}

}  // namespace e2e
