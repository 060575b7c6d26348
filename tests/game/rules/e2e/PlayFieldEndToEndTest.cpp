// End to end on the headless host over the generated bundle: the running game gets a board, a
// small level written with the board objects' own records is loaded, the first turn begins, a tap
// on the fire button shoots, and the pegs the ball hits light on the real physics and clear after
// the shot, as the frames read back show.
#include "tests/game/rules/BoardFixture.h"

#include "framework/resources/ResourceManager.h"
#include "game/app/LayoutConstants.h"
#include "game/app/ResourceBinding.h"
#include "game/app/ResourceIds.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

#include <fstream>
#include <map>

namespace Veze::Test
{
namespace
{

constexpr uint32_t kBlack = 0xFF000000;

class PlayFieldEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetBoardStatics(); }
    void TearDown() override { ResetBoardStatics(); }

    // The level: two rows of pegs across the field under the launcher, walls at the sides.
    std::string WriteLevel()
    {
        std::vector<PhysObj*> objects;
        for (int col = 0; col < 15; ++col)
        {
            objects.push_back(NewPeg(static_cast<float>(45 + col * 40), 250));
            objects.push_back(NewPeg(static_cast<float>(65 + col * 40), 330));
        }
        objects.push_back(new Line(0, 0, 0, 560));
        objects.push_back(new Line(650, 560, 650, 0));
        const std::vector<uint8_t> bytes = LevelBytes(objects);
        const std::string path = mLevels.Path() + "/_play.dat";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The landscape pixel of the centre of a board object.
    static uint32_t ObjectPixel(GameDriver& game, const Board& board, const PhysObj& obj)
    {
        const TRect<int> play = board.GetScreenPlayRect();
        const int x = board.mX + play.mX + static_cast<int>(BoardToScreen(obj.GetXPos()));
        const int y = board.mY + play.mY + 1 + static_cast<int>(BoardToScreen(obj.GetYPos()));
        return game.Pixel(Coords::Landscape, x, y);
    }

    TempDir mHome{"e2e-home"};
    TempDir mLevels{"e2e-levels"};
};

TEST_F(PlayFieldEndToEndTest, AShotLightsPegsThatClearAfterIt)
{
    GameDriverOptions options;
    options.mBundleDir = DARADUVOV_BUNDLE_DIR;
    options.mHome = mHome.Path();
    GameDriver game(options);
    ASSERT_TRUE(game.Start()) << "no headless display";
    game.WaitForLoadingThread();
    ASSERT_TRUE(game.RunUntil([&] { return game.App().GetLoadingThreadProgress() >= 1.0; }, 5));
    game.Ticks(1);
    ASSERT_FALSE(game.App().mLoadingFailed);

    RegisterPhysicsClasses();
    DaraduvovApp& app = game.App();
    // The game's and the interface's pictures load with the screen that starts a game.
    for (const char* group : {"Game", "IP", "Dialog"})
    {
        ASSERT_TRUE(app.mResourceManager->LoadResources(group)) << group;
        // The loading screen has unpacked the dialog pictures already: unpacking again would make a
        // second set.
        const bool unpacked = std::string(group) == "Dialog" && IMAGE_DLG_RIGHT_ARROW_BUTTON != nullptr;
        ASSERT_TRUE(ExtractResourcesByName(app.mResourceManager.get(), group, !unpacked)) << group;
    }
    ASSERT_NE(IMAGE_BALLPEG1, nullptr);
    ASSERT_NE(IMAGE_INT_FIRE, nullptr);
    // The board leaves the screen before it goes, whatever the test's outcome.
    struct BoardOnScreen
    {
        BoardOnScreen(WidgetManager& manager, DaraduvovApp& app) : mManager(manager), mBoard(new Board(&app))
        {
            mManager.AddWidget(mBoard.get());
        }
        ~BoardOnScreen() { mManager.RemoveWidget(mBoard.get()); }
        WidgetManager& mManager;
        std::unique_ptr<Board> mBoard;
    } screen(*app.mWidgetManager, app);
    Board* board = screen.mBoard.get();
    ASSERT_TRUE(board->LoadLevel(WriteLevel()));
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_EQ(logic.mPegs.size(), 30u);
    logic.BeginTurn(false);
    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0; }, 300));

    std::map<PhysObj*, uint32_t> unlit;
    for (const SmartPtr<PhysObj>& peg : logic.mPegs)
    {
        unlit[peg.get()] = ObjectPixel(game, *board, *peg.get());
        EXPECT_NE(unlit[peg.get()], kBlack)
            << "a peg where the level puts it: " << peg->GetXPos() << ", " << peg->GetYPos();
    }

    game.Tap(Coords::Landscape, board->mX + BOARD_FIRE_BUTTON_X + 20, board->mY + BOARD_FIRE_BUTTON_Y + 20);
    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20)) << "the fire button shoots";
    ASSERT_TRUE(game.RunUntil([&] { return !logic.mHitPegs.empty(); }, 2000)) << "the ball hits a peg";
    const SmartPtr<PhysObj> lit = logic.mHitPegs.front();
    const uint32_t litPixel = ObjectPixel(game, *board, *lit.get());
    EXPECT_NE(litPixel, kBlack);
    EXPECT_NE(litPixel, unlit[lit.get()]) << "a lit peg changes its look";

    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_AIMING || logic.mState == LOGIC_LEVELDONE; },
                              20000));
    game.Ticks(100);
    EXPECT_TRUE(logic.mHitPegs.empty()) << "the lit pegs clear after the shot";
    EXPECT_EQ(ObjectPixel(game, *board, *lit.get()), kBlack) << "a cleared peg is gone";
    EXPECT_GT(logic.mScore[0], 0);
}

} // namespace
} // namespace Veze::Test
