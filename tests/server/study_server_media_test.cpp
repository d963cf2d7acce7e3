// Pictures and recordings: each checked whole, outside the lock, before anything is stored; each
// counted toward what its participant stores; and kept with the record that names it or not at all.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/graphics/image.h"
#include "platform/media/camera_feed.h"
#include "platform/security/base64.h"
#include "tests/server/study_server_fixture.h"

// After cstdio: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

namespace study_server_test {
namespace {

using nlohmann::json;

std::string base64(const std::string& bytes) { return platform::base64Encode(platform::Data(bytes.begin(), bytes.end())); }

std::string jpegBytes() {
  const auto bytes = platform::base64Decode(StudyServerTest::photoBase64()).value();
  return std::string(bytes.begin(), bytes.end());
}

std::string pngBytes(std::size_t width = 64, std::size_t height = 48) {
  const platform::Data png = platform::UIImage::withCGImage(platform::generatedCameraFrame(width, height))->pngData();
  return std::string(png.begin(), png.end());
}

// A JPEG's header alone, its frame saying 65,535 x 65,535 pixels.
std::string headerOnlyHugeJpeg() {
  std::string jpeg = jpegBytes();
  const auto frame = jpeg.find("\xFF\xC0");
  jpeg.replace(frame + 5, 4, "\xFF\xFF\xFF\xFF");
  return jpeg.substr(0, jpeg.find("\xFF\xDA"));
}

// A recording whose header declares ten hours, whatever its sound holds: the movie's and each
// track's declared length rewritten.
std::string declaringTenHours(std::string recording) {
  for (const char* box : {"mvhd", "mdhd"}) {
    for (std::size_t at = recording.find(box); at != std::string::npos; at = recording.find(box, at + 4)) {
      const bool wide = recording[at + 4] == 1;
      const std::size_t scaleAt = at + 4 + 4 + (wide ? 16 : 8);
      std::uint64_t scale = 0;
      for (int i = 0; i < 4; ++i) scale = scale << 8 | static_cast<unsigned char>(recording[scaleAt + i]);
      const std::uint64_t duration = scale * 36'000;
      const int width = wide ? 8 : 4;
      for (int i = 0; i < width; ++i) recording[scaleAt + 4 + i] = static_cast<char>(duration >> (8 * (width - 1 - i)));
    }
  }
  return recording;
}

class StudyServerMediaTest : public StudyServerTest {
 protected:
  std::vector<std::string> filesOnDisk() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "files")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> fileRows() {
    std::lock_guard guard(server->state().lock());
    std::vector<std::string> names;
    for (const auto& row : server->state().database().query("SELECT stored_name FROM files ORDER BY stored_name")) {
      names.push_back(study_server::textOf(row[0]));
    }
    return names;
  }
  httplib::Result uploadRecording(const std::string& bytes) {
    httplib::Client client("127.0.0.1", server->port());
    return client.Post("/api/userVoiceDiary/qirUploadUserVoice", {{"Authorization", "Bearer " + token}},
                       httplib::MultipartFormDataItems{{"title", "Evening itch", "", ""},
                                                       {"file", bytes, "1765600000000.m4a", "application/octet-stream"}});
  }
};

TEST_F(StudyServerMediaTest, WhatIsNotAWholePictureOrRecordingIsRefusedAndNothingIsStored) {
  signUp();
  enrol(false);
  // The consent's signature is the one file before.
  const auto signature = filesOnDisk();
  const auto signatureRow = fileRows();
  const std::string notAPhoto = "The photo could not be read as a picture. Please take or choose another photo.";
  const std::string notARecording = "The recording could not be read. Please record it again.";
  const std::string html = "<html><script>alert(document.cookie)</script></html>";
  const std::string jpeg = jpegBytes();
  const std::vector<RefusedCall> refused = {
      {"a JPEG signature followed by HTML", "/api/suggestionTicket/saveSuggestionTicket",
       {{"title", "Rash"}, {"attachment", base64("\xFF\xD8\xFF\xE0" + html)}}, notAPhoto},
      {"a PNG with HTML after its end", "/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy",
       {{"title", "Arm"}, {"photo", base64(pngBytes() + html)}}, notAPhoto},
      {"a JPEG with HTML after its end", "/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy",
       {{"title", "Arm"}, {"photo", base64(jpeg + html)}}, notAPhoto},
      {"a JPEG cut short", "/api/affectedAreaImage/saveAffectedAreaImage",
       {{"description", "front_head"}, {"partImage", base64(jpeg.substr(0, jpeg.size() / 2))}, {"studyId", "1"}}, notAPhoto},
      {"a JPEG header of 65,535 x 65,535 pixels", "/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy",
       {{"title", "Leg"}, {"photo", base64(headerOnlyHugeJpeg())}}, notAPhoto},
      {"a screening photograph of nine bytes", "/api/images/save-part-image",
       {{"description", "Back"}, {"partImage", "/9j/AAAAAAAA"}}, notAPhoto},
      {"a voice note of \"ftyp\" and HTML", "/api/userVoiceDiary/uploadUserVoice/",
       {{"title", "Itch"}, {"voice", base64(std::string("\0\0\0\x18" "ftypM4A ", 12) + html)}}, notARecording},
      {"a whole recording with HTML after its end", "/api/userVoiceDiary/uploadUserVoice/",
       {{"title", "Itch"}, {"voice", base64(recordingBytes(1) + html)}}, notARecording},
  };
  expectRefused(refused);
  const auto recorded = uploadRecording(std::string("\0\0\0\x18" "ftypM4A ", 12) + html);
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->status, 400);
  EXPECT_EQ(json::parse(recorded->body)["error"]["message"], notARecording);
  EXPECT_EQ(filesOnDisk(), signature);
  EXPECT_EQ(fileRows(), signatureRow);
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["userImageCount"], 0) << "no screening photograph counted";

  // Whole pictures and recordings are kept, each under its own kind.
  data("POST", "/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy", {{"title", "Arm"}, {"photo", base64(pngBytes())}});
  EXPECT_TRUE(data("GET", "/api/userPhotoDiary/getUserPhotoDiaries")[0]["filename"].get<std::string>().ends_with(".png"));
  const auto kept = uploadRecording(recordingBytes(3));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 200) << kept->body;
  EXPECT_EQ(data("GET", "/api/userVoiceDiary/getUserVoiceDiaries/1")[0]["duration"], 3);
  EXPECT_EQ(filesOnDisk(), fileRows());
  EXPECT_EQ(fileRows().size(), 3u) << "the consent's signature, the picture and the recording";
}

// A recording's length is what its sound holds, not what its header declares.
TEST_F(StudyServerMediaTest, ARecordingIsListedAsLongAsItsSoundWhateverItsHeaderDeclares) {
  signUp();
  enrol(false);
  const auto kept = uploadRecording(declaringTenHours(recordingBytes(5)));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 200) << kept->body;
  EXPECT_EQ(data("GET", "/api/userVoiceDiary/getUserVoiceDiaries/1")[0]["duration"], 5);
}

// The console tells an upload by the bytes its form's parts brought, never "0B in".
TEST_F(StudyServerMediaTest, TheConsoleLogsAnUploadByTheSizeOfItsParts) {
  signUp();
  enrol(false);
  const std::string recording = recordingBytes(5);
  ASSERT_EQ(uploadRecording(recording)->status, 200);
  const std::string logged = "POST /api/userVoiceDiary/qirUploadUserVoice 200 " +
                             std::to_string(recording.size() + std::string("Evening itch").size()) + "B in, ";
  EXPECT_NE(console.find(logged), std::string::npos) << console;
}

// Every colour space a JPEG may be kept in reads as a picture: the camera's, grey, RGB as it is,
// and the printing inks of a picture saved from a print program.
TEST_F(StudyServerMediaTest, AJpegInAnyColourSpaceIsKept) {
  signUp();
  enrol(false);
  const struct {
    const char* what;
    J_COLOR_SPACE given, kept;
  } pictures[] = {{"YCbCr", JCS_RGB, JCS_YCbCr},
                  {"grey", JCS_GRAYSCALE, JCS_GRAYSCALE},
                  {"RGB", JCS_RGB, JCS_RGB},
                  {"CMYK", JCS_CMYK, JCS_CMYK},
                  {"YCCK", JCS_CMYK, JCS_YCCK}};
  for (const auto& [what, given, kept] : pictures) {
    EXPECT_EQ(call("POST", "/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy",
                   {{"title", what}, {"photo", base64(encodedJpeg({.width = 32, .height = 24, .given = given, .kept = kept}))}})
                  ->status,
              200)
        << what;
  }
  EXPECT_EQ(data("GET", "/api/userPhotoDiary/getUserPhotoDiaries").size(), 5u);
}

// With every decoding turn taken, a photo diary and a consent wait for one without holding the
// lock: another participant is answered meanwhile.
TEST_F(StudyServerMediaTest, PicturesOfEveryKindWaitForADecodingTurnWithTheLockLetGo) {
  signUp();
  data("POST", "/api/answers/save", {{"forward", "NONE"}, {"studyId", "1"}});
  for (const char* answer : screeningAnswers) {
    data("POST", "/api/answers/save", {{"forward", "TRUE"}, {"answer", answer}, {"studyId", "1"}});
  }
  const std::string mine = token;
  signUp("other@example.org");
  const std::string other = token;
  const std::string photo = photoBase64();
  const struct {
    const char* what;
    const char* path;
    json body;
  } waiting[] = {
      // The consent first: a photo diary is an enrolled participant's.
      {"a consent's signature", "/api/consent/saveUserConsent",
       {{"age", ""}, {"parentName", ""}, {"patientName", "Dana Demo"}, {"parentSignature", ""}, {"patientSignature", photo}}},
      {"a photo diary", "/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy", {{"title", "Arm"}, {"photo", photo}}},
  };
  study_server::DecodingTurns& turns = server->state().pictureTurns();
  for (const auto& [what, path, body] : waiting) {
    PictureTurnsHeld held(turns);
    auto saved = std::async(std::launch::async, [&, path = path, body = body] {
      httplib::Client client("127.0.0.1", server->port());
      return client.Post(path, {{"Authorization", "Bearer " + mine}}, body.dump(), "application/json");
    });
    // Either it waits for its turn, or it went by without one.
    while (turns.waiting() == 0 && saved.wait_for(std::chrono::milliseconds(1)) == std::future_status::timeout) {
    }
    token = other;
    EXPECT_EQ(call("POST", "/api/users/getAccountSettingData")->status, 200) << what << ": another participant is answered";
    EXPECT_EQ(saved.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << what << " waits for its turn";
    held.release();
    const auto reply = saved.get();
    ASSERT_TRUE(reply) << what;
    EXPECT_EQ(reply->status, 200) << what << ": " << reply->body;
  }
  token = mine;
  EXPECT_EQ(data("GET", "/api/userPhotoDiary/getUserPhotoDiaries").size(), 1u);
  EXPECT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "ENROLLED");
}

// Files count toward what a participant stores: past it, a recording or a photo diary is refused
// with the reason and leaves neither its file nor its row.
TEST_F(StudyServerMediaTest, StoredFilesCountTowardTheParticipantsBound) {
  participantStorageBytes = 24 * 1024;
  restart();
  signUp();
  enrol(false);
  const std::string photo = base64(pngBytes());
  std::optional<std::string> refusal;
  int kept = 0;
  for (int upload = 0; upload < 20 && !refusal; ++upload) {
    const auto reply = call("POST", "/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy", {{"title", "Arm"}, {"photo", photo}});
    ASSERT_TRUE(reply);
    if (reply->status == 200) {
      ++kept;
    } else {
      EXPECT_EQ(reply->status, 400) << reply->body;
      refusal = json::parse(reply->body)["error"]["message"];
    }
  }
  EXPECT_EQ(refusal, "You have stored as much as the study keeps for one participant. Please contact the study team.");
  EXPECT_GE(kept, 2);
  EXPECT_EQ(data("GET", "/api/userPhotoDiary/getUserPhotoDiaries").size(), static_cast<std::size_t>(kept));
  // A recording refused by the bound keeps neither its row nor its file.
  const auto recorded = uploadRecording(recordingBytes(2));
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->status, 400);
  EXPECT_TRUE(data("GET", "/api/userVoiceDiary/getUserVoiceDiaries/1").empty());
  EXPECT_EQ(fileRows().size(), static_cast<std::size_t>(kept) + 1) << "the refused ones keep no row, beside the signature";
  EXPECT_EQ(filesOnDisk(), fileRows()) << "and no file";

  // Another participant's room is their own.
  signUp("other@example.org");
  enrol(false);
  EXPECT_EQ(uploadRecording(recordingBytes(2))->status, 200);
}

// A new photograph given to an adverse event through its questionnaire takes the place of the
// one before: that one's row and file go.
TEST_F(StudyServerMediaTest, AnAdverseEventUpdatedWithANewPhotographKeepsOnlyTheNewOne) {
  signUp();
  enrol();
  const auto before = fileRows();
  const auto report = [this](const json& eventId, const std::string& forward, const std::string& answer,
                             const std::string& image = "") {
    return data("POST", "/api/adverseEventAnswers/save",
                {{"adverseEventId", eventId.dump()}, {"forward", forward}, {"answer", answer}, {"image1", image},
                 {"image2", ""}, {"taskId", "0"}, {"update", "false"}, {"studyId", "1"}});
  };
  const json eventId = report(0, "NONE", "")["adverseEventId"];
  const auto answerAll = [&](const std::string& picture) {
    for (const char* answer : {"Itchy rash on both wrists", "2026-01-05", "Mild", "No"}) report(eventId, "TRUE", answer);
    report(eventId, "TRUE", "yes", picture);
  };
  answerAll(photoBase64());
  const auto first = fileRows();
  ASSERT_EQ(first.size(), before.size() + 1);
  // Opened again once finished, it starts at its first question.
  report(eventId, "NONE", "");
  platform::CameraFeed::shared().useGeneratedFrame(80, 60);
  answerAll(platform::base64Encode(platform::CameraFeed::shared().nextPhoto().value()));
  const auto second = fileRows();
  EXPECT_EQ(second.size(), first.size()) << "the old photograph's row is gone";
  EXPECT_NE(second, first);
  EXPECT_EQ(filesOnDisk(), second) << "and its file";
}

}  // namespace
}  // namespace study_server_test
