// The shapes of the composed floating texts and how each is rebuilt in the current language.
#include "game/effects/FloatingTextPatMgr.h"

#include "game/effects/LocalizedFormat.h"
#include "game/kit/EllipseDraw.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{

namespace
{

// Turns composed English texts into translated ones by taking them apart. HandlePattern passes the
// text along a chain of matchers; a matcher checks the length and the fixed words, reads the
// number or name between them, and only then overwrites the text through FormatLocalized, which
// gets a string id and the English wording. A failed check leaves the text alone and lets the next
// matcher try. The registered manager pointer is the only shared variable, and
// GetFloatingTextPatMgr reads it on every call.
FloatingTextPatMgr* gAppPatMgr = nullptr;

bool StartsWith(const VezeString& text, const VezeString& piece)
{
    return text.size() >= piece.size() && text.compare(0, piece.size(), piece) == 0;
}

bool EndsWith(const VezeString& text, const VezeString& piece)
{
    // The size test must come first: sizes are unsigned, so for a text shorter than the piece the
    // subtraction would wrap to a huge position.
    return text.size() >= piece.size() && text.compare(text.size() - piece.size(), piece.size(), piece) == 0;
}

// The text between a leading piece of HEAD characters and a trailing one of TAIL characters.
VezeString Between(const VezeString& text, size_t head, size_t tail)
{
    // HEAD + TAIL must not exceed the text's size, or the unsigned length wraps; callers test the
    // size before they get here.
    return text.substr(head, text.size() - head - tail);
}

bool ReadNumber(const VezeString& text, int& n)
{
    return StringToInt(text, n);
}

const VezeString kMoreZen = L"% More Zen!";
const VezeString kPlus = L"+";
const VezeString kStylePoints = L" Style Points";
const VezeString k10kMarker = L"__10k__+";
const VezeString kTallyPegs = L" x Pegs";
const VezeString kZidMultiplier = L" x Ziv";
const VezeString kTurn = L"'s Turn";
const VezeString kLastBall = L"'s Last Ball!";
const VezeString kNext = L"Next ";
const VezeString kTurns = L" Turns";
const VezeString kTipStart = L"You have ^FF8800^";
const VezeString kTipEnd = L"^oldclr^ to go!\nClear all of the ^FF8800^orange pegs^oldclr^ to win!";
const VezeString kTipOrange = L" ORANGE ";

} // namespace

FloatingTextPatMgr& GetFloatingTextPatMgr()
{
    static FloatingTextPatMgr fallback;
    return gAppPatMgr != nullptr ? *gAppPatMgr : fallback;
}

// Keeps the bare pointer without owning it, so pass null before the registered manager is
// destroyed.
void SetFloatingTextPatMgr(FloatingTextPatMgr* mgr)
{
    gAppPatMgr = mgr;
}

bool FloatingTextPatMgr::HandlePattern(const AppServices* app, VezeString& text)
{
    // The chain stops at the first true, so a text that was just rewritten is not offered to the
    // matchers after it.
    return IsMoreZen(app, text) || IsStylePoints(app, text) || Is10kScoreMarker(app, text) ||
           IsPlusCommaSeparate(app, text) || IsScoreTally(app, text) || IsZidMultiplier(app, text) ||
           IsDuelTurnNotify(app, text) || IsPowerupNextTurns(app, text) || IsTipTenOrangeLeft(app, text);
}

bool FloatingTextPatMgr::IsMoreZen(const AppServices* app, VezeString& text)
{
    int n = 0;
    // The strict size test leaves at least one character for the number: "50% More Zen!" loses its
    // last 11 characters and "50" is read.
    if (text.size() <= kMoreZen.size() || !EndsWith(text, kMoreZen) ||
        !ReadNumber(Between(text, 0, kMoreZen.size()), n))
        return false;
    text = FormatLocalized(app, 158, L"%d%% More Zen!", {n});
    return true;
}

bool FloatingTextPatMgr::IsStylePoints(const AppServices* app, VezeString& text)
{
    int n = 0;
    // Both pieces are counted together so that they cannot overlap; "+25000 Style Points" loses 1
    // character in front and 13 behind.
    if (text.size() <= kPlus.size() + kStylePoints.size() || !StartsWith(text, kPlus) ||
        !EndsWith(text, kStylePoints) || !ReadNumber(Between(text, kPlus.size(), kStylePoints.size()), n))
        return false;
    text = FormatLocalized(app, 159, L"+%S Style Points", {CommaSeperate(n)});
    return true;
}

bool FloatingTextPatMgr::Is10kScoreMarker(const AppServices* app, VezeString& text)
{
    int n = 0;
    if (text.size() <= k10kMarker.size() || !StartsWith(text, k10kMarker))
        return false;
    // Kept as text for the ungrouped case: in English "__10k__+12500" becomes "+12,500", but
    // "__10k__+9500" becomes "+9500".
    const VezeString rest = text.substr(k10kMarker.size());
    if (!ReadNumber(rest, n))
        return false;
    // Grouped only from 10000 up; smaller numbers keep their digits as written.
    if (n >= 10000)
        text = FormatLocalized(app, 169, L"+%S", {CommaSeperate(n)});
    else
        text = FormatLocalized(app, 170, L"+%S", {rest});
    return true;
}

bool FloatingTextPatMgr::IsPlusCommaSeparate(const AppServices* app, VezeString& text)
{
    int n = 0;
    if (text.size() <= kPlus.size() || !StartsWith(text, kPlus) || !ReadNumber(text.substr(kPlus.size()), n))
        return false;
    text = FormatLocalized(app, 160, L"+%S", {CommaSeperate(n)});
    return true;
}

bool FloatingTextPatMgr::IsScoreTally(const AppServices* app, VezeString& text)
{
    int n = 0;
    // "5000 x 3 Pegs" fails here, since it ends in " 3 Pegs", and is left for IsZidMultiplier.
    if (text.size() <= kTallyPegs.size() || !EndsWith(text, kTallyPegs) ||
        !ReadNumber(Between(text, 0, kTallyPegs.size()), n))
        return false;
    text = FormatLocalized(app, 161, L"%S x Pegs", {CommaSeperate(n)});
    return true;
}

bool FloatingTextPatMgr::IsZidMultiplier(const AppServices* app, VezeString& text)
{
    if (text.size() < kZidMultiplier.size())
        return false;
    std::vector<VezeString> tokens;
    utilTokenize(text, L" ", tokens);
    int n = 0;
    int m = 0;
    // "5000 x 3 Pegs" splits into "5000", "x", "3" and "Pegs". A doubled space adds an empty
    // piece, which makes five and fails.
    if (tokens.size() != 4 || !ReadNumber(tokens[0], n) || tokens[1] != L"x" || !ReadNumber(tokens[2], m))
        return false;
    if (tokens[3] == L"Ziv")
        text = FormatLocalized(app, 162, L"%S x %d Ziv", {CommaSeperate(n), m});
    else if (tokens[3] == L"Pegs")
        text = FormatLocalized(app, 163, L"%S x %d Pegs", {CommaSeperate(n), m});
    else
        return false;
    return true;
}

bool FloatingTextPatMgr::IsDuelTurnNotify(const AppServices* app, VezeString& text)
{
    if (text.empty())
        return false;
    // The last letter picks the shape, which is why the empty text had to leave first. "Player 1's
    // Turn" yields the name "Player 1", translated before it goes into the format.
    if (text.back() == L'n')
    {
        if (text.size() <= kTurn.size() || !EndsWith(text, kTurn))
            return false;
        text = FormatLocalized(app, 164, L"%S's Turn",
                               {GetLocalizedPlayerName(app, Between(text, 0, kTurn.size()))});
        return true;
    }
    if (text.back() == L'!')
    {
        if (text.size() <= kLastBall.size() || !EndsWith(text, kLastBall))
            return false;
        text = FormatLocalized(app, 165, L"%S's Last Ball!",
                               {GetLocalizedPlayerName(app, Between(text, 0, kLastBall.size()))});
        return true;
    }
    return false;
}

bool FloatingTextPatMgr::IsPowerupNextTurns(const AppServices* app, VezeString& text)
{
    if (text.empty())
        return false;
    int n = 0;
    // A leading N commits to the long form: "Next 3 Turns" reads "3", and a mismatch returns false
    // without trying the short form "3 Turns".
    if (text.front() == L'N')
    {
        if (text.size() <= kNext.size() + kTurns.size() || !StartsWith(text, kNext) ||
            !EndsWith(text, kTurns) || !ReadNumber(Between(text, kNext.size(), kTurns.size()), n))
            return false;
        text = FormatLocalized(app, 166, L"Next %d Turns", {n});
        return true;
    }
    if (text.size() <= kTurns.size() || !EndsWith(text, kTurns) ||
        !ReadNumber(Between(text, 0, kTurns.size()), n))
        return false;
    text = FormatLocalized(app, 167, L"%d Turns", {n});
    return true;
}

bool FloatingTextPatMgr::IsTipTenOrangeLeft(const AppServices* app, VezeString& text)
{
    if (text.size() <= kTipStart.size() + kTipEnd.size() + kTipOrange.size() ||
        !StartsWith(text, kTipStart) || !EndsWith(text, kTipEnd))
        return false;
    std::vector<VezeString> tokens;
    utilTokenize(Between(text, kTipStart.size(), kTipEnd.size()), L" ", tokens);
    int n = 0;
    // The middle must be exactly three pieces, such as "10", "ORANGE", "PEGS"; the third is put
    // back as it was found.
    if (tokens.size() != 3 || !ReadNumber(tokens[0], n) || tokens[1] != L"ORANGE")
        return false;
    text = FormatLocalized(app, 168,
                           L"You have ^FF8800^%d ORANGE %S^oldclr^ to go!\nClear all of the ^FF8800^orange "
                           L"pegs^oldclr^ to win!",
                           {n, tokens[2]});
    return true;
}

void FloatingTextPatMgr::utilTokenize(const VezeString& text, const VezeString& delimiter,
                                      std::vector<VezeString>& tokens)
{
    // With an empty delimiter the whole text is one piece, and the step of 1 carries pos past the
    // end so that the loop stops.
    const size_t step = delimiter.empty() ? 1 : delimiter.size();
    size_t pos = 0;
    // The test sits at the end so that the empty text still gives its one piece. For "a " the
    // first pass leaves pos at 2, the size, so no empty piece follows.
    do
    {
        size_t end = delimiter.empty() ? VezeString::npos : text.find(delimiter, pos);
        if (end == VezeString::npos)
            end = text.size();
        tokens.push_back(text.substr(pos, end - pos));
        pos = end + step;
    } while (pos < text.size());
}

} // namespace Veze
