#pragma once

#include "src/network/network_router.h"

namespace app {

// The logout that ends the signed-in session on the back end. The phone leaves the session at
// once, whatever the reply, so a lost reply would leave the back end's session alive with no one
// to end it: until an answer comes, the session's token is kept in the keychain (as the access
// token is, never in the clear or in a log) with the call's key and its back end, and the same
// logout goes again, under the same key, at the next start and before any other call of the road
// once the network is back. An answer below 500 is the back end's: the session is ended either way
// (a 401 says it was already), and the token goes. A transport failure or a gateway's 5xx keeps it.

// Ends the stored session on the back end; `then` hears the reply, as the router gives it.
void sendLogout(NetworkRouterCompletion then);

// Sends each kept logout of the configured back end once, unless it is out already; a token is
// never sent to another back end than the one that gave it.
void sendUnansweredLogouts();

}  // namespace app
