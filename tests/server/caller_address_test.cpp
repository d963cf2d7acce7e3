// Whom a request counts for: the socket's peer, or behind a trusted proxy the caller it names,
// never an address the caller wrote for itself.
#include "server/caller_address.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace study_server_test {
namespace {

using study_server::CallerAddresses;

TEST(CallerAddressTest, OnlyATrustedProxysListIsReadAndItsRightmostCallerCounts) {
  // The IPv6 loopback is written in full here and as ::1 in the row that uses it, so trust has to
  // compare addresses and not their text.
  const CallerAddresses callers({"127.0.0.50", "10.0.0.7", "0:0:0:0:0:0:0:1"});
  const struct {
    const char* what;
    const char* peer;
    // One string for each line received, which may itself hold several entries parted by commas.
    // No line and one empty line are separate cases, and both fall back to the peer.
    std::vector<std::string> forwardedFor;
    const char* caller;
  } cases[] = {
      {"a direct caller", "127.0.0.2", {}, "127.0.0.2"},
      {"a list from a peer not trusted", "127.0.0.2", {"127.0.0.3"}, "127.0.0.2"},
      {"the proxy's caller", "127.0.0.50", {"192.0.2.1"}, "192.0.2.1"},
      {"what the caller forged, left of what the proxy added", "127.0.0.50", {"127.0.0.3, 192.0.2.1"}, "192.0.2.1"},
      {"a second proxy trusted in turn", "127.0.0.50", {"192.0.2.1,10.0.0.7"}, "192.0.2.1"},
      {"lines in their order, as one list", "127.0.0.50", {"127.0.0.3", "192.0.2.1", "10.0.0.7"}, "192.0.2.1"},
      {"spaces and tabs around entries", "127.0.0.50", {" 127.0.0.3 ,\t192.0.2.1 "}, "192.0.2.1"},
      {"an IPv6 caller, by its /64", "::1", {"2001:DB8:0:0::1"}, "2001:db8::/64"},
      {"an IPv4-mapped caller, as its IPv4 address", "127.0.0.50", {"::ffff:9.9.9.10"}, "9.9.9.10"},
      {"a proxy trusted however its address is written", "::ffff:127.0.0.50", {"192.0.2.1"}, "192.0.2.1"},
      {"every hop trusted: the first", "127.0.0.50", {"10.0.0.7"}, "10.0.0.7"},
      {"the proxy added nothing", "127.0.0.50", {}, "127.0.0.50"},
      {"an empty list", "127.0.0.50", {""}, "127.0.0.50"},
      {"no address where the caller should be", "127.0.0.50", {"192.0.2.1, unknown"}, "127.0.0.50"},
      {"a port is not an address", "127.0.0.50", {"192.0.2.1:4711"}, "127.0.0.50"},
      {"garbage left of the caller is never read", "127.0.0.50", {"not an address, 192.0.2.1"}, "192.0.2.1"},
  };
  for (const auto& [what, peer, forwardedFor, caller] : cases) {
    EXPECT_EQ(callers.callerOf(peer, forwardedFor), caller) << what;
  }
}

// Every bound counts an IPv6 caller by the /64 one subscriber is given, and an IPv4 caller by its
// address however it is written.
TEST(CallerAddressTest, BoundsCountAnIPv6CallerByItsSlash64AndAMappedOneAsIPv4) {
  const struct {
    const char* address;
    // Text that is no address is its own key, unchanged. In the third row the hex groups 909 and
    // 90a are the bytes 9, 9, 9 and 10.
    const char* key;
  } cases[] = {
      {"9.9.9.10", "9.9.9.10"},
      {"::ffff:9.9.9.10", "9.9.9.10"},
      {"::FFFF:909:90a", "9.9.9.10"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"2001:DB8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"::1", "::/64"},
      {"fe80::1", "fe80::/64"},
      {"not an address", "not an address"},
  };
  for (const auto& [address, key] : cases) EXPECT_EQ(study_server::boundKeyOf(address), key) << address;
}

TEST(CallerAddressTest, ATrustedProxyMustBeAnAddress) {
  EXPECT_TRUE(CallerAddresses({"127.0.0.1", "::1"}).trusts("0::1"));
  EXPECT_FALSE(CallerAddresses({"127.0.0.1"}).trusts("127.0.0.2"));
  // A host name, a range, an empty entry and an address with a port each stop the construction, so
  // a mistyped proxy list is not quietly ignored.
  for (const char* entry : {"localhost", "127.0.0.0/8", "", "127.0.0.1:80"}) {
    EXPECT_THROW(CallerAddresses({entry}), std::invalid_argument) << entry;
  }
}

}  // namespace
}  // namespace study_server_test
