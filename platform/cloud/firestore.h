#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One document of the cloud document store: its id and its fields.
struct DocumentSnapshot {
  std::string documentID;
  nlohmann::json data = nlohmann::json::object();
};

// The documents a query matched, in its order.
struct QuerySnapshot {
  std::vector<DocumentSnapshot> documents;
};

// A snapshot listener as the store keeps it; `remove` stops it for good.
class ListenerRegistration {
 public:
  void remove() { active_ = false; }
  bool isActive() const { return active_; }

 private:
  bool active_ = true;
};

// None on success, else the store's error text. Completions run on the main queue.
using FirestoreCompletion = std::function<void(const std::optional<std::string>& error)>;
// A snapshot, or none with the error that ended the listener.
using SnapshotListener =
    std::function<void(const std::optional<QuerySnapshot>& snapshot, const std::optional<std::string>& error)>;

class DocumentReference {
 public:
  DocumentReference(std::string collectionPath, std::string documentID)
      : collectionPath_(std::move(collectionPath)), documentID_(std::move(documentID)) {}
  const std::string& documentID() const { return documentID_; }
  const std::string& collectionPath() const { return collectionPath_; }
  // Sets the given fields, keeping the others; fails when the document does not exist.
  void updateData(nlohmann::json fields, FirestoreCompletion completion = nullptr) const;

 private:
  std::string collectionPath_;
  std::string documentID_;
};

// The documents of one collection that hold the ordering field, in its order. A listener hears
// the matching documents once when it is added and again after every change, on the main queue.
class Query {
 public:
  explicit Query(std::string collectionPath) : collectionPath_(std::move(collectionPath)) {}
  Query order(std::string field, bool descending = false) const;
  std::shared_ptr<ListenerRegistration> addSnapshotListener(SnapshotListener listener) const;

 protected:
  std::string collectionPath_;
  std::optional<std::string> orderField_;
  bool descending_ = false;
};

class CollectionReference : public Query {
 public:
  using Query::Query;
  const std::string& path() const { return collectionPath_; }
  DocumentReference document(std::string documentID) const { return {collectionPath_, std::move(documentID)}; }
  // Adds the document under an id the store picks. Listeners hear it at once, its server time
  // stamps pending; they hear it again, with the time stamps, when the store has received it.
  DocumentReference addDocument(nlohmann::json data, FirestoreCompletion completion = nullptr) const;
};

// Updates that are written together or not at all.
class WriteBatch {
 public:
  WriteBatch& updateData(nlohmann::json fields, const DocumentReference& document);
  void commit(FirestoreCompletion completion = nullptr);

 private:
  std::vector<std::pair<DocumentReference, nlohmann::json>> updates_;
};

// The cloud document store. Its collections live in the data folder (see `CloudFolder`), so a
// demo run keeps its chat; the statics below are what tests and the study team's tools do.
class Firestore {
 public:
  static std::shared_ptr<Firestore> firestore();
  static int instancesMade();
  static int instancesAlive();

  CollectionReference collection(std::string path) const { return CollectionReference(std::move(path)); }
  WriteBatch batch() const { return {}; }

  ~Firestore();

  // A write made elsewhere (the study team's tools): the document is stored as given, under its
  // id, replacing one of the same id, and every listener of the collection hears it.
  static void setDocument(const std::string& collectionPath, const std::string& documentID, nlohmann::json data);
  static std::vector<DocumentSnapshot> documents(const std::string& collectionPath);
  static std::size_t activeListeners(const std::string& collectionPath);
  // The next add, update or batch commit fails with this text and changes nothing.
  static void failNextWrite(std::string error);
  // Every active listener of the collection hears the error and no snapshot.
  static void failListeners(const std::string& collectionPath, const std::string& error);
  // Forgets the documents, listeners and scripted failures, and the instance count.
  static void reset();

 private:
  Firestore() = default;
};

}  // namespace platform
