// Typed phrase detection.
#include "game/kit/TypingCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Keeps the answer for every character, so a test sees where a match falls and not just that one
// happened.
std::vector<bool> Feed(TypingCheck& check, const std::string& typed)
{
    std::vector<bool> results;
    for (char c : typed)
        results.push_back(check.Check(c));
    return results;
}

TEST(TypingCheckTest, ReportsEachCompletionAndRestartsAfterIt)
{
    TypingCheck check("abc");
    EXPECT_EQ(Feed(check, "abcabc"), (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(Feed(check, "AbC"), (std::vector<bool>{false, false, true})) << "letters match in either case";
}

TEST(TypingCheckTest, ABreakingCharacterIsNotTakenAsANewStart)
{
    TypingCheck check("abc");
    // The second 'a' breaks the run and is itself dropped, so the 'b' and 'c' after it continue
    // nothing.
    EXPECT_EQ(Feed(check, "aabc"), (std::vector<bool>(4, false)));
    EXPECT_EQ(Feed(check, "abc"), (std::vector<bool>{false, false, true}));
}

TEST(TypingCheckTest, ANewPhraseStartsFromItsBeginningAndAnEmptyOneNeverMatches)
{
    TypingCheck check("abc");
    // Leaves two characters matched, progress that SetPhrase must discard for "bc" to match from
    // its first letter.
    Feed(check, "ab");
    check.SetPhrase("bc");
    EXPECT_EQ(Feed(check, "bc"), (std::vector<bool>{false, true}));
    check.SetPhrase("");
    EXPECT_EQ(Feed(check, "x"), (std::vector<bool>{false}));
}

} // namespace
} // namespace Veze
