#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/graphics/image.h"
#include "src/components/step_read.h"
#include "src/components/unsent_answer.h"
#include "src/network/records/add_side_effect_model.h"
#include "src/adverse_events/side_effect_types.h"
#include "src/network/http_task.h"

namespace app {

// How one row of the question table is to look.
struct SideEffectRowLook {
  // None: a plain empty row (a type the questionnaire does not know).
  std::optional<SideEffectTypes> type;
  // The question row: "3. How severe?" (none at index 0); a choice row: the choice's text.
  std::optional<std::string> text;
  // Choice rows: highlighted, ticked or marked as the answer.
  bool chosen = false;
  // Text, date and search rows: what the field shows.
  std::string fieldText;
};

// What a reply did to the questionnaire.
enum class SideEffectReplyOutcome {
  showStep,  // a new step is set up: redraw the header and the table
  end        // the reply carries no question: the questionnaire is over
};

// What a read of where the report stands has the questionnaire do.
enum class SideEffectReadAction {
  showReply,      // the question the read shows takes the screen
  keepAnswer,     // the read shows the question on screen, and the answer given there since stays
  endAsHandedIn,  // the step in doubt handed the report in: its end is told as its reply would tell it
};

// A read of where the report stands, held against the step in doubt.
struct SideEffectRead {
  SideEffectReadAction action = SideEffectReadAction::showReply;
  // What it shows of the step in doubt; nothing stored where no step was in doubt.
  StepReadShows step;
  // The position of the question it shows; none at the report's end.
  std::optional<std::int64_t> shown;
};

// The adverse-event questionnaire's state and answer rules: the step the back end served, the
// participant's answer to it, the photographs, and the request that carries them. It holds no
// views, so a test drives it as the screen does.
class SideEffectQuestionnaire {
 public:
  // Inputs an opener sets.
  bool isFollowup = false;
  bool isSkip = false;
  std::string taskId = "0";
  std::string studyId = "0";
  std::string update = "false";
  std::int64_t adverseEventId = 0;

  // "NONE" for the opening request, "TRUE" forward, "FALSE" backward.
  std::string forwardOrBackward = "NONE";

  // Takes a reply of the current mode. A step without choices counts as one with none, so the
  // screen always follows the back end.
  SideEffectReplyOutcome applyReply(const AddSideEffectModel& reply);
  // The end alert's title and message.
  std::string endTitle() const { return isFollowup ? "Side Effect" : "Adverse Event"; }
  std::string endMessage;
  // The end's message where the back end gives none.
  static constexpr const char* savedMessage = "Saved successfully";

  // The header of the step on screen ("Question 1 of 0" before the first reply).
  std::string progressText = "Question 1 of 0";
  float progress = 0.1f;
  bool previousHidden = true;
  // "Next" or "Submit"; none while the step leaves the title as it is.
  std::optional<std::string> nextTitle;

  // Rows of the question table: none before the first reply, then the question and its choices.
  std::size_t rowCount() const { return hasStep ? choices.size() + 1 : 0; }
  SideEffectRowLook drawRow(std::size_t row);
  // A tap on a choice row of a choice question.
  void tapRow(std::size_t row);
  // Whether the question on screen counts as answered: it drives the Next button.
  bool isAnswered() const;

  // Answer reports of the rows.
  void textDidChange(const std::string& text);
  void dateChosen(platform::Date date);
  // A catalogue medicine comes with its id; a typed name with the empty id.
  void medicineChosen(const std::string& name, const std::string& medicineId);
  void frequencyDidChange(const std::string& count, const std::string& interval);
  void unitChosen(const std::string& unit);
  std::string frequencyCount() const { return frequencyCount_; }
  std::string frequencyInterval() const { return frequencyInterval_; }
  std::string answerUnit() const { return answerUnit_; }

  // The photo question's two slots (0 and 1).
  void photoChosen(int slot, std::shared_ptr<platform::UIImage> photo);
  // The photograph an opener hands in: it fills slot 0 the first time the photo question shows.
  void handInPhoto(std::shared_ptr<platform::UIImage> photo, std::string text);
  std::shared_ptr<platform::UIImage> photo(int slot) const { return slot == 0 ? photo1 : photo2; }
  // The name under which the back end keeps the photograph already sent for this question (an
  // update of a reported event): it answers the question until another is chosen, and is shown.
  const std::string& storedPhotoName() const { return storedPhotoName_; }
  // The stored photograph, once fetched, in slot 0 when that is still empty; it is not sent again.
  void storedPhotoArrived(std::shared_ptr<platform::UIImage> photo);
  std::string selectedImage(int slot) const { return slot == 0 ? selectedImage1 : selectedImage2; }

  SideEffectTypes stepType() const;
  bool isPhotoQuestion() const;
  // Whether Next may send: an answer, or a photograph on the photo question.
  bool canGoForward() const;
  // The body of the request for the current direction; none when moving forward from the photo
  // question without a photograph.
  std::optional<TextParameters> requestBody();
  // The body of the opening request, which only reads where the report stands: no answer and no
  // photograph, the report as far as it is known.
  TextParameters readBody() const;
  // Whether a step from the question on screen, forward or back, hands the report in.
  bool handsIn(bool forward) const { return forward && onLastQuestion(); }
  // The position of the question a reply of the current mode shows; none at the report's end. A
  // read of where the report stands shows a step stored where it is not the question the step left.
  std::optional<std::int64_t> questionShown(const AddSideEffectModel& reply) const;
  // What `reply`, a read of where the report stands, has the questionnaire do: `left` is the step
  // last sent where one is not settled yet, held against the answer on screen now by the rule every
  // questionnaire keeps; `hasShownStep`, whether a question has come.
  SideEffectRead readShows(const AddSideEffectModel& reply, const std::optional<StepTaken>& left, bool hasShownStep);
  // What a step carries of the participant's answer: one text that changes whenever any of it does.
  static std::string answerCarried(const TextParameters& body);
  // What the report's steps are kept as while in doubt: by their event, the same from every screen
  // that opens it; none until the event is known (a "+" report before its opening read).
  std::optional<std::string> stepsKeptAs() const;
  bool onLastQuestion() const { return isLastQues.value_or(false) || (totalQuestions > 0 && indexQues == totalQuestions); }

  std::string cellType;
  std::int64_t indexQues = 0;
  std::string questListData;
  std::vector<Choices> choices;
  std::optional<std::int64_t> questionId;
  std::optional<bool> isLastQues;
  std::int64_t totalQuestions = 0;
  // The answer the next request sends, and its description when that differs.
  std::string answer;
  std::optional<std::string> answerDescription;
  // The date step's date as shown, "MM-dd-yyyy".
  std::string convertedDate;
  // The participant's answer to the step on screen, given since the last reply.
  UnsentAnswer unsent;

 private:
  void setUpStep(const DataSideEffect& step, const AdverseEventQuestions& question,
                 const std::optional<AdverseEventAnswers>& stored);
  void setUpStoredAnswer(const std::optional<AdverseEventAnswers>& stored);
  void composeFrequency();
  void composeTicks();
  std::string choiceText(std::size_t row) const;
  std::string searchRowText() const;
  bool answerIsAChoice() const;
  // Every request's body: the answer, its description, the direction and the two photographs, with
  // the report as far as it is known.
  TextParameters stepBody(const std::string& answerText, const std::string& description, const std::string& forward,
                          const std::string& image1, const std::string& image2) const;

  bool hasStep = false;
  std::set<std::string> ticked_;
  std::string frequencyCount_;
  std::string frequencyInterval_;
  std::string answerUnit_;
  // The names of the catalogue medicines picked on this screen, by id.
  std::map<std::string, std::string> medicineNames_;
  std::shared_ptr<platform::UIImage> photo1;
  std::shared_ptr<platform::UIImage> photo2;
  std::string selectedImage1;
  std::string selectedImage2;
  std::shared_ptr<platform::UIImage> handedPhoto_;
  std::string handedPhotoText_;
  std::string storedPhotoName_;
};

// What a typed medicine outside the catalogue is sent as.
inline constexpr const char* kUserAddedMedicine = "userAddedMedicine";

}  // namespace app
