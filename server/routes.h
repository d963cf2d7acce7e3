#pragma once

#include <string>
#include <vector>

#include "server/handlers.h"
#include "server/sent_values.h"

namespace study_server {

// One path the server answers. A path of a numbered kind is the prefix the number (and, for
// `numberAndText`, "/" and a text) follows; a `text` path is followed by one segment of any text.
struct Route {
  enum class Shape { exact, number, numberAndText, text };
  std::string method;
  std::string path;
  Shape shape;
  bool signedIn;
  Handler handler;
  // Whether the handler reads or writes the study's state, and so runs under its lock.
  bool sharesState = true;
  // The kind of record whose pictures and recordings the call carries: each is checked whole and
  // written to its file before the handler runs, with the lock let go, so it holds nobody else.
  const char* media = nullptr;
  // Whether only an enrolled participant's screens send it (diaries, surveys, health days,
  // medicines, adverse events, the body map): anyone else is refused before the handler runs.
  bool enrolledOnly = false;
  // The form a recording route takes its members from: the handler sees only those.
  const RecordingForm* form = nullptr;
};

// The app's calls, under "/api/".
const std::vector<Route>& apiRoutes();
// The outside services, each path whole.
const std::vector<Route>& serviceRoutes();

}  // namespace study_server
