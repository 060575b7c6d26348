/*
 * Types out a stage's story and offers the button that starts the board, or shows the ending once
 * the stage lies one past the last. The constructor loads pictures and builds the widgets;
 * InitText then picks the texts and sets mEnding, which steers updating, drawing and what the
 * button does. Update slides the button in and calls DoUpdate, which steps mPauseTicks, mPhase and
 * mFadeTicks; Draw turns those counters into portraits and alpha values. A click cuts the typing
 * and the morph short. StartDreamTransition freezes the page into one picture that Draw waves and
 * fades in the second edition.
 */
#include "game/screens/StoryScreen.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/ScrollWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameManagers.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/GameSettings.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ScreenFlow.h"
#include "game/data/StageMgr.h"
#include "game/effects/MiscEffectUtil.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/VisualRandom.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/TypingTextWidget.h"

#include <algorithm>

namespace Veze
{
namespace
{

constexpr const char* kCharSelect = "CharSelect";
constexpr const char* kCharInGame = "CharInGame";
constexpr int kStartPauseTicks = 20;
constexpr int kFadeTicks = 20;
// The portrait and picture ids are bases: a character's number is added to them, so the images of
// one set must keep consecutive ids in character order.
constexpr int kFirstPortraitId = 123;
constexpr int kSecondPortraitId = 135;
constexpr int kCharSelectPictureId = 108;
constexpr int kFirstSparkleId = 146;
constexpr int kSparkleImages = 6;
constexpr int kCharacterFiveTextColor = 0xFFAC32;

// Text ids of the number words by zero-based stage position. The last id does not follow the
// others, so a table is needed instead of a base plus an index.
const int kNumberWordIds[12] = {377, 378, 379, 380, 381, 382, 383, 384, 385, 386, 387, 736};
const wchar_t* const kNumberWords[12] = {L"One",   L"Two",   L"Three", L"Four", L"Five",   L"Six",
                                         L"Seven", L"Eight", L"Nine",  L"Ten",  L"Eleven", L"Twelve"};

// Loads and binds GROUP unless it is loaded; failures are reported and the page is built anyway.
void LoadGroup(VezeApp& app, const char* group, bool unpack, bool always)
{
    // ALWAYS skips the test for a loaded group, so the ending's pictures are loaded and bound
    // again even when the group counts as loaded.
    ResourceManager* resources = app.mResourceManager.get();
    if (resources == nullptr || (!always && resources->IsGroupLoaded(group)))
        return;
    if (!resources->LoadResources(group))
        app.ShowResourceError(false);
    // Binding is tried even after a failed load, so whatever did arrive still gets bound; one bad
    // group can therefore report two errors.
    if (!ExtractResourcesByName(resources, group, unpack))
        app.ShowResourceError(false);
}

void DeleteGroup(VezeApp& app, const char* group)
{
    ResourceManager* resources = app.mResourceManager.get();
    if (resources == nullptr || !resources->IsGroupLoaded(group))
        return;
    // Unbinding comes first, while the group still exists; the other way round the global image
    // pointers would for a moment refer to deleted images.
    UnbindResourcesByName(group);
    resources->DeleteResources(group);
}

// Zero for a missing image lets the layout sums run before or without the portraits being loaded.
int ImageWidth(Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int ImageHeight(Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}

// The blue frame around PICTURE drawn at (x, y).
void DrawBlueFrame(Graphics* g, Image* picture, int x, int y)
{
    // The frame reaches the gap beyond the picture on all four sides: with a gap of 5, a 100 by 80
    // picture at (50, 40) gets a box at (45, 35) of 110 by 90. PICTURE must not be null; both
    // callers test it first.
    const int gap = STORY_SCREEN_CHAR_FRAME_GAP;
    if (IMAGE_DLG_BLUEFRAME != nullptr)
        g->DrawImageBox(
            TRect<int>(x - gap, y - gap, picture->GetWidth() + 2 * gap, picture->GetHeight() + 2 * gap),
            IMAGE_DLG_BLUEFRAME);
}

bool SecondEdition()
{
    return gGameLevelPack == 1;
}

} // namespace

// The position moves with the old velocity before gravity is added. Y grows downwards, so adding
// 0.01 per update bends each path down: a particle thrown up at -0.5 stops rising after about 50
// updates.
void Particle::Update()
{
    ++mAge;
    mPosX += mVelX;
    mPosY += mVelY;
    mVelY += 0.01f;
}

StoryScreen::StoryScreen(VezeApp& app, ScreenFlow& flow, GameMusic& music, PageResources& resources,
                         GameManagers& managers, GamePosition& position, GameSettings& settings, bool ending)
    : mApp(app), mFlow(flow), mMusic(music), mResources(resources), mManagers(managers), mPosition(position),
      mSettings(settings), mRandom(VisualRandom)
{
    // The menu's and the game's pictures are let go before the character groups are loaded, so the
    // sets need not be in memory together.
    mResources.UnloadMainMenuResources();
    mResources.UnloadGameResources();
    if (mSettings.mLoadResourcesOnDemand)
    {
        LoadGroup(mApp, kCharSelect, true, false);
        LoadGroup(mApp, kCharInGame, true, false);
    }
    // InitText reads this flag to choose between story and ending, so it has to be set before that
    // call.
    mForceEnding = ending;

    // A labelled button draws only with a font: the half-picture factory gives it one.
    mNextButton =
        MakeHalfButton(&mApp, IMAGE_MM_BUTTON_BLUE, nullptr, 0, this, Localized(&mApp, 1014, L"NEXT"));
    mNextButton->mButtonImage = IMAGE_MM_BUTTON_BLUE;

    mContinueLink = new HyperlinkWidget(0, this);
    Font* linkFont = GetFontById(FONT_OVERLOAD16OUTLINE_ID);
    mContinueLink->SetFont(linkFont);
    mContinueLink->mColor = Color(0xFF, 0xFF, 0x88);
    mContinueLink->mOverColor = Color(0x88, 0xFF, 0x88);
    mContinueLink->mLabel = Localized(&mApp, 376, L"Continue");
    mContinueLink->mUnderlineSize = 0;
    mContinueLink->mUnderlineOffset = 0;
    // The link's width is the label plus the font's decoration on both sides; without a font it is
    // 0 and the height falls back to the 18 pixels of padding.
    const int linkW = linkFont != nullptr
                          ? linkFont->StringWidth(mContinueLink->mLabel) + 2 * linkFont->GetDecorationOffset()
                          : 0;
    const int linkH = (linkFont != nullptr ? linkFont->GetHeight() : 0) + 18;
    mContinueLink->Resize(0, 0, linkW, linkH);
    mContinueLink->SetVisible(false);

    // The resting place of the button. InitText moves the button off to the left and Update brings
    // it back to these coordinates.
    mNextButtonX = STORY_OK_BT_X;
    mNextButtonY = STORY_OK_BT_Y;
    mNextButton->Move(mNextButtonX, mNextButtonY);
    AddWidget(mNextButton);
    AddWidget(mContinueLink);

    // The morph curves are stepped by DoUpdate and keep their own position, while the dream curves
    // are read at a time that Draw works out from the application's update count.
    mMorphAlpha.SetCurve("b+0,1,0.01,2,#/k@         ~~###");
    mMorphWave.SetCurve("b+0,1,0.01,2,~###       ^=oz^  C#H}8");
    mMorphShift.SetCurve("b+0,1,0.01,2,#0ik         ~~###");
    mDreamAlpha.SetCurve("b+0,1,0.01,1,~###   ?~###      M####7####");
    mDreamWave.SetCurve("b+0,1,0.01,1,#)9*   H7.c%      X~b$h");
    mDreamShift.SetCurve("b+0,1,0.01,1,~xDn   :bnTt      g#F+7");
    mAreaParticles.mAdditive = true;
    mAreaParticles.mAlpha = 1.0f;
    mAreaParticles.mDuration = 200;
    mAreaParticles.mElliptic = false;
    mAreaParticles.mEdgeBandX = 5;
    mAreaParticles.mEdgeBandY = 5;
    mAreaParticles.mSpeedRangeX = 200;
    mAreaParticles.mSpeedRangeY = 200;
    mAreaParticles.mDensity = 0.00006;
    // Six consecutive image ids starting at kFirstSparkleId, 146 to 151.
    for (int i = 0; i < kSparkleImages; ++i)
        mAreaParticles.AddParticleImageId(kFirstSparkleId + i);
    mAreaParticles.mEmitCurve.SetCurve("b+0,1,0,1,.### %g5cC R~###     IPjAg  &#C<v");
    mAreaParticles.mAlphaCurve.SetCurve("b+0,1,0.01,0.7,f###    Y~###     G####");
    mAreaParticles.mScaleCurve.SetCurve("b+0,1,0.01,0.7,####    `i###     AM###");

    PlayerInfo* player = mPosition.mCurPlayer;
    mStage = player != nullptr ? player->GetmLastStageStage() : 0;
    // A saved stage before the first one is raised to the first, so a new player starts there; a
    // result of -1 is turned into 0 below.
    mStage = std::max(mStage, FirstStage());
    if (mStage == -1)
        mStage = 0;
    // Needs mStage, the button and the link, all set up above; it also decides mEnding, which the
    // lines below use.
    InitText();
    if (mEnding)
    {
        // On the ending page the link is underlined and centred on its x coordinate: half of linkW
        // is taken off, so a 90 pixel link starts 45 pixels to the left.
        mContinueLink->mUnderlineSize = 2;
        mContinueLink->Resize(STORY_CONTINUE_BT_X - linkW / 2, STORY_CONTINUE_BT_Y, linkW, linkH);
    }
}

StoryScreen::~StoryScreen()
{
    delete mDreamImage;
    if (mSettings.mLoadResourcesOnDemand)
    {
        DeleteGroup(mApp, kCharSelect);
        // The in-game character pictures stay loaded when the flow already has a board; the
        // selection pictures go either way.
        if (mFlow.CurrentBoard() == nullptr)
            DeleteGroup(mApp, kCharInGame);
    }
    if (mEnding)
    {
        if (IMAGE_STORY_WIN != nullptr)
        {
            DeleteGroup(mApp, "Story");
            // Cleared here as well because DeleteGroup returns early, without unbinding, when the
            // group is not loaded.
            IMAGE_STORY_WIN = nullptr;
        }
        if (IMAGE_STORY_WIN_VOVOZE != nullptr)
        {
            DeleteGroup(mApp, "StoryVovoze");
            IMAGE_STORY_WIN_VOVOZE = nullptr;
        }
    }
    mApp.CleanSharedImages();
    RemoveAllWidgets(true, false);
    // The particles are held by raw pointers, so those still flying when the page closes must be
    // deleted one by one.
    for (Particle* p : mParticles)
        delete p;
}

// A player carries the stage range to play; without one the range of the current edition's pack is
// used. LastStage follows the same rule, so the two always come from the same source.
int StoryScreen::FirstStage() const
{
    PlayerInfo* player = mPosition.mCurPlayer;
    if (player != nullptr)
        return player->mFirstStage;
    return SecondEdition() ? StageMgr::kSecondPackStages[0] : StageMgr::kFirstPackStages[0];
}

int StoryScreen::LastStage() const
{
    PlayerInfo* player = mPosition.mCurPlayer;
    if (player != nullptr)
        return player->mLastStage;
    return SecondEdition() ? StageMgr::kSecondPackStages[1] : StageMgr::kFirstPackStages[1];
}

const VezeString& StoryScreen::StoryText(int list) const
{
    // The result is a reference, so the empty text has to outlive the call. Callers can pass a
    // list number that is out of range or has no entries and get an empty text back.
    static const VezeString kNone;
    if (mStageInfo == nullptr || list < 0 || list >= StageInfo::kNumStoryLists ||
        mStageInfo->mStoryLists[list].empty())
        return kNone;
    return mStageInfo->mStoryLists[list].front().mText;
}

TRect<int> StoryScreen::TextRect() const
{
    // The scroll area goes first because a text inside it has coordinates relative to that area,
    // not to the page. Draw places the portraits, the dark backing and the frame by this
    // rectangle.
    const Widget* w = mScrollWidget != nullptr ? static_cast<const Widget*>(mScrollWidget) : mTypingText;
    if (w == nullptr)
        return {};
    return TRect<int>(w->mX, w->mY, w->mWidth, w->mHeight);
}

// STAGEPOS counts from 0. With the default texts position 4 gives "Stage Five" and position 12,
// past the word table, gives "Stage 13".
VezeString StoryScreen::GetHeaderText(const AppServices* app, int stagePos)
{
    if (stagePos >= 0 && stagePos < 12)
    {
        const VezeString word = Localized(app, kNumberWordIds[stagePos], kNumberWords[stagePos]);
        VezeString text = Localized(app, 388, L"Stage %S");
        // The number word takes the place of the text's one "%S"; any other text keeps the default.
        const size_t at = text.find(L"%S");
        // Accepted only if the placeholder exists, no percent sign follows it and none comes
        // before it; after this the search in the replacement cannot fail.
        if (at == VezeString::npos || text.find(L'%', at + 2) != VezeString::npos || text.find(L'%') != at)
            text = L"Stage %S";
        return text.replace(text.find(L"%S"), 2, word);
    }
    VezeString text = Localized(app, 389, L"Stage %d");
    const size_t at = text.find(L"%d");
    if (at == VezeString::npos || text.find(L'%', at + 2) != VezeString::npos || text.find(L'%') != at)
        text = L"Stage %d";
    return text.replace(text.find(L"%d"), 2, std::to_wstring(stagePos + 1));
}

// Sets the page up for mStage: chooses story or ending, rewinds the counters and creates the text
// widgets. The result of the ending test must be known before music, pictures and texts are
// chosen.
void StoryScreen::InitText()
{
    mTypingText = nullptr;
    mScrollWidget = nullptr;
    const int first = FirstStage();
    const int last = LastStage();
    // The ending stands one past the last stage, so the clamp gives it the last stage's data: in a
    // range 1 to 12, stage 13 reads stage 12. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp does not allow.
    const int s = mForceEnding ? last : std::clamp(mStage, first, std::max(first, last));
    mStageInfo = mManagers.Stages().GetStageInfo(s);
    mEnding = mForceEnding || mStage == last + 1;
    if (!mEnding)
    {
        mMusic.PlayMenuMusic();
    }
    else
    {
        const bool second = SecondEdition();
        LoadGroup(mApp, second ? "StoryVovoze" : "Story", false, true);
        mMusic.PlayVictoryTrack();
    }
    mTypingDone = false;
    if (SecondEdition())
    {
        mFadeTicks = 0;
        mPhase = 0;
    }
    // Holds the page for 20 updates before DoUpdate gives the text its typing delay.
    mPauseTicks = kStartPauseTicks;
    mNextButton->SetVisible(false);
    // Puts the hidden button wholly beyond the left edge, from where Update slides it in once it
    // is made visible.
    mNextButton->Resize(-mNextButton->mWidth - STORY_OK_BT_START_OFFSCREEN_OFFSET, mNextButton->mY,
                        mNextButton->mWidth, mNextButton->mHeight);
    mCreditsScroll = 0;
    mTextList = 0;
    mAutoScroll = true;

    if (!mEnding)
    {
        const int pack = gGameLevelPack;
        // The character matters here just for the text colour. A non-negative number in the first
        // entry of list 0 overrides the one derived from the stage, and the remainder keeps it
        // within 10 or 11 characters.
        int c = GetCharacterForStage(mStage - first, pack);
        if (mStageInfo != nullptr && !mStageInfo->mStoryLists[0].empty() &&
            mStageInfo->mStoryLists[0].front().mNum >= 0)
            c = mStageInfo->mStoryLists[0].front().mNum;
        c = SecondEdition() ? c % 11 : c % 10;

        mTypingText = new TypingTextWidget(this);
        if (SecondEdition())
        {
            // The two passages go into one widget, which types the first and holds the second for
            // after the portrait's change.
            mTypingText->mText = StoryText(1);
            mTypingText->mMoreText = StoryText(2);
        }
        else
        {
            PlayerInfo* player = mPosition.mCurPlayer;
            if (player == nullptr)
            {
                mTextList = 1;
            }
            else
            {
                const int wins = player->GetmAdventureWinCount();
                // The list follows the number of adventure wins: 0 wins read list 1 and 3 wins
                // list 4. From the fourth win on, one of lists 2 to 4 is drawn at random.
                mTextList = wins < 4 ? 1 + wins : 2 + static_cast<int>(mRandom() % 3);
            }
            // Not every stage has all the lists, so an empty one falls back to list 1, which also
            // brings back the stage's own title in Draw.
            if (mStageInfo == nullptr || mStageInfo->mStoryLists[mTextList].empty())
                mTextList = 1;
            mTypingText->mText = StoryText(mTextList);
        }
        mTypingText->mColor =
            c == 5 ? Color(kCharacterFiveTextColor) : Color(GetColorForCharacter(c, pack, false));
        mTypingText->mFont = FONT_OVERLOAD12OUTLINE;
        // Text and font must be set by now, as the height of the wrapped text depends on both.
        const int h = mTypingText->GetPreferredHeight(STORY_TEXT_W, -1);
        mTypingText->Resize(0, 0, STORY_TEXT_W, h);
        // Text taller than its area goes into a scroll widget and keeps the position (0, 0) inside
        // it; shorter text is placed on the page directly.
        if (h > STORY_TEXT_H)
        {
            mScrollWidget = new ScrollWidget();
            mScrollWidget->EnableIndicators(IMAGE_DLG_SCROLL_INDICATOR);
            mScrollWidget->Resize(STORY_TEXT_X, STORY_TEXT_Y, STORY_TEXT_W, STORY_TEXT_H);
            mScrollWidget->AddWidget(mTypingText);
            AddWidget(mScrollWidget);
        }
        else
        {
            mTypingText->Move(STORY_TEXT_X, STORY_TEXT_Y);
            AddWidget(mTypingText);
        }
        if (SecondEdition())
        {
            // The sparkles surround the portrait, which is centred between the page's left edge
            // and the text, as in Draw. With the text at x 300 and a portrait 200 wide, it starts
            // at 50 and the centre is 150.
            const int w = ImageWidth(IMAGE_CHR_CHARACTER01);
            const int ph = ImageHeight(IMAGE_CHR_CHARACTER01);
            const TRect<int> r = TextRect();
            mAreaParticles.mWidth = w;
            mAreaParticles.mHeight = ph;
            mAreaParticles.mCenter =
                VezeVector2(static_cast<float>((r.mX - w) / 2 + w / 2), static_cast<float>(r.mY + ph / 2));
        }
    }
    mContinueLink->SetVisible(mEnding);
}

void StoryScreen::Update()
{
    Widget::Update();
    // Once the page is frozen into the dream picture, nothing on it may move on.
    if (SecondEdition() && mDreamMode)
        return;
    if (mNextButton->mVisible)
    {
        int x = mNextButton->mX;
        int y = mNextButton->mY;
        // Moves up by 15 and right by 30 pixels per update; max and min stop the step at the
        // target, so the button lands exactly there and does not swing past it.
        if (y != mNextButtonY)
            y = std::max(y - 15, mNextButtonY);
        if (x != mNextButtonX)
            x = std::min(x + 30, mNextButtonX);
        mNextButton->Move(x, y);
        MarkDirty();
    }
    DoUpdate();
}

// Moves all three morph curves to the same late input, so DoUpdate no longer waits for them and
// Draw shows the morph's final state.
void StoryScreen::EndMorph()
{
    for (CurvedVal* curve : {&mMorphAlpha, &mMorphWave, &mMorphShift})
        curve->SetInVal(2.0);
}

void StoryScreen::DoUpdate()
{
    if (mEnding)
    {
        UpdateWin();
        return;
    }
    const int last = LastStage();
    if (SecondEdition())
    {
        // The stage before the last has no morph: its second portrait appears at once, without
        // sparkles, wave or sound. The same test returns in the branches below, in MouseDown and
        // in Draw, and has to stay the same in all of them.
        if (mPhase == 2 && mStage != last - 1)
            mAreaParticles.Update();
        if (mWidgetManager != nullptr)
            mWidgetManager->BringToFront(this);
    }
    if (mTypingDone)
        return;
    // The update that brings the pause to 0 starts the typing; in the second edition it also moves
    // to the next phase. Phase 1 shows the first portrait; a pause set again later leads to phase
    // 2, the second portrait.
    if (mPauseTicks > 0)
    {
        if (--mPauseTicks != 0)
            return;
        if (mTypingText != nullptr)
            mTypingText->mDelay = 20;
        MarkDirty();
        if (SecondEdition())
        {
            // Any value above 0 means a fade is running; it is counted up below and returns to 0
            // when the portrait is opaque.
            mFadeTicks = 1;
            ++mPhase;
            if (mPhase == 2 && mStage != last - 1)
                mApp.PlaySample(SOUND_STAGE_DREAMY_IN);
            if (mPhase == 2 && mStage == last - 1)
            {
                mFadeTicks = 0;
                EndMorph();
            }
        }
        return;
    }
    if (SecondEdition())
    {
        // While the morph runs, the fade and the test for finished text are held back. The curves
        // are stepped inside the condition, so the first one to end also stops those after it.
        if (mPhase > 1 && mMorphAlpha.IncInVal() && mMorphWave.IncInVal() && mMorphShift.IncInVal())
        {
            MarkDirty();
            return;
        }
        if (mFadeTicks != 0)
        {
            MarkDirty();
            if (++mFadeTicks == kFadeTicks)
                mFadeTicks = 0;
        }
    }
    if (mTypingText == nullptr)
        return;
    if (!mTypingText->IsDone())
    {
        if (mAutoScroll && mScrollWidget != nullptr && mTypingText->mFont != nullptr)
        {
            // Keeps the line being typed in view: with 6 lines counted and a 14 pixel font, the
            // strip starts at y 84 within the text.
            const int fh = mTypingText->mFont->GetHeight();
            mScrollWidget->ScrollRectIntoView(
                TRect<int>(0, mTypingText->mLineCount * fh, mTypingText->mWidth, fh), false);
        }
        return;
    }
    // This flag makes the steps below run once; without it the button would blink and the sound
    // play on every update.
    mTypingDone = true;
    mNextButton->SetVisible(true);
    mNextButton->Blink(1000, true);
    mApp.PlaySample(SOUND_DIALOG_MOVE);
    // From here on the reader scrolls the text by hand.
    mAutoScroll = false;
}

void StoryScreen::StopTyping()
{
    if (mTypingText != nullptr)
        mTypingText->Finish();
    // Ends a running pause too, so the next DoUpdate goes on to the test for finished text. The
    // ending page has no typing text, hence the null test above.
    mPauseTicks = 0;
    MarkDirty();
}

void StoryScreen::MouseDown(int, int, int clickCount)
{
    if (clickCount <= 0)
        return;
    StopTyping();
    if (!SecondEdition())
        return;
    mPauseTicks = 0;
    mFadeTicks = 0;
    // The sound belongs to the start of the morph, so it is played for a skipped morph but not
    // again for one already in progress.
    if (mPhase < 2 && mStage != LastStage() - 1)
        mApp.PlaySample(SOUND_STAGE_DREAMY_IN);
    // Goes to the last phase whatever was on show, with the fade and the morph both finished.
    mPhase = 2;
    EndMorph();
    // With both ends of its output range at 0, the emission curve yields no new sparkles after a
    // click.
    mAreaParticles.mEmitCurve.mOutStart = 0;
    mAreaParticles.mEmitCurve.mOutEnd = 0;
    MarkDirty();
}

// Serves the button and the link alike and ignores the id; mEnding alone tells which page was
// left.
void StoryScreen::ButtonDepress(int)
{
    PlayerInfo* player = mPosition.mCurPlayer;
    if (!mEnding)
    {
        if (player != nullptr)
            player->SetmAdventureLevelReplay(0);
        mFlow.ShowBoard({.mReset = true});
    }
    else if (SecondEdition())
    {
        mFlow.ShowProgressScreen(2);
    }
    else
    {
        // The credits for having aced all levels depend on this flag in GetCreditsList, so leaving
        // the ending uses them up.
        mSettings.mShowAllAcedStory = false;
        mFlow.ShowTrophyRoom(1);
    }
}

void StoryScreen::Draw(Graphics* g)
{
    if (mEnding)
    {
        DrawWin(g);
        return;
    }
    const bool second = SecondEdition();
    if (second && mDreamMode)
    {
        // Seconds since the picture was taken, at 100 updates a second: 50 updates give 0.5. After
        // 1.0 nothing is drawn and what lies behind the page shows.
        const double t = (mApp.mUpdateCount - mDreamStartTick) / 100.0;
        if (mDreamImage != nullptr && t <= 1.0)
        {
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, static_cast<int>(mDreamAlpha.GetOutVal(t) * 255)));
            MiscEffectUtil::DrawDreamImage(g, mDreamImage, 15.0, 120.0, t, 0, 0, mDreamWave, mDreamShift, 2,
                                           6.0f);
            g->SetColor(Color::White);
            g->SetColorizeImages(false);
        }
        return;
    }
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(Color(0x00, 0x00, 0x80));
    g->FillRect(0, 0, w, 20);
    g->FillRect(0, h - 20, w, 20);
    g->FillRect(0, 0, 20, h);
    g->FillRect(w - 20, 0, 20, h);
    DrawDialogFill(g, TRect<int>(0, 0, w, h), 0x120952, 0x170B64);
    const int first = FirstStage();
    if (!second)
    {
        int c = GetCharacterForStage(mStage - first, 0);
        // The number indexes the three layout tables below as well as the pictures, so it must
        // stay within 0 to 9.
        if (c < 0 || c > 9)
            c = 0;
        Image* picture = GetImageById(kCharSelectPictureId + c);
        if (picture != nullptr)
        {
            // Saving the state confines the clip to the character picture; the dialog box and
            // texts that follow need the whole page.
            g->PushState();
            g->ClipRect(CHAR_DIALOG_CHAR_SEL_CLIP_X, 0, SCREEN_WIDTH - CHAR_DIALOG_CHAR_SEL_CLIP_X,
                        SCREEN_HEIGHT - CHAR_DIALOG_CHAR_SEL_CLIP_Y);
            const float scale = CHARACTER_IMAGE_STORY_SCREEN_SCALE[c];
            const int x = CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[c];
            const int y = CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[c];
            if (scale == 1.0f)
                g->DrawImage(picture, x, y);
            else
                g->DrawImage(picture, x, y, static_cast<int>(picture->GetWidth() * scale),
                             static_cast<int>(picture->GetHeight() * scale));
            g->PopState();
        }
    }
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        g->DrawImageBox(TRect<int>(0, 0, w, h), IMAGE_DLG_DIALOGBOX);
    if (mStageInfo == nullptr)
        return;

    const int p = mStage - first;
    Font* header = GetFontById(FONT_OVERLOAD24GRAD1_ID);
    if (header != nullptr)
    {
        g->SetColor(Color(0xDD, 0xDD, 0xFF));
        g->SetFont(header);
        // Baseline of the header. The word form gets an extra drop, and its range must match the
        // one in GetHeaderText.
        int y = header->GetHeight() - header->GetDecorationOffset();
        if (p >= 0 && p < 12)
            y += IPAD_HEADER_OFFSET;
        WriteCenteredLine(g, y, GetHeaderText(&mApp, p));
    }
    const TRect<int> r = TextRect();
    if (second)
    {
        const int last = LastStage();
        const int portraitX = (r.mX - ImageWidth(IMAGE_CHR_CHARACTER01)) / 2;
        // The phase is the number of portraits shown: none in phase 0, the first in phase 1, and
        // in phase 2 the second one over the first, which shows through while the morph is under
        // way.
        for (int i = 0; i < 2 && i < mPhase; ++i)
        {
            // Only the newest portrait fades in: 10 fade ticks give 10 * 255 / 20 = 127, while 0
            // ticks stand for a finished fade and give 255.
            const int a = (i == mPhase - 1 && mFadeTicks > 0) ? mFadeTicks * 255 / kFadeTicks : 255;
            g->SetColorizeImages(true);
            if (i == 0)
            {
                g->SetColor(Color(255, 255, 255, a));
                DrawCharacterPlusFrame(g, mStage == last ? 0 : p, portraitX, r.mY);
            }
            else
            {
                g->SetColor(Color(255, 255, 255, static_cast<int>(mMorphAlpha.GetOutVal() * 255)));
                g->PushState();
                // Keeps the waving picture inside the portrait's area so that it does not spill
                // over the surrounding frame.
                g->ClipRect(portraitX, r.mY, ImageWidth(IMAGE_CHR_CHARACTER01),
                            ImageHeight(IMAGE_CHR_CHARACTER01));
                DrawNewCharacterPlusFrame(g, p, portraitX, r.mY, g->Is3D() && mStage != last - 1);
                g->PopState();
            }
            g->SetColor(Color(255, 255, 255, a));
            g->SetColorizeImages(false);
        }
        if (g->Is3D())
        {
            mAreaParticles.Draw(g);
            mAreaParticles.DrawOverlay(g);
        }
    }
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, 128));
    // A half-transparent backing that reaches 8 pixels beyond the text on each side, hence 16 more
    // in width and height.
    MyDrawImageBox(g, TRect<int>(r.mX - 8, r.mY - 8, r.mWidth + 16, r.mHeight + 16), IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);

    Font* titleFont = FONT_OVERLOAD16OUTLINE;
    if (titleFont != nullptr)
    {
        g->SetColor(Color::White);
        g->SetFont(titleFont);
        // Lists other than 1 hold general sayings of the first edition, so they get a common
        // heading in place of the stage's title.
        const VezeString title = (second || mTextList == 1)
                                     ? StoryText(0)
                                     : Localized(&mApp, 390, L"A few choice words of\nGorvel Wisdom");
        g->WriteWordWrapped(
            TRect<int>(DIALOG_STORY_SCREEN_MASTER_TEXT_OFFSET_X, DIALOG_STORY_SCREEN_MASTER_TEXT_OFFSET_Y,
                       w - DIALOG_STORY_SCREEN_MASTER_TEXT_OFFSET_X - STORY_MASTER_TEXT_PAD_X, 0),
            title, titleFont->GetMaxCharHeight() * 3 / 2, 0, nullptr, -1, nullptr, nullptr);
    }
}

void StoryScreen::DrawCharacterPlusFrame(Graphics* g, int p, int x, int y)
{
    // Positions outside 0 to 10 share the portrait of position 11. Position 10 takes its picture
    // from the second set: character 3 would be image 138 there and image 126 elsewhere.
    if (p < 0 || p > 10)
        p = 11;
    const int base = p == 10 ? kSecondPortraitId : kFirstPortraitId;
    Image* picture = GetImageById(GetCharacterForStage(p, gGameLevelPack) + base);
    if (picture == nullptr)
        return;
    g->DrawImage(picture, x, y);
    DrawBlueFrame(g, picture, x, y);
}

void StoryScreen::DrawNewCharacterPlusFrame(Graphics* g, int p, int x, int y, bool wave)
{
    if (p < 0 || p > 10)
        p = 10;
    Image* picture = GetImageById(GetCharacterForStage(p, gGameLevelPack) + kSecondPortraitId);
    if (picture == nullptr)
        return;
    // The wave takes its time from the input of mMorphAlpha, which DoUpdate advances, so the
    // ripples keep step with the fading in.
    if (wave)
        MiscEffectUtil::DrawDreamImage(g, picture, 25.0, 20.0, mMorphAlpha.GetInVal(), x, y, mMorphWave,
                                       mMorphShift, 2, 2.5f);
    else
        g->DrawImage(picture, x, y);
    DrawBlueFrame(g, picture, x, y);
}

void StoryScreen::StartDreamTransition()
{
    // The picture is taken once; a second call keeps it and its start time, so a running
    // transition does not begin again.
    if (mDreamImage == nullptr && mWidgetManager != nullptr)
    {
        auto* image = new MemoryImage();
        image->Create(mWidgetManager->mWidth, mWidgetManager->mHeight, PixelFormat_RGBA8888);
        Graphics g(image);
        // Drawn before the link and the button are hidden, so both are part of the picture and
        // vanish with it.
        mWidgetManager->DrawWidgetsTo(&g);
        mDreamImage = image;
        mDreamStartTick = mApp.mUpdateCount;
        mContinueLink->SetVisible(false);
        mNextButton->SetVisible(false);
    }
    mDreamMode = true;
    mApp.PlaySample(SOUND_STAGE_DREAMY_OUT);
}

} // namespace Veze
