/*
 * Checks where hints and field texts go by reading back what was recorded. The fixture records
 * from SetUp to TearDown and restores the global preferences, so the tests do not affect each
 * other.
 */
#include "engine/status_text.h"

#include <gtest/gtest.h>

#include "engine/preferences.h"
#include "engine/test_support.h"

namespace {

class StatusTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Preferences;
        RecordStatusTexts(true);
    }
    void TearDown() override {
        // Must go before the test's locals are missed: the first test's handler holds a reference
        // to its local vector.
        SetStatusHintHandler(nullptr);
        RecordStatusTexts(false);
        Preferences = saved_;
    }
    PreferencesRecord saved_;
};

TEST_F(StatusTextTest, HintsGoToTheInstalledHandler) {
    std::vector<String> handled;
    SetStatusHintHandler([&handled](const String& text) { handled.push_back(text); });
    ShowStatusHint("Format file saved");
    SetStatusField(STATUS_FIELD_FILE, "HOME.CFG");
    // One, not two: SetStatusField bypasses the handler.
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], String("Format file saved"));

    const auto recorded = RecordedStatusTexts();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].fieldId, 0);
    EXPECT_EQ(recorded[1].fieldId, 3012);
    EXPECT_EQ(recorded[1].text, String("HOME.CFG"));
}

TEST_F(StatusTextTest, WithoutAWindowOrHandlerNothingBreaks) {
    Preferences.DisableHelpMessages = 1;
    ShowStatusHint("hidden");
    Preferences.DisableHelpMessages = 0;
    ShowStatusHint("shown");
    SetStatusField(STATUS_FIELD_TEXT, "text");
    // Recording comes before the preference is looked at, so "hidden" counts too.
    EXPECT_EQ(RecordedStatusTexts().size(), 3u);
    RecordStatusTexts(false);
    ShowStatusHint("not kept");
    EXPECT_TRUE(RecordedStatusTexts().empty());
}

}  // namespace
