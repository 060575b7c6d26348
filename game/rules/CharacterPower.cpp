// The power indicator: whether the current player's power is active, the count of its uses left,
// and the blinks of the banner and the count.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>

namespace Veze
{

// Reduces the current player's power to a flag and a count, which the drawing then combines with
// two blink counters. CalcPowerupActive picks the rule by power type and starts the count's blink
// when the number changes. DrawFront draws the banner and the number from that stored state,
// asking IsBannerLit and IsCountShown which blink phase applies.
void CharacterMgr::CalcPowerupActive(Board* board)
{
    const LogicMgr& logic = *board->mLogicMgr;
    const int player = logic.mCurPlayer;
    const PowerupType type = logic.mPowerType[player];
    const bool aiming = logic.mState == LOGIC_AIMING;
    const auto left = [&](PowerupType t) { return logic.mPowerCount[t][player]; };
    // The uses left, less the one in flight while a shot runs.
    const auto leftNow = [&](PowerupType t)
    {
        // With 3 uses left this gives 3 while aiming and 2 in any other state; 0 stays 0.
        const int n = left(t);
        return !aiming && n > 0 ? n - 1 : n;
    };
    // -1 means the power has no count to show; IsCountShown rejects it.
    int count = -1;
    bool active = false;
    switch (type)
    {
    case POWERUP_GUIDE:
    case POWERUP_CHAINLIGHTNING:
        count = leftNow(type);
        active = count > 0;
        break;
    case POWERUP_FLIPPERS:
    case POWERUP_PYRAMID:
    case POWERUP_SPOOKYBALL:
        count = left(type);
        active = count > 0;
        break;
    case POWERUP_MULTIBALL:
    case POWERUP_SPACEBLAST:
    case POWERUP_FLOWERPOWER:
        // The count stays -1 here, so the banner can light up without a number.
        active = logic.mPowerZidHit;
        break;
    case POWERUP_ZENBALL:
    case POWERUP_FIREBALL:
        // Here the corner text decides whether the power is active, not the count.
        active = !logic.mCornerText.empty();
        count = leftNow(type);
        break;
    case POWERUP_LUCKYSPIN:
        // Takes the smallest count above zero: 2, 0 and 3 give 2. When all are zero the count
        // stays -1 and the power is inactive.
        for (const int n : {leftNow(POWERUP_GUIDE), left(POWERUP_PYRAMID), left(POWERUP_FLIPPERS)})
        {
            if (n > 0 && (count < 0 || n < count))
                count = n;
        }
        active = count > 0;
        break;
    default:
        break;
    }
    mPowerupActive = active;
    // Each player has an own entry, so a change of turn is not mistaken for a change of count.
    int& shown = mShownCount[player];
    if (count != shown)
    {
        if (shown != -2)
            DoPowerupCountBlink();
        shown = count;
    }
}

bool CharacterMgr::IsBannerLit(PowerupType type) const
{
    bool blink = false;
    // Values 20 to 39 are a lit phase and 1 to 19 a dark one. Zero must be left out, since 0 / 20
    // is even and would keep the resting banner dark.
    if (mPowerBlinkTime != 0)
        blink = (mPowerBlinkTime / 20) % 2 == 0;
    // These two powers replace the counted blink with a steady one: 30 ticks dark, 30 lit,
    // starting dark when mTicks is 0.
    if (type == POWERUP_FIREBALL || type == POWERUP_ZENBALL)
        blink = (mTicks / 30) % 2 == 0;
    return mPowerupActive && !blink;
}

bool CharacterMgr::IsCountShown(int count) const
{
    // The starting value 239 gives 7, which is odd, so the number is visible first; 209 gives 6
    // and hides it.
    const bool countBlink = mCountBlinkTime != 0 && (mCountBlinkTime / 30) % 2 == 0;
    // DrawFront caps the count at 99, so 98 is the highest number drawn.
    return count > 0 && !countBlink && count < 99;
}

void CharacterMgr::DrawFront(Graphics*, Graphics* g, Board* board)
{
    // The power's state was worked out by DrawBack in this frame.
    if (board == nullptr || !mDrawn || mMoveLeft != 0)
        return;
    const LogicMgr& logic = *board->mLogicMgr;
    const int player = logic.mCurPlayer;
    if (IMAGE_IP_BANNERS != nullptr)
    {
        Image* banners = IMAGE_IP_BANNERS;
        // A character id above 10 shares the last row used here, row 10.
        const int row = std::clamp(mCurCharacter, 0, 10);
        const int celW = banners->GetWidth() / banners->mNumCols;
        const int celH = banners->GetHeight() / banners->mNumRows;
        const bool lit = IsBannerLit(logic.mPowerType[player]);
        g->DrawImage(banners, 438, 1, TRect<int>(lit ? celW : 0, row * celH, celW, celH - 1));
    }
    const int count = std::min(mShownCount[player], 99);
    Font* font = FONT_OVERLOAD10OUTLINE;
    if (font == nullptr || !IsCountShown(count))
        return;
    const std::wstring text = std::to_wstring(count);
    const int width = font->StringWidth(text);
    const float cx = static_cast<float>(width) / 2;
    const float cy = static_cast<float>(font->GetCenteredHeight()) / 2;
    const double h = gPhysicalDisplayHeight;
    g->SetFont(font);
    g->SetColor(Color(255, 255, 255));
    g->SetScale(0.8f, 0.8f, cx, cy);
    // 499 and 47 belong to a layout 600 units high. At a physical height of 1200 they become 998
    // and 94, before half the text's width is taken off to centre it.
    g->DrawString(text, static_cast<int>(h * 499 / 600 - width / 2), static_cast<int>(h * 47 / 600));
    // Puts the scale back so that later drawing on this context is not shrunk.
    g->SetScale(1, 1, cx, cy);
}

} // namespace Veze
