#pragma once

// The fixture of the tests of calls sent again under their Idempotency-Key: a call as the app
// sends it, what the server stores read back whole, a folder as an earlier server left it, and
// the calls and forms those tests send.
#include <httplib.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/server/study_server_fixture.h"

namespace study_server_test {

// One call as the app sends it: a JSON body or a multipart form, with the participant's bearer
// unless it is made before any session.
struct Sent {
  std::string path;
  nlohmann::json body = nullptr;
  httplib::MultipartFormDataItems form = {};
  bool anonymous = false;
};

class RepeatRuleTest : public StudyServerTest {
 public:
  using StudyServerTest::answerEveryScreeningQuestion;
  using StudyServerTest::call;
  using StudyServerTest::callerAddress;
  using StudyServerTest::data;
  using StudyServerTest::enrol;
  using StudyServerTest::folder;
  using StudyServerTest::restart;
  using StudyServerTest::signIn;
  using StudyServerTest::signUp;
  using StudyServerTest::token;

  httplib::Result send(const Sent& sent, const std::string& key);
  // The first column of the first row `sql` answers, as text ("NULL" for none).
  std::string stored(const std::string& sql);
  // A fresh server and folder for the next case.
  void startAfresh();
  // Every file on disk is named by a row, or held back by a key that may still bring its row back.
  void expectNoOrphanFile();
  // Every row of every table and every stored file, as one text: what a call that changes
  // nothing leaves as it found.
  std::string everything();
  // The folder as the first server that kept each call's changes left it: its keys without what
  // the correction rules added to them, with `then` run on it for what that server kept
  // otherwise, then upgraded by the correction rules' migrations; the server then started on it
  // anew.
  void leaveAsBeforeTheCorrectionRules(const std::string& then);
  // The status of a picture address a reply handed out; 0 for none.
  int addressStatus(const std::string& url);
  void answerScreening(std::initializer_list<const char*> answers);
  void step(const std::string& path, nlohmann::json fields, const char* forward, const std::string& answer = "");
};

inline const std::string surveyPath = "/api/qir/survey/answer-save";
inline const std::string medicationPath = "/api/qir/medication/save";
inline const std::string newMedicationPath = "/api/qir/savePrescriptionAndOtcMedication";
inline const std::string screeningPath = "/api/answers/save";
inline const std::string consentPath = "/api/consent/saveUserConsent";
inline const char* const registration = "/api/qir/registerUser";

nlohmann::json surveyStep(const char* answer, const char* forward = "TRUE");
nlohmann::json withFields(nlohmann::json fields, const nlohmann::json& more);
nlohmann::json screeningStep(const char* answer);
// The photograph's JPEG with a comment of one byte that is not text after its start: two such
// photographs differ only there.
std::string photographMarked(char mark);
// The same, Base64 as the app sends it.
std::string markedBase64(char mark);
httplib::MultipartFormDataItems profileForm(const std::string& firstName, const std::string& photo,
                                            const std::string& newPassword = "", const std::string& lastName = "Demo",
                                            const std::string& oldPassword = "Secret#12");
nlohmann::json consentBy(const char* parentName, const char* patientName, bool byParent);
nlohmann::json healthDays(std::initializer_list<const char*> dates);
nlohmann::json registrationOf(const char* email);
// A sign-in with the password, made without a session.
Sent signInOf(const char* password);
// Signed up, screened and approved, with a screening photograph, the consent not yet given.
void approved(RepeatRuleTest& test, const char* born = "02/28/1990");

}  // namespace study_server_test
