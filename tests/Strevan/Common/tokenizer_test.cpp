/*
 * Runs the tokenizer over short texts and checks the tokens and their offsets. Each successful
 * Next skips a run of delimiters and leaves tokenStart on the token's first unit and cursor just
 * behind its last, both pointing into the caller's text.
 */
#include "Strevan/Common/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TokenCase {
    const char16_t* text;
    const char16_t* delimiters;
    std::vector<std::u16string> tokens;
};

TEST(Tokenizer, SplitsAtDelimiterRunsWithoutEmptyTokens)
{
    const TokenCase cases[] = {
        {u"//a//b/", u"/", {u"a", u"b"}},
        {u"", u"/", {}},
        {u"///", u"/", {}},
        {u"a b", u"", {u"a b"}},
        {u"<Root><Child a=\"1\"/></Root>", u"<>", {u"Root", u"Child a=\"1\"/", u"/Root"}},
        {u"x, y,z", u", ", {u"x", u"y", u"z"}},
    };
    for (const TokenCase& c : cases) {
        Tokenizer tokenizer(c.text, c.delimiters);
        std::vector<std::u16string> tokens;
        while (tokenizer.Next()) {
            // The token is copied from the range between the two pointers.
            tokenizer.token.AssignRange(tokenizer.tokenStart, static_cast<std::int32_t>(tokenizer.cursor - tokenizer.tokenStart));
            tokens.emplace_back(tokenizer.token.data, static_cast<std::size_t>(tokenizer.token.count));
        }
        EXPECT_EQ(tokens, c.tokens) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        // A further call at the end must keep returning false.
        EXPECT_FALSE(tokenizer.Next());
    }
}

TEST(Tokenizer, TokenStartGivesTheOffsetInTheText)
{
    const char16_t* text = u"  ab cd";
    Tokenizer tokenizer(text, u" ");
    ASSERT_TRUE(tokenizer.Next());
    EXPECT_EQ(tokenizer.tokenStart - text, 2);
    EXPECT_EQ(tokenizer.cursor - text, 4);
    ASSERT_TRUE(tokenizer.Next());
    EXPECT_EQ(tokenizer.tokenStart - text, 5);
    // The last token ends at the text's length, 7, with no delimiter behind it.
    EXPECT_EQ(tokenizer.cursor - text, 7);
}

} // namespace
