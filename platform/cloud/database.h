#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// A location in the realtime database.
class DatabaseReference {
 public:
  explicit DatabaseReference(std::string path = "") : path_(std::move(path)) {}
  DatabaseReference child(const std::string& name) const;
  const std::string& path() const { return path_; }
  // Reads the value once; null when nothing is stored there. Answers on the main queue.
  void observeSingleEvent(std::function<void(const nlohmann::json& value)> completion) const;

 private:
  std::string path_;
};

// The realtime database: one JSON tree kept in the data folder (see `CloudFolder`).
class Database {
 public:
  static Database& database();
  DatabaseReference reference() const { return DatabaseReference(); }
  // Stores the value at the path ("a/b"); for tests and demo data.
  static void setValue(const std::string& path, nlohmann::json value);
  static int readCount();
  static void reset();

 private:
  Database() = default;
};

}  // namespace platform
