// The results of play on the board: the cleared and aced ribbons and the master badge of a
// finished level, which pop in, wait for the tap to continue and fly off, and the coin that spins
// over a total miss and comes to rest on heads (a free ball) or tails.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/util/MTRand.h"
#include "game/board/BoardObjectHost.h"
#include "game/effects/EffectDrawUtil.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

#include <cmath>

namespace Veze
{

namespace
{

// Ribbon kinds: 0 is the cleared ribbon.
constexpr int kRibbonAced = 1;
// A ribbon of this kind shows the aced ribbon alone until it splits into an aced and a cleared one.
constexpr int kRibbonPair = 2;
// A ribbon reaches its hold when it has rested this long, or in its first update after the tap:
// it leaves its small ribbons in the interface, and a pair still waiting for the tap splits.
constexpr int kHoldAge = 80;
constexpr int kPairGlideTicks = 20;
// mParam of the cleared ribbon beside an aced one, and of the aced ribbon flying home.
constexpr int kParamBesideAced = 254;
constexpr int kParamFlyHome = Effect::kRibbonFlyHome;
constexpr float kCornerX = 175.0f;
constexpr float kCornerY = 280.0f;
constexpr float kRestScale = 2.0f;
constexpr float kCornerScale = 1.7f;
constexpr int kFlyOffTicks = Effect::kRewardLeaveTicks;

constexpr int kCoinLife = 250;
constexpr int kCoinStep = 9;
// The last ticks of the coin's life in which it may stop.
constexpr int kCoinStopWindow = 150;

// The coin's angle with the edge-on angles skipped.
int SkipEdgeOn(int angle)
{
    if (angle > 87 && angle < 93)
        return 93;
    if (angle > 267 && angle < 273)
        return 273;
    return angle;
}

// The small ribbons of the interface that RIBBON stands for at its hold: the cleared one for the
// cleared ribbon and the pair, the aced one for the aced ribbon, and both for a pair the tap sent
// off before it split (it leaves as it is, standing for both).
void ShowSmallRibbons(const Effect& ribbon, bool sentOff)
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr)
        return;
    if (ribbon.mVariant != kRibbonAced)
        board->ShowSmallRibbon(false);
    if (ribbon.mVariant == kRibbonAced || (ribbon.mVariant == kRibbonPair && sentOff))
        board->ShowSmallRibbon(true);
}

void DrawScaled(Graphics* g, Image* image, float scale, float x, float y)
{
    Transform t;
    t.Scale(scale, scale);
    g->DrawImageTransform(image, t, BoardToScreen(x), BoardToScreen(y));
}

} // namespace

Effect* EffectMgr::AddRibbon(float x, float y, int kind, int delay)
{
    Effect* ribbon = AddEffect(EffectType::Ribbon, x, y, 0, false);
    ribbon->mDuration = 0;
    ribbon->mUpdateCnt = -delay;
    ribbon->mVariant = kind;
    ribbon->mParam = 0;
    return ribbon;
}

Effect* EffectMgr::AddMasterBadge(float x, float y, int delay)
{
    Effect* badge = AddEffect(EffectType::MasterBadge, x, y, 0, false);
    badge->mDuration = 0;
    badge->mUpdateCnt = -delay;
    return badge;
}

Effect* EffectMgr::AddCoinFlip(float x, float y, bool heads)
{
    Effect* coin = AddEffect(EffectType::CoinFlip, x, y, 0, false);
    coin->mDuration = kCoinLife;
    coin->mSize = Rand() % 360;
    coin->mColor = heads ? 1 : 0;
    return coin;
}

void EffectMgr::SendOffReward(Effect* reward, bool flyHome)
{
    if (reward->mUpdateCnt < 0)
    {
        // Not shown yet: it goes at once, a ribbon leaving what it stands for.
        if (reward->mType == EffectType::Ribbon)
            ShowSmallRibbons(*reward, true);
        for (std::list<Effect>& list : mLists)
            list.remove_if([reward](const Effect& effect) { return &effect == reward; });
        return;
    }
    if (reward->mType == EffectType::Ribbon)
        reward = SetPriority(reward, 2);
    reward->mDuration = reward->mUpdateCnt + Effect::kRewardLeaveTicks;
    if (flyHome)
        reward->mParam = kParamFlyHome;
}

void Effect::UpdateRibbon()
{
    // The tap has given the ribbon its life: it is on its way off.
    const bool sentOff = mDuration > 0;
    if (mUpdateCnt <= kHoldAge && !sentOff)
        return;
    ShowSmallRibbons(*this, sentOff);
    // A pair sent off neither splits nor sounds again: the player has gone on.
    if (mVariant == kRibbonPair && !sentOff)
    {
        mVariant = kRibbonAced;
        BoardObjectHost* board = GetBoard();
        Effect* cleared = board != nullptr ? board->AddPairedClearedRibbon() : nullptr;
        mParam = kPairGlideTicks;
        mUpdateCnt = 0;
        if (cleared != nullptr)
            cleared->mParam = kParamBesideAced;
    }
}

void Effect::DrawRibbon(Graphics* g)
{
    const float rest = mParam == kParamBesideAced ? kCornerScale : kRestScale;
    Image* image = mVariant >= kRibbonAced ? IMAGE_DLG_ACEDRIBBON : IMAGE_BLUERIBBON;
    if (image == nullptr)
        return;
    const float exitX = mVariant >= kRibbonAced ? -50.0f : 685.0f;
    float px = mX;
    float py = mY;
    float scale = 1.0f;
    const int a = mUpdateCnt;
    if (mParam >= 2 && mParam <= 253)
    {
        if (a <= mParam)
        {
            const float t = static_cast<float>(mParam - a) / static_cast<float>(mParam);
            px = t * mX + (1 - t) * kCornerX;
            py = t * mY + (1 - t) * kCornerY;
            scale = t * kRestScale + (1 - t) * kCornerScale;
        }
        else
        {
            px = kCornerX;
            py = kCornerY;
            scale = kCornerScale;
        }
    }
    else if (a < 20)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFFFF, ClampAlpha(a * 255 / 20)));
        scale = 0.2f + 3.0f * static_cast<float>(a) / 20.0f;
    }
    else if (a < 30)
    {
        scale = 3.2f - (3.2f - rest) * static_cast<float>(a - 20) / 10.0f;
    }
    else if (mDuration > 0 && a > mDuration - kFlyOffTicks)
    {
        if (a >= mDuration)
            return;
        float start = kRestScale;
        if (mVariant >= kRibbonAced && mParam == kParamFlyHome)
        {
            mX = kCornerX;
            mY = kCornerY;
            start = kCornerScale;
        }
        const float t = static_cast<float>(mDuration - a) / static_cast<float>(kFlyOffTicks);
        px = t * mX + (1 - t) * exitX;
        py = t * mY + (1 - t) * -16.0f;
        scale = t * start + (1 - t) * 0.1f;
    }
    else
    {
        scale = rest;
    }
    DrawScaled(g, image, scale, px, py);
    g->SetColorizeImages(false);
}

void Effect::DrawMasterBadge(Graphics* g)
{
    Image* image = IMAGE_MASTERBADGE;
    if (image == nullptr)
        return;
    const int a = mUpdateCnt;
    if (a < 5)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(0xFFFFFF, ClampAlpha(a * 255 / 5)));
    }
    float scale = kRestScale;
    if (a < 20)
        scale = 0.2f + 3.0f * static_cast<float>(a) / 20.0f;
    else if (a < 30)
        scale = 3.2f - 1.2f * static_cast<float>(a - 20) / 10.0f;
    DrawScaled(g, image, scale, mX, mY);
    g->SetColorizeImages(false);
}

void Effect::UpdateCoin()
{
    if (mSize < 0)
        return;
    const int old = mSize;
    mSize = SkipEdgeOn((mSize + kCoinStep) % 360);
    if (mDuration - mUpdateCnt >= kCoinStopWindow)
        return;
    const bool stops = mColor == 1 ? mSize < old : (old <= 180 && mSize >= 180);
    if (stops)
        mSize = -mUpdateCnt;
}

void Effect::DrawCoinFlip(Graphics* g)
{
    const int left = mDuration - mUpdateCnt;
    if (left < 0)
        return;
    int alpha = 255;
    if (mUpdateCnt < 10)
        alpha = mUpdateCnt * 255 / 10;
    else if (left < 20)
        alpha = left * 255 / 20;
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFFFFFF, ClampAlpha(alpha)));

    const float h = static_cast<float>(gPhysicalDisplayHeight);
    const int sx = static_cast<int>(mX * h / 600.0f);
    const int sy = static_cast<int>(mY * h / 600.0f + static_cast<float>(EFFECT_MGR_COIN_OFFSET_Y));
    int since = -1;
    int face = 0;
    Transform t;
    if (mSize < 0)
    {
        since = mUpdateCnt + mSize;
        face = mColor == 0 ? 1 : 0;
    }
    else
    {
        t.Scale(std::fabs(std::cos(DegToRad(static_cast<float>(mSize % 180)))), 1.0f);
        face = ((mSize + 90) / 180) % 2;
    }
    Image* coin = face == 0 ? IMAGE_COINHEADS : IMAGE_COINTAILS;
    if (coin != nullptr)
        g->DrawImageTransform(coin, t, static_cast<float>(sx), static_cast<float>(sy));
    // The highlight blinks three times after the coin stops.
    if (since >= 0 && (since / 15) % 2 == 0 && since < 90 && IMAGE_COINHILIGHT != nullptr &&
        IMAGE_COINHEADS != nullptr)
    {
        const int w = IMAGE_COINHEADS->GetWidth();
        const int hh = IMAGE_COINHEADS->GetHeight();
        g->DrawImageCel(IMAGE_COINHILIGHT, sx - w / 2 + EFFECT_MGR_COIN_X, sy - hh / 2 + EFFECT_MGR_COIN_Y,
                        face);
    }
    g->SetColorizeImages(false);

    if (mUpdateCnt > mDuration - kCoinStopWindow)
        alpha = ((mDuration - 140) - mUpdateCnt) * 255 / 10;
    Font* font = FONT_OVERLOAD24GRAD2;
    if (alpha < 0 || font == nullptr)
        return;
    const BoardObjectHost* board = GetBoard();
    const VezeString caption =
        Localized(board != nullptr ? board->GetAppServices() : nullptr, 73, L"Total Miss!");
    g->SetFont(font);
    g->SetColor(Color(0xFFFF00, ClampAlpha(alpha)));
    g->DrawString(caption,
                  static_cast<int>(mX * h / 600.0f - static_cast<float>(font->StringWidth(caption) / 2)),
                  sy - EFFECT_MGR_TOTAL_MISS_OFFSET_Y);
}

} // namespace Veze
