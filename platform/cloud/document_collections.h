#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// The collections of the cloud document store, by path ("/chatrooms/u1/messages"). A listener
// hears the collection ordered ascending by a field, on the main queue: once when it is added and
// again after every change. Documents are written by the chat and, here, by tests.
class DocumentCollections {
 public:
  using Listener = std::function<void(const std::optional<QuerySnapshot>& snapshot)>;

  static DocumentCollections& shared();

  std::shared_ptr<ListenerRegistration> addSnapshotListener(const std::string& collectionPath,
                                                            const std::string& orderedBy, Listener listener);
  // Adds the document or replaces its fields.
  void setDocument(const std::string& collectionPath, const std::string& documentID, nlohmann::json data);
  std::size_t activeListeners(const std::string& collectionPath) const;
  void reset();

 private:
  struct Watch {
    std::string orderedBy;
    Listener listener;
    std::shared_ptr<ListenerRegistration> registration;
  };
  QuerySnapshot snapshot(const std::string& collectionPath, const std::string& orderedBy) const;
  void notify(const std::string& collectionPath, const Watch& watch) const;

  std::map<std::string, std::vector<DocumentSnapshot>> collections_;
  std::map<std::string, std::vector<Watch>> watches_;
};

// The cloud authentication's signed-in user, by id; none when nobody is signed in.
class CloudAuth {
 public:
  static std::optional<std::string> currentUserID();
  static void signIn(std::string userID);
  static void signOut();
};

}  // namespace platform
