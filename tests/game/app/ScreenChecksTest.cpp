// The screen tour's allowances: each entry names its kind, state, widget and check with a
// reason; a fault is allowed by an entry that names it or stands for it with "*".
#include "game/app/ScreenChecks.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(ScreenAllowances, ReadsEntriesAndRefusesThoseWithoutAReason)
{
    std::vector<ScreenAllowance> allowances;
    std::string error;
    ASSERT_TRUE(ParseScreenAllowances("# comment\n"
                                      "placed  *  ZozuvaButton@0  outside-screen  # the menu button\n"
                                      "open  credits  ZozuvaButton:BACK  not-drawn  # not drawn\n",
                                      &allowances, &error))
        << error;
    ASSERT_EQ(allowances.size(), 2u);
    EXPECT_FALSE(allowances[0].mOpen);
    EXPECT_TRUE(allowances[1].mOpen);
    EXPECT_EQ(allowances[1].mReason, "not drawn");
    EXPECT_EQ(allowances[1].mLine, 3);

    const struct
    {
        const char* mText;
        const char* mError;
    } bad[] = {
        {"open credits BACK not-drawn\n", "line 1: gives no reason"},
        {"later credits BACK not-drawn # why\n", "line 1: takes placed|open STATE WIDGET CHECK # reason"},
        {"open credits BACK # why\n", "line 1: takes placed|open STATE WIDGET CHECK # reason"},
        {"\nopen a b c d # why\n", "line 2: takes placed|open STATE WIDGET CHECK # reason"},
    };
    for (const auto& c : bad)
    {
        EXPECT_FALSE(ParseScreenAllowances(c.mText, &allowances, &error)) << c.mText;
        EXPECT_EQ(error, c.mError) << c.mText;
        EXPECT_TRUE(allowances.empty());
    }
}

TEST(ScreenAllowances, AllowTheFaultsTheyNameOrStandFor)
{
    const ScreenAllowance any{true, "*", "ZozuvaButton@0", "outside-screen", "", 1};
    const ScreenAllowance one{true, "credits", "*", "not-drawn", "", 2};
    EXPECT_TRUE(any.Matches({"aiming", "ZozuvaButton@0", "outside-screen", ""}));
    EXPECT_FALSE(any.Matches({"aiming", "ZozuvaButton@0", "outside-parent", ""}));
    EXPECT_FALSE(any.Matches({"aiming", "ZozuvaButton@1", "outside-screen", ""}));
    EXPECT_TRUE(one.Matches({"credits", "ZozuvaButton:BACK", "not-drawn", ""}));
    EXPECT_FALSE(one.Matches({"more-games", "ZozuvaButton:BACK", "not-drawn", ""}));
}

} // namespace
} // namespace Veze
