#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/health/health_store.h"

namespace platform {

// What a phone's health export ("export.xml") holds of the types the app reads: step-count and
// sleep-analysis records and the activity summaries. Other records are skipped.
struct HealthExport {
  std::vector<HKQuantitySample> steps;
  std::vector<HKCategorySample> sleep;
  std::vector<HKActivitySummary> activitySummaries;
};

// Reads the export's text; an error text when a record of a read type has a date or value that
// does not read.
std::optional<std::string> readHealthExport(const std::string& text, HealthExport& into);

}  // namespace platform
