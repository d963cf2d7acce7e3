#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/foundation/property_value.h"

namespace platform {

// The app's preferences store: typed values by key, kept in a private file in the library folder
// and read back on the next start. Every change is saved at once; one that could not be saved
// stays marked and is tried again with the next change and by `synchronize`. A file that cannot
// be read for now is left alone and read again at the next use, and changes made meanwhile go
// over its values. When the library folder cannot be made, the values live in memory only.
class UserDefaults {
 public:
  // The one store. It reads its file on first use after start or after `resetStandard()`.
  static UserDefaults& standard();
  // Forgets what the standard store holds in memory, so that its next use reads the file again
  // from the current data root. For tests; references to `standard()` stay valid.
  static void resetStandard();

  void set(PropertyValue value, const std::string& key);
  void removeObject(const std::string& key);
  // Saves the changes that are not saved yet; the app calls it on entering the background.
  // Answers whether every change is now in the file.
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
  UserDefaults() = default;
  const PropertyValue* find(const std::string& key);
  void loadIfNeeded();
  // `value` none removes the key.
  void change(const std::string& key, std::optional<PropertyValue> value);
  bool saveUnsaved();

  std::mutex mutex_;
  bool located_ = false;
  // None when the values live in memory only.
  std::optional<std::filesystem::path> file_;
  bool loaded_ = false;
  PropertyValue::Dictionary values_;
  // Changes not in the file yet, by key; none marks a removal.
  std::map<std::string, std::optional<PropertyValue>> unsaved_;
};

}  // namespace platform
