// Typed phrase detection.
#include "game/kit/TypingCheck.h"

#include <cctype>

namespace Veze
{

// Counts in mMatched how many characters of the phrase have been typed in a row; a mismatch or a
// completed phrase sets the count back to 0.
TypingCheck::TypingCheck(const std::string& phrase)
{
    SetPhrase(phrase);
}

void TypingCheck::SetPhrase(const std::string& phrase)
{
    mPhrase = phrase;
    mMatched = 0;
}

bool TypingCheck::Check(char c)
{
    // Without this an empty phrase would be indexed at 0 below; it never matches.
    if (mPhrase.empty())
        return false;
    const auto lower = [](char ch) { return std::tolower(static_cast<unsigned char>(ch)); };
    if (lower(mPhrase[static_cast<size_t>(mMatched)]) != lower(c))
    {
        mMatched = 0;
        return false;
    }
    if (++mMatched < static_cast<int>(mPhrase.size()))
        return false;
    mMatched = 0;
    return true;
}

} // namespace Veze
