#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "src/components/form_submission.h"
#include "src/network/http_task.h"

namespace app {

// What the back end records of a kept body-map photograph: the area's record, which the study
// reads, and the gallery copy, which the participant's gallery shows.
enum class KeptHalf { area, galleryCopy };

// What the body map does next in keeping a photograph.
enum class KeepStep { sendArea, sendGalleryCopy, confirmKept, nothing };

// Keeping one photograph of one area is one act to the participant: the area's record goes first,
// and the gallery copy only once the server holds the area, so the gallery never shows a
// photograph whose area the server lacks, and a refused area leaves no copy behind. The halves the
// server is known to hold of the photograph kept last are remembered, so keeping the same
// photograph of the same area again sends only what the server lacks, and so is the half it may
// lack, so that the participant is told that half by its name.
class BodyMapKeep {
 public:
  // The bodies of the two halves: the area's record of `photo`, Base64 JPEG, and the gallery
  // copy of the photograph being kept, in the study `studyId`.
  static TextParameters areaBody(const std::string& area, const std::string& photo) {
    return {{"description", area}, {"imageType", "AFFECTEDAREAS"}, {"partImage", photo}};
  }
  TextParameters galleryCopyBody(const std::string& studyId) const {
    return {{"description", area()}, {"studyId", studyId}, {"partImage", photo()}};
  }
  // Starts keeping `photo` (its upload form) of `area`, with its gallery copy when `toGallery`.
  // Another photograph or another area forgets what was known of the one before.
  void begin(const std::string& area, const std::string& photo, bool toGallery);
  // The step after what the server has told so far: the first half it is not known to hold, else,
  // for the gallery, the confirmation in the server's words; nothing for a keep without a copy.
  KeepStep next() const;
  // The server holds `half`; `message` is its confirmation of the gallery copy.
  void stored(KeptHalf half, const std::string& message = {});
  // `half` of the photograph being kept leaves under `key`.
  void leaving(KeptHalf half, const std::shared_ptr<SubmissionKey>& key);

  // The half the server may lack of a Keep not yet whole, and where it stands: the area's record
  // (and with it the whole photograph) until the server acknowledged it, then the gallery copy.
  struct Unsent {
    KeptHalf half;
    SendOutcome outcome;
  };
  std::optional<Unsent> unsent() const;

  const std::string& area() const { return area_; }
  const std::string& photo() const { return photo_; }
  const std::string& confirmation() const { return confirmation_; }

 private:
  std::string area_;
  std::string photo_;
  bool toGallery_ = false;
  std::set<KeptHalf> held_;
  std::string confirmation_;
  WordsSent areaSent_;
  WordsSent galleryCopySent_;
};

}  // namespace app
