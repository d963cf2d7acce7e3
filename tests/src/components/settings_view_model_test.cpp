/*
 * Feeds ready-made replies straight to the handlers of SettingsViewModel and checks what reaches
 * the callback. Each handler takes a decoded model, a failure envelope and an error text, all
 * optional, and hands on an error text and a value. Every test keeps one model for all its calls,
 * so order matters where replies accumulate.
 */
#include "src/components/settings_view_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

struct Handed {
  int calls = 0;
  std::optional<std::string> error;
  std::optional<std::vector<ScreeningAccountModel>> list;
};

TEST(SettingsViewModelTest, ScreeningRepliesGatherAndFailuresGoOnAsText) {
  SettingsViewModel model;
  Handed handed;
  // Replaces the whole record each time, so a list from an earlier reply cannot linger; only the
  // count carries over.
  auto record = [&](auto error, auto list) { handed = {handed.calls + 1, error, list}; };
  ScreeningDataModel reply;
  reply.data.push_back({.answer = "Yes", .question = "Itchy?", .studyImages = std::nullopt});

  // The same reply given twice counts as two entries: duplicates are not merged.
  model.handleScreeningDataResponse(reply, std::nullopt, std::nullopt, record);
  model.handleScreeningDataResponse(reply, std::nullopt, std::nullopt, record);
  ASSERT_TRUE(handed.list);
  EXPECT_EQ(handed.list->size(), 2u) << "each reply adds to what came before";

  model.handleScreeningDataResponse(std::nullopt, FailureModel{{401, "Session expired"}}, std::nullopt, record);
  EXPECT_EQ(handed.error, "Session expired");
  model.handleScreeningDataResponse(std::nullopt, std::nullopt, std::string("No Data found"), record);
  EXPECT_EQ(handed.error, "No Data found");
  // With no model, envelope or text the callback is not called, so five handler calls leave the
  // count at 4.
  model.handleScreeningDataResponse(std::nullopt, std::nullopt, std::nullopt, record);
  EXPECT_EQ(handed.calls, 4);
}

TEST(SettingsViewModelTest, StudyImageRepliesPassTheBytesOrTheFailureText) {
  SettingsViewModel model;
  std::optional<std::string> error;
  std::optional<platform::Data> bytes;
  auto record = [&](auto e, auto b) {
    error = e;
    bytes = b;
  };
  model.handleStudyImageResponse(platform::dataFromString("\xFF\xD8"), std::nullopt, std::nullopt, record);
  EXPECT_EQ(bytes->size(), 2u);
  // The bytes kept from the reply before must be overwritten with an empty value, not merely left
  // alone.
  model.handleStudyImageResponse(std::nullopt, FailureModel{{404, "Missing"}}, std::nullopt, record);
  EXPECT_EQ(error, "Missing");
  EXPECT_FALSE(bytes);
}

TEST(SettingsViewModelTest, SettingsRepliesGiveTheEnvelopeFirstThenTheTextThenTheRecord) {
  SettingsViewModel model;
  int calls = 0;
  std::optional<std::string> error;
  std::optional<SettingsModel> record;
  auto keep = [&](auto e, auto r) {
    ++calls;
    error = e;
    record = r;
  };
  // All three arguments are filled to show precedence: the envelope wins over the text, and the
  // record is withheld.
  model.handleUpdateSettingsResponse(SettingsDataModel{}, FailureModel{{500, "Down"}}, std::string("timed out"), keep);
  EXPECT_EQ(error, "Down");
  EXPECT_FALSE(record);
  model.handleUpdateSettingsResponse(std::nullopt, std::nullopt, std::string("timed out"), keep);
  EXPECT_EQ(error, "timed out");
  model.handleUpdateSettingsResponse(SettingsDataModel{}, std::nullopt, std::nullopt, keep);
  EXPECT_FALSE(error);
  ASSERT_TRUE(record) << "a record without members is still a record";
  EXPECT_FALSE(record->emailEnabled);
  model.handleUpdateSettingsResponse(std::nullopt, std::nullopt, std::nullopt, keep);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace app
