/*
 * Keeps typed values by key in memory and saves them as one JSON file plus a folder of files for
 * bytes and long values. Reads and writes go through the one shared store under its mutex, and
 * each use first tries to load the file if that has not succeeded yet. A change only updates the
 * map, marks its key and queues one save on the main loop; that save writes new value files first,
 * then the JSON, and only then deletes the replaced files. A value that has its own file is
 * dropped from memory after a save and read again on each request. The text and number helpers at
 * the top do the encoding and the conversions between types.
 */
#include "platform/foundation/user_defaults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/secure_file.h"

namespace platform {
namespace {

using nlohmann::json;

// The file holds one JSON object; each value is an object with a single member whose name says
// the type, so that Bool, integer and double, and bytes and text, come back as they went in.
// A value kept in its own file is named instead: {"dataFile": name} holds raw bytes,
// {"textFile": name} raw UTF-8, {"valueFile": name} an array or dictionary in this encoding.
// Files of an earlier version held bytes inline as hex ({"data": "00ff"}); they are still read
// and rewritten in this form the first time.
constexpr const char* kFileName = "user_defaults.json";
constexpr const char* kValuesFolderName = "user_defaults.values";
constexpr const char* kDataFileTag = "dataFile";
constexpr const char* kTextFileTag = "textFile";
constexpr const char* kValueFileTag = "valueFile";
// Texts and containers whose encoding is longer stay out of the store's file.
constexpr std::size_t kInlineLimit = 4096;
// The 64-bit number that makes up a name takes 16 hex digits. The format in `newValueFileName` has
// the same width written out, so the two must change together, or `isValueFileName` would refuse
// the store's own names.
constexpr std::size_t kFileNameLength = 16;

// Reads two hex digits per byte, so "00ff" gives the two bytes 0 and 255, and an empty text gives
// no bytes. It throws on bad input, as `decode` does.
Data dataFromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex length");
  Data bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, bytes[i], 16);
    // The end is checked too, because `from_chars` succeeds on a partial match: "0g" reads as 0
    // but stops after one digit.
    if (error != std::errc() || end != hex.data() + 2 * i + 2) throw std::invalid_argument("bad hex");
  }
  return bytes;
}

// JSON has no infinities or NaN; those are kept as text.
json encodeReal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return value;
}

// Undoes `encodeReal`. A JSON number without a fraction is accepted as well, so 3 reads as 3.0. A
// value that is neither a number nor a text throws from `get_ref`.
double decodeReal(const json& value) {
  if (value.is_number()) return value.get<double>();
  const auto& text = value.get_ref<const std::string&>();
  if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  throw std::invalid_argument("bad real");
}

// Declared ahead because `encode` and `encodeDictionary` call each other for nested values.
json encode(const PropertyValue& value);

json encodeDictionary(const PropertyValue::Dictionary& dictionary) {
  json object = json::object();
  for (const auto& [key, member] : dictionary) object[key] = encode(member);
  return object;
}

// Wraps a value in an object whose only member is its type tag: the integer 5 becomes {"integer":
// 5}, and an array holding it becomes {"array": [{"integer": 5}]}. Members of containers are
// tagged in the same way. A new alternative in the value's storage needs an overload here and a
// tag in `decode`.
json encode(const PropertyValue& value) {
  struct Encoder {
    json operator()(bool v) const { return {{"bool", v}}; }
    json operator()(std::int64_t v) const { return {{"integer", v}}; }
    json operator()(double v) const { return {{"real", encodeReal(v)}}; }
    json operator()(const std::string& v) const { return {{"text", v}}; }
    // Reached only for bytes inside an array or dictionary, since `ownFileContents` takes bytes at
    // the top level before it calls `encode`. Hex reading in `decode` is therefore needed for the
    // present form too, not just for earlier files.
    json operator()(const Data& v) const { return {{"data", lowercaseHex(v)}}; }
    json operator()(Date v) const { return {{"date", encodeReal(v.timeIntervalSince1970())}}; }
    json operator()(const PropertyValue::Array& v) const {
      json items = json::array();
      for (const auto& item : v) items.push_back(encode(item));
      return {{"array", std::move(items)}};
    }
    json operator()(const PropertyValue::Dictionary& v) const {
      return {{"dictionary", encodeDictionary(v)}};
    }
  };
  return std::visit(Encoder{}, value.storage());
}

// Far deeper than any preference, and shallow enough that decoding (which recurses) cannot
// exhaust the stack on a hostile file.
constexpr int kMaxNesting = 100;

PropertyValue decode(const json& tagged, int depth);

// Works on the bare object, without its tag. `depth` is that of the dictionary itself, so its
// members are one deeper.
PropertyValue::Dictionary decodeDictionary(const json& object, int depth) {
  if (!object.is_object()) throw std::invalid_argument("not an object");
  PropertyValue::Dictionary dictionary;
  for (const auto& [key, member] : object.items()) dictionary.emplace(key, decode(member, depth + 1));
  return dictionary;
}

// Throws on anything this store did not write.
PropertyValue decode(const json& tagged, int depth) {
  // Top-level values start at depth 1, so a value at depth 100 is still read and one at 101 is
  // refused.
  if (depth > kMaxNesting) throw std::invalid_argument("nested too deeply");
  if (!tagged.is_object() || tagged.size() != 1) throw std::invalid_argument("untagged value");
  const auto member = tagged.begin();
  const std::string& tag = member.key();
  const json& value = member.value();
  if (tag == "bool") return value.get<bool>();
  if (tag == "integer") {
    // `get` would convert silently: a fraction would be cut, and an unsigned number above the
    // signed maximum, such as 9223372036854775808, would come out negative. Both are refused
    // instead.
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() &&
         value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))) {
      throw std::invalid_argument("bad integer");
    }
    return value.get<std::int64_t>();
  }
  if (tag == "real") return decodeReal(value);
  if (tag == "text") return value.get<std::string>();
  if (tag == "data") return dataFromHex(value.get_ref<const std::string&>());
  if (tag == "date") return Date(decodeReal(value));
  if (tag == "array") {
    if (!value.is_array()) throw std::invalid_argument("bad array");
    PropertyValue::Array array;
    for (const auto& item : value) array.push_back(decode(item, depth + 1));
    return array;
  }
  if (tag == "dictionary") return decodeDictionary(value, depth);
  throw std::invalid_argument("unknown tag");
}

// Tells a reference to a file from a value held inline. `decode` does not know these three tags,
// so a reference is valid only at the top level of the store and throws inside a container.
bool isValueFileTag(const std::string& tag) {
  return tag == kDataFileTag || tag == kTextFileTag || tag == kValueFileTag;
}

// Names are ours alone: a name from the file never leaves the values folder.
bool isValueFileName(const std::string& name) {
  // Exactly 16 characters from 0-9 and a-f leave no room for a separator or a dot. Uppercase
  // digits are refused, because `newValueFileName` writes lowercase ones.
  return name.size() == kFileNameLength &&
         std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string newValueFileName() {
  // Each thread seeds its own generator once, so no lock is needed for the names.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  char name[kFileNameLength + 1];
  // Zero padding keeps the length fixed: 255 becomes "00000000000000ff". The buffer has one more
  // character for the terminator.
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(generator()));
  return name;
}

// What a value's own file holds, when it is kept in one; `bytes` may point into the value.
struct OwnFileContents {
  const char* tag;
  std::string_view bytes;
  // Owns the JSON text of a long array or dictionary, which `bytes` then views. It is empty for
  // bytes and text, whose `bytes` view the value itself, so that value must stay unchanged and
  // alive while this is in use.
  std::string encoded;
};

// None when the value belongs in the store's file, whose encoding `inlined` then holds.
std::optional<OwnFileContents> ownFileContents(const PropertyValue& value, json& inlined) {
  // Bytes go to their own file whatever their size, even when there are none. `inlined` is left
  // untouched here and for a long text.
  if (const auto* bytes = value.as<Data>()) {
    return OwnFileContents{kDataFileTag, {reinterpret_cast<const char*>(bytes->data()), bytes->size()}, {}};
  }
  // The size counts bytes, not characters: 4096 stays inline and 4097 moves out.
  if (const auto* text = value.as<std::string>(); text && text->size() > kInlineLimit) {
    return OwnFileContents{kTextFileTag, *text, {}};
  }
  inlined = encode(value);
  if (value.is<PropertyValue::Array>() || value.is<PropertyValue::Dictionary>()) {
    // Containers are measured by their finished JSON, tag included, since that is what they would
    // add to the store's file. An empty array counts as 12 characters, {"array":[]}.
    std::string encoded = inlined.dump();
    if (encoded.size() > kInlineLimit) {
      OwnFileContents contents{kValueFileTag, {}, std::move(encoded)};
      // The view is set only after the text has reached its final member. Returning moves the
      // struct, and a text over 4096 bytes lives on the heap, so its buffer moves along and the
      // view stays valid. With a limit small enough for a string to be kept inside the string
      // object, the view would dangle.
      contents.bytes = contents.encoded;
      return contents;
    }
  }
  return std::nullopt;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trimLeadingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

// Drops blanks, one sign and leading zeros, then judges by the first character left: " +007"
// leaves "7" and is true, "000" leaves nothing and is false, "no" is false.
bool boolFromText(std::string_view text) {
  text = trimLeadingBlanks(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  while (!text.empty() && text.front() == '0') text.remove_prefix(1);
  if (text.empty()) return false;
  const char c = text.front();
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// The leading decimal integer; saturates at the 64-bit limits.
std::int64_t integerFromText(std::string_view text) {
  text = trimLeadingBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::uint64_t magnitude = 0;
  // A negative number may be one larger in magnitude, 9223372036854775808 against
  // 9223372036854775807.
  const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                       : std::uint64_t(std::numeric_limits<std::int64_t>::max());
  for (; !text.empty() && text.front() >= '0' && text.front() <= '9'; text.remove_prefix(1)) {
    const auto digit = static_cast<std::uint64_t>(text.front() - '0');
    // Tests for overflow before multiplying. With the positive limit and 922337203685477580 read
    // so far, a next digit 7 gives (limit - 7) / 10 = 922337203685477580, which fits; a digit 8
    // gives 922337203685477579, so the result saturates.
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<std::int64_t>(magnitude);
  // The magnitude of the smallest integer does not fit a signed 64-bit value, so one is taken off
  // before negating and again after: 9223372036854775808 becomes -9223372036854775807 - 1. Zero is
  // handled apart because taking one off it would wrap.
  return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
}

// Reads the longest number at the start and ignores the rest: "1.5kg" gives 1.5, and a text
// without a leading number gives 0. The result does not depend on the locale.
double doubleFromText(std::string_view text) {
  text = trimLeadingBlanks(text);
  // `from_chars` accepts a minus sign but not a plus.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large saturates to infinity; too small (a negative exponent) reads as zero.
    const std::string_view number(text.data(), static_cast<std::size_t>(end - text.data()));
    // An out-of-range result does not say in which direction, so the sign of the exponent decides:
    // "1e-400" reads as 0 and "-1e400" as minus infinity.
    const auto exponent = number.find_first_of("eE");
    if (exponent != std::string_view::npos && number.substr(exponent + 1).starts_with('-')) return 0;
    return number.starts_with('-') ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
  }
  return error == std::errc() ? value : 0;
}

// Truncates towards zero, clamped to the integer range; NaN reads as 0.
std::int64_t integerFromReal(double value) {
  if (std::isnan(value)) return 0;
  // The bound is 2 to the 63rd, which a double holds exactly, while the largest integer, one less,
  // would be rounded up to it. Hence `>=` here and `<` below, where the bound itself still fits.
  // The cast is undefined for values outside this range.
  if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (value < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// Gives the shortest text that reads back as the same double: 0.1 gives "0.1" and 3.0 gives "3".
// That takes at most 24 characters, so the buffer is large enough.
std::string textFromReal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

}  // namespace

UserDefaults& UserDefaults::standard() {
  // Never destroyed: a save the main loop still holds may run, or be dropped, at any time.
  static UserDefaults& instance = *new UserDefaults;
  return instance;
}

// Value files queued for deletion are forgotten here, not deleted; the next load removes those
// that the store's file does not name. A save already queued on the loop may still run afterwards.
// It then loads the file again and finds nothing to save unless there were new changes.
void UserDefaults::resetStandard() {
  auto& defaults = standard();
  std::lock_guard lock(defaults.mutex_);
  defaults.located_ = false;
  defaults.file_.reset();
  defaults.loaded_ = false;
  defaults.values_.clear();
  defaults.unsaved_.clear();
  defaults.obsoleteFiles_.clear();
  defaults.saveScheduled_ = false;
}

// Needs `file_` to be set. In memory-only mode there is no folder, so callers must have ruled that
// mode out.
std::filesystem::path UserDefaults::valuesFolder() const { return file_->parent_path() / kValuesFolderName; }

// Call with `mutex_` held. It ends in one of three states: no file, where the store counts as
// loaded and lives in memory; unreadable, where `loaded_` stays false and the next use tries
// again; or loaded, with earlier changes merged over the stored values.
void UserDefaults::loadIfNeeded() {
  if (loaded_) return;
  if (!located_) {
    // Set before the search, so a failure to locate the file is not tried again until
    // `resetStandard`.
    located_ = true;
    file_ = SecureFile::locate(kFileName);
  }
  if (!file_) {
    loaded_ = true;
    return;
  }
  std::map<std::string, Entry> stored;
  std::vector<std::string> inlineToMove;
  // The callback builds its results in locals and hands them over at the very end, so an exception
  // halfway leaves `stored` and `inlineToMove` empty instead of half filled.
  const auto outcome = SecureFile::load(*file_, [&stored, &inlineToMove](std::string_view bytes) {
    const json object = json::parse(bytes);
    if (!object.is_object()) throw std::invalid_argument("not an object");
    std::map<std::string, Entry> entries;
    std::vector<std::string> toMove;
    for (const auto& [key, tagged] : object.items()) {
      if (tagged.is_object() && tagged.size() == 1 && isValueFileTag(tagged.begin().key())) {
        const json& name = tagged.begin().value();
        if (!name.is_string() || !isValueFileName(name.get_ref<const std::string&>())) {
          throw std::invalid_argument("bad value file name");
        }
        // Only the reference is kept; the value's file is not opened until the key is asked for.
        entries.emplace(key, Entry{std::nullopt, ValueFile{tagged.begin().key(), name.get<std::string>()}});
        continue;
      }
      PropertyValue value = decode(tagged, 1);
      json inlined;
      // Asks only whether the value belongs in its own file; the contents are thrown away. Inline
      // bytes from an earlier form answer yes and are queued to be moved.
      if (ownFileContents(value, inlined)) toMove.push_back(key);
      entries.emplace(key, Entry{std::move(value), std::nullopt});
    }
    stored = std::move(entries);
    inlineToMove = std::move(toMove);
  });
  // `values_` and `unsaved_` are left as they are, so changes made so far survive until a later
  // attempt succeeds.
  if (outcome == SecureFile::LoadOutcome::unreadable) return;
  loaded_ = true;
  // Must come before the merge, while `stored` names exactly the files that the saved store refers
  // to. The file of a value changed in the meantime has to last until a save has replaced that
  // store.
  removeFilesOtherThan(stored);
  // Changes made while the file could not be read go over what it holds.
  for (const auto& key : unsaved_) {
    // A key in `unsaved_` that is also in `values_` was set and replaces the stored value; one
    // missing from `values_` was removed and is erased from `stored` as well.
    const auto old = stored.find(key);
    if (old != stored.end() && old->second.file) obsoleteFiles_.push_back(old->second.file->name);
    if (const auto changed = values_.find(key); changed != values_.end()) {
      stored.insert_or_assign(key, std::move(changed->second));
    } else if (old != stored.end()) {
      stored.erase(old);
    }
  }
  values_ = std::move(stored);
  if (!inlineToMove.empty()) {
    // Moved out now, so that the next start no longer reads them.
    unsaved_.insert(inlineToMove.begin(), inlineToMove.end());
    // Marking the keys is needed because `saveUnsaved` does nothing when `unsaved_` is empty. If
    // this save fails, they stay marked and go out with a later one.
    saveUnsaved();
  }
}

void UserDefaults::removeFilesOtherThan(const std::map<std::string, Entry>& referenced) const {
  std::set<std::string> names;
  for (const auto& [key, entry] : referenced) {
    if (entry.file) names.insert(entry.file->name);
  }
  // Left by a crash between writing a value's file and the store's, or before the old one went.
  std::vector<std::filesystem::path> strays;
  std::error_code error;
  // With an error code, a missing folder gives an empty loop instead of an exception.
  for (const auto& item : std::filesystem::directory_iterator(valuesFolder(), error)) {
    // Paths are collected first and removed afterwards, because it is unspecified whether a
    // directory iterator notices entries deleted during its walk.
    if (!names.contains(item.path().filename().string())) strays.push_back(item.path());
  }
  for (const auto& stray : strays) std::filesystem::remove(stray, error);
}

// Needs `file_` to be set. The result is not cached, and failure is logged and answered with none,
// while the entry stays, so a later request tries the file again.
std::optional<PropertyValue> UserDefaults::readValueFile(const ValueFile& file) const {
  const auto path = valuesFolder() / file.name;
  int error = 0;
  std::optional<PropertyValue> value;
  if (file.tag == kDataFileTag) {
    Data bytes;
    error = SecureFile::read(path, bytes);
    if (error == 0) value = std::move(bytes);
  } else {
    std::string bytes;
    error = SecureFile::read(path, bytes);
    if (error == 0 && file.tag == kTextFileTag) {
      value = std::move(bytes);
    } else if (error == 0) {
      try {
        // The file holds the same tagged form as an inline value, so decoding starts at depth 1
        // here too.
        value = decode(json::parse(bytes), 1);
      } catch (const std::exception&) {
        Log::error("A value of user defaults cannot be read: its file is corrupt");
      }
    }
  }
  if (error != 0) {
    Log::error("A value of user defaults cannot be read: " + std::string(std::strerror(error)));
  }
  return value;
}

// Call with `mutex_` held. It rebuilds the whole JSON object, but writes value files only for
// entries that have none yet. Until the store's file is replaced, the old one and the files it
// names stay untouched, so a failure or a crash on the way loses no saved value.
bool UserDefaults::saveUnsaved() {
  if (unsaved_.empty()) return true;
  if (!file_) return false;  // memory only, reported when the folder could not be made
  if (!loaded_) {
    // Writing now would replace the values the file still holds with the changes alone.
    Log::error("Changes to user defaults are not saved: their file cannot be read");
    return false;
  }
  json object = json::object();
  // The files this save writes, by key; removed again if the save fails.
  std::map<std::string, ValueFile> written;
  const auto removeWritten = [this, &written] {
    std::error_code ignored;
    for (const auto& [key, file] : written) std::filesystem::remove(valuesFolder() / file.name, ignored);
  };
  for (const auto& [key, entry] : values_) {
    // An entry with a file has not changed since it was saved, because `change` puts in a fresh
    // entry without one. Naming the file again is enough.
    if (entry.file) {
      object[key] = {{entry.file->tag, entry.file->name}};
      continue;
    }
    json inlined;
    // An entry without a file has its value in memory, so the dereference is valid. `contents` may
    // view that value, which must not change before the write below.
    auto contents = ownFileContents(*entry.value, inlined);
    if (!contents) {
      object[key] = std::move(inlined);
      continue;
    }
    ValueFile file{contents->tag, newValueFileName()};
    std::error_code error;
    // An existing folder is not an error. The error code is not looked at; the write below decides
    // whether the save goes on.
    std::filesystem::create_directory(valuesFolder(), error);
    std::filesystem::permissions(valuesFolder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    if (!SecureFile::write(valuesFolder() / file.name, contents->bytes)) {
      removeWritten();
      Log::error("Changes to user defaults are not saved; they are kept to be saved again");
      return false;
    }
    object[key] = {{file.tag, file.name}};
    written.emplace(key, std::move(file));
  }
  // This is the point where the save takes effect. Entries are updated only after it, so on
  // failure the values are still in memory and their keys still marked.
  if (!SecureFile::write(*file_, object.dump())) {
    removeWritten();
    Log::error("Changes to user defaults are not saved; they are kept to be saved again");
    return false;
  }
  // Saved values in their own files are read from there again when asked for.
  for (auto& [key, file] : written) {
    // The key is certain to be there, since `values_` has not changed since the loop above and the
    // lock is still held.
    Entry& entry = values_.at(key);
    entry.file = std::move(file);
    entry.value.reset();
  }
  std::error_code ignored;
  // Safe to delete only now that the new store no longer names these files. One that cannot be
  // removed is ignored here and picked up as a stray by the next load.
  for (const auto& name : obsoleteFiles_) std::filesystem::remove(valuesFolder() / name, ignored);
  obsoleteFiles_.clear();
  unsaved_.clear();
  return true;
}

// Call with `mutex_` held, after `loadIfNeeded`. The old value's file is only queued for deletion,
// because the store on disk still names it. A value replaced before it was ever saved has no file,
// so nothing is queued.
void UserDefaults::change(const std::string& key, std::optional<PropertyValue> value) {
  const auto old = values_.find(key);
  if (old != values_.end() && old->second.file) obsoleteFiles_.push_back(old->second.file->name);
  if (value) values_.insert_or_assign(key, Entry{std::move(value), std::nullopt});
  else if (old != values_.end()) values_.erase(old);
  // Removed keys are marked too; otherwise a removal would not be saved, or would be undone when
  // an unread file is loaded later.
  unsaved_.insert(key);
  scheduleSave();
}

void UserDefaults::scheduleSave() {
  // `exchange` answers the previous state, so a run of changes posts one save. The flag is atomic
  // because the posted work and the deleter below clear it without holding `mutex_`.
  if (saveScheduled_.exchange(true)) return;
  // Cleared also when the loop drops the work unrun, so that the next change schedules again.
  const std::shared_ptr<void> scheduled(nullptr, [](void*) { standard().saveScheduled_ = false; });
  // The work holds a copy of `scheduled`. A shared pointer made from null with a deleter still
  // runs that deleter when its last copy goes, whether the work ran or not.
  RunLoop::main().post([scheduled] {
    auto& defaults = standard();
    // Cleared before saving, so a change that arrives while the save runs can schedule another.
    defaults.saveScheduled_ = false;
    defaults.synchronize();
  });
}

// Loads first, because `saveUnsaved` refuses to write over a file that has not been read. With
// nothing to save it answers true, even in memory-only mode.
bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  return saveUnsaved();
}

// Call with `mutex_` held. The pointer leads into `values_` or into `loaded`, so it is valid only
// while the lock is held and the caller's `loaded` lives. A missing key and an unreadable value
// file both give nullptr.
const PropertyValue* UserDefaults::find(const std::string& key, std::optional<PropertyValue>& loaded) {
  loadIfNeeded();
  const auto found = values_.find(key);
  if (found == values_.end()) return nullptr;
  if (found->second.value) return &*found->second.value;
  loaded = readValueFile(*found->second.file);
  return loaded ? &*loaded : nullptr;
}

void UserDefaults::set(PropertyValue value, const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  change(key, std::move(value));
}

void UserDefaults::removeObject(const std::string& key) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  // While the file is unread, it may hold the key.
  if (!loaded_ || values_.contains(key)) change(key, std::nullopt);
}

std::optional<PropertyValue> UserDefaults::object(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::optional<PropertyValue> loaded;
  const PropertyValue* value = find(key, loaded);
  // A value read from its file is already the caller's own and is returned directly; one held in
  // memory is copied, because the pointer must not outlive the lock.
  if (loaded) return loaded;
  return value ? std::optional(*value) : std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::optional<PropertyValue> loaded;
  const PropertyValue* value = find(key, loaded);
  if (!value) return false;
  if (const auto* b = value->as<bool>()) return *b;
  if (const auto* i = value->as<std::int64_t>()) return *i != 0;
  // NaN differs from zero, so it reads as true.
  if (const auto* d = value->as<double>()) return *d != 0;
  if (const auto* s = value->as<std::string>()) return boolFromText(*s);
  return false;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::optional<PropertyValue> loaded;
  const PropertyValue* value = find(key, loaded);
  if (!value) return 0;
  if (const auto* i = value->as<std::int64_t>()) return *i;
  if (const auto* b = value->as<bool>()) return *b ? 1 : 0;
  if (const auto* d = value->as<double>()) return integerFromReal(*d);
  if (const auto* s = value->as<std::string>()) return integerFromText(*s);
  return 0;
}

double UserDefaults::doubleForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::optional<PropertyValue> loaded;
  const PropertyValue* value = find(key, loaded);
  if (!value) return 0;
  if (const auto* d = value->as<double>()) return *d;
  // Integers beyond 2 to the 53rd may be rounded: 9007199254740993 reads as 9007199254740992.
  if (const auto* i = value->as<std::int64_t>()) return static_cast<double>(*i);
  if (const auto* b = value->as<bool>()) return *b ? 1 : 0;
  if (const auto* s = value->as<std::string>()) return doubleFromText(*s);
  return 0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::optional<PropertyValue> loaded;
  const PropertyValue* value = find(key, loaded);
  if (!value) return std::nullopt;
  if (const auto* s = value->as<std::string>()) return *s;
  if (const auto* i = value->as<std::int64_t>()) return std::to_string(*i);
  if (const auto* d = value->as<double>()) return textFromReal(*d);
  if (const auto* b = value->as<bool>()) return *b ? "1" : "0";
  return std::nullopt;
}

// No conversion takes place here or in the two readers below: a value of another type gives none,
// just like a missing key. The result is a copy, so it stays valid after the lock is released.
std::optional<Data> UserDefaults::dataForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::optional<PropertyValue> loaded;
  const PropertyValue* value = find(key, loaded);
  const auto* bytes = value ? value->as<Data>() : nullptr;
  return bytes ? std::optional(*bytes) : std::nullopt;
}

std::optional<PropertyValue::Array> UserDefaults::arrayForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::optional<PropertyValue> loaded;
  const PropertyValue* value = find(key, loaded);
  const auto* array = value ? value->as<PropertyValue::Array>() : nullptr;
  return array ? std::optional(*array) : std::nullopt;
}

std::optional<PropertyValue::Dictionary> UserDefaults::dictionaryForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  std::optional<PropertyValue> loaded;
  const PropertyValue* value = find(key, loaded);
  const auto* dictionary = value ? value->as<PropertyValue::Dictionary>() : nullptr;
  return dictionary ? std::optional(*dictionary) : std::nullopt;
}

}  // namespace platform
