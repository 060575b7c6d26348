// The finale's banner of big letters: "extreme" and "fever" (after "ultra" when every goal zid
// is gone), one effect a letter over everything. The first line drops in letter by letter with
// a whistle and a thump, the others slide in from the sides trailing a flame; the letters turn
// translucent while a ball passes behind them and leave the way they came.
#include "framework/app/AppServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "game/board/BoardObjectHost.h"
#include "game/effects/EffectDrawUtil.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FinaleAlphabet.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"
#include "game/kit/ZozuvaCommon.h"

#include <array>
#include <cwchar>
#include <string>
#include <vector>

namespace Veze
{

namespace
{

constexpr int kLetterAdvance = 78;
// Each letter's start wait is also taken off its life, so the whole banner ends together: a letter
// waiting 40 ticks more lives 260 instead of 300.
constexpr int kBaseLife = 300;
constexpr int kLines = 3;
// Indexed by line slot. Without the ultra line slot 0 is skipped, so the other two lines keep
// their offsets, spacing and slide directions.
constexpr int kLineOffsetX[kLines] = {20, 0, -22};
constexpr int kLineSpacing[kLines] = {-3, 0, 3};
constexpr int kFirstLineDelay = 20;
constexpr int kLineDelay = 15;
constexpr int kSlideDistance = 500;
constexpr int kRiseDistance = 200;
constexpr int kLeaveTicks = 10;

// Letter roles (mParam): 0 is an ordinary letter.
constexpr int kRoleFirstLine = 1;
constexpr int kRoleLeftEdge = 2;
constexpr int kRoleRightEdge = 3;

// From this age a ball behind a letter makes it translucent, down to this alpha.
constexpr int kBallCheckAge = 50;
constexpr int kBallSquare = 80;
constexpr int kFadedAlpha = 100;
constexpr int kFadeStep = 5;

// One entry per letter, counted through all the lines shown without restarting. The built-in lists
// cover 5 + 7 + 5 letters with the first line and 7 + 5 without it; the remaining entries are
// zero.
constexpr int kKernEntries = 32;
using KernTable = std::array<int, kKernEntries>;
constexpr KernTable kKernWithFirstLine = {0, 0, -2, -2, 10, -2, -4, 2, -4, -7, -4, 3, 4, -2, 0, -2, 1};
constexpr KernTable kKernWithoutFirstLine = {-2, -4, 2, -4, -7, -4, 3, 4, -2, 0, -2, 1};

const wchar_t* const kDelimiterDefault = L"UEF_STRING_DELIMITER_ID";

// The non-empty tokens of TEXT between any of the characters of DELIMITERS.
std::vector<VezeString> Tokens(const VezeString& text, const VezeString& delimiters)
{
    std::vector<VezeString> out;
    size_t pos = 0;
    // Stepping to stop + 1 passes the delimiter, and an empty stretch is dropped: "a,,b" gives "a"
    // and "b".
    while (pos < text.size())
    {
        const size_t end = text.find_first_of(delimiters, pos);
        const size_t stop = end == VezeString::npos ? text.size() : end;
        if (stop > pos)
            out.push_back(text.substr(pos, stop - pos));
        pos = stop + 1;
    }
    return out;
}

// A decimal number as the C library reads it: leading digits count, no digits read as 0.
int ParseDecimal(const VezeString& token)
{
    return static_cast<int>(std::wcstol(token.c_str(), nullptr, 10));
}

int Role(const Effect& e)
{
    return e.mParam;
}

bool IsSlidingRole(int role)
{
    return role == kRoleLeftEdge || role == kRoleRightEdge;
}

} // namespace

// Lays out the lines from localized texts and adds one record per letter. The kind's general
// fields are filled here and read by the update and drawing: mVariant is the glyph, mParam the
// role, mSize the signed slide distance and mAngle the slide's ticks.
void EffectMgr::AddExtremeFever(float x, float y, bool ultra, int delay)
{
    const BoardObjectHost* board = GetBoard();
    if (board == nullptr)
        return;
    const AppServices* app = board->GetAppServices();
    // A letter's index in this string becomes its cel in the letter image, so the two must keep
    // the same order.
    const VezeString alphabet = Localized(app, 87, kFinaleAlphabet);
    // The text for slot 0 shows only with ultra, and only if the banner text yields no line to
    // replace it.
    VezeString lines[kLines] = {Localized(app, 88, L""), L"", L""};
    VezeString delimiters = Localized(app, 89, kDelimiterDefault);
    if (delimiters == kDelimiterDefault)
        delimiters = L"\n";
    const VezeString text =
        ultra ? Localized(app, 90, L"ultra\nextreme\nfever") : Localized(app, 92, L"extreme\nfever");
    const wchar_t* const kernDefault = ultra ? L"ULTRA_EXTREME_FEVER_KERNING" : L"EXTREME_FEVER_KERNING";
    // An untranslated kerning text is its own key: parsed like any list, it reads as one 0.
    const VezeString kernText = Localized(app, ultra ? 91 : 93, kernDefault);

    const int firstLine = ultra ? 0 : 1;
    int line = firstLine;
    for (const VezeString& token : Tokens(text, delimiters))
    {
        // Lines beyond the third are dropped; blank ones use up no slot.
        if (line >= kLines)
            break;
        const VezeString trimmed = Trim(token);
        if (!trimmed.empty())
            lines[line++] = trimmed;
    }

    // The text overwrites the table from the front, and entries it doesn't reach keep their
    // built-in values. A lone 0 therefore changes just the first letter's kerning.
    KernTable kern = ultra ? kKernWithFirstLine : kKernWithoutFirstLine;
    int kernCount = 0;
    for (const VezeString& token : Tokens(kernText, L","))
    {
        const VezeString trimmed = Trim(token);
        if (trimmed.empty())
            continue;
        if (kernCount >= kKernEntries)
            break;
        kern[kernCount++] = ParseDecimal(trimmed);
    }

    const float h = static_cast<float>(gPhysicalDisplayHeight);
    const int lineHeight = EFFECT_MGR_ADD_EXTREMEFEVER_AHEIGHT * 600 / gPhysicalDisplayHeight;
    int lineY = static_cast<int>(y + 20);
    int accumulated = 0;
    int base = 0;
    for (int l = firstLine; l < kLines; ++l)
    {
        const VezeString& letters = lines[l];
        const int n = static_cast<int>(letters.size());
        // Centres the line on x before spacing and kerning: five letters start at x - 195 + 39 = x
        // - 156, and the third lands on x. The line's own offset is added to that.
        int curX = static_cast<int>(x - static_cast<float>(n * kLetterAdvance / 2) + 39.0f +
                                    static_cast<float>(kLineOffsetX[l]));
        for (int i = 0; i < n; ++i)
        {
            const int k = base + i < kKernEntries ? kern[base + i] : 0;
            const size_t glyph = alphabet.find(letters[i]);
            // A letter the alphabet lacks keeps its place but draws nothing.
            if (glyph != VezeString::npos)
            {
                Effect* letter = AddEffect(EffectType::ExtremeFever, static_cast<float>(curX),
                                           static_cast<float>(lineY) * h / 600.0f, 3, false);
                letter->mVariant = static_cast<int>(glyph);
                letter->mDuration = kBaseLife - accumulated;
                letter->mIgnoreSlowMo = true;
                letter->mUpdateCnt = -delay - accumulated;
                if (l == 0)
                {
                    letter->mParam = kRoleFirstLine;
                }
                else
                {
                    // The middle line comes from the left in 20 ticks, the last from the right in
                    // 10. Only the letter at the rear of each slide gets an edge role, so a line
                    // has one flame and one sound.
                    letter->mSize = l == 1 ? -kSlideDistance : kSlideDistance;
                    letter->mAngle = l == 1 ? 20.0f : 10.0f;
                    if (l == 1 && i == 0)
                        letter->mParam = kRoleLeftEdge;
                    else if (l == 2 && i == n - 1)
                        letter->mParam = kRoleRightEdge;
                }
                // Kerning moves this letter and, through the advance below, every later one in the
                // line: with -2 at curX 100 the letter stands at 98 and its successor also comes 2
                // closer.
                letter->mX += static_cast<float>(k);
            }
            if (l == 0)
                accumulated += kFirstLineDelay;
            curX += kLineSpacing[l] + kLetterAdvance + k;
        }
        // Counts letters without a glyph too, so the kerning entries stay matched to the text.
        base += n;
        accumulated += kLineDelay;
        lineY += lineHeight;
    }
}

// Adds the entry and exit offsets to the stored place without changing it; update and drawing both
// use this, so the ball test follows the letter as drawn.
void Effect::GetExtremeFeverPos(float& x, float& y) const
{
    x = mX;
    y = mY;
    const int left = mDuration - mUpdateCnt;
    const bool leaving = mUpdateCnt > mDuration - kLeaveTicks;
    if (mSize != 0)
    {
        // Shrinks linearly to nothing: with -500 over 20 ticks the offset is -500 at age 0, -250
        // at 10 and 0 at 20. On leaving it grows again over the last 10 ticks, towards the same
        // side.
        if (static_cast<float>(mUpdateCnt) < mAngle)
            x += static_cast<float>(mSize) * (mAngle - static_cast<float>(mUpdateCnt)) / mAngle;
        else if (leaving)
            x += static_cast<float>((kLeaveTicks - left) * mSize / kLeaveTicks);
    }
    // First-line letters have no slide, so they appear in place and only their exit moves them:
    // with 5 ticks left they are 100 higher.
    if (Role(*this) == kRoleFirstLine && leaving)
        y -= static_cast<float>((kLeaveTicks - left) * kRiseDistance / kLeaveTicks);
}

void Effect::UpdateExtremeFever()
{
    BoardObjectHost* board = GetBoard();
    const AppServices* app = board != nullptr ? board->GetAppServices() : nullptr;
    // The drift comes before the delay check and follows the application's shared count, not the
    // letter's age. Waiting letters thus rise in step with visible ones, and the lines keep their
    // distances.
    if (app != nullptr && app->GetUpdateCount() % 4 == 0)
        mY -= 1;
    if (mUpdateCnt < 0 || board == nullptr)
        return;

    const int role = Role(*this);
    if (role == kRoleFirstLine)
    {
        if (mUpdateCnt == 0)
            board->AddSound(SOUND_WHISTLE, 1);
        // Comes 5 ticks before the next letter's whistle, as first-line letters start 20 apart.
        if (mUpdateCnt == 15)
        {
            board->SetShakeTicks(10);
            board->AddSound(SOUND_FEVERHIT, 1);
        }
    }
    else if (IsSlidingRole(role) && (mUpdateCnt == 20 || mDuration - mUpdateCnt == 20))
    {
        // Heard at age 20 and again 20 ticks before the end, 10 before the slide out begins: at 20
        // and 280 for a life of 300.
        board->AddSound(SOUND_WOOSH, 1);
    }

    if (mUpdateCnt < kBallCheckAge)
        return;
    float px = 0;
    float py = 0;
    GetExtremeFeverPos(px, py);
    // Letters and balls are compared where they show, in board units from the board widget's
    // corner: the play field is drawn offset by the play rectangle's corner, and the balls (not
    // the banner) are drawn magnified about the magnification centre, which lies in that frame.
    const TRect<int> play = board->GetPlayRect();
    const float ox = static_cast<float>(play.mX);
    const float oy = static_cast<float>(play.mY);
    const TRect<int> square(static_cast<int>(px - kBallSquare / 2 + ox),
                            static_cast<int>(py - kBallSquare / 2 + oy), kBallSquare, kBallSquare);
    const float zoom = board->GetMagnification();
    float cx = 0;
    float cy = 0;
    board->GetMagnificationCentre(cx, cy);
    bool hit = false;
    for (int i = 0, n = board->GetNumBalls(); i < n && !hit; ++i)
    {
        float bx = 0;
        float by = 0;
        if (!board->GetBallPos(i, bx, by))
            continue;
        // The offset must be added before the zoom, because the magnification centre is given in
        // the offset frame.
        bx += ox;
        by += oy;
        // The scale is 1 + zoom, so 0 means unmagnified: with zoom 0.5 and centre 300, a ball at
        // 400 shows at 450.
        if (zoom > 0)
        {
            bx = (bx - cx) * (1 + zoom) + cx;
            by = (by - cy) * (1 + zoom) + cy;
        }
        hit = square.Contains(static_cast<int>(bx), static_cast<int>(by));
    }

    if (hit)
    {
        // Here mColor is the alpha, and 0 stands for a letter no ball has touched, drawn opaque.
        // It must become 255 first, or the clamp would drop it to 100 at once; from 255 the fade
        // takes 31 ticks.
        if (mColor == 0)
            mColor = 255;
        mColor = ClampRange(mColor - kFadeStep, kFadedAlpha, 255);
    }
    else if (mColor > 0 && mColor < 255)
    {
        // Climbs back by the same step once no ball is behind; at 255 it rests, which draws the
        // same as 0.
        mColor += kFadeStep;
        if (mColor > 255)
            mColor = 0;
    }
}

// Draws the edge letter's flame, then the glow, then the letter over it. The stored place is in
// 600-high units and is scaled to the display here.
void Effect::DrawExtremeFever(Graphics* g)
{
    float px = 0;
    float py = 0;
    GetExtremeFeverPos(px, py);
    const float h = static_cast<float>(gPhysicalDisplayHeight);
    const int role = Role(*this);
    const int slideTicks = static_cast<int>(mAngle);

    Image* flame = IMAGE_FLAMETRAIL;
    if (IsSlidingRole(role) && mUpdateCnt < slideTicks + 20 && flame != nullptr)
    {
        const bool mirror = role == kRoleLeftEdge;
        const int width = flame->GetWidth();
        float fx = px;
        const float fy = py - 15;
        TRect<int> src(0, 0, width, flame->GetHeight());
        // The line from the left has its flame to the left of the letter, so the image must end at
        // px.
        if (mirror)
            fx -= static_cast<float>(width);
        if (mUpdateCnt >= slideTicks)
        {
            // Once the letter has arrived, the flame is used up over 20 ticks: a width of 200 has
            // lost 50 after 5 ticks. Moving fx by the cut keeps a mirrored flame's right end at
            // the letter.
            const int cut = (mUpdateCnt - slideTicks) * width / 20;
            src.mX += cut;
            src.mWidth -= cut;
            if (mirror)
                fx += static_cast<float>(cut);
        }
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFFA0, 255));
        g->DrawImageMirror(flame, static_cast<int>(fx * h / 600.0f), static_cast<int>(fy * h / 600.0f), src,
                           mirror);
        g->SetDrawMode(1);
        g->SetColor(Color(0xA06030, 255));
        // Shifts the additive second pass sideways for a flicker. The visual generator is used
        // because draws from Rand are part of the game and must not depend on drawing.
        const float jitter = static_cast<float>(VisualRandom() % 20) - 10.0f;
        g->DrawImageMirror(flame, static_cast<int>((fx + jitter) * h / 600.0f),
                           static_cast<int>(fy * h / 600.0f), src, mirror);
        EndEffectDraw(g);
    }

    const int alpha = mColor != 0 ? mColor : 255;
    g->SetColorizeImages(true);
    BoardObjectHost* board = GetBoard();
    if (board == nullptr)
    {
        EndEffectDraw(g);
        return;
    }

    const AppServices* app = board->GetAppServices();
    // A comma-separated list giving each glyph index its glow cel; which list applies depends on
    // whether the goal pegs are gone.
    const VezeString property = app == nullptr ? VezeString(L"0")
                                : board->AreGoalPegsGone()
                                    ? app->GetString("UEF_GLOW_IMAGE_INDEX", L"0")
                                    : app->GetString("UEF_EXTREME_GLOW_IMAGE_INDEX", L"0");
    // The length of this text, line breaks included, limits the list: further entries are ignored
    // and absent ones stay 0.
    const size_t capacity = Localized(app, 74, L"ultra\nextreme\nfever").size();
    std::vector<int> glows(capacity, 0);
    size_t filled = 0;
    for (const VezeString& token : Tokens(property, L","))
    {
        if (filled >= capacity)
            break;
        glows[filled++] = ParseDecimal(token);
    }
    // A glyph beyond the list glows with the first cel.
    const int glowCel = mVariant >= 0 && static_cast<size_t>(mVariant) < capacity ? glows[mVariant] : 0;

    const float sx = px * h / 600.0f;
    // The 30 is added after scaling, so it is in display pixels and does not grow with the
    // display.
    const float sy = py * h / 600.0f + 30.0f;
    const Transform identity;
    g->SetColor(Color(0xFFFFFF, ClampAlpha(alpha)));
    Image* glow = IMAGE_XFEVERGLOW;
    // The cel number comes from a text and may be anything, so one outside the image draws no glow
    // while the letter still appears.
    if (glow != nullptr && glowCel >= 0 && glowCel < glow->mNumRows * glow->mNumCols)
    {
        g->SetDrawMode(1);
        g->DrawImageTransform(glow, identity, glow->GetCelRect(glowCel), sx, sy);
    }
    Image* letters = IMAGE_XFEVER;
    if (letters != nullptr && mVariant >= 0 && mVariant < letters->mNumRows * letters->mNumCols)
    {
        g->SetDrawMode(0);
        TRect<int> cel = letters->GetCelRect(mVariant);
        // Leaves out the last pixel row of the cel.
        cel.mHeight -= 1;
        g->DrawImageTransform(letters, identity, cel, sx, sy);
    }
    EndEffectDraw(g);
}

} // namespace Veze
