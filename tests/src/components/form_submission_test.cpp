#include "src/components/form_submission.h"

#include <gtest/gtest.h>

#include "tests/support/app_test.h"

namespace app {
namespace {

class FormSubmissionTest : public testing_support::AppTest {};

// The form covered keeps its thing's key, the form left makes the next thing another; an accepted
// reply ends the key as well. A reply still on its way after the form was left settles only the
// thing it was sent for.
TEST_F(FormSubmissionTest, AKeyLastsWhileItsFormIsOnShowOrCovered) {
  FormSubmission form;
  const auto lost = form.key();
  const std::string first = lost->key();
  form.disappeared(true);
  EXPECT_EQ(form.key()->key(), first) << "back from the lock, the camera or the library";
  form.disappeared(false);
  const std::string next = form.key()->key();
  EXPECT_NE(next, first) << "left: the next Submit is a new thing";
  lost->succeeded();
  lost->refused(refusedAsTooLate);
  EXPECT_EQ(form.key()->key(), next) << "a late reply to the thing before";
  form.key()->succeeded();
  EXPECT_NE(form.key()->key(), next) << "accepted: the next Submit is a new thing";
}

}  // namespace
}  // namespace app
