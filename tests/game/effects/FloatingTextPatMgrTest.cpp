// The composed texts the pattern manager recognises and rebuilds, the tokenizer, and the filler
// that keeps translated formats from asking for what the English default does not give.
#include "game/effects/FloatingTextPatMgr.h"
#include "game/effects/LocalizedFormat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Feeds composed message texts to the pattern manager and checks the rebuilt text, then tests the
// two helpers behind it: splitting at a separator and filling a format. The table drives one
// parameterised test, where a null result means the text must come back untouched with no match
// reported. The manager gets no application here, so the English default formats apply. The filler
// tests then show when a translated format is accepted and when the default takes its place.
struct PatternCase
{
    const wchar_t* mText;
    const wchar_t* mResult; // null: unchanged, no match
};

// GoogleTest finds this by argument lookup, so it must stay in the struct's namespace; a failing
// case then prints its text.
void PrintTo(const PatternCase& c, std::ostream* os)
{
    *os << '"' << WStringToString(c.mText) << '"';
}

class PatternTest : public ::testing::TestWithParam<PatternCase>
{
};

TEST_P(PatternTest, RebuildsWithTheEnglishFormats)
{
    const PatternCase c = GetParam();
    // HandlePattern rewrites its argument in place, so it gets a copy of the table's text.
    VezeString text = c.mText;
    FloatingTextPatMgr mgr;
    const bool matched = mgr.HandlePattern(nullptr, text);
    if (c.mResult == nullptr)
    {
        EXPECT_FALSE(matched);
        EXPECT_EQ(text, c.mText);
    }
    else
    {
        EXPECT_TRUE(matched);
        EXPECT_EQ(text, c.mResult);
    }
}

// A match may return the same text, as with +120, so the flag and the result are checked
// separately. Separators start at four digits, except behind the __10k__ prefix: 10000 becomes
// 10,000, but 9999 only loses the prefix. Numbers must be plain digits, so 2,500 is not matched a
// second time.
INSTANTIATE_TEST_SUITE_P(
    Texts, PatternTest,
    ::testing::Values(
        PatternCase{L"+120", L"+120"}, PatternCase{L"+1500", L"+1,500"}, PatternCase{L"+12a", nullptr},
        PatternCase{L"__10k__+10000", L"+10,000"}, PatternCase{L"__10k__+9999", L"+9999"},
        PatternCase{L"__10k__+007", L"+007"}, PatternCase{L"+2500 Style Points", L"+2,500 Style Points"},
        PatternCase{L"+2,500 Style Points", nullptr}, PatternCase{L"1200 x Pegs", L"1,200 x Pegs"},
        PatternCase{L"-5 x Pegs", L" x Pegs"}, PatternCase{L"5000 x 3 Pegs", L"5,000 x 3 Pegs"},
        PatternCase{L"5 x 3 Ziv", L"5 x 3 Ziv"}, PatternCase{L"5 x 3 Pegs!", nullptr},
        PatternCase{L"5  x 3 Pegs", nullptr}, PatternCase{L"Player 1's Turn", L"Player 1's Turn"},
        PatternCase{L"Blue's Last Ball!", L"Blue's Last Ball!"},
        PatternCase{L"Next 3 Turns", L"Next 3 Turns"}, PatternCase{L"3 Turns", L"3 Turns"},
        PatternCase{L"Next Turn", nullptr}, PatternCase{L"Nine Turns", nullptr},
        PatternCase{L"50% More Zen!", L"50% More Zen!"}, PatternCase{L"% More Zen!", nullptr},
        PatternCase{L"", nullptr}, PatternCase{L"'s Turn", nullptr},
        PatternCase{L"You have ^FF8800^10 ORANGE pegs^oldclr^ to go!\nClear all of the "
                    L"^FF8800^orange pegs^oldclr^ to win!",
                    L"You have ^FF8800^10 ORANGE pegs^oldclr^ to go!\nClear all of the "
                    L"^FF8800^orange pegs^oldclr^ to win!"},
        PatternCase{L"You have ^FF8800^10 ORANGE pegs^oldclr^ to go!\nClear all of the "
                    L"^FF8800^ORANGE PEGS^oldclr^ to win!",
                    nullptr}));

TEST(FloatingTextPatMgrTest, Tokenize)
{
    struct Case
    {
        const wchar_t* mText;
        std::vector<VezeString> mTokens;
    };
    // Leading and doubled separators give empty tokens, a trailing one gives none, and an empty
    // text still gives one empty token.
    const Case cases[] = {
        {L"a  b", {L"a", L"", L"b"}},
        {L" a", {L"", L"a"}},
        {L"a ", {L"a"}},
        {L"", {L""}},
        {L"5 x 3 Pegs", {L"5", L"x", L"3", L"Pegs"}},
    };
    for (const Case& c : cases)
    {
        std::vector<VezeString> tokens;
        FloatingTextPatMgr::utilTokenize(c.mText, L" ", tokens);
        EXPECT_EQ(tokens, c.mTokens) << std::wstring(c.mText).size();
    }
    // Tokens are appended, so a caller reusing a vector must clear it first.
    std::vector<VezeString> tokens{L"kept"};
    FloatingTextPatMgr::utilTokenize(L"x", L" ", tokens);
    EXPECT_EQ(tokens, (std::vector<VezeString>{L"kept", L"x"}));
}

TEST(FloatingTextPatMgrTest, TranslationsMustAskForTheDefaultsArguments)
{
    // A string followed by a number: a translation must take them in this order and with these
    // types, or it would read an argument as the wrong kind.
    const std::vector<FormatArg> args{VezeString(L"1,500"), 3};
    // A translation with the same conversions is used.
    EXPECT_EQ(FillFormat(L"%S fois %d (100%%)", L"%S x %d Pegs", args), L"1,500 fois 3 (100%)");
    // Other conversions, another order, a missing one or a lone '%': the English default.
    for (const wchar_t* bad : {L"%d x %S", L"%S %s %d", L"%S x", L"%S x %d %n", L"%S %d %", L"%S %d %x"})
        EXPECT_EQ(FillFormat(bad, L"%S x %d Pegs", args), L"1,500 x 3 Pegs") << std::wstring(bad).size();
    // The result is bounded.
    const VezeString longText(5000, L'a');
    // The arguments hold 10,000 characters together; the result is cut to exactly the limit.
    EXPECT_EQ(FillFormat(L"%S%S", L"%S%S", {longText, longText}).size(), kMaxFormattedLength);
    // Without an application, the default is the language.
    EXPECT_EQ(FormatLocalized(nullptr, 161, L"%S x Pegs", {VezeString(L"7")}), L"7 x Pegs");
}

} // namespace
} // namespace Veze
