#include "platform/cloud/firebase_app.h"

namespace platform {

namespace {
int configured = 0;
}  // namespace

void FirebaseApp::configure() { ++configured; }
bool FirebaseApp::isConfigured() { return configured > 0; }
int FirebaseApp::configureCount() { return configured; }
void FirebaseApp::reset() { configured = 0; }

}  // namespace platform
