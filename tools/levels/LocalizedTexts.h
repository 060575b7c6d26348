// The shipped table of localized texts, by number: the words the game shows where the bundle
// gives them. The catalogues quote them as the game shows them; the table itself stands with the
// other texts in tools/content/StringTable.cpp, above the catalogues.
#pragma once

#include <vector>

namespace Veze::Content
{

struct LocalizedText
{
    int mId;
    const char* mText; // UTF-8
};

const std::vector<LocalizedText>& AllLocalizedTexts();

} // namespace Veze::Content
