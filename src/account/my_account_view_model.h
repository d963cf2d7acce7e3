#pragma once

namespace app {

// The account screens' view model: it holds no state and has no operations of its own; the
// withdrawal form keeps one as its view model.
class MyAccountViewModel {};

}  // namespace app
