/*
 * Imitates a cloud document store with live queries, kept in firestore.json. The public classes
 * are thin: they normalize the collection path and hand the work to one `DocumentStore`. Each
 * write there goes through `commit()`, which rebuilds the collections from the file, applies the
 * change and stores the result under the folder's lock. After a successful write, the listeners of
 * each changed collection get a fresh snapshot through the main run loop, where completions are
 * answered too.
 */
#include "platform/cloud/firestore.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "platform/cloud/cloud_folder.h"
#include "platform/cloud/timestamp.h"
#include "platform/foundation/date.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"

namespace platform {

namespace {

int made = 0;
int alive = 0;

// "/chatrooms/u1/messages/" and "chatrooms/u1/messages" name one collection.
std::string normalized(const std::string& path) {
  const auto first = path.find_first_not_of('/');
  if (first == std::string::npos) return "";
  const auto last = path.find_last_not_of('/');
  // For "/a/b/" the first kept character is at 1 and the last at 3, so three characters remain:
  // "a/b". Slashes inside the path are left as they are.
  return path.substr(first, last - first + 1);
}

std::string newDocumentID() {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 generator{std::random_device{}()};
  // The alphabet has 62 characters and `sizeof` counts the terminating null as well, 63 in all, so
  // the highest index to pick is 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
  std::string id;
  for (int i = 0; i < 20; ++i) id += alphabet[pick(generator)];
  return id;
}

// Replaces each server time stamp of the fields: with null while pending, with the time stamp
// once received.
nlohmann::json resolved(nlohmann::json fields, const std::optional<Date>& received) {
  // Looks at the top-level fields only; a marker nested in an object or array stays as it is. The
  // fields are taken by value, so the caller's copy keeps its markers.
  for (auto& [key, value] : fields.items()) {
    if (FieldValue::isServerTimestamp(value)) value = received ? Timestamp::value(*received) : nlohmann::json(nullptr);
  }
  return fields;
}

// Order of a query: values of other types first (by JSON order), time stamps by date, pending
// (null) ones last, as their estimate is "now".
bool orderedBefore(const nlohmann::json& left, const nlohmann::json& right) {
  // A number, a time stamp and a null get the ranks 0, 1 and 2, so they sort in that order. A
  // descending query turns this round and shows pending documents first.
  auto rank = [](const nlohmann::json& value) { return value.is_null() ? 2 : Timestamp::date(value) ? 1 : 0; };
  const int leftRank = rank(left), rightRank = rank(right);
  if (leftRank != rightRank) return leftRank < rightRank;
  if (leftRank == 1)
    return Timestamp::date(left)->timeIntervalSince1970() < Timestamp::date(right)->timeIntervalSince1970();
  // Two nulls are equal, so the answer is false and the stable sort leaves them in stored order.
  return leftRank == 0 && left < right;
}

// The one store behind all `Firestore` objects. Reach it through `shared()`, which first follows a
// change of the data root; the collections in memory could otherwise belong to another folder.
class DocumentStore {
 public:
  static DocumentStore& shared() {
    static DocumentStore store;
    store.follow();
    return store;
  }

  std::shared_ptr<ListenerRegistration> listen(const std::string& path, std::optional<std::string> orderField,
                                               bool descending, SnapshotListener listener) {
    // Seeding comes before the snapshot is taken, so the first event of a new collection already
    // holds its seed documents.
    seedIfNew(path);
    Watch watch{std::move(orderField), descending, std::move(listener), std::make_shared<ListenerRegistration>()};
    notify(path, watch);
    auto registration = watch.registration;
    watches_[path].push_back(std::move(watch));
    return registration;
  }

  // Stores the document twice, as the phone shows a write before the server confirms it: at once
  // with null for its server time stamps, then from the main run loop with the real time.
  // Listeners can thus hear two events for one call. The reference is returned even when the write
  // fails; the completion tells the outcome.
  DocumentReference add(const std::string& path, nlohmann::json data, FirestoreCompletion completion) {
    DocumentReference reference(path, newDocumentID());
    auto failure = takeFailure();
    if (!failure) {
      failure = commit([&] { collections_[path].push_back({reference.documentID(), resolved(data, std::nullopt)}); });
      if (!failure) notifyAll(path);
    }
    RunLoop::main().post(
        [this, path, id = reference.documentID(), data = std::move(data), failure, completion = std::move(completion)] {
          // Starts from the first step's failure, so a document that was never stored is not
          // confirmed. `data` still holds its markers here, because the first step resolved a
          // copy.
          auto outcome = failure;
          if (!outcome) {
            outcome = commit([&] {
              // Looked up again by id, since the document may have been removed by a reset or
              // another process in the meantime.
              if (auto* document = find(path, id)) document->data = resolved(data, Date::now());
            });
            if (!outcome) notifyAll(path);
          }
          if (completion) completion(outcome);
        });
    return reference;
  }

  void update(std::vector<std::pair<DocumentReference, nlohmann::json>> updates, FirestoreCompletion completion) {
    auto failure = takeFailure();
    // All documents are checked before any is changed, so a batch with one unknown document
    // changes none of them. The first failure ends the loop and is the one reported.
    for (const auto& [reference, fields] : updates) {
      if (failure) break;
      if (!find(reference.collectionPath(), reference.documentID())) {
        failure = "No document to update: " + reference.collectionPath() + "/" + reference.documentID();
      }
    }
    if (!failure) {
      std::vector<std::string> paths;
      failure = commit([&] {
        for (const auto& [reference, fields] : updates) {
          // The lookup is repeated because `commit()` has rebuilt the collections from the file,
          // so a pointer taken before it would be dangling.
          auto* document = find(reference.collectionPath(), reference.documentID());
          if (!document) continue;  // removed by another process since the check above
          const auto received = resolved(fields, Date::now());
          // Merges by top-level key: fields not named keep their values, while a named field is
          // replaced whole, even when it holds an object.
          for (const auto& [key, value] : received.items()) document->data[key] = value;
          paths.push_back(reference.collectionPath());
        }
      });
      // `unique` drops only neighbours that are equal, hence the sort. Updates in a, b and a leave
      // a and b, so the listeners of a hear one event for the whole batch.
      std::sort(paths.begin(), paths.end());
      paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
      if (!failure) {
        for (const auto& path : paths) notifyAll(path);
      }
    }
    RunLoop::main().post([failure, completion = std::move(completion)] {
      if (completion) completion(failure);
    });
  }

  // Replaces all fields of the document instead of merging them, and does not use up an error
  // queued by `failNextWrite()`.
  void set(const std::string& path, const std::string& id, nlohmann::json data) {
    const auto failure = commit([&] {
      if (auto* document = find(path, id)) {
        document->data = std::move(data);
      } else {
        collections_[path].push_back({id, std::move(data)});
      }
    });
    if (!failure) notifyAll(path);
  }

  std::vector<DocumentSnapshot> documents(const std::string& path) const {
    auto found = collections_.find(path);
    return found == collections_.end() ? std::vector<DocumentSnapshot>{} : found->second;
  }

  std::size_t activeListeners(const std::string& path) const {
    auto found = watches_.find(path);
    if (found == watches_.end()) return 0;
    return static_cast<std::size_t>(std::count_if(found->second.begin(), found->second.end(),
                                                  [](const Watch& watch) { return watch.registration->isActive(); }));
  }

  // Reports the error without ending the listeners: their registrations stay active and they hear
  // later changes.
  void failListeners(const std::string& path, const std::string& error) {
    for (const Watch& watch : watches_[path]) {
      RunLoop::main().post(
          [registration = std::weak_ptr<ListenerRegistration>(watch.registration), listener = watch.listener, error] {
            auto active = registration.lock();
            if (active && active->isActive()) listener(std::nullopt, error);
          });
    }
  }

  // Errors queue up, and each later add or batch takes one, oldest first, before it changes
  // anything.
  void failNextWrite(std::string error) { failures_.push_back(std::move(error)); }

  void reset() {
    collections_.clear();
    watches_.clear();
    failures_.clear();
    folder_.save(nlohmann::json::object());
  }

 private:
  struct Watch {
    std::optional<std::string> orderField;
    bool descending = false;
    SnapshotListener listener;
    std::shared_ptr<ListenerRegistration> registration;
  };

  // A collection first opened gets the documents the seed file names for it: a path there may
  // hold "*" for any one segment ("chatrooms/*/messages"), so every new chat room can start with
  // the study team's welcome, whoever its user turns out to be.
  void seedIfNew(const std::string& path) {
    if (collections_.contains(path)) return;
    // Read before `commit()`, not inside it: both take the same folder lock, and the inner one
    // would wait forever.
    const auto seeds = seedFolder_.load();
    if (!seeds.is_object()) return;
    for (const auto& [pattern, documents] : seeds.items()) {
      if (!documents.is_array() || !matches(pattern, path)) continue;
      const auto failure = commit([&] {
        auto& collection = collections_[path];
        if (!collection.empty()) return;  // seeded by another process meanwhile
        for (const auto& document : documents) {
          if (document.is_object() && document.contains("id") && document["id"].is_string() && document.contains("data")) {
            // A time stamp marker in the seed becomes the time of seeding, so these documents are
            // not pending.
            collection.push_back({document["id"].get<std::string>(), resolved(document["data"], Date::now())});
          }
        }
      });
      if (failure) Log::warning("Cloud seed not stored: " + *failure);
      return;
    }
  }

  static bool matches(const std::string& pattern, const std::string& path) {
    std::istringstream patternParts(normalized(pattern)), pathParts(path);
    std::string want, have;
    while (true) {
      const bool morePattern = static_cast<bool>(std::getline(patternParts, want, '/'));
      const bool morePath = static_cast<bool>(std::getline(pathParts, have, '/'));
      if (morePattern != morePath) return false;
      if (!morePattern) return true;
      if (want != "*" && want != have) return false;
    }
  }

  // A new data folder brings its own collections; listeners of the old one are dropped.
  void follow() {
    if (!folder_.rootChanged()) return;
    watches_.clear();
    failures_.clear();
    adopt(folder_.load());
  }

  void adopt(const nlohmann::json& stored) {
    // Rebuilding ends the life of all documents held so far, so pointers from `find()` must not be
    // kept across this call.
    collections_.clear();
    if (!stored.is_object()) return;
    for (const auto& [path, documents] : stored.items()) {
      if (!documents.is_array()) continue;
      for (const auto& document : documents) {
        if (document.is_object() && document.contains("id") && document["id"].is_string() &&
            document.contains("data")) {
          collections_[path].push_back({document["id"].get<std::string>(), document["data"]});
        }
      }
    }
  }

  nlohmann::json stored() const {
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [path, documents] : collections_) {
      auto& list = stored[path] = nlohmann::json::array();
      // The two pairs become one object with the keys "id" and "data", the form `adopt()` reads
      // back.
      for (const auto& document : documents) list.push_back({{"id", document.documentID}, {"data", document.data}});
    }
    return stored;
  }

  // Applies `change` to what is stored now (another app process may share the data folder) and
  // stores the result; on failure the collections are what was stored, without the change.
  std::optional<std::string> commit(const std::function<void()>& change) {
    // Tells whether the collections were touched. When the folder, the lock or the read failed,
    // `change` never ran and there is nothing to undo.
    bool changed = false;
    auto failure = folder_.update([&](nlohmann::json& file) {
      adopt(file);
      change();
      changed = true;
      file = stored();
    });
    // The collections already hold a change that did not reach the file, so they are read from it
    // again.
    if (failure && changed) adopt(folder_.load());
    return failure;
  }

  std::optional<std::string> takeFailure() {
    if (failures_.empty()) return std::nullopt;
    auto failure = failures_.front();
    failures_.erase(failures_.begin());
    return failure;
  }

  // Answers null for an unknown id. The pointer lasts only until its collection grows or is
  // rebuilt.
  DocumentSnapshot* find(const std::string& path, const std::string& id) {
    auto& documents = collections_[path];
    auto found = std::find_if(documents.begin(), documents.end(),
                              [&](const DocumentSnapshot& document) { return document.documentID == id; });
    return found == documents.end() ? nullptr : &*found;
  }

  void notifyAll(const std::string& path) {
    for (const Watch& watch : watches_[path]) notify(path, watch);
  }

  QuerySnapshot snapshot(const std::string& path, const Watch& watch) const {
    QuerySnapshot result;
    for (const auto& document : documents(path)) {
      // A document without the order field is left out, while one whose field is null, a pending
      // time stamp, stays in. The sort below relies on this: reading a missing key of a constant
      // JSON object is undefined.
      if (!watch.orderField || document.data.contains(*watch.orderField)) result.documents.push_back(document);
    }
    if (!watch.orderField) return result;
    const std::string field = *watch.orderField;
    std::stable_sort(result.documents.begin(), result.documents.end(),
                     [&](const DocumentSnapshot& a, const DocumentSnapshot& b) {
                       // Descending swaps the arguments instead of negating the result. A negated
                       // answer would call two equal documents each smaller than the other, which
                       // the sort does not allow.
                       return watch.descending ? orderedBefore(b.data[field], a.data[field])
                                               : orderedBefore(a.data[field], b.data[field]);
                     });
    return result;
  }

  void notify(const std::string& path, const Watch& watch) const {
    // The snapshot is taken now and not on delivery, so each change arrives as its own state, in
    // the order of the writes.
    RunLoop::main().post([registration = std::weak_ptr<ListenerRegistration>(watch.registration),
                          listener = watch.listener, snapshot = snapshot(path, watch)] {
      auto active = registration.lock();
      if (active && active->isActive()) listener(snapshot, std::nullopt);
    });
  }

  // Only this folder is asked whether the root changed; the seed file is read afresh whenever it
  // is needed.
  CloudFolder folder_{"firestore.json"};
  CloudFolder seedFolder_{"firestore-seed.json"};
  std::map<std::string, std::vector<DocumentSnapshot>> collections_;
  std::map<std::string, std::vector<Watch>> watches_;
  std::vector<std::string> failures_;
};

}  // namespace

void DocumentReference::updateData(nlohmann::json fields, FirestoreCompletion completion) const {
  // A single update goes as a batch of one, so it gets the same check for a missing document and
  // the same merge.
  WriteBatch batch;
  batch.updateData(std::move(fields), *this);
  batch.commit(std::move(completion));
}

Query Query::order(std::string field, bool descending) const {
  // Works on a copy, so the query it is called on keeps its own order and can be used again.
  Query query = *this;
  query.orderField_ = std::move(field);
  query.descending_ = descending;
  return query;
}

std::shared_ptr<ListenerRegistration> Query::addSnapshotListener(SnapshotListener listener) const {
  return DocumentStore::shared().listen(normalized(collectionPath_), orderField_, descending_, std::move(listener));
}

DocumentReference CollectionReference::addDocument(nlohmann::json data, FirestoreCompletion completion) const {
  return DocumentStore::shared().add(normalized(collectionPath_), std::move(data), std::move(completion));
}

WriteBatch& WriteBatch::updateData(nlohmann::json fields, const DocumentReference& document) {
  // Normalized here because the store compares paths as plain text, and a reference may carry
  // slashes at its ends.
  updates_.emplace_back(DocumentReference(normalized(document.collectionPath()), document.documentID()),
                        std::move(fields));
  return *this;
}

void WriteBatch::commit(FirestoreCompletion completion) {
  DocumentStore::shared().update(std::move(updates_), std::move(completion));
  // The content of a moved-from vector is not specified. Clearing it makes the batch empty and
  // ready for new updates.
  updates_.clear();
}

std::shared_ptr<Firestore> Firestore::firestore() {
  ++made;
  ++alive;
  return std::shared_ptr<Firestore>(new Firestore());
}

Firestore::~Firestore() { --alive; }

int Firestore::instancesMade() { return made; }
int Firestore::instancesAlive() { return alive; }

void Firestore::setDocument(const std::string& collectionPath, const std::string& documentID, nlohmann::json data) {
  DocumentStore::shared().set(normalized(collectionPath), documentID, std::move(data));
}

std::vector<DocumentSnapshot> Firestore::documents(const std::string& collectionPath) {
  // Gives a copy in stored order and does not seed a new collection; only adding a listener does
  // that.
  return DocumentStore::shared().documents(normalized(collectionPath));
}

std::size_t Firestore::activeListeners(const std::string& collectionPath) {
  return DocumentStore::shared().activeListeners(normalized(collectionPath));
}

void Firestore::failNextWrite(std::string error) { DocumentStore::shared().failNextWrite(std::move(error)); }

void Firestore::failListeners(const std::string& collectionPath, const std::string& error) {
  DocumentStore::shared().failListeners(normalized(collectionPath), error);
}

void Firestore::reset() {
  // The count of living instances is not reset, as those still held will lower it when they are
  // destroyed.
  made = 0;
  DocumentStore::shared().reset();
}

}  // namespace platform
