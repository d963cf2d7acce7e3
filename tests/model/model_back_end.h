#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "src/network/listed_things.h"

namespace model {

// What a participant gives, as the generated walk knows it: one intent of theirs, which the back
// end must come to hold once at most.
enum class Kind { note, area };

// A back end that stores what it accepts and answers reads from it: with keys, as our server (a
// repeat under a key it has seen stores nothing again), or without, as the study's own.
class ModelBackEnd {
 public:
  struct Record {
    std::string participant;
    Kind kind;
    std::string words;
    int intent;
  };

  explicit ModelBackEnd(bool keyed) : keyed_(keyed) {}

  bool keyed() const { return keyed_; }

  // A call recording `words` for `intent` under `key` reaches the back end. With keys, the same
  // key again is a repeat (the same words change nothing) or a correction (other words take the
  // place of the first, as if only they had been sent).
  void record(const std::string& participant, Kind kind, const std::string& words, int intent,
              const std::string& key) {
    if (keyed_ && !key.empty()) {
      if (const auto seen = keysSeen_.find(key); seen != keysSeen_.end()) {
        records_[seen->second].words = words;
        return;
      }
      keysSeen_.emplace(key, records_.size());
    }
    records_.push_back({participant, kind, words, intent});
  }

  // The participant's notes as the notes' list gives them back: an id and the words.
  std::vector<app::ListedThing> notesOf(const std::string& participant) const {
    std::vector<app::ListedThing> listed;
    for (std::size_t index = 0; index < records_.size(); ++index) {
      const Record& record = records_[index];
      if (record.participant == participant && record.kind == Kind::note) {
        listed.push_back({std::to_string(index + 1), record.words});
      }
    }
    return listed;
  }

  std::size_t recordsOf(int intent) const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [intent](const Record& record) { return record.intent == intent; }));
  }

  bool holdsWords(const std::string& participant, const std::string& words) const {
    return std::any_of(records_.begin(), records_.end(), [&](const Record& record) {
      return record.participant == participant && record.words == words;
    });
  }

  const std::vector<Record>& records() const { return records_; }

 private:
  bool keyed_;
  std::vector<Record> records_;
  // Each key's record, by its place.
  std::map<std::string, std::size_t> keysSeen_;
};

}  // namespace model
