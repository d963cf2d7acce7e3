/*
 * Holds the state of one adverse-event questionnaire, ordinary or follow-up, as it moves from
 * question to question. A reply enters through applyReply, which sets up the question and its
 * stored answer; drawRow then describes the rows, and taps, texts, dates and photographs change
 * the answer. requestBody turns that answer into the next request. After a step whose reply was
 * lost, readShows compares a fresh reply with what was sent; it must run before applyReply, which
 * replaces the question and marks the answer as sent.
 */
#include "src/adverse_events/side_effect_questionnaire.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

#include "platform/security/sha256.h"
#include "src/adverse_events/photo_text.h"
#include "src/base/date_helpers.h"
#include "src/base/milliseconds.h"
#include "src/network/listed_things.h"

namespace app {

namespace {

constexpr const char* kDatePattern = "MM-dd-yyyy";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Empty parts between separators are kept, but not one after the last: "a,,b," gives "a", "" and
// "b". Empty text gives no parts.
std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// The whole text must be the number: "12a", a leading space, empty text and a value beyond 64 bits
// give none.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// An unknown type counts as Quest, which the switches below leave to their default branch: it
// takes no taps and is not answered.
SideEffectTypes SideEffectQuestionnaire::stepType() const {
  return sideEffectTypeFromString(cellType).value_or(SideEffectTypes::Quest);
}

bool SideEffectQuestionnaire::isPhotoQuestion() const {
  const SideEffectTypes type = stepType();
  return hasStep && (type == SideEffectTypes::Photo || type == SideEffectTypes::PHOTO);
}

SideEffectReplyOutcome SideEffectQuestionnaire::applyReply(const AddSideEffectModel& reply) {
  const DataSideEffect step = reply.data.value_or(DataSideEffect{});
  const auto& question = isFollowup ? step.eventFollowUpQuestions : step.adverseEventQuestions;
  // Whatever the reply shows is what the server holds now; the answer on screen becomes its.
  unsent.sent();
  // A reply without a question ends the questionnaire. The last question's fields stay as they
  // were; only the closing message is set.
  if (!question) {
    endMessage = step.message.value_or(savedMessage);
    return SideEffectReplyOutcome::end;
  }
  setUpStep(step, *question, isFollowup ? step.eventFollowUpAnswers : step.adverseEventAnswers);
  return SideEffectReplyOutcome::showStep;
}

// Takes over everything the screen shows of a question. For index 3 of 12 this gives "Question 3
// of 12", a progress of 0.25 and a visible way back.
void SideEffectQuestionnaire::setUpStep(const DataSideEffect& step, const AdverseEventQuestions& question,
                                        const std::optional<AdverseEventAnswers>& stored) {
  hasStep = true;
  // An ordinary report learns its id from the replies; a follow-up keeps the id it was opened
  // with.
  if (!isFollowup) adverseEventId = step.adverseEventId.value_or(0);
  cellType = question.questionType.value_or("");
  indexQues = question.indexValue.value_or(0);
  questListData = question.description.value_or("");
  choices = step.choices.value_or(std::vector<Choices>{});
  questionId = question.id;
  isLastQues = step.isLastQuestion;
  // Needs cellType from above, because the question's type decides how the stored answer is read.
  setUpStoredAnswer(stored);

  const std::int64_t total = step.totalQuestions.value_or(0);
  totalQuestions = total;
  progressText = "Question " + std::to_string(question.indexValue.value_or(1)) + " of " + std::to_string(total);
  // A total of zero or none gives no progress instead of a division by zero.
  progress = total == 0 ? 0.0f : static_cast<float>(question.indexValue.value_or(0)) / static_cast<float>(total);
  previousHidden = !(question.indexValue && *question.indexValue > 1);
  if (!isFollowup) {
    const bool lastPhoto = question.indexValue == 14 && question.description == "Upload Photo (optional)";
    nextTitle = lastPhoto ? "Submit" : "Next";
  }
}

// Each step starts from the answer the back end holds for its question, and only from that.
void SideEffectQuestionnaire::setUpStoredAnswer(const std::optional<AdverseEventAnswers>& stored) {
  const std::string choice = stored ? stored->answerChoice.value_or("") : "";
  const std::string description = stored ? stored->answerDescription.value_or("") : "";
  answer = choice;
  answerDescription.reset();
  storedPhotoName_.clear();
  convertedDate.clear();
  ticked_.clear();
  frequencyCount_.clear();
  frequencyInterval_.clear();
  answerUnit_.clear();
  switch (stepType()) {
    case SideEffectTypes::Search:
      // An own medicine is stored as a fixed marker with the typed name as its description;
      // otherwise the description is taken as the answer. medicineChosen writes the same two
      // forms.
      if (choice == kUserAddedMedicine) {
        answerDescription = description;
      } else {
        answer = description;
      }
      break;
    case SideEffectTypes::Date:
      // The answer stays in milliseconds for the request, while convertedDate holds the day as the
      // field shows it.
      if (auto milliseconds = wholeNumber(answer)) convertedDate = formatDayMilliseconds(*milliseconds, kDatePattern);
      break;
    case SideEffectTypes::Frequency: {
      // "2 times every 3 day": the row needs the count, the interval and the unit.
      const std::vector<std::string> parts = splitAt(answer, ' ');
      if (parts.size() == 5 && !parts[0].empty() && !parts[3].empty() && !parts[4].empty()) {
        frequencyCount_ = parts[0];
        frequencyInterval_ = parts[3];
        answerUnit_ = parts[4];
      } else {
        // A text that does not split into its five parts is dropped, so it cannot be sent on as an
        // answer the row does not show.
        answer.clear();
      }
      break;
    }
    case SideEffectTypes::Checkbox:
      for (const std::string& text : splitAt(answer, ',')) {
        if (!text.empty()) ticked_.insert(text);
      }
      break;
    case SideEffectTypes::Photo:
    case SideEffectTypes::PHOTO:
      // A newly picked photograph is sent with "yes" as both answer and description, so an equal
      // pair carries no name. Only a differing description is kept as the name of a stored
      // photograph.
      if (!choice.empty() && !description.empty() && description != choice) storedPhotoName_ = description;
      break;
    default:
      break;
  }
}

// Row 0 is the question itself, so row 1 shows choices[0]; rows outside the choices give empty
// text.
std::string SideEffectQuestionnaire::choiceText(std::size_t row) const {
  if (row == 0 || row > choices.size()) return "";
  return choices[row - 1].choice.value_or("");
}

bool SideEffectQuestionnaire::answerIsAChoice() const {
  // A choice without text reads as empty, so an empty answer would otherwise match it.
  if (answer.empty()) return false;
  return std::any_of(choices.begin(), choices.end(),
                     [this](const Choices& choice) { return choice.choice.value_or("") == answer; });
}

std::string SideEffectQuestionnaire::searchRowText() const {
  // An own medicine shows its typed name. For an id the name is looked up among those
  // medicineChosen recorded, and an id not found there leaves the field empty.
  if (answerDescription) return *answerDescription;
  const auto name = medicineNames_.find(answer);
  return name == medicineNames_.end() ? "" : name->second;
}

// Describes one table row, but is not a pure query: drawing a photo row moves a handed-in
// photograph into slot 0 and sets the answer.
SideEffectRowLook SideEffectQuestionnaire::drawRow(std::size_t row) {
  SideEffectRowLook look;
  if (row == 0) {
    look.type = SideEffectTypes::Quest;
    if (indexQues != 0) look.text = std::to_string(indexQues) + ". " + questListData;
    return look;
  }
  const auto type = sideEffectTypeFromString(cellType);
  // An unknown type or a row past the choices returns the untouched default look.
  if (!type || row > choices.size()) return look;
  look.type = *type;
  const std::string text = choiceText(row);
  switch (*type) {
    case SideEffectTypes::Dichotomous:
    case SideEffectTypes::MCQ:
    case SideEffectTypes::Radio:
    case SideEffectTypes::TextSelection:
      look.text = text;
      look.chosen = !answer.empty() && answer == text;
      break;
    case SideEffectTypes::Checkbox:
      look.text = text;
      look.chosen = ticked_.count(text) > 0;
      break;
    case SideEffectTypes::OpenEnd:
    case SideEffectTypes::FillIn:
      look.fieldText = answer;
      break;
    case SideEffectTypes::Date:
      look.fieldText = convertedDate;
      break;
    case SideEffectTypes::Search:
      look.fieldText = searchRowText();
      break;
    case SideEffectTypes::Photo:
    case SideEffectTypes::PHOTO:
      // The handed-in photograph takes slot 0 once; what the participant picks later stays.
      if (handedPhoto_) {
        photo1 = std::move(handedPhoto_);
        // The handed-in text is used when there is one, which spares encoding the photograph
        // again.
        selectedImage1 = handedPhotoText_.empty() ? photoText(photo1) : handedPhotoText_;
        answer = "yes";
        handedPhoto_.reset();
      }
      break;
    default:
      break;
  }
  return look;
}

void SideEffectQuestionnaire::tapRow(std::size_t row) {
  if (row == 0 || row > choices.size()) return;
  switch (stepType()) {
    case SideEffectTypes::Dichotomous:
    case SideEffectTypes::MCQ:
    case SideEffectTypes::Radio:
    case SideEffectTypes::TextSelection:
      answer = choiceText(row);
      break;
    case SideEffectTypes::Checkbox: {
      const std::string text = choiceText(row);
      if (text.empty()) return;
      // Toggles the tick: erase returns 0 when the text was not ticked, and only then is it
      // inserted.
      if (!ticked_.erase(text)) ticked_.insert(text);
      composeTicks();
      break;
    }
    default:
      // Returns early, so a tap on a row without choices does not mark the answer as changed.
      return;
  }
  unsent.changed();
}

// The ticked choices in the order the question lists them.
void SideEffectQuestionnaire::composeTicks() {
  std::string joined;
  for (const Choices& choice : choices) {
    const std::string text = choice.choice.value_or("");
    if (!ticked_.count(text)) continue;
    if (!joined.empty()) joined += ",";
    joined += text;
  }
  answer = joined;
}

bool SideEffectQuestionnaire::isAnswered() const {
  // Without choices there is no input row either, since drawRow and tapRow need one choice per
  // row, so even a text question counts as unanswered.
  if (!hasStep || choices.empty()) return false;
  switch (stepType()) {
    case SideEffectTypes::Dichotomous:
    case SideEffectTypes::MCQ:
    case SideEffectTypes::Radio:
    case SideEffectTypes::TextSelection:
      return answerIsAChoice();
    case SideEffectTypes::Checkbox:
      return !ticked_.empty();
    case SideEffectTypes::Date:
      return !convertedDate.empty();
    case SideEffectTypes::Photo:
    case SideEffectTypes::PHOTO:
      // A photograph still waiting to be drawn and one the back end already stores count as well
      // as the two slots.
      return photo1 || photo2 || handedPhoto_ || !storedPhotoName_.empty();
    case SideEffectTypes::OpenEnd:
    case SideEffectTypes::FillIn:
    case SideEffectTypes::Search:
    case SideEffectTypes::Frequency:
      return !answer.empty();
    default:
      return false;
  }
}

// An erased answer is no answer: the text it replaced is not sent.
void SideEffectQuestionnaire::textDidChange(const std::string& text) {
  // Text of blanks alone, or no text, clears the answer; otherwise blanks around the words are
  // kept.
  const bool blank = std::all_of(text.begin(), text.end(), isBlank);
  answer = blank ? "" : text;
  unsent.changed();
}

// The question asks for a day: the day picked goes as a day, whatever the hour and zone of the pick.
void SideEffectQuestionnaire::dateChosen(platform::Date date) {
  answer = std::to_string(dayAsMilliseconds(date));
  convertedDate = dateToString(date, kDatePattern);
  unsent.changed();
}

void SideEffectQuestionnaire::medicineChosen(const std::string& name, const std::string& medicineId) {
  unsent.changed();
  // No id means the participant's own medicine: the marker becomes the answer and the name travels
  // as the description.
  if (medicineId.empty()) {
    answer = kUserAddedMedicine;
    answerDescription = name;
    return;
  }
  answer = medicineId;
  // A leftover description would be shown in place of the looked-up name and be sent with the new
  // id. Without one, requestBody sends the id as the description too.
  answerDescription.reset();
  medicineNames_[medicineId] = name;
}

void SideEffectQuestionnaire::frequencyDidChange(const std::string& count, const std::string& interval) {
  frequencyCount_ = count;
  frequencyInterval_ = interval;
  // Clears the answer while a part is missing, so emptying the count after a complete entry leaves
  // no old frequency behind.
  composeFrequency();
  unsent.changed();
}

void SideEffectQuestionnaire::unitChosen(const std::string& unit) {
  answerUnit_ = unit;
  composeFrequency();
  unsent.changed();
}

// The frequency is an answer once both numbers and the unit are given.
void SideEffectQuestionnaire::composeFrequency() {
  if (frequencyCount_.empty() || frequencyInterval_.empty() || answerUnit_.empty()) {
    answer.clear();
    return;
  }
  // The count 2, the interval 3 and the unit "day" give "2 times every 3 day", the form
  // setUpStoredAnswer splits again.
  answer = frequencyCount_ + " times every " + frequencyInterval_ + " " + answerUnit_;
}

void SideEffectQuestionnaire::photoChosen(int slot, std::shared_ptr<platform::UIImage> photo) {
  if (slot != 0 && slot != 1) return;
  // Encoded before the photograph is moved into its slot, which leaves this pointer empty.
  const std::string text = photoText(photo);
  (slot == 0 ? photo1 : photo2) = std::move(photo);
  (slot == 0 ? selectedImage1 : selectedImage2) = text;
  answer = "yes";
  // Otherwise the next drawRow would put the waiting photograph over the one just picked.
  if (slot == 0) handedPhoto_.reset();
  unsent.changed();
}

void SideEffectQuestionnaire::storedPhotoArrived(std::shared_ptr<platform::UIImage> photo) {
  // Fills slot 0 only while it is empty and a photo question is showing, so a picked photograph is
  // not replaced. selectedImage1 is left alone, so this one is not sent back as a new photograph.
  if (!photo1 && isPhotoQuestion()) photo1 = std::move(photo);
}

void SideEffectQuestionnaire::handInPhoto(std::shared_ptr<platform::UIImage> photo, std::string text) {
  // Waits here until drawRow draws a photo row, whichever question is showing now.
  handedPhoto_ = std::move(photo);
  handedPhotoText_ = std::move(text);
}

bool SideEffectQuestionnaire::canGoForward() const {
  if (!answer.empty()) return true;
  // On a photo question an encoded photograph is enough, because requestBody makes up the missing
  // answer from it.
  return isPhotoQuestion() && (!selectedImage1.empty() || !selectedImage2.empty());
}

// No value means the reply ends the questionnaire; 0 means a question without an index.
std::optional<std::int64_t> SideEffectQuestionnaire::questionShown(const AddSideEffectModel& reply) const {
  const DataSideEffect shown = reply.data.value_or(DataSideEffect{});
  const auto& question = isFollowup ? shown.eventFollowUpQuestions : shown.adverseEventQuestions;
  if (!question) return std::nullopt;
  return question->indexValue.value_or(0);
}

TextParameters SideEffectQuestionnaire::stepBody(const std::string& answerText, const std::string& description,
                                                 const std::string& forward, const std::string& image1,
                                                 const std::string& image2) const {
  TextParameters body{{"answer", answerText},
                      {"answerDescription", description},
                      {"forward", forward},
                      {"image1", image1},
                      {"image2", image2},
                      {"studyId", studyId},
                      {"taskId", taskId},
                      {"adverseEventId", std::to_string(adverseEventId)}};
  // A follow-up's body carries neither "update" nor "skip".
  if (isFollowup) return body;
  body["update"] = update;
  if (isSkip) body["skip"] = "true";
  return body;
}

std::optional<std::string> SideEffectQuestionnaire::stepsKeptAs() const {
  // An id of 0 means the report has none yet, so there is nothing to keep its steps under.
  if (adverseEventId == 0) return std::nullopt;
  return adverseEventStepsKeptAs(adverseEventId, isFollowup);
}

// Asks for the present step without giving an answer, through the direction "NONE".
TextParameters SideEffectQuestionnaire::readBody() const { return stepBody("", "", "NONE", "", ""); }

// Gives no body when a photo question would be left without a photograph, unless the direction is
// "FALSE". It is not const, because it may fill the empty answer of a photo question with the
// encoded photograph.
std::optional<TextParameters> SideEffectQuestionnaire::requestBody() {
  if (isPhotoQuestion()) {
    const bool photographed = !selectedImage1.empty() || !selectedImage2.empty() || !storedPhotoName_.empty();
    if (forwardOrBackward != "FALSE" && !photographed) return std::nullopt;
    if (answer.empty()) answer = !selectedImage1.empty() ? selectedImage1 : selectedImage2;
  }
  return stepBody(answer, answerDescription.value_or(answer), forwardOrBackward, selectedImage1, selectedImage2);
}

// Decides what a fresh reply means for the screen: show it, end because the report was handed in,
// or keep the answer typed here. The answer is kept when the step was not stored, something unsent
// is given and the reply shows the same question: an unsent change on question 5 stays if the
// reply is also at 5.
SideEffectRead SideEffectQuestionnaire::readShows(const AddSideEffectModel& reply,
                                                 const std::optional<StepTaken>& left, bool hasShownStep) {
  SideEffectRead read{.action = SideEffectReadAction::showReply, .step = {}, .shown = questionShown(reply)};
  if (left) {
    const auto body = requestBody();
    // When requestBody refuses, the step is compared with an empty text instead of a digest.
    read.step = readShowsOfStep(*left, read.shown, body ? answerCarried(*body) : std::string());
  }
  // Asked of the question the step left, before the reply takes its place. Handed in, the report
  // opens again at its first question.
  if (read.step.stored && handsIn(left->forward) && read.shown) {
    read.action = SideEffectReadAction::endAsHandedIn;
  } else if (hasShownStep && !read.step.stored && unsent.isGiven() && read.shown == std::optional(indexQues)) {
    read.action = SideEffectReadAction::keepAnswer;
  }
  return read;
}

// A digest, each member led by its length: on the photo question the members carry Base64
// photographs, and the text is kept and compared at every step.
std::string SideEffectQuestionnaire::answerCarried(const TextParameters& body) {
  // The leading lengths keep the members apart: "ab" and "c" go in as "2:ab1:c", while "a" and
  // "bc" go in as "1:a2:bc". A missing member counts as an empty one. The direction and the ids
  // are left out, so the digest depends on the answer alone.
  platform::Sha256 digest;
  for (const char* part : {"answer", "answerDescription", "image1", "image2"}) {
    const auto found = body.find(part);
    const std::string_view given = found != body.end() ? std::string_view(found->second) : std::string_view();
    digest.add(std::to_string(given.size()) + ":");
    digest.add(given);
  }
  return platform::lowercaseHex(digest.finish());
}

}  // namespace app
