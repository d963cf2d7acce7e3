// A participant signs in and registers through the program's script host, with the test back end
// answering; each step's screen is kept as a picture.
#include <gmock/gmock.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/foundation/user_defaults.h"
#include "platform/graphics/image.h"
#include "src/base/session_store.h"
#include "src/enrolment/enrolment_scenes.h"
#include "tests/src/signin/sign_in_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using platform::UserDefaults;
using testing::HasSubstr;
using testing_support::ScriptedReply;

class SignInSessionTest : public SignInScreenTest {
 protected:
  void SetUp() override {
    SignInScreenTest::SetUp();
    UserDefaults::standard().set(true, SessionKey::isVelmPasscodeValid);
  }
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "signin-" + step).string();
  }
};

TEST_F(SignInSessionTest, ANewParticipantSignsInVerifiesAndSetsAPasscode) {
  backEnd.reply("POST", "qir/authenticate",
                ScriptedReply(200, R"({"data":{"authToken":"tok","firstName":"ana","lastName":"smith",
                    "status":"NEW","dateOfBirth":"02/28/1990","email":"ana@example.org",
                    "phoneNumber":"5551234567","tasksCreated":false}})"));
  backEnd.reply("POST", "otp/sendOtp", ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Sent"}})"));
  backEnd.reply("POST", "otp/verifyOtp", ScriptedReply(200, R"({"data":{"authToken":"verified"}})"));
  backEnd.reply("POST", "qir/patient/saveUserTasks", ScriptedReply(200, R"({"data":{"isSuccess":true}})"));
  // The passcode leads to the real study list, which asks for the studies.
  registerEnrolmentScenes();
  backEnd.reply("GET", "study/fetchStudies", ScriptedReply(200, R"({"data":[
      {"userImageCount":0,"study":{"default":true,"description":"For adults living with atopic dermatitis.","title":"Eczema Study","enabled":true,"studyStatus":"0"}}]})"));

  ASSERT_EQ(runProgram("type #emailAddressTextField ana@example.org\n"
                       "type #passwordTextField Secret#12\n"
                       "snapshot " + picture("1-sign-in") + "\n"
                       "tap #logInButton\n"
                       "wait-for ReceiveVerificationCodeViewController\n"
                       "snapshot " + picture("2-channel") + "\n"
                       "tap Email code to\n"
                       "wait-for OtpNotificationScreenViewController\n"
                       "tap #continueButton\n"
                       "type #otpTextField1 1234\n"
                       "snapshot " + picture("3-code") + "\n"
                       "tap #submitButton\n"
                       "wait-for Enable personal passcode\n"
                       "snapshot " + picture("4-passcode") + "\n"
                       "type #passcodeTextField1 2580\n"
                       "type #confirmPassTextField1 2580\n"
                       "tap #setButton\n"
                       "wait-for Eczema Study\n"
                       "snapshot " + picture("5-study-list") + "\n"),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("2-channel")), HasSubstr("ReceiveVerificationCodeViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-channel")), HasSubstr("ana@example.org"));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-code")), HasSubstr("EnterOtpScreenViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-passcode")), HasSubstr("Enable personal passcode"));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-study-list")), HasSubstr("ListOfStudiesViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-study-list")), HasSubstr("For adults living with atopic dermatitis."));
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  EXPECT_EQ(backEnd.requests().at(2).json->at("code"), "1234");
  EXPECT_TRUE(std::filesystem::exists(picture("5-study-list")));
}

// An address longer than its field, typed: the field shows its end up to the caret, as a phone
// scrolls it, not its start and an ellipsis.
TEST_F(SignInSessionTest, ALongAddressShowsItsEndWhileItIsTyped) {
  const std::string address = "ana.maria.fernandez-gonzalez@dermatology.university-hospital.example.org";
  ASSERT_EQ(runProgram("type #emailAddressTextField " + address + "\n"
                       "snapshot " + picture("1a-long-address-typed") + "\n"),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter("snapshot " + picture("1a-long-address-typed")), HasSubstr(address));

  // Found by the caret, the topmost blue bar of the picture: the letters just before it ("rg")
  // have ink across the line's middle, where an ellipsis, sitting on the baseline, has none.
  const auto image = platform::UIImage::fromFile(picture("1a-long-address-typed"));
  ASSERT_TRUE(image && image->cgImage());
  const auto& bitmap = *image->cgImage();
  const auto blue = [&](std::size_t x, std::size_t y) {
    const auto* p = bitmap.pixel(x, y);
    return p[2] > 180 && p[0] < 80 && p[1] > 60 && p[1] < 170;
  };
  const auto bright = [&](std::size_t x, std::size_t y) {
    const auto* p = bitmap.pixel(x, y);
    return p[0] > 150 && p[1] > 150 && p[2] > 150;
  };
  const std::size_t scale = bitmap.width() / 390, barHeight = 15 * scale;
  std::optional<std::pair<std::size_t, std::size_t>> caret;  // its left column and top row
  for (std::size_t y = 0; !caret && y + barHeight < bitmap.height(); ++y) {
    for (std::size_t x = 0; !caret && x < bitmap.width(); ++x) {
      std::size_t run = 0;
      while (run < barHeight && blue(x, y + run)) ++run;
      if (run == barHeight) caret = std::make_pair(x, y);
    }
  }
  ASSERT_TRUE(caret) << "no caret in the picture";
  std::size_t height = 0;
  while (blue(caret->first, caret->second + height)) ++height;
  int ink = 0;
  for (std::size_t y = caret->second + height * 3 / 10; y < caret->second + height * 6 / 10; ++y) {
    for (std::size_t x = caret->first - 10 * scale; x < caret->first - scale; ++x) ink += bright(x, y) ? 1 : 0;
  }
  EXPECT_GT(ink, static_cast<int>(scale * scale * 4)) << "letters before the caret, at " << caret->first << ", "
                                                      << caret->second;
}

// The verification's reply is lost: the code stays typed under the alert, and its Retry sends it
// again under the same key and signs the participant in.
TEST_F(SignInSessionTest, AVerificationWhoseReplyWasLostIsSentAgainByRetry) {
  backEnd.reply("POST", "qir/authenticate",
                ScriptedReply(200, R"({"data":{"authToken":"tok","firstName":"ana","lastName":"smith",
                    "status":"NEW","dateOfBirth":"02/28/1990","email":"ana@example.org",
                    "phoneNumber":"5551234567","tasksCreated":false}})"));
  backEnd.reply("POST", "otp/sendOtp", ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Sent"}})"));
  backEnd.replyInTurn("POST", "otp/verifyOtp",
                      {ScriptedReply().closedWithoutReply(), ScriptedReply(200, R"({"data":{"authToken":"verified"}})")});
  backEnd.reply("POST", "qir/patient/saveUserTasks", ScriptedReply(200, R"({"data":{"isSuccess":true}})"));

  ASSERT_EQ(runProgram("type #emailAddressTextField ana@example.org\n"
                       "type #passwordTextField Secret#12\n"
                       "tap #logInButton\n"
                       "wait-for ReceiveVerificationCodeViewController\n"
                       "tap Email code to\n"
                       "wait-for OtpNotificationScreenViewController\n"
                       "tap #continueButton\n"
                       "type #otpTextField1 1234\n"
                       "tap #submitButton\n"
                       "wait-for Retry\n"
                       "snapshot " + picture("9-code-after-lost-reply") + "\n"
                       "alert Retry\n"
                       "wait-for Enable personal passcode\n"),
            0)
      << errors.str() << output.str();
  EXPECT_THAT(screenAfter("snapshot " + picture("9-code-after-lost-reply")), HasSubstr("Retry"));
  std::vector<testing_support::ReceivedRequest> verifications;
  for (const auto& request : backEnd.requests()) {
    if (request.path == "/api/otp/verifyOtp") verifications.push_back(request);
  }
  ASSERT_EQ(verifications.size(), 2u);
  EXPECT_EQ(verifications[1].json, verifications[0].json) << "the code as typed";
  EXPECT_EQ(verifications[1].headers.value("Idempotency-Key"), verifications[0].headers.value("Idempotency-Key"));
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));
}

TEST_F(SignInSessionTest, ARegistrationWithAWrongThenARightDateOfBirth) {
  backEnd.reply("POST", "qir/registerUser",
                ScriptedReply(200, R"({"data":{"authToken":"tok","firstName":"ana","lastName":"smith",
                    "userId":9,"dateOfBirth":"02/28/1990","email":"ana@example.org","phoneNumber":"5551234567"}})"));
  ASSERT_EQ(runProgram("tap #signUpButton\n"
                       "wait-for Create your account\n"
                       "snapshot " + picture("5a-registration-first-shown") + "\n"
                       "type #firstNameTextField ana\n"
                       "type #lastNameTextField smith\n"
                       "tap #ageBtn\n"
                       "type #monthField 02291990\n"
                       "type #emailTextField ana@example.org\n"
                       "tap #phnFieldBtn\n"
                       "type #countryCodeField 5551234567\n"
                       "type #passwordTextField Secret#12\n"
                       "tap #crossBtnOutlt\n"
                       "tap #typeOfPatientBtn\n"
                       "tap Eczema\n"
                       "snapshot " + picture("6-registration") + "\n"
                       "tap #signUpButton\n"
                       "wait-for Please enter correct dob\n"
                       "snapshot " + picture("7-wrong-date") + "\n"
                       "alert OK\n"
                       "type #dayField x28\n"
                       "tap #signUpButton\n"
                       "wait-for ReceiveVerificationCodeViewController\n"
                       "snapshot " + picture("8-registered") + "\n"),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("5a-registration-first-shown")), HasSubstr("Sign Up"));
  EXPECT_THAT(screenAfter("snapshot " + picture("7-wrong-date")), HasSubstr("Please enter correct dob"));
  EXPECT_THAT(screenAfter("snapshot " + picture("8-registered")), HasSubstr("ReceiveVerificationCodeViewController"));
  ASSERT_EQ(backEnd.requests().size(), 1u);
  EXPECT_EQ(backEnd.requests().at(0).json->at("dateOfBirth"), "02/28/1990");
  EXPECT_EQ(UserDefaults::standard().stringForKey(SessionKey::userName), "Ana Smith");
}

}  // namespace
}  // namespace app
