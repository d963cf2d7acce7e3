/*
 * Holds one JSON tree in memory, backed by database.json, and answers reads from it. Every access
 * goes through `tree()`, which loads the file again when the data root changed. Writes are applied
 * to the file's current content, and the result becomes the tree in memory.
 */
#include "platform/cloud/database.h"

#include "platform/cloud/cloud_folder.h"
#include "platform/foundation/run_loop.h"

namespace platform {

namespace {

int reads = 0;

CloudFolder& databaseFolder() {
  static CloudFolder folder("database.json");
  return folder;
}

nlohmann::json& tree() {
  static nlohmann::json root;
  if (databaseFolder().rootChanged()) {
    root = databaseFolder().load();
    reads = 0;
  }
  return root;
}

nlohmann::json::json_pointer pointer(const std::string& path) {
  nlohmann::json::json_pointer result;
  std::size_t start = 0;
  while (start <= path.size()) {
    // Empty segments are skipped, so "/a//b/" and "a/b" both give the pointer /a/b, and an empty
    // path points at the whole tree. The last segment ends at the size of the path, and the next
    // start lies past it, which ends the loop.
    const auto end = std::min(path.find('/', start), path.size());
    if (end > start) result /= path.substr(start, end - start);
    start = end + 1;
  }
  return result;
}

}  // namespace

DatabaseReference DatabaseReference::child(const std::string& name) const {
  return DatabaseReference(path_.empty() ? name : path_ + "/" + name);
}

void DatabaseReference::observeSingleEvent(std::function<void(const nlohmann::json& value)> completion) const {
  ++reads;
  const auto& root = tree();
  const auto at = pointer(path_);
  // `at()` throws for a missing path, hence the test first. The value is a copy, so a later write
  // does not alter what the completion gets.
  nlohmann::json value = root.is_object() && root.contains(at) ? root.at(at) : nlohmann::json(nullptr);
  RunLoop::main().post([value = std::move(value), completion = std::move(completion)] {
    if (completion) completion(value);
  });
}

Database& Database::database() {
  static Database shared;
  return shared;
}

void Database::setValue(const std::string& path, nlohmann::json value) {
  auto& root = tree();
  // With what is stored now: another process may share the data folder.
  databaseFolder().update([&](nlohmann::json& stored) {
    // A pointer can create missing levels only below an object, not below a stored text or number.
    if (!stored.is_object()) stored = nlohmann::json::object();
    stored[pointer(path)] = value;
    root = stored;
  });
}

int Database::readCount() {
  tree();
  return reads;
}

void Database::reset() {
  tree() = nlohmann::json::object();
  reads = 0;
  databaseFolder().save(tree());
}

}  // namespace platform
