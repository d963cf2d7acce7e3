#include "server/caller_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "server/header_list.h"

namespace study_server {
namespace {

// The list's entries, left to right, as the lines and commas part them, without spaces.
std::vector<std::string> entriesOf(const std::vector<std::string>& lines) {
  std::vector<std::string> entries;
  for (const std::string& line : lines) {
    for (const std::string_view entry : headerListEntries(line)) entries.emplace_back(entry);
  }
  return entries;
}

}  // namespace

std::optional<std::string> canonicalAddress(const std::string& text) {
  char written[INET6_ADDRSTRLEN] = "";
  in_addr four{};
  if (inet_pton(AF_INET, text.c_str(), &four) == 1) return inet_ntop(AF_INET, &four, written, sizeof written);
  in6_addr six{};
  if (inet_pton(AF_INET6, text.c_str(), &six) != 1) return std::nullopt;
  // A dual-stack socket's IPv4 peer: the same caller as over IPv4.
  if (IN6_IS_ADDR_V4MAPPED(&six)) return inet_ntop(AF_INET, &six.s6_addr[12], written, sizeof written);
  return inet_ntop(AF_INET6, &six, written, sizeof written);
}

std::string boundKeyOf(const std::string& address) {
  const auto canonical = canonicalAddress(address);
  in6_addr six{};
  if (!canonical || inet_pton(AF_INET6, canonical->c_str(), &six) != 1) return canonical.value_or(address);
  std::fill(std::begin(six.s6_addr) + 8, std::end(six.s6_addr), 0);
  char written[INET6_ADDRSTRLEN] = "";
  return std::string(inet_ntop(AF_INET6, &six, written, sizeof written)) + "/64";
}

CallerAddresses::CallerAddresses(const std::vector<std::string>& trustedProxies) {
  for (const std::string& proxy : trustedProxies) {
    const auto canonical = canonicalAddress(proxy);
    if (!canonical) throw std::invalid_argument("not an IP address: " + proxy);
    trusted_.push_back(*canonical);
  }
}

bool CallerAddresses::trusts(const std::string& peer) const {
  const auto canonical = canonicalAddress(peer);
  return canonical && std::find(trusted_.begin(), trusted_.end(), *canonical) != trusted_.end();
}

std::string CallerAddresses::callerOf(const std::string& peer, const std::vector<std::string>& forwardedFor) const {
  return boundKeyOf(namedCaller(peer, forwardedFor));
}

std::string CallerAddresses::namedCaller(const std::string& peer, const std::vector<std::string>& forwardedFor) const {
  if (!trusts(peer)) return peer;
  const std::vector<std::string> entries = entriesOf(forwardedFor);
  std::optional<std::string> leftmost;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    const auto address = canonicalAddress(*entry);
    // Past what no trusted proxy wrote, nothing further left can be believed.
    if (!address) return peer;
    if (!trusts(*address)) return *address;
    leftmost = address;
  }
  // Every hop a trusted proxy: the first of them took the caller's connection.
  return leftmost.value_or(peer);
}

}  // namespace study_server
