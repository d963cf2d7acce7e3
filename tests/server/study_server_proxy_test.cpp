// Behind a reverse proxy every caller reaches the server from the proxy's address: the bounds
// kept by address hold per real caller only when the server trusts that proxy's word on who
// called, and nobody else's.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

// A plain forwarding proxy on loopback, as nginx with `proxy_set_header X-Forwarded-For
// $proxy_add_x_forwarded_for` is: it reads each request whole, sends it on to the server from
// its own address with the caller's address added to the request's X-Forwarded-For, and hands
// back the answer.
class ForwardingProxy {
 public:
  ForwardingProxy(int serverPort, std::string ownAddress) {
    proxy_.Post(".*", [serverPort, ownAddress](const httplib::Request& request, httplib::Response& response) {
      httplib::Client server = patientClient(serverPort);
      server.set_interface(ownAddress);
      httplib::Headers headers;
      for (const char* name : {"Authorization", "Idempotency-Key"}) {
        if (request.has_header(name)) headers.emplace(name, request.get_header_value(name));
      }
      const std::string forwarded = request.get_header_value("X-Forwarded-For");
      headers.emplace("X-Forwarded-For", (forwarded.empty() ? "" : forwarded + ", ") + request.remote_addr);
      const auto answer = server.Post(request.path, headers, request.body, request.get_header_value("Content-Type"));
      if (!answer) {
        response.status = 502;
        return;
      }
      response.status = answer->status;
      response.set_content(answer->body, answer->get_header_value("Content-Type"));
    });
    port_ = proxy_.bind_to_any_port("127.0.0.1");
    serving_ = std::thread([this] { proxy_.listen_after_bind(); });
    while (!proxy_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ForwardingProxy() {
    proxy_.stop();
    serving_.join();
  }
  int port() const { return port_; }

 private:
  httplib::Server proxy_;
  std::thread serving_;
  int port_ = 0;
};

class StudyServerProxyTest : public StudyServerTest {
 protected:
  static constexpr const char* proxyAddress = "127.0.0.50";

  // A POST from `caller` to `port` (the server's or a proxy's), carrying `forwardedFor` when
  // given: its status and its error's message, if any.
  static std::pair<int, std::string> postFrom(int port, const std::string& caller, const std::string& path,
                                              const json& body, const std::string& forwardedFor = "") {
    httplib::Client client = patientClient(port);
    client.set_interface(caller);
    httplib::Headers headers;
    if (!forwardedFor.empty()) headers.emplace("X-Forwarded-For", forwardedFor);
    const auto reply = client.Post(path, headers, body.dump(), "application/json");
    if (!reply) return {0, httplib::to_string(reply.error())};
    const json parsed = json::parse(reply->body, nullptr, false);
    return {reply->status, parsed.is_object() && parsed.contains("error") ? parsed["error"].value("message", "") : ""};
  }
  static json signInForm(const std::string& email) { return {{"email", email}, {"password", "Secret#12"}}; }
  static json registrationForm(const std::string& email) {
    return {{"email", email}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}};
  }

  // A stranger at `stranger`, by way of `port`, signs in at 30 accounts that do not exist and
  // registers 21 accounts, each call naming `forged` as its caller: their own address waits for
  // both, whatever they name.
  void strangerSpendsTheirBounds(int port, const std::string& stranger, const std::string& forged) {
    for (int guess = 1; guess <= 29; ++guess) {
      const std::string email = "guess" + std::to_string(guess) + "@example.org";
      ASSERT_EQ(postFrom(port, stranger, "/api/qir/authenticate", signInForm(email), forged).first, 401) << guess;
    }
    EXPECT_EQ(postFrom(port, stranger, "/api/qir/authenticate", signInForm("guess30@example.org"), forged).first, 429);
    for (int account = 1; account <= 20; ++account) {
      ASSERT_EQ(postFrom(port, stranger, "/api/qir/registerUser", registrationForm(strangersAccount()), forged).first, 200)
          << account;
    }
    EXPECT_EQ(postFrom(port, stranger, "/api/qir/registerUser", registrationForm(strangersAccount()), forged).first, 429);
  }

 private:
  std::string strangersAccount() { return "stranger" + std::to_string(++strangersAccounts_) + "@example.org"; }
  int strangersAccounts_ = 0;
};

// Through the proxy, a stranger's wrong sign-ins and registrations spend only their own
// address's bounds, whatever the stranger writes in the header themselves: the owner still signs
// in and a newcomer still registers, by the same proxy.
TEST_F(StudyServerProxyTest, BehindATrustedProxyAStrangerSpendsOnlyTheirOwnBounds) {
  trustedProxies = {proxyAddress};
  restart();
  signUp();
  const ForwardingProxy proxy(server->port(), proxyAddress);
  strangerSpendsTheirBounds(proxy.port(), "127.0.0.2", "127.0.0.3, 127.0.0.4");

  EXPECT_EQ(postFrom(proxy.port(), "127.0.0.3", "/api/qir/authenticate", signInForm("demo@example.org")),
            std::make_pair(200, std::string()))
      << "the owner's sign-in";
  EXPECT_EQ(postFrom(proxy.port(), "127.0.0.4", "/api/qir/registerUser", registrationForm("newcomer@example.org")),
            std::make_pair(200, std::string()))
      << "a newcomer's registration";
  // What the stranger spent is theirs, by any road.
  EXPECT_EQ(postFrom(server->port(), "127.0.0.2", "/api/qir/authenticate", signInForm("demo@example.org")).first, 429);
}

// A header naming a caller counts for nothing from a peer the server does not trust, whether the
// caller writes it or a proxy it was not told of adds it: the peer's own address spends its
// bounds, and the addresses named keep theirs.
TEST_F(StudyServerProxyTest, AForwardedHeaderFromAPeerNotTrustedChangesNothing) {
  trustedProxies = {proxyAddress};
  restart();
  signUp();
  strangerSpendsTheirBounds(server->port(), "127.0.0.2", "127.0.0.3");
  EXPECT_EQ(postFrom(server->port(), "127.0.0.3", "/api/qir/authenticate", signInForm("demo@example.org")).first, 200);
  EXPECT_EQ(postFrom(server->port(), "127.0.0.4", "/api/qir/registerUser", registrationForm("newcomer@example.org")).first,
            200);

  // A proxy the server was not told of: all its callers are its one address.
  const ForwardingProxy unknown(server->port(), "127.0.0.51");
  strangerSpendsTheirBounds(unknown.port(), "127.0.0.6", "");
  EXPECT_EQ(postFrom(unknown.port(), "127.0.0.7", "/api/qir/authenticate", signInForm("demo@example.org")).first, 429);
  EXPECT_EQ(postFrom(server->port(), "127.0.0.7", "/api/qir/authenticate", signInForm("demo@example.org")).first, 200);
}

// Every bound counts an IPv6 caller by its /64 and an IPv4-mapped one as its IPv4 address: one
// subscriber's network registers its 20 accounts an hour however many of its addresses it calls
// from, and another network still registers.
TEST_F(StudyServerProxyTest, TheAddressesOfOneNetworkShareOneBound) {
  trustedProxies = {proxyAddress};
  restart();
  auto registerFrom = [this, accounts = 0](const std::string& caller) mutable {
    const std::string email = "network" + std::to_string(++accounts) + "@example.org";
    return postFrom(server->port(), proxyAddress, "/api/qir/registerUser", registrationForm(email), caller).first;
  };
  for (int account = 1; account <= 20; ++account) {
    ASSERT_EQ(registerFrom("2001:db8:1:2::" + std::to_string(account)), 200) << account;
  }
  EXPECT_EQ(registerFrom("2001:db8:1:2:ffff:ffff:ffff:9"), 429) << "the /64's 21st";
  EXPECT_EQ(registerFrom("2001:db8:1:3::1"), 200) << "the next /64";

  for (int account = 1; account <= 20; ++account) {
    ASSERT_EQ(registerFrom(account % 2 ? "9.9.9.10" : "::ffff:9.9.9.10"), 200) << account;
  }
  EXPECT_EQ(registerFrom("::ffff:9.9.9.10"), 429) << "the IPv4 address's 21st, however written";
}

}  // namespace
}  // namespace study_server_test
