#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/foundation/property_value.h"

namespace platform {

// The app's preferences store: typed values by key, kept in a private file in the library folder
// and read back on the next start. Bytes, and any value over a few kilobytes, are kept out of
// that file, each raw in its own file beside it, and read from there when asked for; so a stored
// photograph costs neither the start nor the saving of a small setting.
// Changes are saved together once the main loop has run the work queued before them, and at once
// by `synchronize`, on entering the background and at exit. One that could not be saved stays
// marked and is tried again with the next change and by `synchronize`. A file that cannot be read
// for now is left alone and read again at the next use, and changes made meanwhile go over its
// values. When the library folder cannot be made, the values live in memory only.
class UserDefaults {
 public:
  // The one store. It reads its file on first use after start or after `resetStandard()`.
  static UserDefaults& standard();
  // Forgets what the standard store holds in memory, unsaved changes included, as a crash would,
  // so that its next use reads the file again from the current data root. For tests; references
  // to `standard()` stay valid.
  static void resetStandard();

  void set(PropertyValue value, const std::string& key);
  void removeObject(const std::string& key);
  // Saves the changes that are not saved yet, at once. Answers whether every change is now saved.
  bool synchronize();

  // The value as stored, of whatever type.
  std::optional<PropertyValue> object(const std::string& key);

  // The readers convert as the platform does. `boolForKey`: a Bool; a number is true when not
  // zero; a text is true when, after blanks, a sign and zeros, it starts with Y, y, T, t or a
  // digit 1-9 ("YES", "true", "1"); otherwise false.
  bool boolForKey(const std::string& key);
  // A number (a double truncated, a Bool as 0 or 1) or the leading decimal integer of a text;
  // otherwise 0.
  std::int64_t integerForKey(const std::string& key);
  // A number or the leading decimal number of a text; otherwise 0.
  double doubleForKey(const std::string& key);
  // A text, or the decimal text of a number (a Bool reads "1" or "0"); none for other types.
  std::optional<std::string> stringForKey(const std::string& key);
  std::optional<Data> dataForKey(const std::string& key);
  std::optional<PropertyValue::Array> arrayForKey(const std::string& key);
  std::optional<PropertyValue::Dictionary> dictionaryForKey(const std::string& key);

 private:
  // Where a value lives on disk when it has its own file: the file's name in the values folder
  // and the tag that says how its bytes read back.
  struct ValueFile {
    std::string tag;
    std::string name;
  };
  struct Entry {
    // None while the value is only in its file.
    std::optional<PropertyValue> value;
    // The file the saved store refers to for this value, if any.
    std::optional<ValueFile> file;
  };

  UserDefaults() = default;
  // The value, or nullptr; a value kept in its own file is read into `loaded`.
  const PropertyValue* find(const std::string& key, std::optional<PropertyValue>& loaded);
  void loadIfNeeded();
  // `value` none removes the key.
  void change(const std::string& key, std::optional<PropertyValue> value);
  void scheduleSave();
  bool saveUnsaved();
  std::filesystem::path valuesFolder() const;
  std::optional<PropertyValue> readValueFile(const ValueFile& file) const;
  void removeFilesOtherThan(const std::map<std::string, Entry>& referenced) const;

  std::mutex mutex_;
  bool located_ = false;
  // None when the values live in memory only.
  std::optional<std::filesystem::path> file_;
  bool loaded_ = false;
  std::map<std::string, Entry> values_;
  // Keys changed or removed since the last save.
  std::set<std::string> unsaved_;
  // Files of replaced or removed values, deleted once the saved store no longer names them.
  std::vector<std::string> obsoleteFiles_;
  std::atomic<bool> saveScheduled_ = false;
};

}  // namespace platform
