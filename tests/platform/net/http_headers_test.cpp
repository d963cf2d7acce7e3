/*
 * Pins how the header list treats names that differ only in case, both when reading and when
 * replacing.
 */
#include "platform/net/http_headers.h"

#include <gtest/gtest.h>

namespace {

using platform::HTTPHeaders;

TEST(HTTPHeadersTest, LooksUpWithoutCaseAndSetReplacesInPlace) {
  HTTPHeaders headers{{"Accept", "*/*"}, {"X-Trace", "1"}, {"accept", "text/html"}, {"Host", "h"}};
  EXPECT_EQ(headers.value("ACCEPT"), "*/*");
  EXPECT_FALSE(headers.value("Content-Type"));

  // The first match takes the new value at its own position and the later "accept" is dropped, so
  // four fields become three.
  headers.set("Accept", "application/json");
  EXPECT_EQ(headers.fields(), (std::vector<HTTPHeaders::Field>{
                                  {"Accept", "application/json"}, {"X-Trace", "1"}, {"Host", "h"}}));
  headers.set("Content-Type", "application/json");
  EXPECT_EQ(headers.fields().back(), (HTTPHeaders::Field{"Content-Type", "application/json"}));
}

}  // namespace
