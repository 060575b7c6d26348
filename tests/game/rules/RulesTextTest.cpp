// The rules' localized formats are taken only when their conversions match the English ones.
#include "game/rules/RulesText.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(RulesTextTest, FormatsMatchByTheirConversions)
{
    struct Case
    {
        const char* mLocal;
        const char* mEnglish;
        bool mSame;
    };
    // Wording around the conversions may differ, but their order, type and number may not: "%d %s"
    // fails against "%s x %d Ziv". Width and precision don't count, so "%5.2ld" matches "%ld".
    // "%%d" prints a percent sign and a d, taking no argument, while "%*d" takes an extra int for
    // its width.
    for (const Case& c : {Case{"%s mal Stifte\n", "%s x Pegs\n", true}, Case{"%d x Pegs", "%s x Pegs", false},
                          Case{"%s x %d Ziv", "%s x %d Ziv", true}, Case{"%d %s", "%s x %d Ziv", false},
                          Case{"-25%", "-25%", true}, Case{"%s%s", "%s", false}, Case{"%%d", "%d", false},
                          Case{"%5.2ld", "%ld", true}, Case{"%n", "%d", false}, Case{"%*d", "%d", false}})
        EXPECT_EQ(SameFormatConversions(c.mLocal, c.mEnglish), c.mSame) << c.mLocal << " / " << c.mEnglish;
}

TEST(RulesTextTest, WithoutATableTheEnglishTextsAreUsed)
{
    // With a null table the id finds nothing, so the English argument comes back.
    EXPECT_EQ(LocText(nullptr, 557, "No Orange"), "No Orange");
    // The format comes back unfilled, its %s still in place for the caller's argument.
    EXPECT_EQ(LocFormat(nullptr, 556, "%s x Pegs\n"), "%s x Pegs\n");
}

} // namespace
} // namespace Veze
