#pragma once

#include <optional>
#include <string>
#include <vector>

namespace study_server {

// An IPv4 or IPv6 address written one way ("::1" for "0:0::1"), or nothing when the text is
// not one address.
std::optional<std::string> canonicalAddress(const std::string& text);

// Who a request comes from, for every bound kept by address: the socket's peer, unless the
// peer is a proxy the server was told to trust. A trusted proxy names the caller in the
// X-Forwarded-For list it appends to, so the caller is the right-most address there that is not
// itself a trusted proxy: what the caller wrote to the left of it is theirs to forge. A list from
// any other peer is never read.
class CallerAddresses {
 public:
  // Throws std::invalid_argument naming an entry that is not an address.
  explicit CallerAddresses(const std::vector<std::string>& trustedProxies);

  bool trusts(const std::string& peer) const;
  // `forwardedFor` holds the request's X-Forwarded-For lines in their order. A trusted proxy's
  // request whose list names no address (none at all, or something else where the caller should
  // be) is counted for the proxy itself.
  std::string callerOf(const std::string& peer, const std::vector<std::string>& forwardedFor) const;

 private:
  std::vector<std::string> trusted_;
};

}  // namespace study_server
