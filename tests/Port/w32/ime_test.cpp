/*
 * Checks that the IME result string set through the port is handed out by ImmGetCompositionStringW
 * with lengths in bytes, cut to the caller's buffer.
 */
#include "windowfixture.h"

#include "Port/w32/ime.h"

namespace {

using Ime = WindowTest;

TEST_F(Ime, ResultStringIsReportedInBytes)
{
    MakeWindow();
    HIMC context = ImmGetContext(window);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0), 0);

    port::SetImeResultString(u"\u6F22\u5B57");
    // Two UTF-16 units of two bytes each give 4; no terminator is counted.
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0), 4);
    char16_t text[3] = {1, 1, 1};
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, text, 2), 2);
    EXPECT_EQ(text[0], u'\u6F22');
    EXPECT_EQ(text[1], 1) << "cut to the buffer";
    EXPECT_EQ(ImmGetCompositionStringW(context, 0x8, text, sizeof(text)), 0);
    EXPECT_TRUE(ImmReleaseContext(window, context));
    port::SetImeResultString(u"");
}

} // namespace
