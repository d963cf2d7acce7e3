#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/photograph_data_model.h"

namespace app {

// The section list of the photograph task hub: one row per section with a tick once the section
// is complete; a section opens only when every earlier one is complete.
class PhotographViewModel {
 public:
  PhotographViewModel();

  // A healthy participant sees the first four sections only.
  int rowCount() const;
  // All four views of the section hold a photograph; false without a reply or for another index.
  bool isSectionComplete(std::optional<int> index) const;
  // The first section before `row` that is not complete yet, which keeps `row` closed.
  std::optional<int> firstIncompleteBefore(int row) const;
  // The photographs are stored but not yet the head-area estimate that ends the task (asked of
  // every participant but a healthy control): Submit leads there.
  bool awaitsEstimate() const { return !isHealthy && resp && !resp->estimation; }

  // Installed by the hub: brings its section flags and Next button up to date. Called when a new
  // reply is kept, not while rows are counted, so drawing the table changes nothing.
  std::function<void()> nextBtnCheck = [] {};
  std::optional<PhotographModel> resp;
  std::vector<std::string> photosTaskArr;
  bool isHealthy = false;
};

}  // namespace app
