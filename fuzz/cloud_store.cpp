// The cloud stand-in's files on any bytes, read as the next launch reads them: the chat's
// documents, the realtime database and the signed-in user load as some values or as none, and a
// damaged file is set aside rather than read.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/support/harness.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/database.h"
#include "platform/cloud/firestore.h"
#include "platform/foundation/app_folders.h"
#include "platform/foundation/run_loop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& sandbox = velm_fuzz::Sandbox::shared();
  const auto root = sandbox.root();
  const auto elsewhere = root / "elsewhere";
  // The stand-ins read their files again when the data root changes, as at a launch.
  platform::AppFolders::setDataRoot(elsewhere);
  platform::Firestore::documents("chatrooms/u1/messages");
  platform::Database::readCount();
  platform::Auth::auth();
  std::filesystem::remove_all(root / "Library" / "cloud");
  for (const char* name : {"firestore.json", "database.json", "auth.json"}) {
    sandbox.writeFile(std::filesystem::path("Library") / "cloud" / name, velm_fuzz::textOf(data, size));
  }
  platform::AppFolders::setDataRoot(root);

  for (const auto& document : platform::Firestore::documents("chatrooms/u1/messages")) {
    velm_fuzz::require(document.documentID.size() <= size, "a document comes from the file");
  }
  platform::DatabaseReference("users/u1").observeSingleEvent([](const nlohmann::json&) {});
  if (const auto user = platform::Auth::auth().currentUser()) {
    velm_fuzz::require(user->uid.size() <= size, "the user comes from the file");
  }
  platform::RunLoop::main().runUntilIdle();
  return 0;
}
