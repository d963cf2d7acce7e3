#include "tests/e2e/participant_walk.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "tests/support/snapshot_folder.h"

namespace e2e {

void ParticipantWalkTest::SetUp() {
  std::random_device random;
  folder = std::filesystem::temp_directory_path() / ("velm-walk-" + std::to_string(random()));
  std::filesystem::create_directories(folder / "phone");
  server = std::make_unique<testing_support::StudyServerProcess>(
      testing_support::studyServerProgram(), folder / "server",
      std::vector<std::string>{"--demo-code", verificationCode, "--approval-delay", std::to_string(approvalDelaySeconds)});
  ASSERT_TRUE(server->start()) << server->console();
}

void ParticipantWalkTest::TearDown() {
  server.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

int ParticipantWalkTest::walk(const std::string& script) {
  const auto file = folder / "walk.txt";
  std::ofstream(file) << script;
  const std::string base = server->baseURL();
  const std::string environment =
      "VELM_DATA_DIR='" + (folder / "phone").string() + "' VELM_API_BASE_URL=" + base +
      "/api/ VELM_DEVELOPMENT_BASE_URL=" + base + "/api/ VELM_STUDY_ACCESS_CODE=" + accessCode +
      " VELM_IMAGE_QUALITY_URL=" + base + "/quality/ VELM_IMAGE_QUALITY_USER=demo VELM_IMAGE_QUALITY_SECRET=demo" +
      " VELM_WEATHER_BASE_URL=" + base + "/weather/ VELM_WEATHER_API_KEY=demo VELM_LOCATION=51.5,-0.12";
  FILE* program = popen((environment + " '" + std::string(VELM_APP_PROGRAM) + "' --script '" + file.string() + "' 2>&1")
                            .c_str(),
                        "r");
  if (!program) return -1;
  output.clear();
  char buffer[4096];
  while (const std::size_t read = fread(buffer, 1, sizeof buffer, program)) output.append(buffer, read);
  const int status = pclose(program);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ParticipantWalkTest::picture(const std::string& step) const {
  return testing_support::snapshotPath(folder, "walk-" + step).string();
}

std::string ParticipantWalkTest::screenAfter(const std::string& after) const {
  const auto start = output.find("> " + after + "\n");
  if (start == std::string::npos) return "";
  const auto end = output.find("\n> ", start + 1);
  return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool ParticipantWalkTest::waitForApproval(const std::string& email, const std::string& password) const {
  httplib::Client client("127.0.0.1", server->port());
  const auto signedIn = client.Post("/api/qir/authenticate",
                                    nlohmann::json{{"email", email}, {"password", password}}.dump(), "application/json");
  if (!signedIn || signedIn->status != 200) return false;
  const auto reply = nlohmann::json::parse(signedIn->body, nullptr, false);
  if (!reply.contains("data") || !reply["data"].contains("authToken")) return false;
  const httplib::Headers bearer{{"Authorization", "Bearer " + reply["data"]["authToken"].get<std::string>()}};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (const auto status = client.Get("/api/patient/getPatientStudyStatus", bearer); status && status->status == 200) {
      const auto body = nlohmann::json::parse(status->body, nullptr, false);
      if (body.contains("data") && body["data"].value("status", std::string()) == "ENROLLED") return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string signUpThroughScreeningScript(const WalkingParticipant& who, const StepPicture& picture) {
  return "wait-for #logInButton\n"
         "snapshot " + picture("01-sign-in") + "\n"
         "tap #signUpButton\n"
         "wait-for #firstNameTextField\n"
         "type #firstNameTextField " + who.firstName + "\n"
         "type #lastNameTextField " + who.lastName + "\n"
         "tap #ageBtn\n"
         "type #monthField 02281990\n"
         "type #emailTextField " + who.email + "\n"
         "tap #phnFieldBtn\n"
         "type #countryCodeField 5551234567\n"
         "type #passwordTextField " + who.password + "\n"
         "tap #crossBtnOutlt\n"
         "tap #typeOfPatientBtn\n"
         "tap Eczema\n"
         "snapshot " + picture("02-sign-up") + "\n"
         "tap #signUpButton\n"
         "wait-for Email code to\n"
         "tap Email code to\n"
         "wait-for #continueButton\n"
         "tap #continueButton\n"
         "wait-for #otpTextField1\n"
         "type #otpTextField1 2468\n"
         "snapshot " + picture("03-code") + "\n"
         "tap #submitButton\n"
         "wait-for #confirmPassTextField1\n"
         "type #passcodeTextField1 2580\n"
         "type #confirmPassTextField1 2580\n"
         "tap #setButton\n"
         "wait-for Demo Eczema Study\n"
         "snapshot " + picture("04-study-list") + "\n"
         "tap Continue\n"
         "wait-for Proceed\n"
         "tap Proceed\n"
         "wait-for Demo item S1\n"
         "tap Yes\n"
         "tap Next\n"
         "wait-for Demo item S2\n"
         "tap 1 to 5 years\n"
         "tap Next\n"
         "wait-for Demo item S3\n"
         "tap Arms or hands\n"
         "tap Body\n"
         "tap Next\n"
         "wait-for Demo item S4\n"
         "type #blankTextField A moisturiser twice a day\n"
         "done\n"
         "tap Next\n"
         "wait-for Demo item S5\n"
         "tap A lot\n"
         "snapshot " + picture("05-screening") + "\n"
         "tap Submit\n"
         "wait-for We will review your answers\n"
         "snapshot " + picture("06-screening-outcome") + "\n"
         "tap #yesBtn\n"
         "wait-for #continueBtn\n"
         "tap #continueBtn\n"
         "wait-for Face and Neck\n"
         "snapshot " + picture("07-body-parts") + "\n"
         "tap Arms and Hands\n"
         "wait-for [Camera]\n"
         "alert Camera\n"
         "wait-for Take Picture\n"
         "tap Take Picture\n"
         "wait-for Use Photo\n"
         "tap Use Photo\n"
         "wait-for Please choose your second photo\n"
         "snapshot " + picture("08-screening-photo") + "\n"
         "tap DONE\n"
         "wait-for We will review your answers and photos.\n"
         "snapshot " + picture("09-waiting") + "\n";
}

std::string approvedToConsentScript(const StepPicture& picture) {
  return "type #passcodeTextField1 2580\n"
         "tap #submitBtn\n"
         "wait-for Approved\n"
         "snapshot " + picture("10-approved") + "\n"
         "tap Approved\n"
         "wait-for Congratulations\n"
         "snapshot " + picture("11-congratulations") + "\n"
         "tap Continue\n"
         "wait-for This is a demo of the study app\n"
         "snapshot " + picture("12-description") + "\n"
         "tap Next\n"
         "wait-for #signatureView\n"
         "draw #signatureView\n"
         "snapshot " + picture("13-consent-signed") + "\n"
         "tap Submit\n"
         "wait-for Participant Information survey\n"
         "snapshot " + picture("14-participant-information-gate") + "\n";
}

}  // namespace e2e
