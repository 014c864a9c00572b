/*
 * Builds the error and crash windows under SDL's offscreen video driver and checks the texts they
 * compose, then follows a crash report from the button pressed to the request sent. The fixture
 * sets the application name, executable name and support address that those texts draw on.
 * BuildCrashReport makes the body, HandleCrashWindowCommand decides by button id whether a send
 * callback gets it, and the last test's callback posts it to a loopback server.
 */
#include "Strevan/Win32/windowerror.h"
#include "Strevan/Win32/windowexception.h"

#include "Strevan/Win32/identity.h"
#include "support/loopbackhttpserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class ErrorWindows : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before a window is built; the final 1 replaces a driver already chosen in the
        // environment, so the tests need no display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SetApplicationName("Orvendel Thornmere");
        SetExeName("orvendel");
        SetSupportEmail("support@lumenway.example");
    }
    void TearDown() override
    {
        SetApplicationName(nullptr);
        SetExeName(nullptr);
        SetSupportEmail(nullptr);
    }
};

TEST_F(ErrorWindows, TheErrorTextGoesToStderr)
{
    testing::internal::CaptureStderr();
    // The constructor itself writes the line to stderr, prefixed with the executable name; a null
    // text becomes "Unknown error."
    WindowError window(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "orvendel: Unknown error.\n");
    EXPECT_STREQ(window.ErrorText(), "Unknown error.");
    EXPECT_STREQ(window.Message(), "This program has encountered an error and needs to close.  We are sorry for the "
                                   "inconvenience.  For more information, please email  support@lumenway.example");

    testing::internal::CaptureStderr();
    WindowError shown("There appears to be a problem with your installation.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "orvendel: There appears to be a problem with your installation.\n");
}

TEST_F(ErrorWindows, WithoutASupportAddressTheMessagesLeaveOutTheEmailSentence)
{
    SetSupportEmail("");
    WindowException crash;
    EXPECT_TRUE(std::string(crash.Message()).ends_with("treated as confidential and anonymous.")) << crash.Message();
    // Captured only to keep the constructor's line out of the test output; the text is dropped.
    testing::internal::CaptureStderr();
    WindowError window("There appears to be a problem with your installation.");
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(window.Message(), "This program has encountered an error and needs to close.  We are sorry for the "
                                   "inconvenience.");
}

TEST_F(ErrorWindows, LongTextsFitTheirBuffers)
{
    const std::string email(127, 'e');
    SetSupportEmail(email.c_str());
    WindowException crash;
    EXPECT_TRUE(std::string(crash.Message()).ends_with("please email  " + email));
    const std::string longText(4000, 't');
    testing::internal::CaptureStderr();
    WindowError window(longText.c_str());
    testing::internal::GetCapturedStderr();
    // The 4000 characters are cut to 2047, which with the terminator make 2048 bytes.
    EXPECT_EQ(std::strlen(window.ErrorText()), 2047u);
}

TEST_F(ErrorWindows, CrashTextCollectsAppendedPieces)
{
    WindowException window;
    window.AppendText("Orvendel Thornmere\r\n");
    window.AppendText("\r\n");
    EXPECT_STREQ(window.Text(), "Orvendel Thornmere\r\n\r\n");
    window.Show(); // headless: "Don't Send", returns at once
    // Built while the first window still exists, yet its text starts empty: appended pieces belong
    // to one window.
    WindowException next;
    EXPECT_STREQ(next.Text(), "");
}

TEST_F(ErrorWindows, ReportBodyAndButtons)
{
    EXPECT_EQ(BuildCrashReport("", "TEXT"), "&APP=Orvendel Thornmere 11.09.13.200&EXCEPTION=\n\nTEXT");
    EXPECT_EQ(BuildCrashReport("it froze\r\nagain", "T"), "&APP=Orvendel Thornmere 11.09.13.200&EXCEPTION=it froze\r\nagain\n\nT");

    std::vector<std::string> sent;
    auto send = [&](const std::string& body) { sent.push_back(body); };
    EXPECT_TRUE(HandleCrashWindowCommand(dontSendButtonId, "comment", "text", send));
    EXPECT_TRUE(sent.empty());
    // An id that is neither button's is reported as not handled, and nothing is sent.
    EXPECT_FALSE(HandleCrashWindowCommand(3, "comment", "text", send));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(HandleCrashWindowCommand(sendButtonId, "", "text", send));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "&APP=Orvendel Thornmere 11.09.13.200&EXCEPTION=\n\ntext");
}

TEST_F(ErrorWindows, SendPostsTheReportToTheCrashReportHost)
{
    LoopbackHttpServer server;
    const std::string host = server.Host();
    EXPECT_TRUE(HandleCrashWindowCommand(sendButtonId, "it froze", "TEXT",
                                         [&](const std::string& body) { SendCrashReport(host.c_str(), body); }));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/crashreport/crashreport.php");
    // The explicit length of 62 keeps the final zero byte, which a plain literal would lose: 61
    // characters of report and the terminator posted after them.
    EXPECT_EQ(server.Requests()[0].body, std::string("&APP=Orvendel Thornmere 11.09.13.200&EXCEPTION=it froze\n\nTEXT\0", 62));
}

} // namespace
