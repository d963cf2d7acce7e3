#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The six groups of a month's photographs, in the order the month screen builds its strips.
enum class GallerySection { fullBody, headAndNeck, lowerBody, closeUp, upperBody, additional };

struct GallerySectionInfo {
  GallerySection section;
  // The key of the section object under the month reply's "data".
  const char* key;
  // What follows "Month N" on the strip's label.
  const char* stripSuffix;
  // The part keys in the order of the strip's thumbnails and of the details screen's tiles; the
  // additional images have none (their records hold an array of their own).
  std::array<const char*, 4> stripParts;
  std::array<const char*, 4> detailParts;
};

// In strip order.
const std::array<GallerySectionInfo, 6>& gallerySections();
const GallerySectionInfo& gallerySection(GallerySection section);

// One thumbnail of a strip.
struct StripThumbnail {
  std::string path;
  std::string caption;
};
struct StripContent {
  std::vector<StripThumbnail> thumbnails;
  // The date part of the last thumbnail's "lastModifiedDate", possibly empty.
  std::string dateText;
};

// What a strip shows of the month reply's "data" (null when the reply had none): a section strip
// the first record of each part that has one, the additional strip every file of every record.
StripContent stripContent(const nlohmann::json& data, GallerySection section);

// The "month" parameter of the month request: the month key as a whole number plus 1, 0 taken
// for an empty key or one that is no number.
std::string monthParameter(const std::string& selectedWeek);

// The details screen's tiles: the first record of each part in tile order, or for the additional
// images one copy of each record per file name, holding only that name.
std::vector<nlohmann::json> detailRecords(const std::optional<nlohmann::json>& sectionObject, GallerySection section);
// A tile's picture path: "imageUrl" + "/" + the first file name, or the folder alone when the
// record names no file.
std::string tilePath(const nlohmann::json& record);
// "name", else "description" (each when it is a text other than "NA" and empty), else "title"
// when it is a text, else "NA".
std::string tileCaption(const nlohmann::json& record);

// The member as a text; the empty text when it is absent or not a text.
std::string jsonText(const nlohmann::json& object, const char* key);

}  // namespace app
