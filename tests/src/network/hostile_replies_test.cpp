// Replies an attacker or a broken back end could send, through the real road: the router's
// verdict and every kind of decoding flow end in one callback, never in a crash.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/network/records/data_model.h"
#include "src/network/records/task_list_data_model.h"
#include "src/network/data_view_model.h"
#include "src/network/records/success_model.h"
#include "src/network/router.h"
#include "src/network/records/success_model.h"
#include "tests/src/network/back_end_fixture.h"
#include "tests/src/network/data_view_model_outcome.h"
#include "tests/support/main_loop_wait.h"

namespace app {
namespace {

using namespace decoding_test;
using testing_support::ScriptedReply;


// Sends odd reply bodies from the test back end through the router and on to several decoding
// flows, each of which must call back exactly once. Bodies marked readable must pass the router
// without a failure. The others must give an invalid-JSON failure from the router and the
// wrong-format text from every decoder.
struct HostileBody {
  const char* name;
  std::string body;
  bool readable;  // valid JSON the reader accepts, however odd
};

std::vector<HostileBody> hostileBodies() {
  // The 100,000 opening brackets are later matched by as many closing ones, so the text is well
  // formed and only its depth makes it unreadable.
  const std::string deep(100'000, '[');
  // 1e309 is past the largest double, about 1.8e308, so that body is refused, while the 30-digit
  // integer is accepted although it exceeds 64 bits. The million-character string shows that
  // length alone is no reason to refuse.
  return {
      {"huge exponent", R"({"data":{"currentWeek":1e309,"list":[]}})", false},
      {"huge negative exponent at the top", "-1e999", false},
      {"huge integer", R"({"data":{"currentWeek":123456789012345678901234567890,"list":[]}})", true},
      {"invalid UTF-8", "{\"error\":{\"code\":1,\"message\":\"\xff\xfe\"}}", false},
      {"lone surrogate escape", R"({"error":{"code":1,"message":"\ud800"}})", false},
      {"deep nesting", "{\"data\":" + deep + std::string(deep.size(), ']') + "}", false},
      {"long string", R"({"error":{"code":500,"message":")" + std::string(1'000'000, 'x') + "\"}}", true},
  };
}

struct Operation {
  const char* name;
  // Run hides the model type, which lets operations with different callbacks share one array.
  Run decode;
};

const Operation operations[] = {
    {"common flow (sign-in)", run(&DataViewModel::decodeLogin)},
    {"common flow (task list)", run(&DataViewModel::decodeTaskList)},
    {"logout", run(&DataViewModel::decodeLogout)},
    {"model before envelope (health info)", run(&DataViewModel::decodeAppleHealthInfo)},
    {"message or envelope (drug log save)", run(&DataViewModel::decodeDrugLogSaveReply)},
};

using HostileReplyTest = BackEndTest;

TEST_F(HostileReplyTest, EveryFlowCallsBackOnceAndUnreadableBodiesReadAsWrongFormat) {
  for (const auto& hostile : hostileBodies()) {
    // One path serves every flow, because the test and not the request picks the decoder.
    backEnd.reply("POST", "/api/logout", ScriptedReply(200, hostile.body));
    for (const auto& operation : operations) {
      SCOPED_TRACE(std::string(hostile.name) + " / " + operation.name);
      struct Arrived {
        // The outer optional tells whether the router has answered, the inner value whether it
        // reported a failure; the wait below needs the first.
        std::optional<ReplyFailure> routerFailure;
        Outcome outcome;
      };
      // Shared with the callback because a failed wait leaves the test at once, and a late reply
      // must still have somewhere to write.
      auto arrived = std::make_shared<Arrived>();
      // The body is handed on even when the verdict fails, so the decoder reads it too.
      Router().requestJSONPassingErrorData(WebApiType::UserLogout(),
                                           [arrived, decode = operation.decode](auto body, auto, auto failure) {
                                             arrived->routerFailure = failure;
                                             arrived->outcome = decode(body, failure);
                                           });
      ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return arrived->routerFailure.has_value(); }));
      platform::RunLoop::main().runUntilIdle();
      const auto& [routerFailure, outcome] = *arrived;

      EXPECT_EQ(outcome.calls, 1) << outcome;
      // What a readable body decodes to differs between flows, so only the call count and the
      // router's verdict are checked for it.
      if (hostile.readable) {
        EXPECT_FALSE(*routerFailure) << (*routerFailure)->localizedDescription();
        continue;
      }
      ASSERT_TRUE(*routerFailure);
      EXPECT_EQ((*routerFailure)->kind(), RequestError::Kind::invalidJSON);
      EXPECT_TRUE((*routerFailure)->localizedDescription().starts_with("JSON could not be serialized"));
      // The router's own text begins differently, so this shows that the decoder judged the body
      // itself and did not just pass on the failure.
      EXPECT_EQ(outcome.text, wrongFormat) << outcome;
    }
  }
}

}  // namespace
}  // namespace app
