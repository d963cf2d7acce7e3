#pragma once

#include <string_view>

namespace app {

// How one decoding operation reads the reply envelope. Every operation that follows the common
// flow is this struct plus a model type; the defaults are the most common settings.
struct DecodingSettings {
  // When the debug log notes the reply (its size only, never its contents).
  enum class Echo {
    none,
    reply,     // once the root is read
    dataReply  // once the data test holds
  };
  enum class Order { errorFirst, dataFirst };
  enum class ErrorTest {
    object,  // "error" is an object
    present  // "error" is there with any value, null included
  };
  enum class DataTest {
    object,
    array,
    objectOrText  // for the one reply whose "data" comes either way
  };
  // What a reply gets when neither test holds.
  enum class Fallback {
    noData,                  // "No Data found"
    routerText,              // the router's failure text, or no text at all
    routerTextIfDataObject,  // routerText when "data" is an object, else noData
    errorText,               // an "error" text as it is, else noData
    dataText,                // a "data" text as it is, else noDataOrUnexpected
    noDataOrUnexpected       // noData when "data" is missing or null, else the unexpected-reply text
  };
  enum class Decoding {
    strict,  // a model that does not decode gives the failure text
    lenient  // a model that does not decode gives a callback with nothing at all
  };
  enum class FailureText { localized, debug };
  enum class AbsentBodyText {
    routerText,
    optionalRendering  // "nil", or "Optional(" + the router's failure text + ")"
  };

  // Names the reply in debug lines.
  std::string_view label;
  Echo echo = Echo::none;
  Order order = Order::errorFirst;
  ErrorTest errorTest = ErrorTest::object;
  DataTest dataTest = DataTest::object;
  Fallback fallback = Fallback::noData;
  Decoding decoding = Decoding::strict;
  FailureText failureText = FailureText::localized;
  // A reading or decoding failure's kind and key path go to the debug log.
  bool logsFailure = false;
  AbsentBodyText absentBodyText = AbsentBodyText::routerText;
};

}  // namespace app
