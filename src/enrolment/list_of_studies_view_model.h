#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/tables/table_view.h"
#include "src/enrolment/list_of_studies_table_view_cell.h"
#include "src/network/records/study_data_model.h"
#include "src/network/reply_callbacks.h"

namespace app {

// The studies of the study list: the table's rows, the taps on their buttons, and the list
// request's outcome.
class ListOfStudiesViewModel : public platform::UITableViewDataSource,
                               public platform::UITableViewDelegate,
                               public ListOfStudiesTableViewCellDelegate,
                               public std::enable_shared_from_this<ListOfStudiesViewModel> {
 public:
  // (the error envelope's message, another problem's text): neither when the list arrived and
  // was added to `studyListData`.
  using ListCompletion = std::function<void(std::optional<std::string>, std::optional<std::string>)>;

  // Asks for the studies; calls back once, on the main loop, unless the model is gone. A reply
  // that carries neither the list nor an error envelope is a problem with its text, or the
  // unexpected-reply text when it has none.
  void fetchStudies(ListCompletion completion);
  void handleStudyListResponse(std::optional<StudyDataModel> model, std::optional<FailureModel> failure,
                               std::optional<std::string> errorText, const ListCompletion& completion);

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void selectStudy(int studyNumber) override;

  // (study number, status, image count), each as text.
  std::function<void(std::optional<std::string>, std::optional<std::string>, std::optional<std::string>)> reloadScreen =
      [](auto, auto, auto) {};
  std::function<void(double)> handleScroll = [](double) {};
  std::string studyStatus;
  std::vector<StudyListModel> studyListData;
};

}  // namespace app
