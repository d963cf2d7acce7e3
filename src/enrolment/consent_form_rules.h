#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/base/unsent_words.h"
#include "src/network/idempotency_key.h"

namespace app {

// Who signs: a parent for a minor, the minor's own assent, or the adult participant.
enum class ConsentFormKind { belowEighteen, assent, adult };

// "CONSENT_FORM_FOR_BELOW_18" and "ASSENT_FORM", compared exactly; anything else is the adult form.
ConsentFormKind consentFormKind(const std::string& consentType);

// What the form holds when it is sent.
struct ConsentInputs {
  std::string age;
  std::string date;
  std::string parentName;
  std::string minorName;
  // The signed-in participant's stored name.
  std::string userName;
  // The pad's drawing, JPEG in Base64.
  std::string signature;
};

// Whether what the server shows now holds a consent of `kind` sent before: a parent's consent once
// the document due (`dueConsentType`) is another; the assent and an adult's consent once the
// participant is enrolled (`enrolled`). Each is read by its own call, so only the one that tells
// the kind counts.
bool consentShownHeld(ConsentFormKind kind, const std::optional<std::string>& dueConsentType, bool enrolled);

// The key of the signed-in participant's consent of `kind` (the parent's, the assent, the adult's):
// the same form opened again, after a lost reply or once saved, sends under it, so the back end
// takes it for a repeat or a correction of the consent it holds rather than a consent of its own.
// It stays with the consent after its reply too: only a conflict lets it go.
std::shared_ptr<SubmissionKey> consentKey(ConsentFormKind kind);

// A read of the participant's status shows them enrolled, which their own assent or consent made:
// either of them in doubt (or left) is stored, and theirs to be told so ("Your age, name and
// signature on the 'Assent Form' are saved.") on the next screen that holds nothing of theirs.
void consentsSettledByEnrolment();
// A read of the document due shows `dueConsentType`: another than the parent's consent, a parent's
// consent in doubt (or left) is stored, and theirs to be told so ("The participant's name, parent's
// name and parent's signature on the 'Consent Form' are saved.").
void parentsConsentSettledByTheDocumentDue(const std::optional<std::string>& dueConsentType);

// The six text members of the consent save for the kind of form.
std::map<std::string, std::string> consentBody(ConsentFormKind kind, const ConsentInputs& inputs);

// What has been given on the form so far.
struct ConsentGiven {
  bool age = false;
  // The participant's name, and on a parent's consent the parent's.
  bool participantName = false;
  bool parentName = false;
  bool signature = false;
};
// The given things as the session's end names them, each by whose it is: on a parent's consent
// "The participant's name, parent's name and parent's signature on the 'Consent Form'", on the
// participant's own form "Your age, name and signature on the 'Assent Form'"; none when nothing
// is given.
std::optional<UnsentThing> consentGivenThing(ConsentFormKind kind, const ConsentGiven& given,
                                             const std::optional<std::string>& formTitle, SendOutcome outcome);

// The form's captions for its kind.
struct ConsentFormTexts {
  const char* title;
  const char* signatureCaption;
};
ConsentFormTexts consentFormTexts(ConsentFormKind kind);

}  // namespace app
