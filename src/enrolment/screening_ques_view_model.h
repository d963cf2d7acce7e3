#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/tables/table_view.h"
#include "src/network/records/screen_ques_data_model.h"
#include "src/enrolment/screening_question_state.h"
#include "src/network/web_api_type.h"
#include "src/components/open_end_table_view_cell.h"

namespace app {

// How the screening view model reaches its screen.
class ScreeningQuesDelegate {
 public:
  virtual ~ScreeningQuesDelegate() = default;
  virtual void applyQuestionReply(std::int64_t questionCount, bool isLastQues, const std::string& message,
                                  const std::string& information, std::int64_t totalQues, bool isDisqualified) = 0;
  virtual void setNextButtonEnabled(bool enabled) = 0;
};

// The screening's table and its one request: it posts the answer to the question on screen and
// installs the question the back end sends next.
class ScreeningQuesViewModel : public platform::UITableViewDataSource,
                               public platform::UITableViewDelegate,
                               public OpenEndTableViewCellDelegate,
                               public std::enable_shared_from_this<ScreeningQuesViewModel> {
 public:
  // The call that posts the answer on screen; `forward` is "NONE", "TRUE" or "FALSE".
  WebApiType answerCall(const std::string& studyId, const std::string& forward);
  // Installs the question the reply brings, and tells the delegate when it moved on.
  void applyQuestionReply(const ScreenQuesDataModel& reply);

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void blankTextDidEndEditing(OpenEndTableViewCell& cell, const std::string& text) override;

  std::function<void(double)> handleScroll = [](double) {};
  std::weak_ptr<ScreeningQuesDelegate> delegate;
  ScreeningQuestionState question;

 private:
  void reportAnswered();
};

}  // namespace app
