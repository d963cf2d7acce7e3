// Held apart from the server's own tests, which share its HTTP library: velm-study-server as a
// process of its own, asked through libcurl for a page, a JSON answer and a POST's answer with
// ranges past the end, empty, reversed, huge and many, answers each whole and is still running.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/study_server_process.h"

namespace study_server_test {
namespace {

// A call that fails leaves the status at 0, which no HTTP answer carries, so a lost server can't
// pass for a reply.
struct Fetched {
  long status = 0;
  std::string headers;
  std::string body;
};

// Takes both the body and the header lines, each into the string given as `into`. The data has no
// terminating null, so its length is passed on. libcurl aborts the transfer when the count
// returned differs from the one it handed over.
std::size_t appended(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

// One call with libcurl; the status 0 when it failed.
Fetched fetched(const std::string& url, const std::string& range, const char* postBody) {
  Fetched reply;
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  // An empty range sends no Range header at all, which is how the test gets the whole answer to
  // compare with.
  if (!range.empty()) headers = curl_slist_append(headers, ("Range: " + range).c_str());
  headers = curl_slist_append(headers, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 600L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appended);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appended);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
  // Setting the body turns the call into a POST; without it libcurl sends a GET. libcurl keeps
  // only the pointer, so the body must outlive the transfer.
  if (postBody) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody);
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  // The list is freed only now because the handle refers to it while the transfer runs.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

TEST(StudyServerRangesProcessTest, TheProgramAnswersEveryRangeWholeAndStaysUp) {
  std::random_device random;
  const auto folder = std::filesystem::temp_directory_path() / ("velm-ranges-" + std::to_string(random()));
  testing_support::StudyServerProcess server(testing_support::studyServerProgram(), folder, {});
  ASSERT_TRUE(server.start()) << server.console();

  // Builds a thousand ranges of one byte each: "bytes=0-0,1-1,2-2" and so on to "999-999".
  std::string many = "bytes=0-0";
  for (int byte = 1; byte < 1000; ++byte) many += "," + std::to_string(byte) + "-" + std::to_string(byte);
  // The fourth range ends beyond what 64 bits hold, and the fifth starts at 2^64 - 1, the largest
  // unsigned 64-bit value.
  const std::vector<std::string> ranges{"bytes=5000-6000", "bytes=", "bytes=10-5", "bytes=0-99999999999999999999999",
                                        "bytes=18446744073709551615-", many};
  const struct {
    const char* what;
    const char* path;
    const char* postBody;
  } answers[] = {
      {"a page", "/pages/terms-and-conditions", nullptr},
      {"a JSON answer", "/api/kestrin/instructionsForPhotograph", nullptr},
      {"a POST's answer", "/api/qir/authenticate", R"({"email":"nobody@example.org","password":"Secret#12"})"},
  };
  for (const auto& [what, path, postBody] : answers) {
    const Fetched whole = fetched(server.baseURL() + path, "", postBody);
    // Without this, a server that never answered would match itself: status 0 and an empty body on
    // both sides.
    ASSERT_NE(whole.status, 0) << what;
    for (const std::string& range : ranges) {
      const Fetched reply = fetched(server.baseURL() + path, range, postBody);
      // Cut to 40 characters, as the list of a thousand ranges would swamp the message.
      const std::string asked = what + (": " + range.substr(0, 40));
      EXPECT_EQ(reply.status, whole.status) << asked;
      EXPECT_EQ(reply.body, whole.body) << asked;
      EXPECT_EQ(reply.headers.find("Content-Range"), std::string::npos) << asked << ":\n" << reply.headers;
      // Stops at the first range that ends the process, so the message names that one and not
      // those after it.
      ASSERT_TRUE(server.running()) << asked << ":\n" << server.console();
    }
  }
  EXPECT_EQ(fetched(server.baseURL() + "/pages/privacy-policy", "", nullptr).status, 200);
  // The process has to end before its folder is removed from under it.
  server.stop();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace study_server_test
