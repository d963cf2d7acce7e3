/*
 * Checks the exact bytes of a multipart body built with a fixed boundary, and that default-built
 * forms pick their own.
 */
#include "platform/net/multipart_form_data.h"

#include <gtest/gtest.h>

namespace {

using platform::MultipartFormData;

TEST(MultipartFormDataTest, WritesFieldsThenFilesBetweenBoundaryLines) {
  MultipartFormData form("XyZ");
  form.append("quality", "0.6");
  // The two bytes are not valid UTF-8, so the comparison below also shows that file content goes
  // through unchanged.
  form.appendFile("media", "velm.jpg", "image/jpg", platform::dataFromString("\xFF\xD8"));
  EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=XyZ");
  EXPECT_EQ(platform::stringFromData(form.encoded()),
            "--XyZ\r\n"
            "Content-Disposition: form-data; name=\"quality\"\r\n\r\n"
            "0.6\r\n"
            "--XyZ\r\n"
            "Content-Disposition: form-data; name=\"media\"; filename=\"velm.jpg\"\r\n"
            "Content-Type: image/jpg\r\n\r\n"
            "\xFF\xD8\r\n"
            "--XyZ--\r\n");
}

TEST(MultipartFormDataTest, ChoosesADifferentBoundaryEachTime) {
  const MultipartFormData first, second;
  EXPECT_NE(first.boundary(), second.boundary());
  // The floor on the length keeps a chance match with body content unlikely.
  EXPECT_GE(first.boundary().size(), 20u);
}

}  // namespace
