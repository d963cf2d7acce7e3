#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/foundation/clock.h"
#include "src/components/form_submission.h"
#include "src/network/idempotency_key.h"
#include "tests/model/model_back_end.h"

namespace model {

// How a call's reply goes.
enum class Reply { accepted, refused, lost, dropped };
// What the participant answers when asked whether a thing no read can tell goes again.
enum class Choice { sendAgain, dontSend };

// The phone as the generated walk drives it: the real kept-keys store, keys, form submissions and
// owed words, with the screens' roads for a note (its form reads its list before anything goes) and
// a body-map area (no read can tell: the participant decides), against a model back end. The
// participants are "7" and "8" on one back end; one call is out at a time. Each operation does
// nothing where a participant could not do it now (a tap under an alert, a reply with no call out).
// Every word the phone tells is checked against what the back end holds as it is told.
class PhoneUnderTest {
 public:
  explicit PhoneUnderTest(bool keyedBackEnd);
  ~PhoneUnderTest();
  PhoneUnderTest(const PhoneUnderTest&) = delete;
  PhoneUnderTest& operator=(const PhoneUnderTest&) = delete;

  // The participant types `words` on the note form (opened if closed) and taps Submit.
  void writeNote(const std::string& words, Choice whenAsked);
  // The participant keeps `photo` of the body map's area, answering `whenAsked` where the app asks.
  void keepArea(const std::string& photo, Choice whenAsked);
  // The call out hears its reply (or not).
  void reply(Reply how);
  // Back on the note form: it closes, its words with it.
  void closeNoteForm();
  // The participant opens the Text Notes list: its read, then what the phone owes them.
  void readNotes();
  // OK on the alert on screen: the owed words, or the words told over the sign-in screen as a
  // session ended.
  void tapOK();
  // Ten minutes away: the passcode lock over everything; the screens stay under it.
  void lock();
  void unlock();
  // The program is ended (a kill, or the phone's system at the lock), the call out reaching the back
  // end or not, and started again: at the lock, for a participant signed in.
  void kill(bool callArrived);
  // The lock's Sign out or the side menu's Logout; "Forgot your passcode?" alike.
  void signOut();
  void signIn(const std::string& participant);
  void twoDaysPass();
  // Every read answers, each participant signs in, unlocks, opens their lists and taps every OK, and
  // decides every thing no read can tell: then nothing is in doubt, nothing owed, and each thing
  // given is stored, told not saved, or left by its participant.
  void quietEnding();

  // Checks what must hold after every step: each thing stored once at most, and each key moved only
  // along the table's exits. Told words are checked as they are told.
  void check();
  // What broke, the first time it broke: empty while every check holds.
  const std::string& fault() const { return fault_; }

 private:
  struct Intent {
    int id;
    std::string participant;
    Kind kind;
    std::string words;
    // Every words that went under its key: a correction leaves the earlier words possibly held.
    std::set<std::string> wordsSent = {};
    bool toldNotSaved = false;
    bool leftByChoice = false;
    // Sent again by the participant's own choice where the phone said the study may keep it twice.
    bool mayBeTwice = false;
    // Its words given again as another thing (a correction to the same words) before it ended: that
    // thing ends it.
    int givenAgainAs = 0;
    // Its calls whose reply never came (lost, dropped, cut by a kill) since a reply accepted it.
    int callsUnanswered = 0;
  };
  struct Call {
    Kind kind;
    int intent;
    std::string participant;
    std::string words;
    std::shared_ptr<app::SubmissionKey> key;
    std::string keyText;
    int screen;
  };

  void fail(const std::string& what);
  bool usable() const { return !participant_.empty() && !locked_ && !shown_; }
  // What the screens going with a session tell over the sign-in screen: the note form's words where
  // they were not saved, as the form names them.
  std::vector<std::string> toldAsTheSessionEnds();
  // The participant's intent a call under `key` carries: the one the key went for before (the very
  // thing sent again), else a new one.
  int intentOf(const std::shared_ptr<app::SubmissionKey>& key, Kind kind, const std::string& words);
  void send(Kind kind, const std::string& words, int intent, const std::shared_ptr<app::SubmissionKey>& key);
  bool screenAlive(const Call& call) const;
  // What the phone owes the signed-in participant, on the screen they look at.
  void present();
  // What words claim of the thing they name.
  enum class Claim { saved, notSaved, mayBeSaved };
  // The participant is told `words` of the thing `title` of `kind`: each claim is checked against
  // what the back end holds, and words that say the app closed before a reply came against the
  // replies that did come.
  void told(Kind kind, const std::string& title, Claim claim, const std::string& words = {});
  void restartStores();
  void setParticipant(const std::string& participant);
  void checkEveryRecordOnce();
  void checkMoves();
  void endFor(const std::string& participant);

  std::filesystem::path root_;
  std::filesystem::path alias_;
  bool onAlias_ = false;
  std::shared_ptr<platform::TestClock> clock_;
  ModelBackEnd backEnd_;
  std::string participant_;
  bool locked_ = false;
  std::optional<std::vector<app::OwedWords>> shown_;
  std::optional<app::FormSubmission> noteForm_;
  // The words typed on the open note form, and those it sent.
  std::string noteWords_;
  std::set<std::string> noteFormSent_;
  int noteScreen_ = 0;
  int areaScreen_ = 0;
  std::optional<Call> out_;
  std::vector<Intent> intents_;
  // Each key's intent, by the key in this run and by its text across runs.
  std::map<const app::SubmissionKey*, int> intentOfKey_;
  std::map<std::string, int> intentOfKeyText_;
  // What each participant was shown and has not tapped OK on, by the thing it names: each must be
  // shown again (or newer words of the thing) until they do.
  std::set<std::tuple<std::string, Kind, std::string>> unseen_;
  // The words over the sign-in screen as a session ended, until the participant's OK on them, and
  // what that OK crosses out.
  struct SignInWords {
    std::string participant;
    std::vector<std::string> titles;
    std::vector<std::shared_ptr<app::SubmissionKey>> named;
  };
  std::optional<SignInWords> signInWords_;
  // Each participant's notes whose doubt they saw named over the sign-in screen: no start names
  // them in doubt again until another note of theirs goes.
  std::set<std::pair<std::string, std::string>> seenInDoubt_;
  // The keys each call went under, and the state each was last seen in.
  std::vector<std::pair<std::shared_ptr<app::SubmissionKey>, app::ThingState>> keys_;
  std::string fault_;
};

}  // namespace model
