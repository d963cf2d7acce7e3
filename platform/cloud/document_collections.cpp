/*
 * Keeps collections of documents and their listeners in memory only; nothing here reaches the
 * disk. Adding a listener or writing a document takes a sorted copy of the collection at that
 * moment and posts it to the main run loop, so a listener is not called from inside the call that
 * caused the event. The signed-in user at the end is separate state, which `reset()` leaves alone.
 */
#include "platform/cloud/document_collections.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"

namespace platform {

namespace {

std::optional<std::string>& signedInUser() {
  static std::optional<std::string> user;
  return user;
}

}  // namespace

DocumentCollections& DocumentCollections::shared() {
  static DocumentCollections collections;
  return collections;
}

std::shared_ptr<ListenerRegistration> DocumentCollections::addSnapshotListener(const std::string& collectionPath,
                                                                               const std::string& orderedBy,
                                                                               Listener listener) {
  Watch watch{orderedBy, std::move(listener), std::make_shared<ListenerRegistration>()};
  notify(collectionPath, watch);
  // Copied out before the watch is moved into the list, as the move empties it.
  auto registration = watch.registration;
  watches_[collectionPath].push_back(std::move(watch));
  return registration;
}

void DocumentCollections::setDocument(const std::string& collectionPath, const std::string& documentID,
                                      nlohmann::json data) {
  auto& documents = collections_[collectionPath];
  // A known id keeps its place in the collection and a new one goes to the end. That order decides
  // between documents whose sort fields are equal.
  auto found = std::find_if(documents.begin(), documents.end(),
                            [&](const DocumentSnapshot& document) { return document.documentID == documentID; });
  if (found != documents.end()) {
    found->data = std::move(data);
  } else {
    documents.push_back({documentID, std::move(data)});
  }
  for (const Watch& watch : watches_[collectionPath]) notify(collectionPath, watch);
}

std::size_t DocumentCollections::activeListeners(const std::string& collectionPath) const {
  auto found = watches_.find(collectionPath);
  if (found == watches_.end()) return 0;
  // A removed listener stays in the list as inactive, so the size of the list would count too
  // many.
  return static_cast<std::size_t>(std::count_if(found->second.begin(), found->second.end(),
                                                [](const Watch& watch) { return watch.registration->isActive(); }));
}

void DocumentCollections::reset() {
  collections_.clear();
  watches_.clear();
}

QuerySnapshot DocumentCollections::snapshot(const std::string& collectionPath, const std::string& orderedBy) const {
  QuerySnapshot result;
  if (auto found = collections_.find(collectionPath); found != collections_.end()) result.documents = found->second;
  std::stable_sort(result.documents.begin(), result.documents.end(),
                   [&](const DocumentSnapshot& a, const DocumentSnapshot& b) {
                     const auto left = a.data.find(orderedBy), right = b.data.find(orderedBy);
                     // Documents without the field come first. When both lack it the answer is
                     // false, meaning equal, as the sort needs an order in which no element comes
                     // before itself.
                     if (left == a.data.end() || right == b.data.end()) return left == a.data.end() && right != b.data.end();
                     return *left < *right;
                   });
  return result;
}

void DocumentCollections::notify(const std::string& collectionPath, const Watch& watch) const {
  // The weak pointer lets a posted event lapse once the registration is gone. The store's own list
  // keeps it alive, so a caller may drop the returned registration and still hear changes.
  // Activity is tested on delivery, so `remove()` also silences events already posted.
  RunLoop::main().post([registration = std::weak_ptr<ListenerRegistration>(watch.registration),
                        listener = watch.listener, snapshot = snapshot(collectionPath, watch.orderedBy)] {
    auto alive = registration.lock();
    if (alive && alive->isActive()) listener(snapshot);
  });
}

std::optional<std::string> CloudAuth::currentUserID() { return signedInUser(); }
void CloudAuth::signIn(std::string userID) { signedInUser() = std::move(userID); }
void CloudAuth::signOut() { signedInUser().reset(); }

}  // namespace platform
