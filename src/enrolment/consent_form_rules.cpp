#include "src/enrolment/consent_form_rules.h"

#include <vector>

#include "src/base/session_store.h"

namespace app {

namespace {

const char* consentKindName(ConsentFormKind kind) {
  switch (kind) {
    case ConsentFormKind::belowEighteen:
      return "parent";
    case ConsentFormKind::assent:
      return "assent";
    case ConsentFormKind::adult:
      return "adult";
  }
  return "";
}

constexpr std::string_view consentCall = "consent/saveUserConsent";

}  // namespace

std::shared_ptr<SubmissionKey> consentKey(ConsentFormKind kind) {
  return ThingKeys::of({consentCall, Stored::userId.valueOr(""), consentKindName(kind)},
                       SubmissionKey::Lifetime::whileTheThingLasts);
}

namespace {

// The signed-in participant's consent of `kind`, shown held by a read of another screen: settled,
// and told in the words of everything its form asks for.
void consentSettledElsewhere(ConsentFormKind kind) {
  ConsentGiven given{.signature = true};
  // The adult's form asks for no name: the stored one goes with it.
  given.age = kind == ConsentFormKind::assent;
  given.participantName = kind != ConsentFormKind::adult;
  given.parentName = kind == ConsentFormKind::belowEighteen;
  const auto thing = consentGivenThing(kind, given, consentFormTexts(kind).title, SendOutcome::saved);
  if (thing) {
    ThingKeys::settledElsewhere({consentCall, Stored::userId.valueOr(""), consentKindName(kind)}, thing->isSaved());
  }
}

}  // namespace

void consentsSettledByEnrolment() {
  for (const ConsentFormKind kind : {ConsentFormKind::assent, ConsentFormKind::adult}) consentSettledElsewhere(kind);
}

void parentsConsentSettledByTheDocumentDue(const std::optional<std::string>& dueConsentType) {
  if (consentShownHeld(ConsentFormKind::belowEighteen, dueConsentType, false)) {
    consentSettledElsewhere(ConsentFormKind::belowEighteen);
  }
}

ConsentFormKind consentFormKind(const std::string& consentType) {
  if (consentType == "CONSENT_FORM_FOR_BELOW_18") return ConsentFormKind::belowEighteen;
  if (consentType == "ASSENT_FORM") return ConsentFormKind::assent;
  return ConsentFormKind::adult;
}

bool consentShownHeld(ConsentFormKind kind, const std::optional<std::string>& dueConsentType, bool enrolled) {
  if (kind != ConsentFormKind::belowEighteen) return enrolled;
  return dueConsentType && consentFormKind(*dueConsentType) != ConsentFormKind::belowEighteen;
}

std::map<std::string, std::string> consentBody(ConsentFormKind kind, const ConsentInputs& inputs) {
  switch (kind) {
    case ConsentFormKind::belowEighteen:
      return {{"age", ""},
              {"date", inputs.date},
              {"parentName", inputs.parentName},
              {"patientName", inputs.minorName},
              {"parentSignature", inputs.signature},
              {"patientSignature", ""}};
    case ConsentFormKind::assent:
      return {{"age", inputs.age},     {"date", inputs.date},
              {"parentName", ""},      {"patientName", inputs.minorName},
              {"parentSignature", ""}, {"patientSignature", inputs.signature}};
    case ConsentFormKind::adult:
      break;
  }
  return {{"age", ""},
          {"date", inputs.date},
          {"parentName", ""},
          {"patientName", inputs.userName},
          {"parentSignature", ""},
          {"patientSignature", inputs.signature}};
}

ConsentFormTexts consentFormTexts(ConsentFormKind kind) {
  switch (kind) {
    case ConsentFormKind::belowEighteen:
      return {"Consent Form", "Parent's Signature for Consent"};
    case ConsentFormKind::assent:
      return {"Assent Form", "Adolesent's Signature for Consent"};
    case ConsentFormKind::adult:
      break;
  }
  return {"Consent Form", "Participant's Signature for Consent"};
}

std::optional<UnsentThing> consentGivenThing(ConsentFormKind kind, const ConsentGiven& given,
                                             const std::optional<std::string>& formTitle, SendOutcome outcome) {
  // A parent fills in a consent for their child: nothing on it is "yours" to whoever reads the notice.
  const bool parents = kind == ConsentFormKind::belowEighteen;
  std::vector<std::string> parts;
  if (given.age) parts.emplace_back("age");
  if (given.participantName) parts.emplace_back(parents ? "participant's name" : "name");
  if (given.parentName) parts.emplace_back("parent's name");
  if (given.signature) parts.emplace_back(parents ? "parent's signature" : "signature");
  if (parts.empty()) return std::nullopt;
  std::string words;
  for (std::size_t at = 0; at < parts.size(); ++at) {
    if (at > 0) words += at + 1 == parts.size() ? " and " : ", ";
    words += parts[at];
  }
  return UnsentThing(words + " on the", formTitle, outcome, parts.size() > 1, false, parents ? "The" : "Your");
}

}  // namespace app
