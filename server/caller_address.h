#pragma once

#include <optional>
#include <string>
#include <vector>

namespace study_server {

// An IPv4 or IPv6 address written one way ("::1" for "0:0::1"; an IPv4-mapped IPv6 address as
// its IPv4 address), or nothing when the text is not one address.
std::optional<std::string> canonicalAddress(const std::string& text);

// What every bound kept by address counts an address as: an IPv4 address itself, an IPv6 address
// by its /64 ("2001:db8:1:2::/64"), the least one subscriber's line is given, so that a caller
// cannot spend one bound after another from the addresses of their own network. Text that is no
// address stands for itself.
std::string boundKeyOf(const std::string& address);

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
  // be) is counted for the proxy itself. The caller is given by its bound key (`boundKeyOf`).
  std::string callerOf(const std::string& peer, const std::vector<std::string>& forwardedFor) const;

 private:
  std::string namedCaller(const std::string& peer, const std::vector<std::string>& forwardedFor) const;

  std::vector<std::string> trusted_;
};

}  // namespace study_server
