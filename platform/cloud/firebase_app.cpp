/*
 * Keeps the options of the last configuration and counts the configurations since the last reset;
 * each one also has the file store serve downloads, once the new options are in place.
 */
#include "platform/cloud/firebase_app.h"

#include "platform/cloud/storage.h"

namespace platform {

namespace {
int configured = 0;
FirebaseOptions& current() {
  static FirebaseOptions options;
  return options;
}
}  // namespace

void FirebaseApp::configure(FirebaseOptions options) {
  ++configured;
  current() = std::move(options);
  Storage::serveDownloads();
}
bool FirebaseApp::isConfigured() { return configured > 0; }
int FirebaseApp::configureCount() { return configured; }
const FirebaseOptions& FirebaseApp::options() { return current(); }
void FirebaseApp::reset() {
  configured = 0;
  current() = FirebaseOptions{};
}

}  // namespace platform
