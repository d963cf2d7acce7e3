#pragma once

// What the walks of a voice recording kept on the phone share: the steps that record one, and the
// reads of what the phone and the server keep of it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "server/database.h"

namespace e2e {

// From the home tab to My Diary's voice list.
inline const std::vector<std::string> toMyDiary = {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary",
                                                   "wait-for #addVoiceNoteBtn"};

// From My Diary, a voice note titled `title` recorded for eleven seconds and finished.
inline std::vector<std::string> voiceNoteRecorded(const std::string& title) {
  return {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField " + title, "tap #recordButton",
          "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton"};
}

// From a signed-in screen with the side menu, the Logout asked for.
inline const std::vector<std::string> logoutFromTheSideMenu = {"tap #sideMenuBtn", "wait-for #sideTableView",
                                                               "tap Logout"};

// How many voice notes the server keeps for `participant`, by its database in `serverFolder`.
inline std::int64_t storedVoiceNotesOf(const std::filesystem::path& serverFolder, std::int64_t participant) {
  study_server::Database database(serverFolder / "study.sqlite3");
  const auto counted =
      database.query("SELECT COUNT(*) FROM records WHERE kind = 'voiceNote' AND user_id = ?1", {participant});
  return study_server::integerOf(counted.at(0).at(0));
}

// The recordings anywhere on the phone whose data folder is `phoneFolder`, the hidden files (a
// note, the recorder's output) aside.
inline std::vector<std::filesystem::path> recordingsOnThePhone(const std::filesystem::path& phoneFolder) {
  std::vector<std::filesystem::path> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(phoneFolder, ignored)) {
    if (entry.path().extension() == ".m4a" && !entry.path().filename().string().starts_with('.')) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// The bytes a file holds: a recording on the phone or on the server.
inline std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace e2e
