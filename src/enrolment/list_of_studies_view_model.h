#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/failure_model.h"
#include "src/network/records/study_data_model.h"
#include "src/network/reply_callbacks.h"

namespace app {

// The studies of the study list and what a tap on a study's button leads to.
class ListOfStudiesViewModel {
 public:
  using Completion = std::function<void(std::optional<std::string> errorText, std::optional<StudyDataModel> reply)>;

  // The back end's refusal is passed on as its message; a reply's studies take the place of the
  // rows shown (the list is read on every appearance) and the reply is passed on; a bare error
  // text calls nothing.
  void handleStudyListResponse(const std::optional<StudyDataModel>& reply, const std::optional<FailureModel>& failure,
                               const std::optional<std::string>& errorText, const Completion& completion);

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
