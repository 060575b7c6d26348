/*
 * Checks a table of texts keyed by integers, where a missing id yields the caller's default and a
 * stored text stays until replacement is requested.
 */
#include "framework/data/DuzuLoc.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(DuzuLocTest, MissingIdsGiveTheDefaultEveryTime)
{
    const DuzuLoc table;
    EXPECT_EQ(table.GetString(12, L"Play"), L"Play");
    // A different default shows that the first lookup did not store its own.
    EXPECT_EQ(table.GetString(12, L"Again"), L"Again");
}

TEST(DuzuLocTest, TheFirstTextWinsUnlessReplaced)
{
    DuzuLoc table;
    EXPECT_TRUE(table.SetString(5, L"A", false));
    EXPECT_FALSE(table.SetString(5, L"B", false));
    EXPECT_EQ(table.GetString(5, L"x"), L"A");
    EXPECT_TRUE(table.SetString(5, L"C", true));
    EXPECT_EQ(table.GetString(5, L"x"), L"C");
    EXPECT_TRUE(table.SetString(-3, L"negative", false));
    EXPECT_EQ(table.GetString(-3, L"x"), L"negative");
}

} // namespace
} // namespace Veze
