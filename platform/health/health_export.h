#pragma once

#include <cstddef>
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
  // Records of the read types whose dates or values do not read; the others are kept.
  std::size_t skippedRecords = 0;
};

// Reads the export's text in one pass.
void readHealthExport(const std::string& text, HealthExport& into);

}  // namespace platform
