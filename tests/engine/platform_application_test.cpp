/*
 * Checks which addresses Application agrees to open and that its reachability setting is reported
 * back. The settings are static, so the fixture sets them up and restores them around each test,
 * with headless mode on while a test runs.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::LoggedLines;

class PlatformApplication : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetHeadless(true);
    // Discards lines logged earlier, so that the counts below cover this test alone.
    Log::TakeRecentLines();
  }
  void TearDown() override {
    Application::SetHeadless(false);
    Application::SetInternetReachable(true);
  }
};

TEST_F(PlatformApplication, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  // The scheme must be http or https in either letter case, something must follow it, and a space
  // or line break refuses the address.
  const Case cases[] = {
      {"https://play.example.org/store/apps/details?id=doodle", true},
      {"http://example.org/", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=doodle", false},
      {"ftp://example.org/", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"", false},
  };
  for (const auto& [url, opened] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Application::OpenURL(url), opened);
    // Either outcome leaves exactly one matching line: Info when opened, Warning when refused.
    EXPECT_EQ(LoggedLines(opened ? LogLevel::Info : LogLevel::Warning, url).size(), 1u);
  }
}

TEST_F(PlatformApplication, InternetReachableFollowsItsSetting) {
  EXPECT_TRUE(Application::InternetReachable());
  Application::SetInternetReachable(false);
  EXPECT_FALSE(Application::InternetReachable());
}

}  // namespace
}  // namespace engine
