/*
 * Runs the room as a small state machine that Update steps and Draw paints from the same fields.
 * The constructor compares the badge count stored with the player to the count earned now, and the
 * difference becomes the run of reveals. Each Update then does one thing: count down the wait,
 * advance the running effect, or pick the next award. Numbered awards come first and the aced one
 * last, and the link stays hidden until they are through.
 */
#include "game/screens/TrophyRoom.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ScreenFlow.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinders.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaCommon.h"

#include <algorithm>

namespace Veze
{
namespace
{

const char kGroup[] = "TrophyRoom";

} // namespace

TrophyRoom::TrophyRoom(VezeApp& app, ScreenFlow& flow, GameManagers& managers, GamePosition& position,
                       int destination)
    : ZozuvaDialog(&app, kDialogId, true, L"", L"", L"", 0), mApp(app), mFlow(flow), mPosition(position),
      mLink(new HyperlinkWidget(kLinkId, this)), mDestination(destination)
{
    if (ResourceManager* resources = mApp.mResourceManager.get())
    {
        if (!resources->LoadResources(kGroup))
            mApp.ShowResourceError(true);
        if (!ExtractTrophyRoomResources(resources, true))
            mApp.ShowResourceError(true);
    }

    Font* font = FONT_OVERLOAD16OUTLINE;
    mLink->SetFont(font);
    mLink->mColor = Color(0xFFFF88, 255);
    mLink->mOverColor = Color(0x88FF88, 255);
    mLink->mLabel =
        destination == DEST_MAIN_MENU ? Localized(&mApp, 762, L"Back") : Localized(&mApp, 483, L"Continue");
    mLink->mUnderlineSize = TROPHY_ROOM_UNDERLINE_H;
    mLink->mUnderlineOffset = (font != nullptr ? font->GetDescent() : 0) - TROPHY_ROOM_UNDERLINE_H;
    const int width = (font != nullptr ? font->StringWidth(mLink->mLabel) : 0) + 8;
    const int height = (font != nullptr ? font->GetHeight() : 0) + TROPHY_ROOM_CONT_BUTTON_H;
    mLink->Resize((SCREEN_WIDTH - width) / 2, TROPHY_ROOM_CONT_BUTTON_Y, width, height);
    AddWidget(mLink);

    // The gap between the two counts is what gets revealed: with 3 stored and 5 earned, awards 0
    // to 2 are drawn at once, then 3 and 4 are revealed in turn.
    mEarnedCount = CountEarned(position, managers);
    PlayerInfo* player = position.mCurPlayer;
    const int shown = player != nullptr ? player->mBadgeCount : 0;
    if (shown == mEarnedCount)
    {
        mLink->SetVisible(true);
        mRevealIndex = -1;
    }
    else
    {
        // A stored count above the earned one (fewer challenges now) shows the earned awards.
        mRevealIndex = std::clamp(shown, 0, mEarnedCount);
        // The new count goes to the player before any reveal has played, so closing the room
        // midway does not queue the same awards again.
        if (player != nullptr)
            player->SetBadgeCount(mEarnedCount);
        mLink->SetVisible(false);
        if (mRevealIndex == mEarnedCount)
        {
            mRevealIndex = -1;
            mLink->SetVisible(true);
        }
    }
    const bool allAced = player != nullptr && static_cast<int>(player->GetmAcedLevelSet().size()) >=
                                                  managers.Stages().GetNumLevelsCurGame();
    mAcedEarned = allAced || (player != nullptr && player->mAcedAwardShown);
    // Hides the link again where equal counts have just shown it, since the aced reveal still has
    // to run.
    if (AcedStillToCome())
        mLink->SetVisible(false);
}

TrophyRoom::~TrophyRoom()
{
    RemoveWidget(mLink);
    delete mLink;
    if (mApp.mResourceManager != nullptr)
    {
        // The bindings go first, while the resources they refer to still exist.
        UnbindResourcesByName(kGroup);
        mApp.mResourceManager->DeleteResources(kGroup);
        mApp.CleanSharedImages();
    }
}

// Adds one award for a full trophy set, and one more for all levels cleared, which counts only
// once the trophies are complete. A furthest stage of 10 gives 10, then 11 with every trophy, then
// 12 with every level cleared as well.
int TrophyRoom::CountEarned(const GamePosition& position, GameManagers& managers)
{
    PlayerInfo* player = position.mCurPlayer;
    if (player == nullptr)
        return 0;
    // The first edition's furthest stage, whatever pack is current.
    int earned = player->mMaxStage[0];
    const int trophies = managers.Trophies().GetNumTrophiesCurGame();
    if (static_cast<int>(player->GetmTrophySet().size()) >= trophies)
    {
        ++earned;
        const int levels = managers.Stages().GetNumLevelsCurGame();
        if (static_cast<int>(player->GetmClearedLevelSet().size()) >= levels)
            ++earned;
    }
    // The award tables hold the thirteen numbered awards.
    return std::clamp(earned, 0, kAcedAward);
}

// Keeps the badge invisible up to tick 134, then adds 2.5 a tick: 125 at tick 184 and the full 255
// from tick 236, shortly before the effect ends at 250.
int TrophyRoom::BadgeAlpha(int b)
{
    return std::clamp(static_cast<int>((b - 134) * 2.5), 0, 255);
}

bool TrophyRoom::AcedStillToCome() const
{
    return mAcedEarned && mPosition.mCurPlayer != nullptr && !mPosition.mCurPlayer->mAcedAwardShown;
}

// INDEX must be 0 to 13. Awards 0 to 12 have consecutive image ids from 490, while the aced
// picture is bound separately. A negative flip position stays -1 instead of being scaled, because
// the drawing code tests its sign.
TrophyRoom::Award TrophyRoom::GetAward(int index)
{
    const int s = VezeAppBase::mLayoutScaleFactor;
    const int xflip = TROPHY_ROOM_BADGE_LOCATION_XFLIP[index];
    Image* image = index == kAcedAward ? IMAGE_DLG_TROPHY_ACED : GetImageById(kFirstAwardImageId + index);
    return {image, TROPHY_ROOM_BADGE_LOCATION_X[index] * s, TROPHY_ROOM_BADGE_LOCATION_Y[index] * s,
            xflip >= 0 ? xflip * s : -1};
}

// Setting the tick below the duration is what makes an effect run. Both start at 0, so neither
// runs until one of these two methods is called.
void TrophyRoom::StartTrophyEffect()
{
    mTrophyEffectTick = 0;
    mTrophyEffectDuration = TROPHY_FADE_IN_DURATION;
}

void TrophyRoom::StartBadgeEffect()
{
    mBadgeEffectTick = 0;
    mBadgeEffectDuration = kBadgeDuration;
}

void TrophyRoom::Update()
{
    // Waits and effects stand still while the dialog scrolls, so no part of a reveal is missed.
    if (IsScrolling())
        return;
    Widget::Update();
    if (mDelay != 0)
    {
        --mDelay;
        return;
    }
    if (mTrophyEffectTick < mTrophyEffectDuration)
    {
        ++mTrophyEffectTick;
        if (mTrophyEffectTick == 160)
            mApp.PlaySample(SOUND_AWARD);
        if (mTrophyEffectTick == 10)
            mApp.PlaySample(SOUND_APPLAUSE);
        return;
    }
    if (mBadgeEffectTick < mBadgeEffectDuration)
    {
        ++mBadgeEffectTick;
        // The aced reveal uses the badge effect but keeps the trophy effect's sound cues at ticks
        // 10 and 160.
        if (!mAcedReveal)
        {
            if (mBadgeEffectTick == 20)
                mApp.PlaySample(SOUND_APPLAUSE);
        }
        else if (mBadgeEffectTick == 160)
        {
            mApp.PlaySample(SOUND_AWARD);
        }
        else if (mBadgeEffectTick == 10)
        {
            mApp.PlaySample(SOUND_APPLAUSE);
        }
        return;
    }
    // With the numbered awards done, the aced reveal passes here twice: first to start its effect,
    // then, once that has run out, to mark the award as shown and bring up the link. The player
    // cannot be null below, as AcedStillToCome has checked it.
    if (mRevealIndex < 0)
    {
        if (!AcedStillToCome())
            return;
        if (!mAcedReveal)
        {
            mDelay = kRevealDelay;
            mAcedReveal = true;
            StartBadgeEffect();
        }
        else
        {
            mAcedReveal = false;
            mPosition.mCurPlayer->mAcedAwardShown = true;
            mLink->SetVisible(true);
        }
        return;
    }
    mDelay = kRevealDelay;
    // The first pass keeps the index the constructor chose; later ones move on. Without the flag
    // the first new award would be skipped.
    if (mFirstStep)
        mFirstStep = false;
    else
        ++mRevealIndex;
    if (mRevealIndex < mEarnedCount)
    {
        // Indices 0 to 9 are badges; 10 to 12 get the trophy effect.
        if (mRevealIndex < kNumBadges)
            StartBadgeEffect();
        else
            StartTrophyEffect();
        return;
    }
    mRevealIndex = -1;
    if (!AcedStillToCome())
        mLink->SetVisible(true);
}

void TrophyRoom::DrawAward(Graphics* g, const Award& award)
{
    if (award.mImage == nullptr)
        return;
    g->DrawImage(award.mImage, award.mX, award.mY);
    if (award.mXFlip >= 0)
        g->DrawImageMirror(award.mImage, award.mXFlip, award.mY, true);
}

void TrophyRoom::Draw(Graphics* g)
{
    // While award 4 is being revealed only 0 to 3 are drawn here; the effect code below draws
    // award 4 itself.
    const int shown = mRevealIndex < 0 ? mEarnedCount : mRevealIndex;
    if (IMAGE_TROPHYROOM != nullptr)
        g->DrawImage(IMAGE_TROPHYROOM, 0, 0);
    if (mEarnedCount < kShelfUncoveredAt && IMAGE_DLG_TROPHY_COVER != nullptr)
        g->DrawImage(IMAGE_DLG_TROPHY_COVER, TROPHY_ROOM_TROPHY_COVER_X, TROPHY_ROOM_TROPHY_COVER_Y);
    for (int i = 0; i < shown; ++i)
        DrawAward(g, GetAward(i));
    if (mPosition.mCurPlayer != nullptr && mPosition.mCurPlayer->mAcedAwardShown)
        DrawAward(g, GetAward(kAcedAward));
    // During the wait the next award stays unseen, although its index is already set.
    if (mDelay != 0 || (mRevealIndex < 0 && !mAcedReveal))
        return;
    // The award being revealed: the aced one once every other has been shown.
    const int revealing = mAcedReveal ? kAcedAward : mRevealIndex;
    if (mTrophyEffectTick < mTrophyEffectDuration)
    {
        const Award award = GetAward(revealing);
        if (award.mImage == nullptr)
            return;
        const int h = award.mImage->GetHeight();
        // R is the first visible row, so the trophy appears from the bottom up. At scale 1 a
        // picture 120 high has R at 60 on tick 80, showing its lower half. The clip is set on a
        // copy of the graphics so that the halo and stars are not cut off.
        const int r = static_cast<int>(h - 0.75 * VezeAppBase::mLayoutScaleFactor * mTrophyEffectTick);
        Graphics clipped(*g);
        clipped.ClipRect(award.mX, award.mY + r, award.mImage->GetWidth(), h - r);
        clipped.DrawImage(award.mImage, award.mX, award.mY);
        DrawTrophyEffect(g);
    }
    else if (mBadgeEffectTick <= mBadgeEffectDuration)
    {
        const Award award = GetAward(revealing);
        if (award.mImage == nullptr)
            return;
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, BadgeAlpha(mBadgeEffectTick)));
        DrawAward(g, award);
        // Colorizing must be off again, or images drawn later would take on this tint and alpha.
        g->SetColorizeImages(false);
        DrawBadgeEffect(g);
    }
}

void TrophyRoom::ButtonDepress(int id)
{
    if (id == kLinkId)
        LeaveRoom();
    else
        Dialog::ButtonDepress(id);
}

// Only asks the flow for the next screen. Without a current player the story case goes to the
// board, and an unknown destination does nothing.
void TrophyRoom::LeaveRoom()
{
    switch (mDestination)
    {
    case DEST_ADVENTURE_STATS:
        mFlow.ShowAdventureScreen(Edition::First);
        break;
    case DEST_MAIN_MENU:
        mApp.KillDialog(DialogId::kGameTip);
        mFlow.ShowMainMenu();
        break;
    case DEST_STORY_OR_BOARD:
        if (mPosition.mCurPlayer != nullptr && mPosition.mCurPlayer->GetmNeedShowStory())
            mFlow.ShowStoryScreen(StoryOpening::Story);
        else
            mFlow.ShowBoard({.mReset = true});
        break;
    default:
        break;
    }
}

} // namespace Veze
