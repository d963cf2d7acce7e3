#pragma once

#include <string>
#include <vector>

#include "platform/foundation/data.h"
#include "src/diaries/recording_file.h"
#include "src/network/records/my_diary_data_model.h"

namespace app {

// Where to look in the study's voice list for a recording kept on the phone whose answer never
// came. The study keeps a recording's bytes as they came, so only an entry holding those very bytes
// proves it stored; a title can be given twice.
struct RecordingSearch {
  // An entry names the file the recording was uploaded as (its own name): the study holds it.
  bool named = false;
  // The addresses of the entries under its title, whose recordings to compare byte for byte.
  std::vector<std::string> addressesToCompare;
  // Whether the list not holding it proves the study lacks it: the voice diary's whole list, for a
  // recording given to the voice diary's call. A flare list shows one day's, and proves nothing.
  bool absenceProvesNotStored = false;
};

// The search for `recording` (its bytes `bytes`) in `listed`, the entries of the voice diary's
// whole list when `wholeDiaryList`, else of a flare list. Only addresses the app may open count.
RecordingSearch searchFor(const KeptRecording& recording, const platform::Data& bytes,
                          const std::vector<MyDiaryModel>& listed, bool wholeDiaryList);

}  // namespace app
