// The story page: the typed text, the page's choices of text, header and title, the "NEXT"
// button, the second edition's portrait change, and the ending page's credits and fireworks.
#include "game/screens/StoryScreen.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/ScrollWidget.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/TypingTextWidget.h"
#include "tests/game/screens/PickerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Veze::Test
{
namespace
{

// The page's random draws, taken from a script; 0 once it is used up.
std::vector<long> gDraws;
size_t gNextDraw = 0;
// Pages take their random source as a plain function, which cannot carry state, so the script and
// its read position live in globals.
long ScriptedRandom()
{
    return gNextDraw < gDraws.size() ? gDraws[gNextDraw++] : 0;
}
void Script(std::vector<long> draws)
{
    gDraws = std::move(draws);
    // Without the rewind a new script would be read from where the last one stopped.
    gNextDraw = 0;
}

// Each test sets the player's stage and the stage's lists first and then calls Page(), because the
// constructor already chooses the stage, the text and the title from them.
class StoryScreenTest : public PickerFixture
{
protected:
    StoryScreenTest()
    {
        WriteStages();
        // The player stands at stage 3 of the first edition, whose stages run from 0 to 10. That
        // is why most tests fill the lists of stage 3.
        mPlayer = Player(3, 0, 11, 0);
        mPlayer->mFirstStage = 0;
        mPlayer->mLastStage = 10;
        mPlayer->mLastStageStage[0] = 3;
        mApp.mWidth = 1024;
        mApp.mHeight = 768;
        FONT_OVERLOAD24GRAD1 = &mFont;
        FONT_PLAIN2OUTLINE = &mFont;
        // Gives the five sounds the distinct numbers 1 to 5, so that Count can tell them apart,
        // and keeps the old values for the destructor.
        for (size_t i = 0; i < std::size(kSounds); ++i)
        {
            mSavedSounds[i] = *kSounds[i];
            *kSounds[i] = static_cast<int>(i) + 1;
        }
    }
    ~StoryScreenTest() override
    {
        // The fonts belong to the fixture and go with it, so the globals must not go on pointing
        // at them.
        FONT_OVERLOAD24GRAD1 = nullptr;
        FONT_PLAIN2OUTLINE = nullptr;
        for (size_t i = 0; i < std::size(kSounds); ++i)
            *kSounds[i] = mSavedSounds[i];
    }

    // Pointers to the globals, not their values: the constructor and the destructor write through
    // them. The array of saved values takes its length from this one and shares its order, so a
    // sound added here is saved and restored too.
    static inline int* const kSounds[] = {&SOUND_TYPING, &SOUND_STAGE_DREAMY_IN, &SOUND_STAGE_DREAMY_OUT,
                                          &SOUND_DIALOG_MOVE, &SOUND_FIREWORKPOP};
    int mSavedSounds[std::size(kSounds)] = {};

    // The catalogue's lists of STAGE: each list a text and a number per entry.
    void SetLists(int stage, const std::vector<std::vector<StoryData>>& lists)
    {
        // List 0 holds the title and, on the ending page, the credits; the lists from 1 on hold
        // the story texts. Lists not given are emptied, so nothing of the written catalogue shows
        // through: two given lists fill 0 and 1 and clear the rest.
        StageInfo* info = mApp.Stages().GetStageInfo(stage);
        for (int i = 0; i < StageInfo::kNumStoryLists; ++i)
            info->mStoryLists[i] = i < static_cast<int>(lists.size()) ? lists[i] : std::vector<StoryData>{};
    }

    // The second edition at stage STAGE (a catalogue index from 11).
    void SecondEdition(int stage)
    {
        // Has to come before Page(). The stages of this edition run from 11 to 22, and the current
        // stage is kept in slot 1, apart from the first edition's slot 0.
        DaraduvovApp::mGameLevelPack = 1;
        mPlayer->mFirstStage = 11;
        mPlayer->mLastStage = 22;
        mPlayer->mLastStageStage[1] = stage;
    }

    std::unique_ptr<StoryScreen> Page(bool ending = false)
    {
        auto page = std::make_unique<StoryScreen>(mApp, mApp, mApp, mApp, mApp, mApp.Position(),
                                                  mApp.Settings(), ending);
        page->Resize(0, 0, 1024, 768);
        // Set after the constructor has run, so a choice made there, such as the text list of a
        // player with many wins, does not come from the script.
        page->mRandom = ScriptedRandom;
        // Drops what was played while the page was being built, so that Count starts at zero for
        // each page.
        mApp.mSamples.clear();
        return page;
    }

    int Count(int sample) const
    {
        return static_cast<int>(std::count(mApp.mSamples.begin(), mApp.mSamples.end(), sample));
    }

    // The drawn texts that begin with PREFIX.
    std::vector<std::string> Texts(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& t : mTexts)
        {
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // test for a prefix.
            if (t.rfind(prefix, 0) == 0)
                found.push_back(t);
        }
        return found;
    }

    static int YOf(const std::string& drawn)
    {
        // A drawn record ends in its x and y with a comma between them, so one ending in "412,96"
        // gives 96. The last comma is taken because the text itself may contain some. The record
        // must have a comma.
        const size_t comma = drawn.rfind(',');
        return std::stoi(drawn.substr(comma + 1));
    }

    // Not owned: the profile belongs to the application. Tests change it before they build a page.
    PlayerInfo* mPlayer = nullptr;
};

TEST_F(StoryScreenTest, FirstEditionTypesOneCharacterAtATimeHeldByPunctuation)
{
    SetLists(3, {{{L"Title", -1}}, {{L"Hi, you!", -1}}});
    auto page = Page();
    TypingTextWidget* text = page->mTypingText;
    ASSERT_NE(text, nullptr);
    std::vector<int> shownOn;
    for (int tick = 1; tick <= 60; ++tick)
    {
        // The tick is noted when the count has changed, which gives the rhythm and not just the
        // total.
        const int before = text->mTypedChars;
        text->Update();
        if (text->mTypedChars != before)
            shownOn.push_back(tick);
    }
    // Three ticks lie between ordinary characters. After the comma, typed at tick 7, the next one
    // waits 11 ticks, until 18. The space counts as a character and has its sound, hence 8 entries
    // and 8 sounds.
    EXPECT_EQ(shownOn, (std::vector<int>{1, 4, 7, 18, 21, 24, 27, 30}));
    EXPECT_EQ(Count(SOUND_TYPING), 8);
    EXPECT_TRUE(text->IsDone());
}

TEST_F(StoryScreenTest, FinishShowsEverythingAtOnceWithoutMoreSound)
{
    SetLists(3, {{{L"Title", -1}}, {{L"Hello there", -1}}});
    auto page = Page();
    TypingTextWidget* text = page->mTypingText;
    // One update types a single character, so Finish is called with the text under way.
    text->Update();
    text->Finish();
    EXPECT_TRUE(text->IsDone());
    // The sound of the first character is dropped here; what is counted below could come from
    // later updates alone.
    mApp.mSamples.clear();
    for (int i = 0; i < 50; ++i)
        text->Update();
    EXPECT_EQ(Count(SOUND_TYPING), 0);
    Graphics g;
    mTexts.clear();
    text->Draw(&g);
    EXPECT_EQ(Texts("Hello there").size(), 1u);
    EXPECT_GE(text->mLineCount, 1);
}

TEST_F(StoryScreenTest, SecondEditionPausesTheOwnerAtTheEndOfEachPassage)
{
    SecondEdition(12);
    SetLists(12, {{{L"Title", -1}}, {{L"Ab.", -1}}, {{L"xy", -1}}});
    auto page = Page();
    TypingTextWidget* text = page->mTypingText;
    std::vector<int> pausedAt; // the number of characters shown when the pause was set
    for (int tick = 0; tick < 200; ++tick)
    {
        // Cleared before each update, so a value of 50 afterwards was set by this very update and
        // is not left over from an earlier one.
        page->mPauseTicks = 0;
        text->Update();
        if (page->mPauseTicks == 50)
            pausedAt.push_back(text->mTypedChars);
    }
    // Stops the test before the two entries are read, in case fewer pauses came.
    ASSERT_GE(pausedAt.size(), 2u);
    EXPECT_EQ(pausedAt[0], 3);
    // The count runs on across passages: three characters of "Ab." and two of "xy" make 5.
    EXPECT_EQ(pausedAt[1], 5);
}

TEST_F(StoryScreenTest, SecondEditionWithoutAFirstPassageCountsEveryTickAndDrawsNothing)
{
    SecondEdition(12);
    // List 1 is empty although list 2 has text: with no first passage the count still goes up, by
    // one per tick and with no delay between.
    SetLists(12, {{{L"Title", -1}}, {}, {{L"xyz", -1}}});
    auto page = Page();
    TypingTextWidget* text = page->mTypingText;
    for (int tick = 1; tick <= 3; ++tick)
    {
        text->Update();
        EXPECT_EQ(text->mTypedChars, tick);
        EXPECT_EQ(text->mDelay, 0);
    }
    EXPECT_EQ(Count(SOUND_TYPING), 3);
    Graphics g;
    mTexts.clear();
    // Preset to a value that cannot come from this page, so that the 0 below shows that Draw has
    // written it.
    text->mLineCount = 7;
    text->Draw(&g);
    EXPECT_TRUE(mTexts.empty());
    EXPECT_EQ(text->mLineCount, 0);
}

TEST_F(StoryScreenTest, HeaderNamesTheStagePosition)
{
    const struct
    {
        // Positions count from 0, the header from 1. Position 11 is the last in words; from 12 on
        // the number is used, so 12 gives "Stage 13".
        int mPos;
        const wchar_t* mText;
    } cases[] = {{0, L"Stage One"}, {10, L"Stage Eleven"}, {11, L"Stage Twelve"}, {12, L"Stage 13"}};
    for (const auto& c : cases)
        EXPECT_EQ(StoryScreen::GetHeaderText(nullptr, c.mPos), c.mText) << c.mPos;

    // The word form sits 10 pixels lower than the number form.
    SetLists(0, {{{L"T", -1}}, {{L"x", -1}}});
    SetLists(10, {{{L"T", -1}}, {{L"x", -1}}});
    int baseline[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        mPlayer->mLastStageStage[0] = i == 0 ? 0 : 10;
        // The position is the current stage less the first one. The first edition's own stages end
        // at position 10, so a first stage of -2 is used to get 10 + 2 = 12 and with it the number
        // form.
        mPlayer->mFirstStage = i == 0 ? 0 : -2; // position 12 for the second
        auto page = Page();
        Graphics g;
        mTexts.clear();
        page->Draw(&g);
        const auto drawn = Texts("Stage ");
        ASSERT_EQ(drawn.size(), 1u);
        baseline[i] = YOf(drawn[0]);
    }
    // y grows downwards, so the lower word form has the larger value and the difference is
    // positive.
    EXPECT_EQ(baseline[0] - baseline[1], IPAD_HEADER_OFFSET);
}

TEST_F(StoryScreenTest, FirstEditionTextFollowsTheAdventureWins)
{
    const std::vector<std::vector<StoryData>> lists = {
        {{L"Master", -1}}, {{L"one", -1}}, {{L"two", -1}}, {{L"three", -1}}, {{L"four", -1}}};
    const struct
    {
        int mWins;
        int mList;
        bool mMasterTitle;
    } cases[] = {{0, 1, true}, {1, 2, false}, {2, 3, false}, {3, 4, false}};
    // Up to three wins the list is the number of wins plus one. The stage's own title is drawn for
    // list 1 alone; the others have a general heading in its place.
    for (const auto& c : cases)
    {
        SetLists(3, lists);
        mPlayer->mAdventureWinCount[0] = c.mWins;
        auto page = Page();
        EXPECT_EQ(page->mTextList, c.mList) << c.mWins;
        Graphics g;
        mTexts.clear();
        page->Draw(&g);
        EXPECT_EQ(Texts("Master").size(), c.mMasterTitle ? 1u : 0u) << c.mWins;
        EXPECT_EQ(Texts("A few choice words").size(), c.mMasterTitle ? 0u : 1u) << c.mWins;
    }
    // With more wins than there are texts the page draws one of lists 2 to 4 at random. Several
    // pages are built, since one draw could be right by chance; list 1 must not come back.
    mPlayer->mAdventureWinCount[0] = 9;
    for (int draw = 0; draw < 6; ++draw)
    {
        auto page = std::make_unique<StoryScreen>(mApp, mApp, mApp, mApp, mApp, mApp.Position(),
                                                  mApp.Settings(), false);
        EXPECT_GE(page->mTextList, 2);
        EXPECT_LE(page->mTextList, 4);
    }
    // An empty chosen list falls back to the first one.
    SetLists(3, {{{L"Master", -1}}, {{L"one", -1}}, {}});
    // One win asks for list 2, which is empty here, so the page goes back to list 1.
    mPlayer->mAdventureWinCount[0] = 1;
    EXPECT_EQ(Page()->mTextList, 1);
}

TEST_F(StoryScreenTest, TextColourFollowsTheCharacter)
{
    // The number beside the title selects the colour: 13 leads to that of character 3, while 5
    // gives the fixed orange.
    SetLists(3, {{{L"T", 13}}, {{L"x", -1}}});
    EXPECT_EQ(Page()->mTypingText->mColor.ToInt(), Color(GetColorForCharacter(3)).ToInt());
    SetLists(3, {{{L"T", 5}}, {{L"x", -1}}});
    EXPECT_EQ(Page()->mTypingText->mColor.ToInt(), Color(0xFFAC32).ToInt());
}

TEST_F(StoryScreenTest, MissingRecordsListsAndPlayerGiveEmptyTexts)
{
    Graphics g;
    // First the stage record is there but all its lists are empty; further down the record itself
    // is gone, and at last the player too.
    SetLists(3, {});
    auto page = Page();
    EXPECT_TRUE(page->mTypingText->mText.empty());
    page->Draw(&g);

    mApp.Stages().Clear();
    auto bare = Page();
    EXPECT_EQ(bare->mStageInfo, nullptr);
    EXPECT_TRUE(bare->mTypingText->mText.empty());
    bare->Draw(&g);
    for (int i = 0; i < 40; ++i)
        bare->Update();
    // An empty text has no character to wait for, so the button comes without a tap.
    EXPECT_TRUE(bare->mNextButton->mVisible) << "an empty text is done at once";

    mApp.mCurPlayer = nullptr;
    auto nobody = Page(true);
    nobody->DrawWin(&g);
    // Without a player there are no wins to look at, and the credits stay with list 0.
    EXPECT_EQ(nobody->GetCreditsList(), 0);
}

TEST_F(StoryScreenTest, OnlyATextTallerThanTheBoxGetsAScrollArea)
{
    SetLists(3, {{{L"T", -1}}, {{L"x", -1}}});
    // With 0 the text fills the box exactly and must not scroll; with 1 it is a single pixel too
    // tall and must.
    for (int extra : {0, 1})
    {
        // One line of the font is the box's height less the 4 pixels above the text.
        FakeFont font(10, STORY_TEXT_H - 4 + extra);
        // The global points at a font that lives for one turn of the loop, so it is set back to
        // the fixture's font before that turn ends.
        FONT_OVERLOAD12OUTLINE = &font;
        auto page = Page();
        EXPECT_EQ(page->mTypingText->mHeight, STORY_TEXT_H + extra);
        EXPECT_EQ(page->mScrollWidget != nullptr, extra == 1) << extra;
        FONT_OVERLOAD12OUTLINE = &mFont;
    }
}

TEST_F(StoryScreenTest, NextComesOnlyAfterTheWholeTextAndSlidesIn)
{
    SetLists(3, {{{L"T", -1}}, {{L"A long story to type", -1}}});
    auto page = Page();
    // 30 updates are too few for a text of this length, so the button must still be hidden.
    for (int i = 0; i < 30; ++i)
        page->Update();
    EXPECT_FALSE(page->mNextButton->mVisible);
    page->MouseDown(5, 5, 0); // no click: nothing happens
    page->Update();
    EXPECT_FALSE(page->mTypingText->IsDone());
    page->mTypingText->MouseDown(5, 5, 1); // a tap on the text is a tap on the page
    page->Update();
    ASSERT_TRUE(page->mNextButton->mVisible);
    // The sound belongs to the button's start, so it is heard once, not with each step of the
    // slide.
    EXPECT_EQ(Count(SOUND_DIALOG_MOVE), 1);
    int x = page->mNextButton->mX;
    page->Update();
    // The slide covers 30 pixels per update. The 100 updates that follow are more than the width
    // of the page needs, and the button must stop at its place exactly and not run past it.
    EXPECT_EQ(page->mNextButton->mX - x, 30);
    for (int i = 0; i < 100; ++i)
        page->Update();
    EXPECT_EQ(page->mNextButton->mX, STORY_OK_BT_X);
    EXPECT_FALSE(page->mContinueLink->mVisible);

    // Set to a value other than 0, so that the check below shows that pressing "NEXT" clears the
    // replay count as it starts the one board.
    mPlayer->mAdventureLevelReplay[0] = 3;
    page->ButtonDepress(0);
    EXPECT_EQ(mPlayer->mAdventureLevelReplay[0], 0);
    EXPECT_EQ(mApp.mBoards.size(), 1u);
}

TEST_F(StoryScreenTest, SecondEditionMorphsThePortraitExceptBeforeTheLastStage)
{
    SetLists(12, {{{L"T", -1}}, {{L"Ab.", -1}}, {{L"xy", -1}}});
    SetLists(21, {{{L"T", -1}}, {{L"Ab.", -1}}, {{L"xy", -1}}});
    // Stage 22 is the edition's last, so 21 is the one before it, where the portrait stays as it
    // is; 12 stands for the ordinary case.
    for (int stage : {12, 21})
    {
        SecondEdition(stage);
        auto page = Page();
        for (int i = 0; i < 3000 && !page->mTypingDone; ++i)
        {
            // Page and text are advanced in turn, because the text sets the page's pause and the
            // page's phase follows the text. The limit of 3000 ends the loop if the typing does
            // not finish.
            page->Update();
            page->mTypingText->Update();
        }
        EXPECT_TRUE(page->mTypingDone) << stage;
        // The phase gets to its end at both stages; what differs is the sound, which stage 21
        // leaves out.
        EXPECT_GE(page->mPhase, 2) << stage;
        EXPECT_EQ(Count(SOUND_STAGE_DREAMY_IN), stage == 21 ? 0 : 1) << stage;
        // A tap on a fresh page puts the change at its end at once.
        auto tapped = Page();
        tapped->MouseDown(1, 1, 1);
        EXPECT_EQ(tapped->mPhase, 2);
        // Page() has emptied the samples again, so this counts the tapped page alone: jumping to
        // the end does not drop the sound.
        EXPECT_EQ(Count(SOUND_STAGE_DREAMY_IN), stage == 21 ? 0 : 1) << stage;
    }
}

TEST_F(StoryScreenTest, EndingPageHasTheLinkAndNeverNext)
{
    SetLists(10, {{{L"T", -1}, {L"Credit", -1}}});
    // Page() is called without the ending flag here, so the stage number by itself has to lead to
    // the ending page.
    mPlayer->mLastStageStage[0] = 11; // one past the last stage
    auto page = Page();
    EXPECT_TRUE(page->mEnding);
    EXPECT_EQ(page->mTypingText, nullptr);
    EXPECT_TRUE(page->mContinueLink->mVisible);
    for (int i = 0; i < 50; ++i)
    {
        page->Update();
        // A tap finishes the text on a story page. Here there is no text, and repeated taps must
        // neither fail nor bring up "NEXT".
        page->MouseDown(0, 0, 1);
    }
    EXPECT_FALSE(page->mNextButton->mVisible);
    // The flag alone makes the page from the last stage.
    mPlayer->mLastStageStage[0] = 2;
    auto forced = Page(true);
    EXPECT_TRUE(forced->mEnding);
    // The player stands at stage 2, yet the record is that of stage 10: the flag overrides the
    // player's place with the edition's last stage.
    EXPECT_EQ(forced->mStageInfo, mApp.Stages().GetStageInfo(10));
}

TEST_F(StoryScreenTest, CreditsLinesGapsAndPlayerName)
{
    mPlayer->mLastStageStage[0] = 11;
    // List 1 chosen only when every challenge is won; it is empty, so list 0 shows.
    SetLists(10, {{{L"T", -1}, {L"First", -1}, {L"$trophy", 2}, {L"Second", 0}, {L"@", -1}}});
    auto page = Page();
    EXPECT_EQ(page->GetCreditsList(), 0);
    // Moves the credits far enough up for the lines checked below to be drawn.
    page->mCreditsScroll = 100;
    Graphics g;
    mTexts.clear();
    page->DrawWin(&g);
    const auto first = Texts("First");
    const auto second = Texts("Second");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The two lines are one font height and 20 pixels apart, although the "$trophy" entry stands
    // between them in the list; that entry is not drawn as text.
    EXPECT_EQ(YOf(second[0]) - YOf(first[0]), mFont.GetHeight() + 20);
    EXPECT_TRUE(Texts("$").empty());
    EXPECT_EQ(Texts(mPlayer->mName + " ").size(), 1u);
    // The name is the current player's when drawn.
    PlayerInfo* other = Player(0, 0, 0, 0);
    mTexts.clear();
    page->DrawWin(&g);
    EXPECT_EQ(Texts(other->mName + " ").size(), 1u);
    mApp.mCurPlayer = nullptr;
    mTexts.clear();
    page->DrawWin(&g); // no player: an empty line, no read of a missing player
}

TEST_F(StoryScreenTest, CreditsStartAgainAfterTheirLength)
{
    mPlayer->mLastStageStage[0] = 11;
    SetLists(10, {{{L"T", -1}}});
    auto page = Page();
    // A delay of about a thousand million updates keeps rockets out of this long run.
    page->mLaunchDelay = 1 << 30;
    for (int i = 0; i < 53800; ++i)
        page->UpdateWin();
    // 53800 updates of a quarter pixel make 13450. A quarter has an exact binary form, so the sum
    // has no rounding error and can be compared for equality. The next update starts from 0 again.
    EXPECT_EQ(page->mCreditsScroll, 13450.0f);
    page->UpdateWin();
    EXPECT_EQ(page->mCreditsScroll, 0.0f);
}

TEST_F(StoryScreenTest, RocketsStartOverTheChosenHalf)
{
    mPlayer->mLastStageStage[0] = 11;
    SetLists(10, {{{L"T", -1}}});
    const int w = mApp.mWidth;
    // The first draw chooses the half. On a width of 1024, 0 gives an x from 128 to 512 and 1
    // gives one from 640 to 1024.
    for (long side : {0L, 1L})
    {
        for (int i = 0; i < 20; ++i)
        {
            auto page = Page(true);
            Script({side});
            // With one update left on the delay, the single UpdateWin below launches the rocket,
            // and its starting place can be read at once.
            page->mLaunchDelay = 1;
            page->UpdateWin();
            const float lo = side == 0 ? w / 8.0f : 5 * w / 8.0f;
            const float hi = side == 0 ? w / 2.0f : static_cast<float>(w);
            EXPECT_GE(page->mRocketX, lo);
            EXPECT_LE(page->mRocketX, hi);
            // 768 is the height of the page, so the rocket starts at its lower edge.
            EXPECT_EQ(page->mRocketY, 768.0f);
        }
    }
}

TEST_F(StoryScreenTest, BurstsAddTheirSparksOfOneColour)
{
    mPlayer->mLastStageStage[0] = 11;
    SetLists(10, {{{L"T", -1}}});
    const struct
    {
        long mDraw; // every draw of the burst
        size_t mCount;
        int mColor;
    } cases[] = {{0, 180 + 134, 0x55FF22}, {1, 180 + 142, 0x3355FF}};
    // The first case makes 314 sparks, the second 322. As all draws are equal, a different count
    // or a second colour points to a change in how the burst uses its draws.
    for (const auto& c : cases)
    {
        auto page = Page(true);
        // The script is made long enough for the whole burst: once it ran out, the draws would
        // turn to 0 and the second case would mix both values.
        Script(std::vector<long>(2000, c.mDraw));
        page->SpawnFireworks();
        ASSERT_EQ(page->mParticles.size(), c.mCount);
        for (const Particle* p : page->mParticles)
            EXPECT_EQ(p->mColor, c.mColor);
    }
}

TEST_F(StoryScreenTest, PopSoundWaitsForTheFirstUpdatesAndThreeD)
{
    mPlayer->mLastStageStage[0] = 11;
    SetLists(10, {{{L"T", -1}}});
    const struct
    {
        int mUpdates;
        bool mFireworksOn;
        int mPops;
    } cases[] = {{20, true, 0}, {21, false, 0}, {21, true, 1}};
    // The update count is set by hand, just below and at the limit: 20 is still silent, 21 gives
    // one pop, but not with the fireworks switched off.
    for (const auto& c : cases)
    {
        auto page = Page(true);
        page->mUpdateCnt = c.mUpdates;
        page->mFireworksOn = c.mFireworksOn;
        page->SpawnFireworks();
        EXPECT_EQ(Count(SOUND_FIREWORKPOP), c.mPops) << c.mUpdates;
    }
}

} // namespace
} // namespace Veze::Test
