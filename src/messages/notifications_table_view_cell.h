#pragma once

#include "src/components/study_drug_log_list_table_view_cell.h"

namespace app {

// The notification row: title, time or date, and the day and month in a box. The study-drug log
// shows its rows in the same cell, under the same identifier, so there is one class for both.
using NotificationsTableViewCell = StudyDrugLogListTableViewCell;

}  // namespace app
