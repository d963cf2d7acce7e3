#include "src/gallery/gallery_sections.h"

#include "src/gallery/body_map_rules.h"
#include "src/gallery/gallery_months.h"

namespace app {

using nlohmann::json;

const std::array<GallerySectionInfo, 6>& gallerySections() {
  static const std::array<GallerySectionInfo, 6> sections{{
      {GallerySection::fullBody,
       "FullBody",
       " Full Body Photographs",
       {"frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody", "backOfYourBody"},
       {"backOfYourBody", "frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody"}},
      {GallerySection::headAndNeck,
       "Head And Neck",
       " Head And Neck Photographs ",
       {"backOfHeadAndNeck", "frontOfHeadAndNeck", "leftSideOfHeadAndNeck", "rightSideOfHeadAndNeck"},
       {"backOfHeadAndNeck", "frontOfHeadAndNeck", "leftSideOfHeadAndNeck", "rightSideOfHeadAndNeck"}},
      {GallerySection::lowerBody,
       "Lower Body",
       " Lower Body Photographs ",
       {"backOfYourLowerBody", "frontOfYourLowerBody", "leftSideOfYourLowerBody", "rightSideOfYourLowerBody"},
       {"backOfYourLowerBody", "frontOfYourLowerBody", "leftSideOfYourLowerBody", "rightSideOfYourLowerBody"}},
      {GallerySection::closeUp,
       "Standardized CloseUp",
       " where YOUR disease is the worst Photographs",
       {"part1", "part2", "part3", "part4"},
       {"part1", "part2", "part3", "part4"}},
      {GallerySection::upperBody,
       "Upper Body",
       " Upper Body Photographs",
       {"backOfUpperBody", "frontOfYourUpperBody", "leftSideofYourUpperBody", "rightSideofYourUpperBody"},
       {"backOfUpperBody", "leftSideofYourUpperBody", "frontOfYourUpperBody", "rightSideofYourUpperBody"}},
      {GallerySection::additional, "additionalImages", " Additional Photographs", {}, {}},
  }};
  return sections;
}

const GallerySectionInfo& gallerySection(GallerySection section) {
  return gallerySections()[static_cast<std::size_t>(section)];
}

std::string jsonText(const json& object, const char* key) {
  if (!object.is_object()) return "";
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

namespace {

std::string datePart(const json& record) {
  const std::string modified = jsonText(record, "lastModifiedDate");
  return modified.substr(0, modified.find(' '));
}

// The first entry of the member when it is a non-empty array.
const json* firstEntry(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array() || found->empty()) return nullptr;
  return &found->front();
}

const json* member(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

void addAdditionalThumbnails(const json& records, StripContent& content) {
  if (!records.is_array()) return;
  for (const json& record : records) {
    if (!record.is_object()) continue;
    const json* files = member(record, "filename");
    if (!files || !files->is_array()) continue;
    std::string caption = jsonText(record, "description");
    if (!member(record, "description") || !record["description"].is_string()) caption = "Adverse Event Image";
    for (const json& file : *files) {
      const std::string name = file.is_string() ? file.get<std::string>() : "";
      content.thumbnails.push_back({jsonText(record, "imageUrl") + "/" + name, bodyPartCaption(caption)});
      content.dateText = datePart(record);
    }
  }
}

}  // namespace

StripContent stripContent(const json& data, GallerySection section) {
  StripContent content;
  const GallerySectionInfo& info = gallerySection(section);
  const json* object = member(data, info.key);
  if (!object || !object->is_object()) return content;
  if (section == GallerySection::additional) {
    if (const json* records = member(*object, "additionalImages")) addAdditionalThumbnails(*records, content);
    return content;
  }
  for (const char* part : info.stripParts) {
    const json* record = firstEntry(*object, part);
    if (!record) continue;
    const json* files = record->is_object() ? firstEntry(*record, "filename") : nullptr;
    const std::string file = files && files->is_string() ? files->get<std::string>() : "";
    content.thumbnails.push_back({jsonText(*record, "imageUrl") + "/" + file, jsonText(*record, "name")});
    content.dateText = datePart(*record);
  }
  return content;
}

std::string monthParameter(const std::string& selectedWeek) {
  return std::to_string(wholeNumber(selectedWeek).value_or(0) + 1);
}

std::vector<json> detailRecords(const std::optional<json>& sectionObject, GallerySection section) {
  std::vector<json> records;
  if (!sectionObject || !sectionObject->is_object()) return records;
  if (section != GallerySection::additional) {
    for (const char* part : gallerySection(section).detailParts) {
      if (const json* record = firstEntry(*sectionObject, part)) records.push_back(*record);
    }
    return records;
  }
  const json* additional = member(*sectionObject, "additionalImages");
  if (!additional || !additional->is_array()) return records;
  for (const json& record : *additional) {
    const json* files = member(record, "filename");
    if (!files || !files->is_array()) continue;
    for (const json& file : *files) {
      json copy = record;
      copy["filename"] = json::array({file.is_string() ? file : json()});
      records.push_back(std::move(copy));
    }
  }
  return records;
}

std::string tilePath(const json& record) {
  const std::string folder = jsonText(record, "imageUrl");
  const json* file = firstEntry(record, "filename");
  if (!file) return folder;
  return folder + "/" + (file->is_string() ? file->get<std::string>() : "");
}

std::string tileCaption(const json& record) {
  for (const char* key : {"name", "description"}) {
    const std::string text = jsonText(record, key);
    if (!text.empty() && text != "NA") return bodyPartCaption(text);
  }
  const json* title = member(record, "title");
  if (title && title->is_string()) return title->get<std::string>();
  return "NA";
}

}  // namespace app
