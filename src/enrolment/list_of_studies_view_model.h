#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/study_data_model.h"
#include "src/network/reply_callbacks.h"

namespace app {

// The studies of the study list and what a tap on a study's button leads to.
class ListOfStudiesViewModel {
 public:
  // Appended, not replaced: a screen fetches once.
  void addStudies(const StudyDataModel& reply);

  // `studyNumber` is the one-based position of the row: stores the choice and tells the screen
  // where the study stands.
  void selectStudy(int studyNumber);

  // (study number, status, image count), each as text.
  std::function<void(std::optional<std::string>, std::optional<std::string>, std::optional<std::string>)> reloadScreen =
      [](auto, auto, auto) {};
  std::function<void(double)> handleScroll = [](double) {};
  std::string studyStatus;
  std::vector<StudyListModel> studyListData;
};

}  // namespace app
