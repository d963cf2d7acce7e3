#pragma once

namespace platform {

// The cloud SDK's default app. Configuring twice is a fault on the phone; here it is counted so
// tests can see the launch does it once.
class FirebaseApp {
 public:
  static void configure();
  static bool isConfigured();
  static int configureCount();
  static void reset();
};

}  // namespace platform
