#pragma once

#include <string>

namespace platform {

// The cloud project the app talks to: where its file store keeps objects and how their download
// addresses read. The app names its project and bucket when it configures.
struct FirebaseOptions {
  std::string projectID;
  std::string storageBucket;
  // Download addresses are this, then "v0/b/<bucket>/o/<object path, percent-encoded>?alt=media".
  // The file store answers them itself, in this process (see `Storage`): nothing leaves the
  // machine, and an address stored in a message still opens in a later run.
  std::string storageDownloadBaseURL = "https://cloud-files.localhost/";
};

// The cloud SDK's default app. Configuring twice is a fault on the phone; here it is counted so
// tests can see the launch does it once.
class FirebaseApp {
 public:
  static void configure(FirebaseOptions options = {});
  static bool isConfigured();
  static int configureCount();
  // The options of the last configuration, the defaults before any.
  static const FirebaseOptions& options();
  static void reset();
};

}  // namespace platform
