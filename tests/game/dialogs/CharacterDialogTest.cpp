// The character dialog: tile locks, the duel's pages and radio groups, saving the choices, the
// fade while a finger is held, and its drawing at half fade.
#include "game/dialogs/CharacterDialog.h"

#include "framework/graphics/Graphics.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCheckbox.h"
#include "game/rules/CharacterMgr.h"
#include "tests/game/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Plays the board for the dialog. The tests set the answers through its public fields, and the
// calls that matter are written to mLog in order, so that a test can check both which calls came
// and their sequence.
class FakeCharacterBoard : public CharacterDialogBoard
{
public:
    bool IsTwoPlayer() override { return mTwoPlayer; }
    GameMode GetGameMode() override { return mMode; }
    TrophyInfo* GetChallenge() override { return mChallenge; }
    int GetChallengeOpponentIndex() override { return 0; }
    // The log leaves out fromDialog, so the tests do not check which value the dialog passes.
    void SyncCharacterOptions(bool fromDialog) override { mLog.push_back("sync"); }
    void SetCharacterDialogOpen(bool open) override { mLog.push_back(open ? "open" : "closed"); }
    Widget* GetFocusWidget() override { return nullptr; }
    void UpdateInterfaceColor() override { mLog.push_back("recolour"); }

    // The defaults describe a single-player adventure, in which the dialog has one page of tiles
    // and shows Done at once.
    bool mTwoPlayer = false;
    GameMode mMode = GAMEMODE_ADVENTURE;
    TrophyInfo* mChallenge = nullptr;
    std::vector<std::string> mLog;
};

class CharacterDialogTest : public Veze::Test::DialogFixture
{
protected:
    // Must run before a dialog is made, because the dialog takes the locks and the stored choices
    // from the current player while it is being built.
    CharacterDialogTest()
    {
        mPosition.mCurPlayer = &mPlayer;
        // Entry 0 decides the locks in these tests: at 0 it leaves the first character and the
        // random tile open, and tests that need more tiles raise it to 10. Entry 1 is already at
        // 11 and opens nothing, which would show up if the dialog looked at the wrong entry.
        mPlayer.mMaxStage[0] = 0;
        mPlayer.mMaxStage[1] = 11;
    }

    // Builds the dialog from the current state of mPlayer and mBoard, so a test sets these first.
    // It is then given its preferred height at the screen's origin.
    std::unique_ptr<CharacterDialog> MakeDialog()
    {
        auto dialog =
            std::make_unique<CharacterDialog>(&mBoard, mApp, mPosition, mManagers, mResources, mFlow);
        dialog->Resize(0, 0, dialog->mWidth, dialog->GetPreferredHeight(dialog->mWidth));
        return dialog;
    }
    // The mode is set before the dialog is made, since it decides that the dialog opens on the
    // opponent page and not on the tiles.
    std::unique_ptr<CharacterDialog> MakeDuel()
    {
        mBoard.mTwoPlayer = true;
        mBoard.mMode = GAMEMODE_DUEL;
        return MakeDialog();
    }

    PlayerInfo mPlayer;
    FakeCharacterBoard mBoard;
};

TEST_F(CharacterDialogTest, ANewPlayerHasOnlyTheFirstCharacterAndTheRandomTile)
{
    // Having no player at all must give the same locks as a new player. Each dialog is gone before
    // the next round changes the player.
    for (bool withPlayer : {true, false})
    {
        mPosition.mCurPlayer = withPlayer ? &mPlayer : nullptr;
        auto dialog = MakeDialog();
        for (int id = 0; id < kCharacterTileCount; ++id)
        {
            const bool open = id == 0 || id == kRandomCharacterTile;
            EXPECT_EQ(dialog->mCharButtons[size_t(id)]->mDisabled, !open) << id << " player " << withPlayer;
            EXPECT_EQ(dialog->CanSelectCharacter(id), open) << id;
        }
        EXPECT_TRUE(dialog->mDoneButton->mVisible);
        EXPECT_FALSE(dialog->mNextButton->mVisible);
        EXPECT_EQ(dialog->mHeader, L"Choose Character");
    }
}

TEST_F(CharacterDialogTest, WithoutAPlayerNothingIsSaved)
{
    mPosition.mCurPlayer = nullptr;
    auto dialog = MakeDialog();
    dialog->ButtonPress(kRandomCharacterTile, 1);
    dialog->ButtonDepress(CharacterDialog::kDoneId);
    // There is no "sync" here: without a player to store the choice in, Done closes the dialog and
    // has the colours updated, but does not tell the board of new options.
    EXPECT_EQ(mBoard.mLog, (std::vector<std::string>{"closed", "recolour"}));
}

TEST_F(CharacterDialogTest, AStoredChoiceThatIsLockedNowStartsAtTheFirstCharacter)
{
    // Character 5 is locked at stage 0 and falls back to 0, while the random tile is never locked
    // and is kept. The two entries are checked independently.
    mPlayer.mSelCharacters[0] = 5;
    mPlayer.mSelCharacters[1] = kRandomCharacterTile;
    auto dialog = MakeDialog();
    EXPECT_EQ(dialog->mSelCharacter[0], 0);
    EXPECT_EQ(dialog->mSelCharacter[1], kRandomCharacterTile);
}

TEST_F(CharacterDialogTest, ALockedTileLeavesTheChoiceAndTheRandomTileStoresEleven)
{
    auto dialog = MakeDialog();
    // A tile acts when it is pressed, and Done and Next when they are released, hence ButtonPress
    // here and ButtonDepress below.
    dialog->ButtonPress(3, 1);
    EXPECT_EQ(dialog->mSelCharacter[0], 0);
    dialog->ButtonPress(kRandomCharacterTile, 1);
    EXPECT_EQ(dialog->mSelCharacter[0], kRandomCharacterTile);
    dialog->ButtonDepress(CharacterDialog::kDoneId);
    EXPECT_EQ(mPlayer.mSelCharacters[0], kRandomCharacterTile);
    // The board is told of the new options before it hears that the dialog has closed, and the
    // colours come last.
    EXPECT_EQ(mBoard.mLog, (std::vector<std::string>{"sync", "closed", "recolour"}));
    // This is the fixture's log, not the board's. The dialog object still exists here, so the
    // unloading belongs to Done and does not wait for the destructor.
    EXPECT_EQ(mLog, (std::vector<std::string>{"load char select", "unload char select"}))
        << "its pictures are loaded while it is up";
}

// While the dialog slides in, a tile's touch and NEXT do nothing, though each clicks; the radio
// buttons, which wait for nothing, act. A tile is heard at its touch and NEXT at its release: a
// tile touched during the slide and released at rest stays unchosen, NEXT pressed then and
// released at rest turns the page.
TEST_F(CharacterDialogTest, TilesAndNextWaitForTheSlideInTheRadioButtonsDoNot)
{
    auto dialog = MakeDuel();
    // Any target other than NO_SCROLL counts as sliding; the dialog is put at rest further down by
    // setting NO_SCROLL.
    dialog->mScrollTargetY = 100;
    // The events go straight to the control, so mIsOver, which a moving pointer would set, is set
    // by hand.
    auto click = [](Widget& control)
    {
        control.mIsOver = true;
        control.MouseDown(5, 5, 1);
        control.MouseUp(5, 5, 1);
    };
    ZozuvaButton& tile = *dialog->mCharButtons[kRandomCharacterTile];
    ZozuvaButton& next = *dialog->mNextButton;
    // Drops sounds made while the dialog was being built, so that the list holds the tile's click
    // alone.
    mApp.mSamples.clear();
    click(tile);
    EXPECT_EQ(mApp.mSamples, std::vector<int>{Veze::Test::kButtonClick}) << "a click, no character's sound";
    click(next);
    click(*dialog->mPlayFriendRadio);
    EXPECT_EQ(dialog->mSelCharacter[0], 0);
    EXPECT_FALSE(dialog->mCharButtons[0]->mVisible) << "still on the opponent page";
    EXPECT_TRUE(dialog->mPlayFriendRadio->mChecked);
    EXPECT_FALSE(dialog->mPlayComputerRadio->mChecked);

    // Press and release are split around the end of the slide. Both controls still count as under
    // the pointer from the clicks above.
    tile.MouseDown(5, 5, 1);
    next.MouseDown(5, 5, 1);
    dialog->mScrollTargetY = ZozuvaDialog::NO_SCROLL;
    tile.MouseUp(5, 5, 1);
    EXPECT_EQ(dialog->mSelCharacter[0], 0) << "the tile was touched while it slid";
    next.MouseUp(5, 5, 1);
    EXPECT_TRUE(dialog->mCharButtons[0]->mVisible) << "NEXT released at rest turns the page";
}

TEST_F(CharacterDialogTest, ADuelWithDefaultOptionsChecksComputerAndEasy)
{
    // An untouched player has a computer skill of -1, which stands for the easiest setting, the
    // radio at index 0.
    auto dialog = MakeDuel();
    EXPECT_EQ(dialog->mHeader, L"Select Opponent");
    EXPECT_TRUE(dialog->mPlayComputerRadio->mChecked);
    EXPECT_FALSE(dialog->mPlayFriendRadio->mChecked);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(dialog->mDifficultyRadios[size_t(i)]->mChecked, i == 0);
        EXPECT_TRUE(dialog->mDifficultyRadios[size_t(i)]->mVisible);
    }
    for (ZozuvaButton* tile : dialog->mCharButtons)
        EXPECT_FALSE(tile->mVisible);

    // Picking the friend clears the other radio of the group and hides the difficulties, which
    // have no use without a computer opponent.
    dialog->mPlayFriendRadio->SetChecked(true, true);
    EXPECT_FALSE(dialog->mPlayComputerRadio->mChecked);
    for (ZozuvaCheckbox* radio : dialog->mDifficultyRadios)
        EXPECT_FALSE(radio->mVisible);

    // The difficulty radios are hidden now but still work as a group: checking index 2 clears
    // index 0.
    dialog->mDifficultyRadios[2]->SetChecked(true, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog->mDifficultyRadios[size_t(i)]->mChecked, i == 2) << "one checked per group";
}

TEST_F(CharacterDialogTest, TheDuelPagesLeadToDoneWhichSavesEverythingTogether)
{
    // Opens the tiles 4 and 7 picked below; at stage 0 both presses would be ignored.
    mPlayer.mMaxStage[0] = 10;
    auto dialog = MakeDuel();
    dialog->mDifficultyRadios[3]->SetChecked(true, true);

    dialog->ButtonDepress(CharacterDialog::kNextId);
    EXPECT_EQ(dialog->mHeader, L"Select Player One");
    EXPECT_TRUE(dialog->mCharButtons[0]->mVisible);
    EXPECT_EQ(mPlayer.mComputerSkill, -1) << "nothing saved yet";
    EXPECT_TRUE(mBoard.mLog.empty());
    // Goes to player one, entry 0. The same call on the next page, where mPage is 1, goes to entry
    // 1.
    dialog->ButtonPress(4, 1);

    dialog->ButtonDepress(CharacterDialog::kNextId);
    EXPECT_EQ(dialog->mHeader, L"Select Player Two");
    EXPECT_EQ(dialog->mPage, 1);
    EXPECT_FALSE(dialog->mNextButton->mVisible);
    EXPECT_TRUE(dialog->mDoneButton->mVisible);
    dialog->ButtonPress(7, 1);

    dialog->ButtonDepress(CharacterDialog::kDoneId);
    EXPECT_EQ(mPlayer.mSelCharacters[0], 4);
    EXPECT_EQ(mPlayer.mSelCharacters[1], 7);
    EXPECT_TRUE(mPlayer.mComputerPlayer);
    // The stored skill is the radio's index less one: 3 - 1 = 2. Index 0 thus becomes -1, the same
    // value as for a new player.
    EXPECT_EQ(mPlayer.mComputerSkill, 2);
    EXPECT_EQ(mPlayer.mPlayer2Name, "Computer");
    EXPECT_EQ(mBoard.mLog, (std::vector<std::string>{"sync", "closed", "recolour"}));
}

TEST_F(CharacterDialogTest, AFriendOpponentIsStoredAsPlayerTwo)
{
    auto dialog = MakeDuel();
    dialog->mPlayFriendRadio->SetChecked(true, true);
    // The radio is hidden once the friend is chosen, yet its setting is saved all the same: 1 - 1
    // = 0.
    dialog->mDifficultyRadios[1]->SetChecked(true, true);
    // Two Nexts lead from the opponent page over player one to player two, and the third step is
    // Done.
    for (int i = 0; i < 3; ++i)
        dialog->ButtonDepress(i < 2 ? CharacterDialog::kNextId : CharacterDialog::kDoneId);
    EXPECT_FALSE(mPlayer.mComputerPlayer);
    EXPECT_EQ(mPlayer.mComputerSkill, 0);
    EXPECT_EQ(mPlayer.mPlayer2Name, "Player 2");
}

TEST_F(CharacterDialogTest, AChallengeOpponentOutsideTheCharactersIsClamped)
{
    // The board hands out a pointer to this object, so it is declared before the dialog in order
    // to outlive it.
    TrophyInfo challenge;
    challenge.mOpponents.push_back(OpponentInfo{});
    // 40 is above the highest tile and comes down to the random one, while the player's -7 goes up
    // to 0. As the challenge names the opponent, the dialog opens on its only page, with the tiles
    // and Done showing.
    challenge.mOpponents.back().mCharacterId = 40;
    mBoard.mTwoPlayer = true;
    mBoard.mMode = GAMEMODE_CHALLENGE;
    mBoard.mChallenge = &challenge;
    mPlayer.mSelCharacters[0] = -7;
    auto dialog = MakeDialog();
    EXPECT_EQ(dialog->mSelCharacter[0], 0);
    EXPECT_EQ(dialog->mSelCharacter[1], kRandomCharacterTile);
    EXPECT_TRUE(dialog->mDoneButton->mVisible);
    EXPECT_TRUE(dialog->mCharButtons[0]->mVisible);
    Graphics g;
    // Nothing is compared here; the drawing just has to get through with the corrected ids.
    dialog->Draw(&g);
}

TEST_F(CharacterDialogTest, AHeldFingerFadesTheDialogToAQuarterAndBack)
{
    auto dialog = MakeDialog();
    dialog->mIsDown = true;
    // The way from 1 to 0.25 is 0.75, so 15 updates mean at least 0.05 for each. The extra update
    // afterwards shows that the fade stops at a quarter.
    for (int i = 0; i < 15; ++i)
        dialog->Update();
    EXPECT_FLOAT_EQ(dialog->mFadeAlpha, 0.25f);
    // The button's own fade is the square of the dialog's, 0.25 * 0.25, but the colour it returns
    // carries the quarter once: 0.25 * 255 = 63.75, cut down to 63.
    EXPECT_FLOAT_EQ(dialog->mDoneButton->mFadeAlpha, 0.0625f);
    EXPECT_EQ(dialog->mDoneButton->GetColor(0).mAlpha, 63);
    dialog->Update();
    EXPECT_FLOAT_EQ(dialog->mFadeAlpha, 0.25f);
    dialog->mIsDown = false;
    for (int i = 0; i < 15; ++i)
        dialog->Update();
    EXPECT_FLOAT_EQ(dialog->mFadeAlpha, 1.0f);
}

TEST_F(CharacterDialogTest, AtHalfFadeTheFillStripesAndBandAreSeeThrough)
{
    auto dialog = MakeDialog();
    // Set directly, so no updates are needed. An opaque colour then comes out as 127, which is
    // 127.5 cut down; the band's 40 and the fill's 32 are likewise about half of their full
    // alphas.
    dialog->mFadeAlpha = 0.5f;
    mGL.ClearRecord();
    Graphics g;
    dialog->Draw(&g);
    const std::vector<Veze::Test::Quad> quads = Veze::Test::DrawnQuads(mGL);
    const auto alphaOf = [](uint32_t colour) { return int(colour >> 24); };
    bool sawBand = false;
    bool sawFill = false;
    bool sawStripe = false;
    for (const Veze::Test::Quad& q : quads)
    {
        // The fill, the stripes and the band are plain colour without a texture; pictures and
        // tiles are passed over.
        if (q.mTexture != 0)
            continue;
        // The band runs off the bottom of the screen, where it is clipped.
        if (q.mTop == float(CHAR_DIALOG_LINE_FILL_Y) && q.mLeft == 0.0f && q.mRight == 1024.0f)
        {
            EXPECT_EQ(alphaOf(q.mColour), 40);
            sawBand = true;
        }
        else if (alphaOf(q.mColour) == 32)
        {
            sawFill = true;
        }
        else if (alphaOf(q.mColour) == 127)
        {
            sawStripe = true;
        }
    }
    // The loop alone would pass if nothing had been drawn, so each kind must have been seen at
    // least once.
    EXPECT_TRUE(sawBand);
    EXPECT_TRUE(sawFill);
    EXPECT_TRUE(sawStripe);
}

TEST_F(CharacterDialogTest, SinglePlayShowsTheChosenCharactersNamePowerAndDescription)
{
    // The catalogue's name and description of character 3; the random tile has its own texts.
    mManagers.Characters().mCharacters.resize(4);
    mManagers.Characters().mCharacters[3].mName = L"Grumbo";
    mManagers.Characters().mCharacters[3].mDesc = L"Blasts a hole";
    std::vector<std::string> draws;
    // The font belongs to the fixture and writes into this local vector, so the pointer is cleared
    // again at the end of the test.
    mFont.mDraws = &draws;
    mPlayer.mMaxStage[0] = 10;
    auto dialog = MakeDialog();
    const std::string x = std::to_string(CHAR_DIALOG_INFO_RECT_X);
    const std::string nameY = std::to_string(CHAR_DIALOG_INFO_RECT_Y);
    // The power line stands the font's tallest character below the name, taller than its height.
    mFont.mMaxCharHeight = 21;
    const std::string powerY = std::to_string(CHAR_DIALOG_INFO_RECT_Y + 21);
    // The description's first line: its rectangle's top past the gap, plus the font's ascent.
    const std::string descY = std::to_string(CHAR_DIALOG_INFO_RECT_Y + 21 + CHAR_DIALOG_INFO_END_GAP_Y + 12);
    const struct
    {
        int mId;
        std::vector<std::string> mLines;
    } cases[] = {
        {3,
         {"Grumbo " + x + "," + nameY, "Space Blast " + x + "," + powerY,
          "Blasts a hole " + x + "," + descY}},
        {kRandomCharacterTile,
         {"Random " + x + "," + nameY, "Choose a random character. " + x + "," + descY}},
    };
    Graphics g;
    for (const auto& c : cases)
    {
        dialog->ButtonPress(c.mId, 1);
        draws.clear();
        dialog->DrawCharacterInfo(&g, dialog->mSelCharacter[0]);
        std::vector<std::string> lines;
        // Without the colour: the power line is in the character's own.
        for (const std::string& draw : draws)
            lines.push_back(draw.substr(0, draw.rfind(" #")));
        EXPECT_EQ(lines, c.mLines) << c.mId;
    }
    mFont.mDraws = nullptr;
    mFont.mMaxCharHeight = -1;
}

// At half fade the single-play portrait and its texts are half drawn, as the fill is, and the
// duel's badges fade from their faint alpha of 10 as well.
TEST_F(CharacterDialogTest, ThePortraitTextsAndBadgesFadeWithTheDialog)
{
    mManagers.Characters().mCharacters.resize(1);
    mManagers.Characters().mCharacters[0].mName = L"Drosk";
    mManagers.Characters().mCharacters[0].mDesc = L"Guides";
    std::vector<int> alphas;
    mFont.mAlphas = &alphas;
    const auto alphaOf = [](uint32_t colour) { return int(colour >> 24); };
    // The block destroys the single-play dialog before the duel is set up on the same board.
    Graphics g;
    {
        auto dialog = MakeDialog();
        dialog->mFadeAlpha = 0.5f;
        mGL.ClearRecord();
        dialog->Draw(&g);
        EXPECT_EQ(alphas, (std::vector<int>{127, 127, 127})) << "name, power and description";
        int portraits = 0;
        for (const Veze::Test::Quad& q : Veze::Test::DrawnQuads(mGL))
            if (q.mTexture != 0 && q.mBottom - q.mTop == 400.0f)
            {
                EXPECT_EQ(alphaOf(q.mColour), 127);
                ++portraits;
            }
        EXPECT_EQ(portraits, 1);
    }
    mFont.mAlphas = nullptr;

    auto duel = MakeDuel();
    // The badges are looked for on player two's page, which is two Nexts away from the opponent
    // page.
    duel->ButtonDepress(CharacterDialog::kNextId);
    duel->ButtonDepress(CharacterDialog::kNextId);
    ASSERT_EQ(duel->mPage, 1);
    duel->mFadeAlpha = 0.5f;
    mGL.ClearRecord();
    duel->DrawOverlay(&g);
    std::vector<int> badges;
    for (const Veze::Test::Quad& q : Veze::Test::DrawnQuads(mGL))
        if (q.mRight - q.mLeft == 40.0f && q.mBottom - q.mTop == 40.0f)
            badges.push_back(alphaOf(q.mColour));
    // There are two badges, one for each player, and an alpha of 10 at half fade gives 5.
    EXPECT_EQ(badges, (std::vector<int>{5, 5}));
}

// Whether each textured rectangle HEIGHT units tall is drawn mirrored (its leftmost vertex takes
// the texture's right edge), in drawing order.
std::vector<bool> MirroredRects(const RecordingGLDispatch& gl, float height)
{
    // Sends any drawing still waiting in the batch to the recorder; without this the last
    // rectangles could be missing.
    FlushGraphics();
    std::vector<bool> mirrored;
    for (const RecordingGLDispatch::Draw& draw : gl.mDraws)
    {
        if (draw.mMode != GL_TRIANGLES || draw.mST.empty())
            continue;
        // A rectangle is two triangles, thus six vertices in a row; a remainder of fewer than six
        // is left out.
        for (int first = 0; first + 6 <= draw.mCount; first += 6)
        {
            float left = 1e9f;
            float right = -1e9f;
            float top = 1e9f;
            float bottom = -1e9f;
            int leftS = 0;
            int rightS = 0;
            for (int i = first; i < first + 6; ++i)
            {
                const float x = draw.mXY[size_t(2 * i)] / 8.0f;
                top = std::min(top, draw.mXY[size_t(2 * i + 1)] / 8.0f);
                bottom = std::max(bottom, draw.mXY[size_t(2 * i + 1)] / 8.0f);
                // The two vertices on an edge share their texture coordinate, so it is enough to
                // take it from the first one found there.
                if (x < left)
                {
                    left = x;
                    leftS = draw.mST[size_t(2 * i)];
                }
                if (x > right)
                {
                    right = x;
                    rightS = draw.mST[size_t(2 * i)];
                }
            }
            if (bottom - top == height)
                mirrored.push_back(leftS > rightS);
        }
    }
    return mirrored;
}

TEST_F(CharacterDialogTest, InADuelTheRightPortraitFacesTheLeftExceptTheQuestionMark)
{
    auto dialog = MakeDuel();
    Graphics g;
    for (int id : {0, kRandomCharacterTile})
    {
        // Both sides get the same character, so a difference between the portraits can come only
        // from the side. Writing the field directly also passes by the tile locks.
        dialog->mSelCharacter = {id, id};
        mGL.ClearRecord();
        dialog->Draw(&g);
        // Portraits are 400 tall, nothing else is.
        EXPECT_EQ(MirroredRects(mGL, 400.0f), (std::vector<bool>{false, id != kRandomCharacterTile})) << id;
    }
}

TEST_F(CharacterDialogTest, TheOpponentPageDrawsNoTilesFrameOrBadges)
{
    auto dialog = MakeDuel();
    Graphics g;
    // Tiles are recognised by their size of 100 by 80 and by having a texture.
    const auto tilesDrawn = [&]
    {
        int tiles = 0;
        for (const Veze::Test::Quad& q : Veze::Test::DrawnQuads(mGL))
        {
            if (q.mTexture != 0 && q.mRight - q.mLeft == 100.0f && q.mBottom - q.mTop == 80.0f)
                ++tiles;
        }
        return tiles;
    };
    mGL.ClearRecord();
    dialog->Draw(&g);
    dialog->DrawOverlay(&g);
    EXPECT_EQ(tilesDrawn(), 0);
    // The lambda is called on the spot, which lets the count be const.
    const size_t smallPictures = [&]
    {
        size_t n = 0;
        for (const Veze::Test::Quad& q : Veze::Test::DrawnQuads(mGL))
            n += q.mRight - q.mLeft == 40.0f && q.mBottom - q.mTop == 40.0f ? 1 : 0;
        return n;
    }();
    EXPECT_EQ(smallPictures, 1u) << "only the versus picture";

    // The same measure must find every tile on the next page, locked ones included. This shows
    // that the zero above comes from the page and not from a wrong tile size.
    dialog->ButtonDepress(CharacterDialog::kNextId);
    mGL.ClearRecord();
    dialog->Draw(&g);
    EXPECT_EQ(tilesDrawn(), kCharacterTileCount);
}

} // namespace
} // namespace Veze
