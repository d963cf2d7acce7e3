/*
 * Carries the stored photographs of a task as a tree: body section, then side or part, then a list
 * of photograph records. A photograph's place in the tree is what tells its section and side.
 * Sections, sides and lists are optional at each level, so a reader tests the section, then the
 * side, then whether the list has entries. The self-estimation travels beside the sections, and
 * its id is read through a method, not directly.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "src/network/records/optional_photo.h"
#include "src/network/records/self_estimation_id.h"

namespace app {

// The section keys are the back end's, spelling differences included.
struct FullBody {
  // A side with no value and a side with an empty list both mean there is no photograph to show,
  // but only the second can be looped over without a test.
  std::optional<std::vector<Optional>> leftSideOfYourBody;
  std::optional<std::vector<Optional>> frontOfYourBody;
  std::optional<std::vector<Optional>> rightSideOfYourBody;
  std::optional<std::vector<Optional>> backOfYourBody;
};
VELM_CODABLE(FullBody, (leftSideOfYourBody, "leftSideOfYourBody"), (frontOfYourBody, "frontOfYourBody"),
             (rightSideOfYourBody, "rightSideOfYourBody"), (backOfYourBody, "backOfYourBody"));

// The member names and keys do not follow the pattern of the full body: "Sideof" has a small "o",
// and the back has no "Your". Keys are matched letter by letter, so copying a name from another
// section would miss the data.
struct UpperBody {
  std::optional<std::vector<Optional>> leftSideofYourUpperBody;
  std::optional<std::vector<Optional>> frontOfYourUpperBody;
  std::optional<std::vector<Optional>> rightSideofYourUpperBody;
  std::optional<std::vector<Optional>> backOfUpperBody;
};
VELM_CODABLE(UpperBody, (leftSideofYourUpperBody, "leftSideofYourUpperBody"),
             (frontOfYourUpperBody, "frontOfYourUpperBody"), (rightSideofYourUpperBody, "rightSideofYourUpperBody"),
             (backOfUpperBody, "backOfUpperBody"));

struct LowerBody {
  std::optional<std::vector<Optional>> leftSideOfYourLowerBody;
  std::optional<std::vector<Optional>> frontOfYourLowerBody;
  std::optional<std::vector<Optional>> rightSideOfYourLowerBody;
  std::optional<std::vector<Optional>> backOfYourLowerBody;
};
VELM_CODABLE(LowerBody, (leftSideOfYourLowerBody, "leftSideOfYourLowerBody"),
             (frontOfYourLowerBody, "frontOfYourLowerBody"), (rightSideOfYourLowerBody, "rightSideOfYourLowerBody"),
             (backOfYourLowerBody, "backOfYourLowerBody"));

// These names leave out "Your" on all four sides, unlike the lower body's.
struct HeadAndNeck {
  std::optional<std::vector<Optional>> leftSideOfHeadAndNeck;
  std::optional<std::vector<Optional>> frontOfHeadAndNeck;
  std::optional<std::vector<Optional>> rightSideOfHeadAndNeck;
  std::optional<std::vector<Optional>> backOfHeadAndNeck;
};
VELM_CODABLE(HeadAndNeck, (leftSideOfHeadAndNeck, "leftSideOfHeadAndNeck"), (frontOfHeadAndNeck, "frontOfHeadAndNeck"),
             (rightSideOfHeadAndNeck, "rightSideOfHeadAndNeck"), (backOfHeadAndNeck, "backOfHeadAndNeck"));

// Sorted by numbered part instead of by side, so code that walks the four sides of the other
// sections needs a separate case here.
struct StandardizedCloseUp {
  std::optional<std::vector<Optional>> part1;
  std::optional<std::vector<Optional>> part2;
  std::optional<std::vector<Optional>> part3;
  std::optional<std::vector<Optional>> part4;
};
VELM_CODABLE(StandardizedCloseUp, (part1, "part1"), (part2, "part2"), (part3, "part3"), (part4, "part4"));

// The participant's stored head-and-neck self-estimation.
struct Estimation {
  std::optional<std::int64_t> month;
  std::optional<std::int64_t> patientId;
  std::optional<std::string> rangeMaxVal;
  std::optional<SelfEstimationId> selfEstimationId;  // read with selfEstimationIdText()
  std::optional<std::int64_t> week;

  // Gives the id as text by way of the free function of the same name. The result is optional, so
  // a caller must handle having no text.
  std::optional<std::string> selfEstimationIdText() const;
};
VELM_CODABLE(Estimation, (month, "month"), (patientId, "patientId"), (rangeMaxVal, "rangeMaxVal"),
             (selfEstimationId, "selfEstimationId"), (week, "week"));

// Every stored photograph of a photograph task, by section.
struct PhotographModel {
  // For example, with `fullBody` set and its `backOfYourBody` unset, the section exists but
  // reading the back's list without a test is undefined behaviour.
  std::optional<FullBody> fullBody;
  std::optional<UpperBody> upperBody;
  std::optional<LowerBody> lowerBody;
  std::optional<HeadAndNeck> headAndNeck;
  std::optional<StandardizedCloseUp> standardizedCloseUp;
  std::optional<Estimation> estimation;
  // The key is plain "optional"; the member holds photographs that sit outside the named sections,
  // as one flat list.
  std::optional<std::vector<Optional>> dataOptional;
};
VELM_CODABLE(PhotographModel, (fullBody, "fullBody"), (upperBody, "upperBody"), (lowerBody, "lowerBody"),
             (headAndNeck, "headAndNeck"), (standardizedCloseUp, "standardizedCloseUp"), (estimation, "estimation"),
             (dataOptional, "optional"));

// The reply of AllBodyImages and AllFlareBodyImages.
struct PhotographDataModel {
  // Always present as an object, even if none of its sections has a value.
  PhotographModel data;
};
VELM_CODABLE(PhotographDataModel, (data, "data"));

}  // namespace app
