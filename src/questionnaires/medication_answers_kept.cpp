/*
 * Keeps the answers of one run and compares lists of medicines to tell whether a submission
 * arrived. sent() builds the ordered steps, listedBefore() takes the ids ahead of the last step,
 * and addedIn() holds a later list against them. sameMedicineBefore() uses none of that state: it
 * asks the kept keys and the list about an earlier submission of the same name.
 */
#include "src/questionnaires/medication_answers_kept.h"

#include <algorithm>

#include "src/network/listed_things.h"

namespace app {

namespace {

template <typename Visit>
void forEachEntry(const MedicationModel& list, Visit visit) {
  // Archived entries count too, so one that moves between the two lists is not taken for new.
  for (const auto* entries : {&list.current, &list.archived}) {
    for (const Archived& entry : *entries) visit(entry);
  }
}

}  // namespace

void KeptMedicationAnswers::sent(std::int64_t question, std::string cellType, TextParameters body) {
  // With questions 3, 5 and 8 kept, sending 5 again erases 5 and 8 and appends the new 5, so the
  // steps stay in ascending order without sorting.
  std::erase_if(steps_, [question](const KeptMedicationStep& step) { return step.question >= question; });
  steps_.push_back({question, std::move(cellType), std::move(body)});
}

void KeptMedicationAnswers::clear() {
  steps_.clear();
  before_.reset();
}

void KeptMedicationAnswers::listedBefore(const MedicationModel& list) {
  std::set<std::int64_t> ids;
  forEachEntry(list, [&ids](const Archived& entry) {
    if (entry.id) ids.insert(*entry.id);
  });
  // Set even when no entry had an id: an empty set is a known list, while an absent one means the
  // list is unknown.
  before_ = std::move(ids);
}

std::optional<std::string> KeptMedicationAnswers::medicineNamed() const {
  const auto search = std::find_if(steps_.begin(), steps_.end(),
                                   [](const KeptMedicationStep& step) { return step.cellType == "SEARCH"; });
  if (search == steps_.end()) return std::nullopt;
  const auto named = search->body.find("answerDescription");
  if (named == search->body.end() || named->second.empty()) return std::nullopt;
  return named->second;
}

bool KeptMedicationAnswers::addedIn(const MedicationModel& list) const {
  const auto name = medicineNamed();
  if (!before_ || !name) return false;
  bool added = false;
  forEachEntry(list, [&](const Archived& entry) {
    // An entry without an id cannot be told from one listed before.
    if (entry.id && !before_->contains(*entry.id) && entry.medicineName == *name) added = true;
  });
  return added;
}

SameMedicineBefore sameMedicineBefore(const std::string& medicine, const MedicationModel& list) {
  using Stands = SameMedicineBefore::Stands;
  // The read at the Submit has told what it shows (`medicinesListed`): stored, it is theirs until told.
  if (FormThingKeys::tellSavedAgain(addedMedicineForm, medicine)) return {Stands::toldSaved};
  const auto kept = FormThingKeys::inDoubt(addedMedicineForm, medicine);
  if (!kept) return {};
  std::vector<std::string> alike;
  const std::string listedAs = medicineListedAs(medicine);
  for (const ListedThing& entry : listedMedicines(list)) {
    if (entry.members == listedAs) alike.push_back(entry.id);
  }
  // With no earlier list recorded, a single entry alike is enough to leave the matter
  // undetermined.
  const ListedBefore::Told told =
      kept->listedBefore ? kept->listedBefore->tell(alike) : ListedBefore::Told{.undetermined = !alike.empty()};
  if (told.oneIsNew || told.undetermined) return {Stands::listedAlike, kept->key};
  // Missing: what is given now takes its place.
  kept->key->replacedAfterShownMissing();
  return {};
}

}  // namespace app
