// Recognises the English texts the rules compose for floating texts ("+1500", "5000 x 3 Pegs",
// "Player 1's Turn", "50% More Zen!" ...) and rebuilds each from the current language's format,
// putting the numbers and names found back in, grouping large numbers with thousands separators
// and translating the default player names. A text that fits no shape is left as it is.
//
// The application holds the one manager; floating texts reach it through GetFloatingTextPatMgr.
// It has no state.
#pragma once

#include "framework/util/StringUtil.h"

#include <vector>

namespace Veze
{

class AppServices;

class FloatingTextPatMgr
{
public:
    FloatingTextPatMgr() = default;
    virtual ~FloatingTextPatMgr() = default;

    // Tries the nine shapes in order; the first that fits rewrites TEXT in the language of APP's
    // string table (English without one) and answers true.
    bool HandlePattern(const AppServices* app, VezeString& text);

    // One shape each; a shape changes TEXT only when it fits.
    bool IsMoreZen(const AppServices* app, VezeString& text);
    bool IsStylePoints(const AppServices* app, VezeString& text);
    bool Is10kScoreMarker(const AppServices* app, VezeString& text);
    bool IsPlusCommaSeparate(const AppServices* app, VezeString& text);
    bool IsScoreTally(const AppServices* app, VezeString& text);
    bool IsZidMultiplier(const AppServices* app, VezeString& text);
    bool IsDuelTurnNotify(const AppServices* app, VezeString& text);
    bool IsPowerupNextTurns(const AppServices* app, VezeString& text);
    bool IsTipTenOrangeLeft(const AppServices* app, VezeString& text);

    // Appends the pieces of TEXT between delimiters to TOKENS: two delimiters in a row give an
    // empty piece, a trailing one none, and the empty text one empty piece.
    static void utilTokenize(const VezeString& text, const VezeString& delimiter,
                             std::vector<VezeString>& tokens);
};

// The application's pattern manager: the one registered by the application, else a default one
// (the manager has no state, so both behave alike).
FloatingTextPatMgr& GetFloatingTextPatMgr();
// Registers the application's manager; null goes back to the default.
void SetFloatingTextPatMgr(FloatingTextPatMgr* mgr);

} // namespace Veze
