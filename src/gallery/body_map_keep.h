#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/base/unsent_words.h"
#include "src/components/photo_reply_handling.h"
#include "src/network/http_task.h"
#include "src/network/idempotency_key.h"

namespace app {

// What the back end records of a kept body-map photograph: the area's record, which the study
// reads, and the gallery copy, which the participant's gallery shows.
enum class KeptHalf { area, galleryCopy };

// What the body map does next in keeping a photograph. `sendArea` of an area in doubt first asks
// the participant whether it goes again.
enum class KeepStep { sendArea, sendGalleryCopy, confirmKept, nothing };

// Keeping one photograph of one area is one act to the participant: the area's record goes first,
// and the gallery copy only once the server holds the area or may hold it, so a refused area
// leaves no copy behind. Where each half stands is its key's state, whatever screen or run sent it:
// accepted, in doubt (sent, no reply read), or neither. The back end lists no area records, so no
// read can show an area whose reply was lost: the participant decides whether an area in doubt
// goes again, on every Keep of it, and a Keep whose area they left in doubt goes on with its copy.
// A copy in doubt is sent again only where a read of the gallery shows it missing (the screen asks
// before it sends).
class BodyMapKeep {
 public:
  // The keys of the two halves of one photograph of one area.
  struct Keys {
    std::shared_ptr<SubmissionKey> area;
    std::shared_ptr<SubmissionKey> galleryCopy;
  };
  // The calls that name each half's key, with the area and the photograph.
  static constexpr const char* areaCall = "SaveAffectedImage";
  static constexpr const char* galleryCopyCall = "SaveAffectedImgToPhotoGallery";
  // The keys of the halves of the photograph `photo` of `area`, whatever screen or run keeps it.
  static Keys keysOf(const std::string& area, const std::string& photo) {
    return {photographHalfKey(areaCall, area, photo), photographHalfKey(galleryCopyCall, area, photo)};
  }
  // The bodies of the two halves: the area's record of `photo`, Base64 JPEG, and the gallery
  // copy of the photograph being kept, in the study `studyId`.
  static TextParameters areaBody(const std::string& area, const std::string& photo) {
    return {{"description", area}, {"imageType", "AFFECTEDAREAS"}, {"partImage", photo}};
  }
  TextParameters galleryCopyBody(const std::string& studyId) const {
    return {{"description", area()}, {"studyId", studyId}, {"partImage", photo()}};
  }
  // Starts keeping `photo` (its upload form) of `area`, with its gallery copy when `toGallery`,
  // the halves under `keys`. Another photograph or another area forgets the server's words on the
  // one before.
  void begin(const std::string& area, const std::string& photo, bool toGallery, Keys keys = {});
  // The step after what the keys tell so far: the area unless the server holds it, or the
  // participant left it in doubt on this Keep; then, for the gallery, the copy unless the server
  // holds it, else the confirmation.
  KeepStep next() const;
  // The participant chose not to send the area in doubt again (its key is left): this Keep goes on
  // without it.
  void areaLeftInDoubt() { areaLeft_ = true; }
  // Where the area stands: saved once accepted, "may" while in doubt, left once the participant let
  // it go so, else not saved.
  SendOutcome areaOutcome() const { return outcomeOf(KeptHalf::area); }
  // The server's words on the copy it holds.
  void confirmed(const std::string& message) { confirmation_ = message; }

  // A half the server may lack of a Keep not yet whole, and where it stands.
  struct Unsent {
    KeptHalf half;
    SendOutcome outcome;
  };
  // Each half the server is not known to hold: the area's record (and with it the whole photograph)
  // alone until it left, then, for the gallery, the area while it is in doubt (or left) and the copy.
  std::vector<Unsent> unsent() const;
  // Whether something of the Keep left (the area may be held) and the server is not known to hold
  // all of it: kept again, it goes on from where it stands.
  bool isUnfinished() const { return areaOutcome() != SendOutcome::notSaved && !unsent().empty(); }

  const std::string& area() const { return area_; }
  const std::string& photo() const { return photo_; }
  bool toGallery() const { return toGallery_; }
  // The server's words on the copy, or the confirmation of a Keep whose words never came here: the
  // confirmation of a Keep whose area the server holds too.
  std::string confirmation() const { return confirmation_.empty() ? kPhotoSavedText : confirmation_; }

 private:
  // Where `half` stands: saved once accepted, "may" while in doubt, left once the participant let
  // it go in doubt, else not saved.
  SendOutcome outcomeOf(KeptHalf half) const;

  std::string area_;
  std::string photo_;
  bool toGallery_ = false;
  Keys keys_;
  std::string confirmation_;
  bool areaLeft_ = false;
};

}  // namespace app
