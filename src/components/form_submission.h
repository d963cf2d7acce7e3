#pragma once

#include <memory>

#include "src/network/idempotency_key.h"

namespace app {

// The key of a new thing named only by the form it is given on: a new note, ticket, appointment
// or photo-diary entry, an edit of a record. Nothing else tells two of them apart, so the key
// lives with the form, in memory only. While the form is on show, or lies under something it
// presents or that covers it (an alert, the camera, the photo library, the lock), Retry and Submit
// again carry it, with the same words or corrected ones. Once the form is left (Back, another tab,
// a screen pushed over it, closed after its confirmation) its thing is done with: what it sends
// next is a new thing under a new key, so it never takes the place of the one given before. A
// reply that accepts the thing ends its key as well.
class FormSubmission {
 public:
  // What the form's next Submit records.
  const std::shared_ptr<SubmissionKey>& key() const { return key_; }
  // The form went off screen: under a presentation (`covered`), or left.
  void disappeared(bool covered) {
    // A fresh key rather than the old one ended: a reply still on its way settles the thing it
    // was sent for, never the next one.
    if (!covered) key_ = std::make_shared<SubmissionKey>();
  }

 private:
  std::shared_ptr<SubmissionKey> key_ = std::make_shared<SubmissionKey>();
};

}  // namespace app
