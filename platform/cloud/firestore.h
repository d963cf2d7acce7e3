#pragma once

#include <memory>

namespace platform {

// The cloud document store. The app only makes the default instance at launch and lets it go;
// the number made is kept for tests.
class Firestore {
 public:
  static std::shared_ptr<Firestore> firestore();
  static int instancesMade();
  static int instancesAlive();
  static void reset();

  ~Firestore();

 private:
  Firestore() = default;
};

}  // namespace platform
