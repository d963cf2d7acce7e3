#include "src/enrolment/consent_form_rules.h"

#include <vector>

namespace app {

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

std::string consentGivenWords(const ConsentGiven& given) {
  std::vector<std::string> parts;
  if (given.age) parts.emplace_back("age");
  if (given.names > 0) parts.emplace_back(given.names > 1 ? "names" : "name");
  if (given.signature) parts.emplace_back("signature");
  std::string words;
  for (std::size_t at = 0; at < parts.size(); ++at) {
    if (at > 0) words += at + 1 == parts.size() ? " and " : ", ";
    words += parts[at];
  }
  return words;
}

bool consentGivenPlural(const ConsentGiven& given) {
  return given.names > 1 || int(given.age) + int(given.names > 0) + int(given.signature) > 1;
}

}  // namespace app
