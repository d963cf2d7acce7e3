#pragma once

#include <string>
#include <vector>

#include "src/network/idempotency_key.h"
#include "src/network/kept_things.h"

namespace testing_support {

// The words `owner` is owed, as the participant reads them, then their OK on them.
inline std::vector<std::string> readOwedWordsAndTapOK(app::KeptThings& store, const app::KeptThings::Owner& owner) {
  const std::vector<app::OwedWords> owed = store.owedTo(owner);
  store.seen(owed);
  std::vector<std::string> words;
  for (const app::OwedWords& one : owed) words.push_back(one.whole());
  return words;
}

// The same for the participant signed in now.
inline std::vector<std::string> readOwedWordsAndTapOK() {
  return readOwedWordsAndTapOK(*app::KeptThings::shared(), app::KeptThings::currentOwner());
}

}  // namespace testing_support
