// The second edition's progress page: the order and timing of the reveals with their sounds,
// what is written to the player's file, leaving, the fast-forward, the characters' speech, and
// what a frame shows, on texture-less pictures of their own textures over the recording GL.
#include "game/screens/ProgressScreen.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/VisualRandom.h"
#include "game/rules/CharacterMgr.h"
#include "tests/game/screens/PickerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;
using VT::Quad;
using PS = ProgressScreen;

// The tests tell pictures apart by these numbers: Use() stores one in an image's mTexture, and
// WithTexture() later picks out the recorded quads that carry it. The ranges must not meet. Four
// trophies take 81 to 84, right up to the hole at 85, and eleven portraits take 90 to 100; 70, 79
// and 89 are used in the constructor for further pictures.
constexpr unsigned kBackgroundTexture = 80;
constexpr unsigned kTrophyTexture = 81; // + the trophy
constexpr unsigned kHoleTexture = 85;
constexpr unsigned kGlowTexture = 86;
constexpr unsigned kTableTexture = 87;
constexpr unsigned kSparkleTexture = 88;
constexpr unsigned kPortraitTexture = 90; // + the character

// Distinct non-zero ids, 901 to 905, so that a number found in the application's sample list names
// the handle that was played. The fixture's destructor sets the handles back to 0.
enum Sound
{
    kDrumroll = 901,
    kPhotoIn,
    kWinIntro,
    kAward,
    kApplause,
};

// Quad edges are floats, so the size is rounded to the nearest pixel. A plain cast would turn a
// width of 99.99 into 99.
int Width(const Quad& q)
{
    return static_cast<int>(std::lround(q.mRight - q.mLeft));
}

int Height(const Quad& q)
{
    return static_cast<int>(std::lround(q.mBottom - q.mTop));
}

// The alpha is the top byte of the colour: 0x7FFFFFFF gives 127, which is how a half-faded picture
// shows up.
unsigned Alpha(const Quad& q)
{
    return q.mColour >> 24;
}

// Runs a real progress page on pictures, sounds and speech lines that each carry a recognisable
// number. A test makes the player with Ann(), builds the page with Open() and steps it with
// Tick(), which gathers the states passed through and the sounds with their clock. DrawScreen()
// gives one frame as quads, and Reread() tells what has reached the player's file. Ann() has to
// come before Open(), since the page chooses its first state from the player while it is being set
// up.
class ProgressScreenTest : public VT::PickerFixture
{
protected:
    ProgressScreenTest()
    {
        DaraduvovApp::mGameLevelPack = 1;
        // A fixed seed makes the random choices the same on each run, so the tests that check
        // ranges and counts of random events give a steady result.
        SeedVisualRandom(11);
        Use(&IMAGE_TR_VOVOZE_TROPHYROOM_SCREEN, 1024, 768, kBackgroundTexture);
        // The position in this list is the trophy's index on the page: 0 is the adventure trophy
        // that rises out of the hole. Trophy 1 is therefore looked for as texture 82.
        Image** trophies[] = {&IMAGE_TR_VOVOZE_ADV, &IMAGE_TR_VOVOZE_MASTER3, &IMAGE_TR_VOVOZE_MASTER2,
                              &IMAGE_TR_VOVOZE_MASTER1};
        for (unsigned t = 0; t < 4; ++t)
            Use(trophies[t], 120, 160, kTrophyTexture + t);
        Use(&IMAGE_TR_VOVOZE_HOLE, 200, 80, kHoleTexture);
        Use(&IMAGE_CATCHERGLOW, 160, 48, kGlowTexture);
        Use(&IMAGE_TR_VOVOZE_TABLE_BOTTOM, 256, 64, kTableTexture);
        Use(&IMAGE_TR_VOVOZE_SPARKLE, 48, 48, kSparkleTexture);
        Use(&IMAGE_TR_VOVOZE_SPOTLIGHT, 256, 256, 89);
        Use(&IMAGE_TR_VOVOZE_PARTICLE_WHITE_MED_ROUND, 24, 24, 79);
        // These are ordered by character, not by slot on the page. A test that wants the portrait
        // of a slot first asks GetCharacterForStage() for the character and adds that to
        // kPortraitTexture.
        Image** portraits[] = {
            &IMAGE_TR_VOVOZE_PORTRAIT_01, &IMAGE_TR_VOVOZE_PORTRAIT_02, &IMAGE_TR_VOVOZE_PORTRAIT_03,
            &IMAGE_TR_VOVOZE_PORTRAIT_04, &IMAGE_TR_VOVOZE_PORTRAIT_05, &IMAGE_TR_VOVOZE_PORTRAIT_06,
            &IMAGE_TR_VOVOZE_PORTRAIT_07, &IMAGE_TR_VOVOZE_PORTRAIT_08, &IMAGE_TR_VOVOZE_PORTRAIT_09,
            &IMAGE_TR_VOVOZE_PORTRAIT_10, &IMAGE_TR_VOVOZE_PORTRAIT_11};
        for (unsigned c = 0; c < 11; ++c)
            Use(portraits[c], 80, 120, kPortraitTexture + c);
        // All the speech pieces share texture 70, because the tests examine bubbles through the
        // SpeechBubble objects and not through their quads.
        Image** pieces[] = {
            &IMAGE_TR_VOVOZE_SPEECH_BR, &IMAGE_TR_VOVOZE_SPEECH_BL, &IMAGE_TR_VOVOZE_SPEECH_B,
            &IMAGE_TR_VOVOZE_SPEECH_TL, &IMAGE_TR_VOVOZE_SPEECH_T,  &IMAGE_TR_VOVOZE_SPEECH_TR,
            &IMAGE_TR_VOVOZE_SPEECH_L,  &IMAGE_TR_VOVOZE_SPEECH_R,  &IMAGE_TR_VOVOZE_SPEECH_C,
            &IMAGE_TR_VOVOZE_SPEECH_BP, &IMAGE_TR_VOVOZE_SPEECH_LP, &IMAGE_TR_VOVOZE_SPEECH_RP,
            &IMAGE_TR_VOVOZE_SPEECH_TP};
        for (Image** piece : pieces)
            Use(piece, 24, 24, 70);
        FONT_STAGE = &mFont;
        // One table serves both ends: the constructor writes the ids into the handles from it, and
        // the destructor walks it again to clear them. A sound added here is thus also cleaned up.
        mSounds = {{&SOUND_DRUMROLL, kDrumroll},
                   {&SOUND_TROPHY_PHOTO_IN, kPhotoIn},
                   {&SOUND_TROPHY_WIN_INTRO, kWinIntro},
                   {&SOUND_AWARD, kAward},
                   {&SOUND_APPLAUSE, kApplause}};
        for (auto [handle, id] : mSounds)
            *handle = id;
        // Eleven characters, each with its unlock line, two idle lines and a line per trophy.
        std::vector<CharacterInfo>& characters = mApp.Characters().mCharacters;
        // Each text names its kind and its character, so a bubble's text alone shows which line
        // was picked and who says it. Character 4 answers for the all-clear trophy with "Clear 4",
        // for example.
        characters.assign(11, CharacterInfo());
        for (int c = 0; c < 11; ++c)
        {
            const std::wstring n = std::to_wstring(c);
            characters[size_t(c)].mTrophyWin = L"Win " + n;
            characters[size_t(c)].mTrophyIdle = {L"Idle " + n + L" a", L"Idle " + n + L" b"};
            characters[size_t(c)].mTrophyWinAdventure = L"Adventure " + n;
            characters[size_t(c)].mTrophyWinAllClear = L"Clear " + n;
            characters[size_t(c)].mTrophyWinChallenge = L"Challenge " + n;
            characters[size_t(c)].mTrophyWinAce = L"Ace " + n;
        }
    }
    ~ProgressScreenTest() override
    {
        // The page goes first, while the font, the sounds and the pictures it may still use are in
        // place. Only then are the global handles cleared, so that none of them outlives this
        // fixture.
        Close();
        FONT_STAGE = nullptr;
        for (auto [handle, id] : mSounds)
            *handle = 0;
    }

    // Makes a picture without a real texture and binds it to the global handle. The image is held
    // by a unique_ptr, so its address stays the same while mImages grows; the handle and mBound
    // both keep that raw address. The mBound entry lets Open() bind the picture again.
    void Use(Image** handle, int w, int h, unsigned texture)
    {
        mImages.emplace_back(std::make_unique<Image>());
        Image& image = *mImages.back();
        VT::MakeTestImage(image, w, h);
        image.mTexture = texture;
        *handle = &image;
        mHandles.push_back(handle);
        mBound.push_back({handle, &image});
    }

    // Ann has reached EARNED portraits of the second edition and seen SHOWN of them.
    PlayerInfo* Ann(int earned, int shown, std::vector<int> won = {0, 0, 0, 0},
                    std::vector<int> displayed = {0, 0, 0, 0})
    {
        // The third figure is the earned portraits plus 11: Ann(3, 1) passes 14, which leaves the
        // portraits of slots 1 and 2 still to be revealed.
        PlayerInfo* player = Player(0, 0, 11 + earned, 0);
        player->mProgressStageShown = shown;
        player->mTrophyWon = won;
        player->mTrophyDisplayed = displayed;
        // Writing the starting values now gives the file a known content, so any difference
        // Reread() finds later was saved by the page.
        player->SaveDetails();
        return player;
    }

    // Loads the current player's file into a copy, leaving the live player alone. The fields are
    // first set to -1, a value the tests never save, so a field that was not read from the file
    // cannot pass for a saved one. A current player must be set.
    PlayerInfo Reread()
    {
        PlayerInfo reread(*mApp.mCurPlayer);
        reread.mProgressStageShown = -1;
        reread.mTrophyDisplayed.assign(4, -1);
        reread.LoadDetails();
        return reread;
    }

    // Replaces any page still open and returns the new one, which the fixture owns until Close().
    // mStates starts again with the new page's first state, but mHeard keeps growing, so tests
    // that compare the whole of mHeard open one page only.
    PS& Open(PS::ECloseTo closeTo = PS::CLOSE_TO_MAIN_MENU)
    {
        Close();
        // A page that goes unbinds its pictures.
        for (auto [handle, image] : mBound)
            *handle = image;
        // The fixture's application fills four of the constructor's parameters, so whatever the
        // page asks of any of them ends up in mApp, where the tests look.
        mScreen = new PS(mApp, mApp, mApp, mApp, mApp.Position(), closeTo);
        mScreen->Resize(0, 0, 1024, 768);
        mApp.mWidgetManager->AddWidget(mScreen);
        // Drops whatever sounded while the page was built and added. What Tick() notes therefore
        // begins with the first step.
        mApp.mSamples.clear();
        mStates = {mScreen->mState};
        return *mScreen;
    }

    void Close()
    {
        // Having no page is fine, so Open() and the destructor can call this freely. The widget
        // manager must let go of the page before it is deleted, or it would be left with a
        // dangling pointer.
        if (mScreen == nullptr)
            return;
        mApp.mWidgetManager->RemoveWidget(mScreen);
        delete mScreen;
        mScreen = nullptr;
    }

    // One tick, noting a new state and the sounds with the state clock they came on.
    void Tick()
    {
        // Only samples added during this Update() are noted, with the clock as it stands
        // afterwards. A sound that comes as the clock restarts is thus filed under the new clock.
        // A state is added only when it differs from the last one seen, and one entered and left
        // within a single Update() would not appear.
        const size_t before = mApp.mSamples.size();
        mScreen->Update();
        if (mScreen->mState != mStates.back())
            mStates.push_back(mScreen->mState);
        for (size_t s = before; s < mApp.mSamples.size(); ++s)
            mHeard.push_back({mScreen->mUpdateCnt, mApp.mSamples[s]});
    }
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }
    // The condition is tested before each step, so nothing runs if it already holds. The limit
    // keeps a page that is stuck from hanging the test; the result then is false and the caller's
    // ASSERT reports it.
    bool TickUntil(const std::function<bool()>& done, int max = 20000)
    {
        for (int i = 0; i < max && !done(); ++i)
            Tick();
        return done();
    }

    std::vector<Quad> DrawScreen()
    {
        // Takes away what was recorded before, so the quads returned belong to this one frame.
        Drawn();
        Graphics g;
        mScreen->Draw(&g);
        return Drawn();
    }

    // Counts the slots that hold a bubble. One that is fading in its slot still counts; one moved
    // to mHidingBubbles does not.
    int Bubbles() const
    {
        return static_cast<int>(std::count_if(mScreen->mBubbles.begin(), mScreen->mBubbles.end(),
                                              [](SpeechBubble* b) { return b; }));
    }

    std::vector<std::unique_ptr<Image>> mImages;
    // Handle and picture pairs kept apart from the globals, because a page that goes clears the
    // handles and the next one needs them bound again.
    std::vector<std::pair<Image**, Image*>> mBound;
    std::vector<std::pair<int*, int>> mSounds;
    // Deleted by Close(). A test that borrows a page owned by the application must set this back
    // to null before the page goes.
    PS* mScreen = nullptr;
    std::vector<int> mStates;
    // Pairs of state clock and sound id, in the order heard.
    std::vector<std::pair<int, int>> mHeard;
};

TEST_F(ProgressScreenTest, NewPortraitsAreRevealedInTurnThenTheMenuMusicAndTheLink)
{
    PlayerInfo* ann = Ann(3, 1);
    PS& screen = Open(PS::CLOSE_TO_STORY);
    EXPECT_EQ(screen.mState, PS::STATE_SEEK_PORTRAIT);
    EXPECT_EQ(screen.mUpdateCnt, -150);
    EXPECT_FALSE(mApp.mMenuMusicOn);
    ASSERT_TRUE(TickUntil([&] { return screen.mState == PS::STATE_DONE; }));
    // Two of the three earned portraits are new, so the pair 3, 4 of search and reveal comes twice
    // before 1, the done state.
    EXPECT_EQ(mStates, (std::vector<int>{3, 4, 3, 4, 1}));
    std::vector<int> sounds;
    for (auto [clock, id] : mHeard)
        sounds.push_back(id);
    // Sounds from before the first step were cleared by Open(), so the only drum roll in the list
    // is the one between the two portraits.
    EXPECT_EQ(sounds, (std::vector<int>{kPhotoIn, kDrumroll, kPhotoIn}));
    EXPECT_EQ(ann->mProgressStageShown, 3);
    EXPECT_EQ(Reread().mProgressStageShown, 3) << "saved after each portrait";
    EXPECT_TRUE(mApp.mMenuMusicOn);
    // Slots count from 0, so the third and last portrait speaks from slot 2. Its unlock line
    // belongs to whichever character GetCharacterForStage() puts there.
    ASSERT_NE(screen.mBubbles[2], nullptr);
    EXPECT_EQ(screen.mBubbles[2]->mText, L"Win " + std::to_wstring(GetCharacterForStage(2, 1)));

    EXPECT_FALSE(screen.mButton->mVisible);
    // The link waits a little after the last reveal: it is still hidden after 20 steps and appears
    // on the 21st.
    Tick(20);
    EXPECT_FALSE(screen.mButton->mVisible);
    Tick();
    EXPECT_TRUE(screen.mButton->mVisible);
    EXPECT_EQ(screen.mCloseTo, PS::CLOSE_TO_STORY);
}

TEST_F(ProgressScreenTest, TheFirstStateFollowsWhatIsNew)
{
    // Something counts as new when more portraits are earned than shown, or a trophy is won but
    // not yet displayed. News without a player still gives an idle page, and 20 earned portraits
    // count as the 11 that exist, so 11 shown leaves nothing new. A page with news starts its
    // clock at -150, which delays the first reveal.
    const struct
    {
        int mEarned;
        int mShown;
        std::vector<int> mWon;
        bool mPlayer;
        PS::EState mState;
        int mClock;
    } cases[] = {
        {2, 2, {0, 0, 0, 0}, true, PS::STATE_IDLE, 0},
        {2, 2, {0, 0, 0, 0}, false, PS::STATE_IDLE, 0},
        {2, 0, {0, 0, 0, 0}, false, PS::STATE_IDLE, 0},
        {2, 1, {0, 0, 0, 0}, true, PS::STATE_SEEK_PORTRAIT, -150},
        {2, 2, {0, 1, 0, 0}, true, PS::STATE_SEEK_TROPHY, -150},
        {20, 11, {0, 0, 0, 0}, true, PS::STATE_IDLE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mEarned << " " << c.mShown << " " << c.mPlayer);
        Ann(c.mEarned, c.mShown, c.mWon);
        // The player is taken away only after Ann() has prepared and saved it, so the page faces
        // news that it must leave alone.
        if (!c.mPlayer)
            mApp.mCurPlayer = nullptr;
        PS& screen = Open();
        EXPECT_EQ(screen.mState, c.mState);
        EXPECT_EQ(screen.mUpdateCnt, c.mClock);
        EXPECT_EQ(screen.mButton->mVisible, c.mState == PS::STATE_IDLE);
        // A tap before the clock has passed 5 leaves the link hidden.
        screen.MouseDown(1000, 10, 1);
        EXPECT_EQ(screen.mButton->mVisible, c.mState == PS::STATE_IDLE);
        // 300 steps are twice the 150 of the starting delay, so the wait is long over. The
        // comparison works both ways: an idle page has not begun a reveal, and a revealing page
        // has not dropped into idle.
        Tick(300);
        EXPECT_EQ(screen.mState == PS::STATE_IDLE, c.mState == PS::STATE_IDLE) << "idle stays idle";
    }
}

TEST_F(ProgressScreenTest, MoreThanElevenEarnedPortraitsRevealEleven)
{
    // Of 14 earned portraits only slots 9 and 10 are left to show. That makes two rounds, and the
    // stored count ends at 11 and not at 14.
    PlayerInfo* ann = Ann(14, 9);
    PS& screen = Open();
    ASSERT_TRUE(TickUntil([&] { return screen.mState == PS::STATE_DONE; }));
    EXPECT_EQ(mStates, (std::vector<int>{3, 4, 3, 4, 1}));
    EXPECT_EQ(ann->mProgressStageShown, 11);
}

TEST_F(ProgressScreenTest, PendingTrophiesAreUnveiledInTurnEachSavedWithItsSounds)
{
    PlayerInfo* ann = Ann(0, 0, {0, 1, 0, 1});
    PS& screen = Open(PS::CLOSE_TO_STORY);
    // A pending trophy overrides the place the caller asked for as soon as the page is built.
    EXPECT_EQ(screen.mCloseTo, PS::CLOSE_TO_MAIN_MENU_AFTER_TROPHY);
    ASSERT_TRUE(TickUntil([&] { return screen.mState == PS::STATE_REVEAL_TROPHY; }));
    EXPECT_EQ(screen.mShownTrophy, 1);
    ASSERT_TRUE(TickUntil([&] { return screen.mState != PS::STATE_REVEAL_TROPHY; }));
    // Read between the two reveals: the first trophy is already in the file while the second, at
    // index 3, is still 0. Saving once at the end would fail here.
    EXPECT_EQ(Reread().mTrophyDisplayed, (std::vector<int>{0, 1, 0, 0}));
    ASSERT_TRUE(TickUntil([&] { return screen.mState == PS::STATE_DONE; }));
    EXPECT_EQ(mStates, (std::vector<int>{5, 6, 5, 6, 1}));
    EXPECT_EQ(Reread().mTrophyDisplayed, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(ann->mTrophyDisplayed, ann->mTrophyWon);
    // The clock starts afresh for each reveal, so both trophies have their sounds at 2, 200 and
    // 230. The drum roll at 0 belongs to the search between them.
    const std::vector<std::pair<int, int>> heard = {{2, kWinIntro},  {200, kAward},  {230, kApplause},
                                                    {0, kDrumroll},  {2, kWinIntro}, {200, kAward},
                                                    {230, kApplause}};
    EXPECT_EQ(mHeard, heard);
    EXPECT_FALSE(mApp.mMenuMusicOn);
    // The characters' praise stays up.
    EXPECT_GT(Bubbles(), 0);
}

TEST_F(ProgressScreenTest, TheAdventureTrophyComesLaterAndRisesInAHelix)
{
    Ann(0, 0, {1, 0, 0, 0});
    PS& screen = Open();
    ASSERT_TRUE(TickUntil([&] { return screen.mState == PS::STATE_REVEAL_TROPHY; }));
    int helixSteps = 0;
    while (screen.mState == PS::STATE_REVEAL_TROPHY)
    {
        Tick();
        // This step may have ended the reveal and moved the clock on to another state, where the
        // helix rule below does not apply.
        if (screen.mState != PS::STATE_REVEAL_TROPHY)
            break;
        const bool expected = screen.mSpotlight.IsPaused() && screen.mUpdateCnt <= 400;
        EXPECT_EQ(screen.mHelixActive, expected) << screen.mUpdateCnt;
        helixSteps += screen.mHelixActive ? 1 : 0;
        if (screen.mUpdateCnt == 200)
        {
            EXPECT_FALSE(screen.mHelix.mParticles.empty());
        }
    }
    // The loop only compares the helix with the rule, which would also hold if it never ran. The
    // count proves that it was active for most of the reveal.
    EXPECT_GT(helixSteps, 300);
    // The award and the applause come at 270 and 305 here, against 200 and 230 for the other
    // trophies.
    const std::vector<std::pair<int, int>> heard = {{2, kWinIntro}, {270, kAward}, {305, kApplause}};
    EXPECT_EQ(mHeard, heard);
    EXPECT_EQ(Bubbles(), 0) << "the adventure's praise has no portrait here";
}

TEST_F(ProgressScreenTest, TheLinkDuringARevealMarksAllShownWithoutSavingAndLeaves)
{
    const struct
    {
        int mShown;
        std::vector<int> mWon;
        int mCloseTo;
        bool mMainMenu;
        bool mStory;
    } cases[] = {
        // During the second portrait's search.
        {0, {0, 0, 0, 0}, PS::CLOSE_TO_MAIN_MENU, true, false},
        {0, {0, 0, 0, 0}, PS::CLOSE_TO_STORY, false, true},
        // A trophy's search has begun: to the main menu whatever the caller asked.
        {2, {0, 1, 1, 0}, PS::CLOSE_TO_STORY, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mCloseTo);
        PlayerInfo* ann = Ann(3, c.mShown, c.mWon);
        for (auto [handle, image] : mBound)
            *handle = image;
        // The application builds the page itself this time, since leaving has to go through its
        // own screen handling. Open() is not used, so the pictures are bound again by hand above.
        auto* screen = dynamic_cast<PS*>(mApp.ShowProgressScreen(c.mCloseTo));
        ASSERT_NE(screen, nullptr);
        mScreen = screen;
        mStates = {screen->mState};
        // The third state is the second search. With nothing shown that is the next portrait; with
        // 2 of 3 shown, the one portrait is done and the trophy search has begun.
        ASSERT_TRUE(TickUntil([&] { return mStates.size() >= 3; }));
        const int bubbles = Bubbles();
        // The page belongs to the application, so the fixture gives up the borrowed pointer before
        // the page leaves. Otherwise Close() would delete it a second time.
        mScreen = nullptr;
        EXPECT_GT(bubbles, 0);
        // Read before the link is pressed, to compare the file with itself afterwards. The live
        // player must jump to 3 shown while the file keeps what the finished reveals had saved.
        const int saved = Reread().mProgressStageShown;
        screen->ButtonDepress(0);
        EXPECT_EQ(ann->mProgressStageShown, 3);
        EXPECT_EQ(ann->mTrophyDisplayed, c.mWon);
        EXPECT_EQ(Reread().mProgressStageShown, saved) << "not saved by the link";
        EXPECT_EQ(std::count(screen->mBubbles.begin(), screen->mBubbles.end(), nullptr), 11);
        // Leaving empties all eleven slots but deletes no bubble on the spot: each one moves to
        // the hiding list to fade.
        EXPECT_EQ(static_cast<int>(screen->mHidingBubbles.size()), bubbles);
        EXPECT_EQ(mApp.mProgressScreen, nullptr);
        EXPECT_EQ(mApp.mMainMenu != nullptr, c.mMainMenu);
        EXPECT_EQ(mApp.mStoryScreen != nullptr, c.mStory);
        mApp.CleanupScreens(true, true);
        // The page and the screen that followed it are really freed here, so the next case starts
        // without them.
        mApp.ProcessSafeDeleteList();
    }
}

TEST_F(ProgressScreenTest, TheRightButtonHeldRunsFourStepsATickOnlyDuringReveals)
{
    // With 2 earned, none shown means a reveal is due and one tick makes four steps. With both
    // shown the page is idle and keeps to one.
    const struct
    {
        int mShown;
        int mSteps;
    } cases[] = {{0, 4}, {2, 1}};
    for (const auto& c : cases)
    {
        Ann(2, c.mShown);
        PS& screen = Open();
        mApp.mWidgetManager->mHeldButtons = 2;
        const int before = screen.mUpdateCnt;
        Tick();
        EXPECT_EQ(screen.mUpdateCnt - before, c.mSteps);
        mApp.mWidgetManager->mHeldButtons = 0;
    }
}

TEST_F(ProgressScreenTest, ASpeechWaitsForItsSlotsBubbleToFinishAppearing)
{
    Ann(11, 11);
    PS& screen = Open();
    SpeechBubble* first = screen.ShowSpeech(0, L"one", -1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(screen.ShowSpeech(0, L"two", -1, 0), nullptr) << "still appearing";
    ASSERT_NE(screen.ShowSpeech(1, L"three", -1, 0), nullptr);
    EXPECT_EQ(first->GetState(), SpeechBubble::STATE_SHOWING) << "a bubble still appearing is not hidden";
    // Steps the bubbles alone, without the rest of the page. After 16 steps the first bubble has
    // finished appearing and its slot can take a new line.
    for (int i = 0; i < 16; ++i)
        screen.UpdateBubbles();
    SpeechBubble* second = screen.ShowSpeech(0, L"two", -1, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(screen.mBubbles[0], second);
    // The replaced bubble leaves its slot for the hiding list, while the bubble of another slot
    // fades where it is, still in mBubbles. Code that walks the slots must therefore expect
    // bubbles that are on their way out.
    EXPECT_EQ(screen.mHidingBubbles, std::vector<SpeechBubble*>{first});
    EXPECT_EQ(screen.mBubbles[1]->GetState(), SpeechBubble::STATE_HIDING) << "the others make way";
    EXPECT_EQ(screen.ShowSpeech(11, L"no slot", -1, 0), nullptr);
    EXPECT_EQ(screen.ShowSpeech(-1, L"no slot", -1, 0), nullptr);
}

TEST_F(ProgressScreenTest, IdleChatterComesFromEarnedSlotsOnlyAndWaitsForTheLastLineToGo)
{
    const struct
    {
        int mEarned;
        std::set<int> mSpeakers;
    } cases[] = {{2, {0, 1}}, {11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mEarned);
        Ann(c.mEarned, c.mEarned);
        PS& screen = Open();
        const int countdown = screen.mIdleCountdown;
        EXPECT_GE(countdown, 150);
        EXPECT_LT(countdown, 1150);
        int tick = 0;
        int gone = 0;
        std::set<int> speakers;
        int lines = 0;
        while (tick < 30000)
        {
            // A line is counted only on a step that goes from no bubble to at least one, and the
            // step on which the last bubble vanished is kept in gone to measure the pause.
            const bool before = Bubbles() > 0;
            Tick();
            ++tick;
            const bool now = Bubbles() > 0;
            if (before && !now)
                gone = tick;
            if (before || !now)
                continue;
            ++lines;
            for (int s = 0; s < PS::kSlots; ++s)
            {
                if (screen.mBubbles[size_t(s)] == nullptr)
                    continue;
                speakers.insert(s);
                EXPECT_EQ(screen.mBubbles[size_t(s)]->mExpireTime, 400);
            }
            // With 2 earned portraits the first line may come later than the countdown, so only
            // the lower bound holds. With all 11 earned it comes on the very step the countdown
            // ends.
            if (lines == 1)
            {
                EXPECT_GE(tick, countdown);
            }
            if (lines == 1 && c.mEarned == 11)
            {
                EXPECT_EQ(tick, countdown);
            }
            if (lines > 1 && c.mEarned == 11)
            {
                // The pause runs from the moment the previous bubble is gone, not from when it
                // appeared: 10 to 209 steps.
                EXPECT_GE(tick - gone, 10);
                EXPECT_LE(tick - gone, 209);
            }
        }
        EXPECT_GT(lines, 20);
        EXPECT_EQ(speakers, c.mSpeakers);
    }
}

TEST_F(ProgressScreenTest, AFingerOnAWonTrophyMakesItGlowAndTheCharactersTalkAboutIt)
{
    // Trophy 1 is won and already displayed, so the page opens idle and no reveal gets in the way.
    Ann(0, 0, {0, 1, 0, 0}, {0, 1, 0, 0});
    PS& screen = Open();
    ASSERT_EQ(screen.mState, PS::STATE_IDLE);
    int x = 0;
    int y = 0;
    PS::GetTrophyDrawLoc(1, x, y);
    mApp.mWidgetManager->mLastMouseX = x + 10;
    mApp.mWidgetManager->mLastMouseY = y + 10;
    Tick(50);
    EXPECT_LT(screen.mTrophyGlow[1], 1.0f);
    Tick();
    EXPECT_EQ(screen.mTrophyGlow[1], 1.0f) << "on the 51st step";
    EXPECT_EQ(screen.mTrophyGlow[0], 0.0f);
    // The talk comes within 62 steps of opening, 51 and then at most 11. Idle chatter waits at
    // least 150, so it cannot be the cause of this bubble.
    ASSERT_TRUE(TickUntil([&] { return Bubbles() > 0; }, 11));
    for (SpeechBubble* bubble : screen.mBubbles)
    {
        if (bubble != nullptr)
        {
            EXPECT_EQ(bubble->mText.substr(0, 6), L"Clear ");
        }
    }
    // The finger leaves: the glow goes down again.
    mApp.mWidgetManager->mLastMouseX = -1;
    mApp.mWidgetManager->mLastMouseY = -1;
    Tick(51);
    EXPECT_EQ(screen.mTrophyGlow[1], 0.0f);
}

TEST_F(ProgressScreenTest, ThePraiseKeepsOnlyBubblesThatDoNotOverlapAndStaggersThem)
{
    // The short text leaves room for the bubbles, while 300 wide letters make them large enough to
    // collide, so that some have to be dropped.
    const std::wstring lengths[] = {L"Short", std::wstring(300, L'w')};
    for (const std::wstring& text : lengths)
    {
        for (CharacterInfo& info : mApp.Characters().mCharacters)
            info.mTrophyWinAce = text;
        Ann(11, 11);
        PS& screen = Open();
        screen.SayTrophyWinDialogue(3);
        std::vector<SpeechBubble*> kept;
        for (SpeechBubble* bubble : screen.mBubbles)
        {
            if (bubble != nullptr)
                kept.push_back(bubble);
        }
        ASSERT_FALSE(kept.empty());
        if (text.size() > 100)
        {
            EXPECT_LT(kept.size(), 11u) << "long lines overlap";
        }
        std::vector<int> delays;
        for (size_t i = 0; i < kept.size(); ++i)
        {
            delays.push_back(kept[i]->mPendingDelay);
            EXPECT_EQ(kept[i]->mExpireTime, -1);
            for (size_t j = i + 1; j < kept.size(); ++j)
                EXPECT_FALSE(kept[i]->GetExtents().Intersects(kept[j]->GetExtents()));
        }
        // Slot order need not be speaking order, so the delays are sorted first. The earliest
        // speaker then starts at 100 and each next one 20 to 34 later.
        std::sort(delays.begin(), delays.end());
        EXPECT_EQ(delays[0], 100);
        for (size_t i = 1; i < delays.size(); ++i)
        {
            EXPECT_GE(delays[i] - delays[i - 1], 20);
            EXPECT_LE(delays[i] - delays[i - 1], 34);
        }
    }
}

TEST_F(ProgressScreenTest, ATapDismissesOnlyTheHigherOfTwoOverlappingBubbles)
{
    Ann(11, 11);
    const std::wstring text(300, L'w');
    // Where the bubbles lie depends on the layout, so the pairs of slots are tried in turn, each
    // on a fresh page, until two bubbles overlap. The first such pair decides the test.
    for (int low = 0; low < PS::kSlots; ++low)
    {
        for (int high = low + 1; high < PS::kSlots; ++high)
        {
            PS& screen = Open();
            SpeechBubble* lower = screen.ShowSpeech(low, text, -1, 0);
            SpeechBubble* higher = screen.ShowSpeech(high, text, -1, 0);
            ASSERT_NE(lower, nullptr);
            ASSERT_NE(higher, nullptr);
            const TRect<int> both = lower->GetExtents().Intersection(higher->GetExtents());
            if (both.mWidth <= 0 || both.mHeight <= 0)
                continue;
            // The top left corner of the shared area lies in both bubbles. The tap must move the
            // one in the higher slot to the hiding list and leave the lower one in place.
            screen.MouseDown(both.mX, both.mY, 1);
            EXPECT_EQ(screen.mBubbles[size_t(low)], lower);
            EXPECT_EQ(screen.mBubbles[size_t(high)], nullptr);
            EXPECT_EQ(screen.mHidingBubbles, std::vector<SpeechBubble*>{higher});
            return;
        }
    }
    // Without an overlapping pair nothing would have been checked, so the test must not pass
    // silently.
    FAIL() << "no two bubbles overlap";
}

TEST_F(ProgressScreenTest, TheAdventureRevealOpensTheHoleShakesAndRises)
{
    // The reveal lasts 400 steps. The hole is half open at 10 and again at 390, ten steps from
    // either end. At 200 the trophy has done 80 of its 270 rising steps, and by 390 it has
    // finished.
    const struct
    {
        int mClock;
        float mScale;
        bool mShake;
        float mRise;
    } cases[] = {{10, 0.5f, false, 0.0f}, {200, 1.0f, true, 80.0f / 270.0f}, {390, 0.5f, false, 1.0f}};
    for (const auto& c : cases)
    {
        const PS::AdventureReveal reveal = PS::GetAdventureReveal(c.mClock, 400);
        EXPECT_FLOAT_EQ(reveal.mScale, c.mScale) << c.mClock;
        EXPECT_EQ(reveal.mShake, c.mShake) << c.mClock;
        EXPECT_FLOAT_EQ(reveal.mRiseInput, c.mRise) << c.mClock;
    }

    Ann(0, 0, {1, 0, 0, 0});
    PS& screen = Open();
    // The state and the clock are set by hand, so a frame can be drawn at an exact moment without
    // running the search. Drawing does not move the clock.
    screen.SetState(PS::STATE_REVEAL_TROPHY);
    screen.mUpdateCnt = 10;
    std::vector<Quad> quads = DrawScreen();
    ASSERT_EQ(WithTexture(quads, kHoleTexture).size(), 1u);
    // The hole's picture is 200 by 80, so half scale gives 100 by 40. The glow, 160 wide, becomes
    // 80 and then 80 x 1.32 = 105.6, cut to 105.
    EXPECT_EQ(Width(WithTexture(quads, kHoleTexture)[0]), 100);
    EXPECT_EQ(Height(WithTexture(quads, kHoleTexture)[0]), 40);
    ASSERT_EQ(WithTexture(quads, kGlowTexture).size(), 1u);
    EXPECT_EQ(Width(WithTexture(quads, kGlowTexture)[0]), 105) << "(int)(80 x 1.32)";
    EXPECT_EQ(Height(WithTexture(quads, kGlowTexture)[0]), 18) << "(int)(12 x 1.5)";
    EXPECT_TRUE(WithTexture(quads, kTrophyTexture).empty()) << "not risen yet";
    EXPECT_FALSE(screen.mShake);

    screen.mUpdateCnt = 200;
    quads = DrawScreen();
    EXPECT_EQ(Width(WithTexture(quads, kHoleTexture)[0]), 200);
    // The risen rows as a box of their own size: its pieces tile one rectangle.
    const std::vector<Quad> pieces = WithTexture(quads, kTrophyTexture);
    ASSERT_FALSE(pieces.empty());
    Quad rising = pieces[0];
    float area = 0;
    for (const Quad& piece : pieces)
    {
        rising.mLeft = std::min(rising.mLeft, piece.mLeft);
        rising.mTop = std::min(rising.mTop, piece.mTop);
        rising.mRight = std::max(rising.mRight, piece.mRight);
        rising.mBottom = std::max(rising.mBottom, piece.mBottom);
        area += (piece.mRight - piece.mLeft) * (piece.mBottom - piece.mTop);
    }
    // The pieces' areas add up to that of the box around them, so there is neither a gap nor an
    // overlap between them.
    EXPECT_FLOAT_EQ(area, (rising.mRight - rising.mLeft) * (rising.mBottom - rising.mTop));
    int x = 0;
    int y = 0;
    PS::GetTrophyDrawLoc(0, x, y);
    const int cutOff = PROGRESS_TROPHY_HOLE_Y + 64;
    EXPECT_GT(rising.mTop, y) << "partly risen";
    // The bottom edge is the cut-off line at the hole as long as the trophy is partly inside. Once
    // all 160 rows are out, it is the trophy's own bottom.
    EXPECT_EQ(static_cast<int>(std::lround(rising.mBottom)),
              std::min(cutOff, static_cast<int>(std::lround(rising.mTop)) + 160))
        << "only what has come out of the hole";
    EXPECT_TRUE(screen.mShake);
    // The shake flag is set while drawing, as no update ran in between. A second frame is drawn to
    // find the background, which may be shifted by -5 to 6 pixels each way.
    quads = DrawScreen();
    const Quad background = WithTexture(quads, kBackgroundTexture)[0];
    EXPECT_GE(background.mLeft, -5.0f);
    EXPECT_LE(background.mLeft, 6.0f);
    EXPECT_GE(background.mTop, -5.0f);
    EXPECT_LE(background.mTop, 6.0f);

    screen.mUpdateCnt = 390;
    quads = DrawScreen();
    EXPECT_EQ(Width(WithTexture(quads, kHoleTexture)[0]), 100);
    EXPECT_FALSE(screen.mShake);
}

TEST_F(ProgressScreenTest, FadesOfTheNewTrophyAndPortraitAndTheGlowOfAWonOne)
{
    Ann(0, 0, {0, 1, 0, 0});
    PS& screen = Open();
    screen.SetState(PS::STATE_REVEAL_TROPHY);
    screen.mUpdateCnt = 200;
    std::vector<Quad> quads = DrawScreen();
    ASSERT_EQ(WithTexture(quads, kTrophyTexture + 1).size(), 1u);
    // Half of 255 is 127.5, cut to 127: at clock 200 the new trophy is half faded in.
    EXPECT_EQ(Alpha(WithTexture(quads, kTrophyTexture + 1)[0]), 127u);

    // One portrait is already shown, so slot 0 is solid, slot 1 is half faded in at clock 100, and
    // slot 2 has to wait its turn and is not drawn at all.
    Ann(3, 1);
    PS& portraits = Open();
    portraits.SetState(PS::STATE_REVEAL_PORTRAIT);
    portraits.mUpdateCnt = 100;
    quads = DrawScreen();
    const unsigned first = kPortraitTexture + unsigned(GetCharacterForStage(0, 1));
    const unsigned second = kPortraitTexture + unsigned(GetCharacterForStage(1, 1));
    ASSERT_EQ(WithTexture(quads, first).size(), 1u);
    ASSERT_EQ(WithTexture(quads, second).size(), 1u);
    EXPECT_EQ(Alpha(WithTexture(quads, first)[0]), 255u);
    EXPECT_EQ(Alpha(WithTexture(quads, second)[0]), 127u);
    EXPECT_TRUE(WithTexture(quads, kPortraitTexture + unsigned(GetCharacterForStage(2, 1))).empty());

    Ann(0, 0, {0, 1, 0, 0}, {0, 1, 0, 0});
    PS& idle = Open();
    idle.mTrophyGlow[1] = 0.5f;
    quads = DrawScreen();
    const std::vector<Quad> trophy = WithTexture(quads, kTrophyTexture + 1);
    // A glowing trophy is drawn twice, first solid and then once more on top with an alpha that
    // follows the glow.
    ASSERT_EQ(trophy.size(), 2u);
    EXPECT_EQ(Alpha(trophy[0]), 255u);
    EXPECT_EQ(Alpha(trophy[1]), 50u) << "the additive copy";

    mApp.mCurPlayer = nullptr;
    quads = DrawScreen();
    EXPECT_EQ(WithTexture(quads, kBackgroundTexture).size(), 1u);
    EXPECT_TRUE(WithTexture(quads, kTrophyTexture + 1).empty()) << "no player, no trophies";
}

TEST_F(ProgressScreenTest, WonTrophiesSparkleAtRandomNeverMoreThanTen)
{
    Ann(0, 0, {1, 1, 1, 1}, {1, 1, 1, 1});
    PS& screen = Open();
    int added = 0;
    const int attempts = 30000;
    for (int i = 0; i < attempts; ++i)
    {
        screen.CheckAddRandomTrophySparkle();
        if (!screen.mSparkles.empty())
        {
            ++added;
            // Emptying the list after each hit keeps the limit of ten from blocking further
            // sparkles, so that the count measures the chance alone.
            screen.mSparkles.clear();
        }
    }
    // 4 in 150: about 800.
    EXPECT_GT(added, 650);
    // The spread of such a count is about 28, the root of 800 x 146 / 150, so limits 150 away from
    // 800 leave more than five times that on either side.
    EXPECT_LT(added, 950);
    // 5000 tries bring about 133 hits, far more than the ten places allowed, so the limit is
    // certain to be reached.
    for (int i = 0; i < 5000; ++i)
        screen.CheckAddRandomTrophySparkle();
    EXPECT_EQ(screen.mSparkles.size(), 10u);
    std::set<std::pair<float, float>> places;
    for (const PS::Sparkle& s : screen.mSparkles)
        places.insert({s.mPos.x, s.mPos.y});
    EXPECT_EQ(places.size(), 10u) << "one sparkle per point";
    // Setting the sparkles to half their life puts them clear of its start and end when the frame
    // is drawn. The full life's worth of steps that follows must then remove them all.
    for (PS::Sparkle& s : screen.mSparkles)
        s.mAge = PS::kSparkleLife / 2;
    EXPECT_EQ(WithTexture(DrawScreen(), kSparkleTexture).size(), 10u);
    for (int i = 0; i < PS::kSparkleLife; ++i)
        screen.UpdateTrophySparkles();
    EXPECT_TRUE(screen.mSparkles.empty());

    // Changes the player under the open page, so the trophies won are looked up at each try and
    // not remembered from the start.
    mApp.mCurPlayer->mTrophyWon.assign(4, 0);
    for (int i = 0; i < 3000; ++i)
        screen.CheckAddRandomTrophySparkle();
    EXPECT_TRUE(screen.mSparkles.empty()) << "nothing won, nothing sparkles";
}

} // namespace
} // namespace Veze
