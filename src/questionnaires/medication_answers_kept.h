#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/network/http_task.h"
#include "src/network/idempotency_key.h"
#include "src/network/records/medication_data_model.h"

namespace app {

// One step forward of a medication type's questionnaire: the question it left, that question's
// type, and the step's body as it was sent.
struct KeptMedicationStep {
  std::int64_t question = 0;
  std::string cellType;
  TextParameters body;
};

// What the participant answered in one run of a medication type's questionnaire (the medications
// screen's "+"), one step forward per question, in the order of the questions. The study opens that
// questionnaire afresh at every opening, so a last step it shows it lacks can only go again whole:
// every answer as first sent, in order, and none asked again. With the list of medicines as it stood
// before the last step, a read of the list tells whether that step added the medicine. No views.
class KeptMedicationAnswers {
 public:
  // A step forward from `question`: it takes the place of that question's earlier step and of every
  // step after it, since the questions that follow depend on the answers before them.
  void sent(std::int64_t question, std::string cellType, TextParameters body);
  // A new run of the questionnaire: nothing of an earlier one is kept.
  void clear();
  const std::vector<KeptMedicationStep>& steps() const { return steps_; }

  // The list of medicines as it stood before the last step went, by the entries' ids.
  void listedBefore(const MedicationModel& list);
  bool knowsTheListBefore() const { return before_.has_value(); }
  // Whether `list` holds a medicine the last step added: an entry not listed before, named as the
  // medicine search's answer. False while the list before is unknown, or no medicine was named.
  bool addedIn(const MedicationModel& list) const;
  // The medicine the answers name: the medicine search's answer, as its step sent it.
  std::optional<std::string> medicineNamed() const;
  // Whether the last step kept is the one from `question`: the answers up to it are all here.
  bool endWith(std::int64_t question) const { return !steps_.empty() && steps_.back().question == question; }

 private:

  std::vector<KeptMedicationStep> steps_;
  std::optional<std::set<std::int64_t>> before_;
};

// Where a "+" Submit of `medicine` stands with a medicine of that name given before that is still
// the participant's (its reply never came): `none` where there is none, or the list read at the
// Submit shows it missing (it is given anew now, its key done with); `toldSaved` where a read showed
// it stored and the participant is told so now; `listedAlike` where the list holds one by its name
// that cannot be told from it. In the last two the participant decides whether a second goes, and
// that ends it (`key`, in doubt, where it is listed alike).
struct SameMedicineBefore {
  enum class Stands { none, toldSaved, listedAlike };
  Stands stands = Stands::none;
  std::shared_ptr<SubmissionKey> key = nullptr;
};
SameMedicineBefore sameMedicineBefore(const std::string& medicine, const MedicationModel& list);

}  // namespace app
