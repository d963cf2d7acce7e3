#include "platform/ui/hosts/application_main.h"

// The app's delegate comes with its first screens; until then the launch finds no scene and the
// host says so.
int main(int argc, char** argv) { return platform::UIApplicationMain(argc, argv, nullptr); }
