// Recognises a phrase typed one character at a time: the board feeds every typed character to
// each of its hidden phrases and triggers a phrase's effect when its check reports a match.
#pragma once

#include <string>

namespace Veze
{

class TypingCheck
{
public:
    explicit TypingCheck(const std::string& phrase);

    // Starts the new phrase from its beginning.
    void SetPhrase(const std::string& phrase);
    // True exactly when C completes the phrase (letters compared without case). A character
    // that breaks the run is not tried again as the phrase's first character.
    bool Check(char c);

    std::string mPhrase;
    int mMatched = 0;
};

} // namespace Veze
