// The progress page's construction, its states and their timings, the update step, input,
// leaving, and the layout lookups.
#include "game/screens/ProgressScreen.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameManagers.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinders.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/VisualRandom.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/CharacterMgr.h"

#include <algorithm>

namespace Veze
{

namespace
{

const char kGroup[] = "TrophyRoomVovoze";
constexpr int kButtonId = 0;
// The second edition's stages follow the first's.
constexpr int kFirstPortraitStage = kFirstSecondEditionStage;
constexpr int kButtonDelay = 20;
// A tap brings out the leave button only once the state's count is above this.
constexpr int kTapDelay = 5;
// Starting count for the first journey. It lies far below kTapDelay, so an early tap does not
// bring out the button.
constexpr int kTravelHold = -150;
constexpr int kPortraitDuration = 200;
constexpr int kTrophyDuration = 400;
constexpr int kFastForwardSteps = 4;
// A full fade takes 1 / 0.02 = 50 steps.
constexpr float kGlowStep = 0.02f;

const char kPortraitEmission[] = "b+0,1,0,1,#### %d6)1 @~###   pGmD-   m#M:'";
const char kAdventureEmission[] = "b+0,0.5,0,1,#### xSdx9 =~### (~###   -PmD-  Z#M:'";
const char kMasterEmission[] = "b+0,0.5,0,1,#### `Z5GC H~Ws|B~###  5]l#s z1rED  I#GAY";
const char kRiseCurve[] = "b+0,1,0.01,1,####   o;]d* tV3HE    <~P##";

// The result is a whole number: with a fractional factor the product is cut toward zero, so 25 at
// 1.5 would give 37.
int Scaled(int value)
{
    return value * VezeAppBase::mLayoutScaleFactor;
}

// Gives null for anything but 0 to 3, including the -1 that means no trophy; the callers test for
// it and use fallback values.
const int* TrophyTable(int trophy)
{
    switch (trophy)
    {
    case 0:
        return PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ADVWIN;
    case 1:
        return PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ALLCLEAR;
    case 2:
        return PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ALLTROPHIES;
    case 3:
        return PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ALLACED;
    default:
        return nullptr;
    }
}

} // namespace

ProgressScreen::ProgressScreen(VezeApp& app, ScreenFlow& flow, GameMusic& music, GameManagers& managers,
                               GamePosition& position, ECloseTo closeTo)
    : mApp(app), mFlow(flow), mMusic(music), mManagers(managers), mPosition(position), mCloseTo(closeTo)
{
    if (ResourceManager* resources = mApp.mResourceManager.get())
    {
        // A failure is reported but construction goes on, which is why the fonts below are tested
        // for null.
        if (!resources->LoadResources(kGroup))
            mApp.ShowResourceError(true);
        if (!ExtractTrophyRoomVovozeResources(resources, true))
            mApp.ShowResourceError(true);
    }
    mUpdateCnt = 0;
    mState = STATE_NONE;
    // Somewhere from 150 to 1149.
    mIdleCountdown = static_cast<int>(VisualRandom() % 1000) + 150;
    mStateDuration = 100;
    mShake = false;
    mTrophyRiseCurve.SetCurve(kRiseCurve);

    Font* font = FONT_OVERLOAD16OUTLINE;
    mButton = new HyperlinkWidget(kButtonId, this);
    mButton->SetFont(font);
    mButton->mColor = Color(0xFFFF88, 255);
    mButton->mOverColor = Color(0x88FF88, 255);
    mButton->mLabel =
        closeTo == CLOSE_TO_ADVENTURE ? Localized(&mApp, 725, L"Back") : Localized(&mApp, 593, L"Continue");
    mButton->mUnderlineSize = PROGRESS_OK_BT_UNDERLINE_SIZE;
    mButton->mUnderlineOffset = (font != nullptr ? font->GetDescent() : 0) - PROGRESS_OK_BT_UNDERLINE_SIZE;
    // The label's width plus 8, then shifted left by half, centres the link on PROGRESS_OK_BT_X: a
    // label 92 wide gives 100 and starts 50 to the left.
    const int width = (font != nullptr ? font->StringWidth(mButton->mLabel) : 0) + 8;
    const int height = PROGRESS_OK_BT_PAD_H + (font != nullptr ? font->GetHeight() : 0);
    mButton->Resize(PROGRESS_OK_BT_X - width / 2, PROGRESS_OK_BT_Y, width, height);
    AddWidget(mButton);
    // Stays hidden during the show; it appears when the page is idle, some time after the show is
    // done, or on a tap.
    mButton->SetVisible(false);

    PlayerInfo* player = Player();
    if (player == nullptr)
    {
        // With no player there is nothing to reveal, so the page goes straight to idle with its
        // button visible.
        SetState(STATE_IDLE);
        return;
    }
    player->RefreshTrophyWins();
    const int shown = player->mProgressStageShown;
    // Portraits are revealed before trophies. The second test keeps the slot inside the page's
    // kSlots places, however many stages were earned.
    if (shown < EarnedPortraits() && shown < kSlots)
    {
        SetState(STATE_SEEK_PORTRAIT);
        // Has to follow SetState, which sets the count to 0.
        mUpdateCnt = kTravelHold;
    }
    else if (player->GetNextTrophyToDisplay() != -1)
    {
        SetState(STATE_SEEK_TROPHY);
        mUpdateCnt = kTravelHold;
    }
    else
    {
        SetState(STATE_IDLE);
    }
}

ProgressScreen::~ProgressScreen()
{
    if (mApp.mResourceManager != nullptr)
    {
        // The names are unbound before the group they refer to is deleted.
        UnbindResourcesByName(kGroup);
        mApp.mResourceManager->DeleteResources(kGroup);
        mApp.CleanSharedImages();
    }
    // A bubble is in only one of the two collections, since MouseDown empties its slot when it
    // moves it to the hiding ones. Deleting from both therefore frees each bubble once.
    for (SpeechBubble*& bubble : mBubbles)
    {
        delete bubble;
        bubble = nullptr;
    }
    for (SpeechBubble* bubble : mHidingBubbles)
        delete bubble;
    mHidingBubbles.clear();
    RemoveWidget(mButton);
    delete mButton;
}

PlayerInfo* ProgressScreen::Player() const
{
    return mPosition.mCurPlayer;
}

int ProgressScreen::EarnedPortraits() const
{
    const PlayerInfo* player = Player();
    // Counts from the second edition's first stage: a player whose furthest stage is three past it
    // has earned 3 portraits. Without a player the answer is 0.
    return player != nullptr ? player->mMaxStage[1] - kFirstPortraitStage : 0;
}

// Refills the particle system for one reveal, spread over a box of W by H around the given centre.
// Its duration is read from mStateDuration, so SetState must set that before calling here.
void ProgressScreen::SetUpParticles(int cx, int cy, int w, int h, const char* curve)
{
    mParticles.Reset();
    // Relies on the six particle image ids being consecutive.
    for (int id = IMAGE_TR_VOVOZE_PARTICLE1_ID; id <= IMAGE_TR_VOVOZE_PARTICLE6_ID; ++id)
        mParticles.AddParticleImageId(id);
    mParticles.mEmitCurve.SetCurve(curve);
    mParticles.mCenter = VezeVector2(static_cast<float>(cx), static_cast<float>(cy));
    mParticles.mElliptic = false;
    mParticles.mWidth = w;
    mParticles.mHeight = h;
    mParticles.mAdditive = true;
    mParticles.mAlpha = 1.0f;
    mParticles.mDuration = mStateDuration;
    MarkDirty();
}

// Enters a state: the count restarts at 0 and the entry work of that state runs once. RunStateRule
// then decides at each step when to move on, using this count and the spotlight's progress.
void ProgressScreen::SetState(EState state)
{
    mState = state;
    mUpdateCnt = 0;
    mShake = false;
    PlayerInfo* player = Player();
    switch (state)
    {
    case STATE_IDLE:
        mButton->SetVisible(true);
        break;
    case STATE_SEEK_PORTRAIT:
    {
        mMusic.StopMusic();
        mApp.PlaySample(SOUND_DRUMROLL);
        const int shown = player != nullptr ? player->mProgressStageShown : 0;
        if (shown != EarnedPortraits())
        {
            int x = 0;
            int y = 0;
            GetPortraitCenterLoc(shown, x, y);
            const VezeVector2 target(static_cast<float>(x), static_cast<float>(y));
            // A spotlight resting on the previous portrait travels on from there; otherwise it is
            // started anew.
            if (mSpotlight.IsPaused())
                mSpotlight.Seek(target);
            else
                mSpotlight.Start(target);
        }
        break;
    }
    case STATE_REVEAL_PORTRAIT:
    {
        mApp.PlaySample(SOUND_TROPHY_PHOTO_IN);
        // Set before SetUpParticles, which copies it as the particles' duration.
        mStateDuration = kPortraitDuration;
        int x = 0;
        int y = 0;
        int midX = 0;
        int midY = 0;
        int w = 0;
        int h = 0;
        GetPortraitCenterLoc(player != nullptr ? player->mProgressStageShown : 0, x, y, &midX, &midY, &w, &h);
        SetUpParticles(midX, midY, w, h, kPortraitEmission);
        break;
    }
    case STATE_SEEK_TROPHY:
        // From here on the page closes to the main menu, whatever destination it was opened with.
        mCloseTo = CLOSE_TO_MAIN_MENU_AFTER_TROPHY;
        mMusic.StopMusic();
        mApp.PlaySample(SOUND_DRUMROLL);
        showNextTrophy(false);
        break;
    case STATE_REVEAL_TROPHY:
    {
        // May be -1, in which case the lookup below yields position 0, 0 and a box of 50 by 50.
        mShownTrophy = player != nullptr ? player->GetNextTrophyToDisplay() : -1;
        mStateDuration = kTrophyDuration;
        mCloseTo = CLOSE_TO_MAIN_MENU_AFTER_TROPHY;
        int x = 0;
        int y = 0;
        int px = 0;
        int py = 0;
        int w = 0;
        int h = 0;
        GetTrophyCenterParticleData(mShownTrophy, x, y, &px, &py, &w, &h);
        SetUpParticles(px, py, w, h, mShownTrophy == 0 ? kAdventureEmission : kMasterEmission);
        break;
    }
    case STATE_NONE:
    case STATE_DONE:
        break;
    }
}

// Looks up the next trophy and aims the spotlight at it. SEEK false starts the light; true sends
// one that is already lit on to the new target.
void ProgressScreen::showNextTrophy(bool seek)
{
    PlayerInfo* player = Player();
    mShownTrophy = player != nullptr ? player->GetNextTrophyToDisplay() : -1;
    int x = 0;
    int y = 0;
    GetTrophyCenterParticleData(mShownTrophy, x, y);
    const VezeVector2 target(static_cast<float>(x), static_cast<float>(y));
    if (seek)
        mSpotlight.Seek(target);
    else
        mSpotlight.Start(target);
}

void ProgressScreen::Update()
{
    mTrophyRiseCurve.SetCurve(kRiseCurve);
    // Takes the focus again at every update, except while the story screen is shown.
    if (!mFlow.IsStoryScreenShown() && mWidgetManager != nullptr)
        mWidgetManager->SetFocus(this);
    // The range test depends on the order of the enumerators: both seek and both reveal states
    // must lie between these two.
    const bool travelling = mState >= STATE_SEEK_PORTRAIT && mState <= STATE_REVEAL_TROPHY;
    const bool fast = travelling && mWidgetManager != nullptr && mWidgetManager->IsRightButtonDown();
    // Fast forward repeats the whole step four times instead of adding 4 to a count, so that tests
    // for an exact count, such as the sound cues, are not jumped over.
    for (int i = 0; i < (fast ? kFastForwardSteps : 1); ++i)
        DoSingleUpdate();
}

void ProgressScreen::DoSingleUpdate()
{
    mSpotlight.Update();
    Widget::Update();
    mParticles.Update();
    MarkDirty();
    UpdateTrophySparkles();
    // Cleared before the state rule, which sets it again only while the first trophy is being
    // revealed; the helix update at the end of the step reads the outcome.
    mHelixActive = false;
    RunStateRule();
    UpdateBubbles();
    mHelix.Update(mHelixActive);
}

void ProgressScreen::RunStateRule()
{
    PlayerInfo* player = Player();
    // Copied up front because SetState, called from several branches below, resets the count.
    const int clock = mUpdateCnt;
    switch (mState)
    {
    case STATE_DONE:
        // The button waits until the count passes 20; apart from that a finished show behaves like
        // the idle page.
        if (clock > kButtonDelay)
            mButton->SetVisible(true);
        [[fallthrough]];
    case STATE_IDLE:
    {
        // Idle speech, new sparkles and the glow pause while the adventure screen is shown.
        if (mFlow.IsAdventureScreenShown())
            break;
        TryAddIdleSpeech();
        CheckAddRandomTrophySparkle();
        const int touchX = mWidgetManager != nullptr ? mWidgetManager->mLastMouseX : -1;
        const int touchY = mWidgetManager != nullptr ? mWidgetManager->mLastMouseY : -1;
        for (int i = 0; i < kTrophies; ++i)
        {
            int x = 0;
            int y = 0;
            int bx = 0;
            int by = 0;
            int w = 0;
            int h = 0;
            GetTrophyDrawLoc(i, x, y, &bx, &by, &w, &h);
            const bool touched = touchX >= bx && touchX < bx + w && touchY >= by && touchY < by + h;
            // Only a trophy already on display lights up under the pointer. The others, and those
            // no longer touched, fade down; the value stays between 0 and 1.
            if (player != nullptr && player->mTrophyDisplayed[i] != 0 && touched)
                mTrophyGlow[i] = std::min(mTrophyGlow[i] + kGlowStep, 1.0f);
            else
                mTrophyGlow[i] = std::max(mTrophyGlow[i] - kGlowStep, 0.0f);
        }
        break;
    }
    case STATE_SEEK_PORTRAIT:
        // The reveal starts at 70 percent of the way, before the light has arrived, so the reveal
        // state has to wait for the spotlight itself.
        if (mSpotlight.GetSpotlightSeekPct() > 0.7f)
            SetState(STATE_REVEAL_PORTRAIT);
        break;
    case STATE_REVEAL_PORTRAIT:
        MarkDirty();
        // Both must hold before moving on: the spotlight has come to rest and more than 200 counts
        // have passed.
        if (!mSpotlight.IsPaused() || clock <= mStateDuration)
            break;
        if (player == nullptr)
        {
            SetState(STATE_DONE);
            break;
        }
        if (player->mProgressStageShown < EarnedPortraits())
        {
            // The speech belongs to the portrait just revealed, so its slot is read before the
            // counter moves on. The range test guards the bubble array.
            const int slot = player->mProgressStageShown;
            const int character = GetCharacterForStage(slot, gGameLevelPack);
            CharacterInfo* info = mManagers.Characters().GetCharacterInfo(character);
            if (info != nullptr && slot >= 0 && slot < kSlots)
                ShowSpeech(slot, info->mTrophyWin, -1, 0);
        }
        ++player->mProgressStageShown;
        // Saved after each portrait, so the progress is kept even if the rest of the show is not
        // seen.
        player->SaveDetails();
        // Next comes another portrait if one is left, then the trophies, and only then the end of
        // the show.
        if (player->mProgressStageShown < EarnedPortraits() && player->mProgressStageShown < kSlots)
        {
            SetState(STATE_SEEK_PORTRAIT);
        }
        else if (player->GetNextTrophyToDisplay() != -1)
        {
            SetState(STATE_SEEK_TROPHY);
            showNextTrophy(true);
        }
        else
        {
            if (mSpotlight.IsPaused())
                mSpotlight.Finish();
            // Brings back the music that was stopped when the portrait journey began.
            mMusic.PlayMenuMusic();
            SetState(STATE_DONE);
        }
        break;
    case STATE_SEEK_TROPHY:
        if (mSpotlight.GetSpotlightSeekPct() > 0.8f)
            SetState(STATE_REVEAL_TROPHY);
        break;
    case STATE_REVEAL_TROPHY:
    {
        MarkDirty();
        if (player == nullptr)
            break;
        const int trophy = player->GetNextTrophyToDisplay();
        const bool adventure = trophy == 0;
        // Sound cues at exact counts. Trophy 0 has a longer build-up: award and applause come at
        // 270 and 305 instead of 200 and 230. The last cue, at 375, still falls within the
        // duration of 400.
        if (clock == 2)
            mApp.PlaySample(SOUND_TROPHY_WIN_INTRO);
        else if (clock == (adventure ? 270 : 200))
            mApp.PlaySample(SOUND_AWARD);
        else if (clock == (adventure ? 305 : 230))
            mApp.PlaySample(SOUND_APPLAUSE);
        else if (clock == 375)
            SayTrophyWinDialogue(trophy);
        // Stands after the cues, so they play on time even while the spotlight is still moving.
        if (!mSpotlight.IsPaused())
            break;
        if (clock > mStateDuration)
        {
            // Marked as displayed before the next one is asked for, so the same trophy is not
            // revealed again. The range test keeps -1 out of the array.
            if (trophy >= 0 && trophy < kTrophies)
                player->mTrophyDisplayed[trophy] = 1;
            player->SaveDetails();
            if (player->GetNextTrophyToDisplay() != -1)
            {
                SetState(STATE_SEEK_TROPHY);
                showNextTrophy(true);
            }
            else
            {
                mSpotlight.Finish();
                SetState(STATE_DONE);
            }
        }
        else
        {
            mHelixActive = adventure;
        }
        break;
    }
    case STATE_NONE:
        break;
    }
}

void ProgressScreen::MouseDown(int x, int y, int)
{
    if (mUpdateCnt > kTapDelay)
        mButton->SetVisible(true);
    // Goes from the highest slot down and stops at the first hit, so one tap closes one bubble
    // even where several overlap.
    for (int slot = kSlots - 1; slot >= 0; --slot)
    {
        SpeechBubble* bubble = mBubbles[slot];
        if (bubble == nullptr || !bubble->GetExtents().Contains(x, y))
            continue;
        bubble->Hide(0);
        // The bubble changes hands here: the hiding list takes it before the slot is emptied, so
        // it can finish hiding, and the slot is free for a new one.
        mHidingBubbles.push_back(bubble);
        mBubbles[slot] = nullptr;
        break;
    }
}

void ProgressScreen::ButtonDepress(int id)
{
    if (mFlow.IsAdventureScreenShown() || id != kButtonId)
        return;
    if (PlayerInfo* player = Player())
    {
        // Leaving early counts everything won or earned as shown, so the player does not sit
        // through the skipped reveals again.
        player->mTrophyDisplayed = player->mTrophyWon;
        player->mProgressStageShown = EarnedPortraits();
    }
    HideAllBubbles();
    LeaveByCloseTo();
}

// The destination may have changed since the page was opened, because the trophy states overwrite
// it. The two story values lead to the same call, and so do the two main menu values.
void ProgressScreen::LeaveByCloseTo()
{
    switch (mCloseTo)
    {
    case CLOSE_TO_ADVENTURE:
        mFlow.ShowAdventureScreen(Edition::Second);
        break;
    case CLOSE_TO_STORY:
    case CLOSE_TO_STORY_DEFAULT:
        mFlow.EndProgressScreen();
        break;
    case CLOSE_TO_MAIN_MENU:
    case CLOSE_TO_MAIN_MENU_AFTER_TROPHY:
        mFlow.ShowMainMenu();
        break;
    }
}

void ProgressScreen::GetPortraitCenterLoc(int slot, int& x, int& y, int* midX, int* midY, int* w, int* h,
                                          bool* flag)
{
    // Turns the slot into a character, which is the index into the layout tables. An unknown one
    // gets -100, -100, off the screen's corner, and a box of 10 by 10.
    const int c = GetCharacterForStage(slot, 1);
    const bool known = c >= 0 && c < kSlots;
    // X and y come from the speech bubble tables; the middle of the portrait itself goes to midX
    // and midY. Those and the later outputs are optional and skipped when null.
    x = known ? Scaled(PROGRESS_SPEECH_BUBBLE_X[c]) : -100;
    y = known ? Scaled(PROGRESS_SPEECH_BUBBLE_Y[c]) : -100;
    if (midX != nullptr)
        *midX = known ? Scaled(PROGRESS_PORTRAIT_MIDX[c]) : 0;
    if (midY != nullptr)
        *midY = known ? Scaled(PROGRESS_PORTRAIT_MIDY[c]) : 0;
    if (w != nullptr)
        *w = known ? Scaled(PROGRESS_PORTRAIT_W[c]) : 10;
    if (h != nullptr)
        *h = known ? Scaled(PROGRESS_PORTRAIT_H[c]) : 10;
    if (flag != nullptr)
        *flag = false;
}

void ProgressScreen::GetTrophyCenterParticleData(int trophy, int& x, int& y, int* px, int* py, int* w, int* h)
{
    // Of a trophy's table, entries 0 and 1 are the spotlight's target, 2 and 3 the size, 4 and 5
    // the particles' centre. GetTrophyDrawLoc reads 6 to 9, so each table needs at least ten
    // numbers.
    const int* t = TrophyTable(trophy);
    x = t != nullptr ? Scaled(t[0]) : 0;
    y = t != nullptr ? Scaled(t[1]) : 0;
    if (w != nullptr)
        *w = t != nullptr ? Scaled(t[2]) : 50;
    if (h != nullptr)
        *h = t != nullptr ? Scaled(t[3]) : 50;
    if (px != nullptr)
        *px = t != nullptr ? Scaled(t[4]) : 0;
    if (py != nullptr)
        *py = t != nullptr ? Scaled(t[5]) : 0;
}

void ProgressScreen::GetTrophyDrawLoc(int trophy, int& x, int& y, int* bx, int* by, int* w, int* h)
{
    const int* t = TrophyTable(trophy);
    // Entries 6 and 7 give the drawing position, 8 and 9 the corner of the box that the idle state
    // tests for touches. The size is the one the particles use, entries 2 and 3.
    x = t != nullptr ? Scaled(t[6]) : 0;
    y = t != nullptr ? Scaled(t[7]) : 0;
    if (bx != nullptr)
        *bx = t != nullptr ? Scaled(t[8]) : 0;
    if (by != nullptr)
        *by = t != nullptr ? Scaled(t[9]) : 0;
    if (w != nullptr)
        *w = t != nullptr ? Scaled(t[2]) : 50;
    if (h != nullptr)
        *h = t != nullptr ? Scaled(t[3]) : 50;
}

} // namespace Veze
