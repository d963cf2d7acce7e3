#include "platform/cloud/firestore.h"

namespace platform {

namespace {
int made = 0;
int alive = 0;
}  // namespace

std::shared_ptr<Firestore> Firestore::firestore() {
  ++made;
  ++alive;
  return std::shared_ptr<Firestore>(new Firestore());
}

Firestore::~Firestore() { --alive; }

int Firestore::instancesMade() { return made; }
int Firestore::instancesAlive() { return alive; }
void Firestore::reset() { made = 0; }

}  // namespace platform
