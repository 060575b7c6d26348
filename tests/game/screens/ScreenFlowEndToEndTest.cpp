// End to end on the headless host: the player goes from the loading screen to the main menu, the
// level picker, a quick-play board and back, and into the adventure from the edition chooser;
// the slides are read back in pixels, the pages' resource groups come and go with them and the
// menu track is heard. Also the resource groups' corner cases, the dialog slides and a replay
// file opened from the browser.
#include "framework/app/PictureReadAhead.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/kit/AppBoard.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Pages.h"
#include "game/screens/ReplayFileDialog.h"
#include "tests/game/rules/ReplayFileBytes.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace Veze
{
namespace
{

using Veze::Test::Coords;
using Veze::Test::GameDriver;

class ScreenFlowEndToEndTest : public testing::Test
{
protected:
    ScreenFlowEndToEndTest() { DaraduvovApp::mGameLevelPack = 0; }
    ~ScreenFlowEndToEndTest() override { DaraduvovApp::mGameLevelPack = 0; }

    Veze::Test::GameDriverOptions Options(const Veze::Test::StandInBundleOptions& bundle = {})
    {
        Veze::Test::WriteStandInBundle(mBundle.Path(), bundle);
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle.Path();
        options.mHome = mHome.Path();
        return options;
    }

    // Starts the game, waits for the loading and makes Ann the current player; false when the
    // game could not start.
    static bool StartWithPlayer(GameDriver& game)
    {
        if (!game.Start())
            return false;
        game.WaitForLoadingThread();
        game.Ticks(2);
        DaraduvovApp& app = game.App();
        app.mCurPlayer = app.Profiles().AddProfile("Ann");
        return app.mCurPlayer != nullptr;
    }

    static bool Loaded(GameDriver& game, const char* group)
    {
        return game.App().mResourceManager->IsGroupLoaded(group);
    }

    Veze::Test::TempDir mBundle{"flow-bundle"};
    Veze::Test::TempDir mHome{"flow-home"};
};

TEST_F(ScreenFlowEndToEndTest, FromTheMenuToTheLevelPickerABoardAndBackAndIntoTheAdventure)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    const char* menuLook = app.mVovozeSkin ? "MainMenuVovoze" : "MainMenuGorvel";

    // The loading screen leaves to the left and the menu comes in from the right.
    Widget* loading = app.mLoadingScreen;
    app.ShowMainMenu();
    Widget* menu = app.mMainMenu;
    ASSERT_NE(menu, nullptr);
    game.Ticks(3);
    EXPECT_GT(menu->mX, 0);
    EXPECT_LT(loading->mX, 0);
    game.Ticks(6);
    EXPECT_EQ(menu->mX, 0);
    EXPECT_EQ(app.mCurMusicTrack, DaraduvovApp::kTrackMenu);
    EXPECT_GT(Veze::Test::Peak(game.RenderAudio(4410), 0), 0.0f) << "the menu track is heard";
    EXPECT_TRUE(Loaded(game, "MainMenuCommon"));
    EXPECT_TRUE(Loaded(game, menuLook));

    // The level picker pushes the menu off to the left: its colour comes in from the right edge.
    app.ShowLevelScreen(false, true, false);
    EXPECT_TRUE(Loaded(game, "MainMenuCommon")) << "the leaving menu still draws its pictures";
    EXPECT_TRUE(Loaded(game, menuLook));
    EXPECT_NE(IMAGE_MAINMENUCOMMON, nullptr);
    EXPECT_FALSE(Loaded(game, "Game"));
    EXPECT_TRUE(Loaded(game, "LevelSelect"));
    EXPECT_NE(IMAGE_LS_THUMBNAILS_GORVEL, nullptr) << "bound";
    Widget* picker = app.mLevelScreen;
    ASSERT_NE(picker, nullptr);
    game.Ticks(3);
    EXPECT_GT(picker->mX, 0) << "enters from the right";
    EXPECT_LT(menu->mX, 0) << "the menu is still leaving";
    game.Ticks(6);
    EXPECT_EQ(picker->mX, 0);
    EXPECT_FALSE(Loaded(game, "MainMenuCommon")) << "gone with the menu";
    EXPECT_FALSE(Loaded(game, menuLook));
    EXPECT_EQ(IMAGE_MAINMENUCOMMON, nullptr);

    // A quick-play board: the picker leaves, the board's groups come.
    app.mGameMode = GAMEMODE_QUICKPLAY;
    app.mCurStage = 4;
    app.mCurLevel = 2;
    app.ShowBoard({.mReset = true});
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mCurMusicTrack, 5) << "the level's track";
    EXPECT_FALSE(app.mMenuMusicOn);
    EXPECT_GT(Veze::Test::Peak(game.RenderAudio(4410), 0), 0.0f) << "the level track is heard";
    EXPECT_TRUE(Loaded(game, "Game"));
    EXPECT_TRUE(Loaded(game, "CharInGame"));
    EXPECT_TRUE(Loaded(game, "LevelSelect")) << "the leaving picker still draws its thumbnails";
    game.Ticks(3);
    EXPECT_GT(app.mBoard->mX, 0) << "enters from the right";
    EXPECT_NE(IMAGE_LS_THUMBNAILS_GORVEL, nullptr);
    game.Ticks(10);
    EXPECT_EQ(app.mBoard->mX, 0);
    EXPECT_FALSE(Loaded(game, "LevelSelect")) << "gone with the picker";

    // Back to the menu, which now comes in from the left; the board's groups go with the board.
    Widget* board = app.mBoard;
    app.ShowMainMenu();
    ASSERT_NE(app.mMainMenu, nullptr);
    game.Ticks(3);
    EXPECT_LT(app.mMainMenu->mX, 0);
    EXPECT_GT(board->mX, 0);
    game.Ticks(10);
    EXPECT_EQ(app.mMainMenu->mX, 0);
    EXPECT_FALSE(Loaded(game, "Game"));
    EXPECT_TRUE(Loaded(game, "MainMenuCommon"));

    // The second edition's adventure from the edition chooser: a new player sees the story first.
    app.StartGame(GAMEMODE_ADVENTURE_VOVOZE);
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, 1);
    EXPECT_EQ(app.mCurStage, 11);
    EXPECT_EQ(app.mCurLevel, 0);
    EXPECT_NE(app.mStoryScreen, nullptr);
    EXPECT_EQ(app.mMainMenu, nullptr);
    game.Ticks(10);
}

TEST_F(ScreenFlowEndToEndTest, PagesKeepTheGroupsTheyShareAndLoadThemOnce)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();

    app.LoadQuickplayResources();
    Image* bound = IMAGE_LS_THUMBNAILS_GORVEL;
    ASSERT_NE(bound, nullptr);
    IMAGE_LS_THUMBNAILS_GORVEL = nullptr;
    app.LoadQuickplayResources();
    EXPECT_EQ(IMAGE_LS_THUMBNAILS_GORVEL, nullptr) << "a loaded group is not bound again";
    IMAGE_LS_THUMBNAILS_GORVEL = bound;

    // The challenge picker keeps "LevelSelect" for itself.
    app.ShowTrophyScreen(true);
    app.UnloadQuickplayResources();
    EXPECT_TRUE(Loaded(game, "LevelSelect"));
    game.Ticks(10);

    // The story page keeps the characters of the board that leaves.
    app.mGameMode = GAMEMODE_QUICKPLAY;
    app.ShowBoard({.mReset = true});
    game.Ticks(10);
    app.ShowStoryScreen(StoryOpening::Story);
    app.LoadGameResources();
    game.Ticks(10);
    EXPECT_TRUE(Loaded(game, "CharInGame")) << "the board left them for the story";
    EXPECT_FALSE(Loaded(game, "Game"));
    app.UnloadGameResources();
    EXPECT_TRUE(Loaded(game, "CharInGame"));

    // A board that cannot start (a damaged saved game) gives way to a new menu at once, while
    // the old menu is still sliding off: the old one leaves the new one its pictures.
    app.ShowMainMenu();
    game.Ticks(10);
    Widget* oldMenu = app.mMainMenu;
    app.ShowBoard({.mResumed = true});
    app.ShowMainMenu();
    ASSERT_NE(app.mMainMenu, oldMenu);
    game.Ticks(15);
    EXPECT_TRUE(Loaded(game, "MainMenuCommon"));
    EXPECT_TRUE(Loaded(game, app.mVovozeSkin ? "MainMenuVovoze" : "MainMenuGorvel"));
    EXPECT_NE(IMAGE_MAINMENUCOMMON, nullptr) << "bound";
    EXPECT_NE(app.mVovozeSkin ? IMAGE_MAINMENUVOVOZE : IMAGE_MAINMENU, nullptr) << "bound";

    // Either picker keeps its thumbnails while it slides off to the menu, without reading them
    // again for its last frames (a handle cleared here stays cleared until the group goes), and
    // lets them go when it has left.
    for (bool challenge : {false, true})
    {
        SCOPED_TRACE(challenge ? "challenge picker" : "level picker");
        if (challenge)
            app.ShowTrophyScreen(true);
        else
            app.ShowLevelScreen(false, true, false);
        game.Ticks(10);
        ASSERT_TRUE(Loaded(game, "LevelSelect"));
        IMAGE_LS_THUMBNAILS_GORVEL = nullptr;
        app.ShowMainMenu();
        game.Ticks(3);
        EXPECT_TRUE(Loaded(game, "LevelSelect"));
        EXPECT_EQ(IMAGE_LS_THUMBNAILS_GORVEL, nullptr) << "read again";
        EXPECT_NE(IMAGE_LS_THUMBNAILS_VOVOZE, nullptr);
        game.Ticks(10);
        EXPECT_FALSE(Loaded(game, "LevelSelect"));
        EXPECT_EQ(IMAGE_LS_THUMBNAILS_VOVOZE, nullptr);
    }
}

TEST_F(ScreenFlowEndToEndTest, TheMenuOpensTheLevelPickerWhenAWorkerHasReadItsThumbnails)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    app.mGameMode = GAMEMODE_QUICKPLAY;
    app.ShowMainMenu();
    game.Ticks(10);
    ASSERT_FALSE(Loaded(game, "LevelSelect"));
    const std::vector<PictureFile> thumbnails = app.mResourceManager->GetUnloadedImageFiles("LevelSelect");
    ASSERT_FALSE(thumbnails.empty());
    // A picture still held read ahead: not taken by the picker, or not released.
    auto heldAhead = [&app](const PictureFile& file)
    { return std::unique_ptr<DDImage>(app.mPictureReadAhead->Take(file.mPath, file.mFormat)) != nullptr; };

    // The tap leaves the menu up while the worker reads; the picker then takes what it read.
    app.OpenLevelScreenFromMenu();
    EXPECT_EQ(app.mLevelScreen, nullptr);
    EXPECT_FALSE(Loaded(game, "LevelSelect"));
    app.OpenLevelScreenFromMenu();
    app.mPictureReadAhead->Wait();
    game.Ticks(1);
    ASSERT_NE(app.mLevelScreen, nullptr);
    EXPECT_EQ(app.mMainMenu, nullptr);
    EXPECT_TRUE(Loaded(game, "LevelSelect"));
    EXPECT_NE(IMAGE_LS_THUMBNAILS_GORVEL, nullptr);
    for (const PictureFile& file : thumbnails)
        EXPECT_FALSE(heldAhead(file)) << file.mPath;
    game.Ticks(10);
    app.ShowMainMenu();
    game.Ticks(15);
    ASSERT_FALSE(Loaded(game, "LevelSelect"));

    // A question that comes up over the menu first: no picker behind it, nothing kept.
    app.OpenLevelScreenFromMenu();
    app.DoDialog(MainMenu::kLockedDialogId, true, VezeString(L"Locked"), VezeString(L"Not yet."),
                 VezeString(), 1);
    app.mPictureReadAhead->Wait();
    game.Ticks(3);
    EXPECT_EQ(app.mLevelScreen, nullptr);
    EXPECT_FALSE(Loaded(game, "LevelSelect"));
    for (const PictureFile& file : thumbnails)
        EXPECT_FALSE(heldAhead(file)) << file.mPath;
}

TEST_F(ScreenFlowEndToEndTest, TheEditionChoiceReadsTheStoryPicturesAheadAndReleasesThemWhenLeft)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    ResourceManager& resources = *app.mResourceManager;
    int members = 0;
    std::string picture;
    for (const ResourceGroupInfo& group : gResourceGroups)
    {
        const bool read = std::strcmp(group.mName, "CharSelect") == 0 ||
                          std::strcmp(group.mName, "CharInGame") == 0 ||
                          std::strcmp(group.mName, "Game") == 0;
        if (!read)
            continue;
        members += static_cast<int>(group.mMembers.size());
        for (const ResourceGroupMember& member : group.mMembers)
            if (picture.empty() && member.mKind == ResourceKind::Atlas &&
                std::strcmp(group.mName, "Game") != 0)
                picture = GetStringIdById(member.mId);
    }
    ASSERT_FALSE(picture.empty());
    app.mCurPlayer->SetmNeedShowStory(true);

    // Decoded ahead by a worker, made into a texture one a frame, but neither marked loaded nor
    // bound; turning back releases them.
    app.ShowGameSelectDialog(GAMESELECT_ADVENTURE);
    for (int frame = 0; frame < members + 6; ++frame)
    {
        app.mPictureReadAhead->Wait();
        game.Ticks(3);
    }
    EXPECT_NO_THROW(resources.GetAtlasThrow(picture));
    EXPECT_FALSE(Loaded(game, "CharSelect"));
    app.FinishGameSelectDialog();
    EXPECT_THROW(resources.GetAtlasThrow(picture), ResourceManagerException);
    game.Ticks(10);

    // Chosen half-way, the story page loads the rest and binds the group.
    app.ShowGameSelectDialog(GAMESELECT_ADVENTURE);
    game.Ticks(4);
    app.KillDialog(GameSelectDialog::kDialogId);
    app.StartAdventureGame(GAMEMODE_ADVENTURE);
    EXPECT_TRUE(Loaded(game, "CharSelect"));
    EXPECT_TRUE(Loaded(game, "CharInGame"));
    EXPECT_NO_THROW(resources.GetAtlasThrow(picture));
    game.Ticks(3 * members + 6);
    EXPECT_FALSE(Loaded(game, "Game")) << "the board marks its own group";
}

// The atlas of GROUP's members, by its name.
std::string AtlasOf(const std::string& group)
{
    for (const ResourceGroupInfo& info : gResourceGroups)
        for (const ResourceGroupMember& member : info.mMembers)
            if (group == info.mName && member.mKind == ResourceKind::Atlas)
                return GetStringIdById(member.mId);
    return {};
}

TEST_F(ScreenFlowEndToEndTest, TheStoryPageReadsTheBoardSkinAheadForTheBoardToTake)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    ResourceManager& resources = *app.mResourceManager;
    PlayerInfo& player = *app.mCurPlayer;
    // Into the story page from the edition choice, and the pictures read ahead.
    player.SetmNeedShowStory(true);
    app.ShowGameSelectDialog(GAMESELECT_ADVENTURE);
    app.KillDialog(GameSelectDialog::kDialogId);
    app.StartAdventureGame(GAMEMODE_ADVENTURE);
    for (int frame = 0; frame < 60; ++frame)
    {
        app.mPictureReadAhead->Wait();
        game.Ticks(3);
    }
    ASSERT_NE(app.mStoryScreen, nullptr);
    const std::string skin = InterfaceMgr::SkinGroup(Board::AdventureCharacter(player, 0, app.mCurStage));
    const std::string atlas = AtlasOf(skin);
    ASSERT_FALSE(atlas.empty());
    const DDImage* read = resources.GetAtlasThrow(atlas);
    EXPECT_FALSE(Loaded(game, skin.c_str()));
    app.ShowBoard({.mReset = true});
    EXPECT_TRUE(Loaded(game, skin.c_str()));
    EXPECT_EQ(static_cast<DDImage*>(resources.GetAtlasThrow(atlas)), read)
        << "the texture read ahead, not a second";
    game.Ticks(10);
}

// Every way into a board reads the skin its board starts with while the page before it is up:
// the tap that makes the board finds the texture read and only marks the group.
TEST_F(ScreenFlowEndToEndTest, EveryWayIntoABoardReadsItsSkinAhead)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    ResourceManager& resources = *app.mResourceManager;
    PlayerInfo& player = *app.mCurPlayer;
    player.SetmNeedShowStory(false);
    player.mSelCharacters[0] = 4;
    const struct
    {
        const char* mWay;
        GameMode mMode;
        int mCharacter;
        void (*mOpen)(DaraduvovApp&);
        void (*mTap)(DaraduvovApp&);
    } ways[] = {
        {"edition choice, first edition", GAMEMODE_ADVENTURE, Board::EditionCharacter(player, 0),
         [](DaraduvovApp& a) { a.ShowGameSelectDialog(GAMESELECT_ADVENTURE); },
         [](DaraduvovApp& a)
         {
             a.KillDialog(GameSelectDialog::kDialogId);
             a.StartAdventureGame(GAMEMODE_ADVENTURE);
         }},
        {"edition choice, second edition", GAMEMODE_ADVENTURE_VOVOZE, Board::EditionCharacter(player, 1),
         [](DaraduvovApp& a) { a.ShowGameSelectDialog(GAMESELECT_ADVENTURE); },
         [](DaraduvovApp& a)
         {
             a.KillDialog(GameSelectDialog::kDialogId);
             // Past the second edition's story page.
             a.SetLevelPack(1);
             a.mCurPlayer->SetmNeedShowStory(false);
             a.StartAdventureGame(GAMEMODE_ADVENTURE_VOVOZE);
         }},
        {"level picker, quick play", GAMEMODE_QUICKPLAY, 4,
         [](DaraduvovApp& a) { a.ShowLevelScreen(false, true, false); },
         [](DaraduvovApp& a) { a.ShowBoard({.mReset = true}); }},
        {"level picker, duel", GAMEMODE_DUEL, 4,
         [](DaraduvovApp& a) { a.ShowLevelScreen(false, true, false); },
         [](DaraduvovApp& a) { a.ShowBoard({.mReset = true}); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.mWay);
        app.ShowMainMenu();
        game.Ticks(10);
        app.mGameMode = way.mMode;
        way.mOpen(app);
        for (int frame = 0; frame < 60; ++frame)
        {
            app.mPictureReadAhead->Wait();
            game.Ticks(3);
        }
        // The board takes the character's number modulo its table's size.
        const std::string skin =
            InterfaceMgr::SkinGroup(way.mCharacter % static_cast<int>(app.Characters().mCharacters.size()));
        const std::string atlas = AtlasOf(skin);
        ASSERT_FALSE(atlas.empty());
        EXPECT_FALSE(Loaded(game, skin.c_str()));
        const DDImage* read = nullptr;
        EXPECT_NO_THROW(read = resources.GetAtlasThrow(atlas)) << "read before the tap";
        way.mTap(app);
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_TRUE(Loaded(game, skin.c_str()));
        EXPECT_EQ(static_cast<DDImage*>(resources.GetAtlasThrow(atlas)), read) << "the texture read ahead";
        game.Ticks(10);
    }
    // Back at the menu, nothing read ahead is kept for a board that is not coming.
    app.mGameMode = GAMEMODE_QUICKPLAY;
    player.mSelCharacters[0] = 6;
    app.ShowLevelScreen(false, true, false);
    game.Ticks(30);
    app.ShowMainMenu();
    game.Ticks(10);
    EXPECT_TRUE(app.mPrefetchSkins.empty());
    EXPECT_THROW(resources.GetAtlasThrow(AtlasOf(InterfaceMgr::SkinGroup(6))), ResourceManagerException);
}

// Frames with the worker's reading waited for, enough for a page's groups to be read ahead.
void ReadAheadFrames(GameDriver& game)
{
    for (int frame = 0; frame < 60; ++frame)
    {
        game.App().mPictureReadAhead->Wait();
        game.Ticks(3);
    }
}

// The pages that unload the main menu's groups read them ahead while they are up: the menu coming
// back finds their textures read and only marks and binds the groups. A board that comes instead
// releases them.
TEST_F(ScreenFlowEndToEndTest, PagesThatLeaveTheMenuReadItsGroupsAheadForItsReturn)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    ResourceManager& resources = *app.mResourceManager;
    const char* const groups[] = {"MainMenuCommon", app.mVovozeSkin ? "MainMenuVovoze" : "MainMenuGorvel"};
    const std::string atlases[] = {AtlasOf(groups[0]), AtlasOf(groups[1])};
    ASSERT_FALSE(atlases[0].empty());
    ASSERT_FALSE(atlases[1].empty());
    const struct
    {
        const char* mWay;
        void (*mOpen)(DaraduvovApp&);
    } ways[] = {
        {"level picker", [](DaraduvovApp& a) { a.ShowLevelScreen(false, true, false); }},
        {"challenge picker", [](DaraduvovApp& a) { a.ShowTrophyScreen(true); }},
        {"replay browser", [](DaraduvovApp& a) { a.ViewReplays(); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.mWay);
        app.mGameMode = GAMEMODE_QUICKPLAY;
        app.ShowMainMenu();
        game.Ticks(15);
        ASSERT_TRUE(Loaded(game, groups[0]));
        way.mOpen(app);
        // The menu slides off and is deleted meanwhile.
        ReadAheadFrames(game);
        const DDImage* read[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_FALSE(Loaded(game, groups[i]));
            EXPECT_NO_THROW(read[i] = resources.GetAtlasThrow(atlases[i])) << atlases[i] << " read ahead";
        }
        EXPECT_EQ(IMAGE_MAINMENUCOMMON, nullptr) << "not bound before the menu comes";
        app.ShowMainMenu();
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_TRUE(Loaded(game, groups[i]));
            EXPECT_EQ(static_cast<DDImage*>(resources.GetAtlasThrow(atlases[i])), read[i])
                << atlases[i] << ": the texture read ahead, not a second";
        }
        EXPECT_NE(IMAGE_MAINMENUCOMMON, nullptr) << "bound";
        game.Ticks(15);
    }

    // A board from the picker: the menu's pictures read ahead go with the picker.
    app.ShowLevelScreen(false, true, false);
    ReadAheadFrames(game);
    ASSERT_NO_THROW(resources.GetAtlasThrow(atlases[0]));
    app.ShowBoard({.mReset = true});
    for (const std::string& atlas : atlases)
        EXPECT_THROW(resources.GetAtlasThrow(atlas), ResourceManagerException) << atlas;
    EXPECT_FALSE(Loaded(game, groups[0]));
    game.Ticks(10);
}

// The options dialog, which opens the help, reads the help's pictures ahead: the tap on Help
// finds them read and only marks and binds the group; the dialog closed without the help
// releases them.
TEST_F(ScreenFlowEndToEndTest, TheOptionsReadTheHelpAheadAndReleaseItWhenClosedWithoutIt)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    ResourceManager& resources = *app.mResourceManager;
    const std::string icons = "IMAGE_HELP_ICONS";
    app.ShowMainMenu();
    game.Ticks(15);
    ASSERT_FALSE(Loaded(game, "Help"));
    ASSERT_THROW(resources.GetImageThrow(icons), ResourceManagerException);

    app.DoOptionsDialog();
    ReadAheadFrames(game);
    EXPECT_FALSE(Loaded(game, "Help"));
    const DDImage* read = nullptr;
    EXPECT_NO_THROW(read = resources.GetImageThrow(icons)) << "read ahead";
    EXPECT_EQ(IMAGE_HELP_ICONS, nullptr) << "not bound before the help comes";
    app.ShowHelpScreen(false, false);
    app.FinishOptionsDialog(true, true);
    EXPECT_TRUE(Loaded(game, "Help"));
    EXPECT_EQ(static_cast<DDImage*>(resources.GetImageThrow(icons)), read) << "the picture read ahead";
    EXPECT_NE(IMAGE_HELP_ICONS, nullptr) << "bound";
    game.Ticks(15);
    app.EndHelpScreen();
    game.Ticks(15);
    EXPECT_FALSE(Loaded(game, "Help")) << "the help takes its pictures with it";

    // Closed without the help, the options take what they read with them.
    app.DoOptionsDialog();
    ReadAheadFrames(game);
    ASSERT_NO_THROW(resources.GetImageThrow(icons));
    app.FinishOptionsDialog(true, true);
    EXPECT_THROW(resources.GetImageThrow(icons), ResourceManagerException);
    EXPECT_FALSE(Loaded(game, "Help"));
    game.Ticks(15);
}

// The trophies' edition choice reads both editions' pages ahead: the page chosen finds its
// pictures read, the other's are released, and turning back releases both.
TEST_F(ScreenFlowEndToEndTest, TheTrophiesChoiceReadsBothPagesAheadAndKeepsTheChosenOne)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    ResourceManager& resources = *app.mResourceManager;
    const char* const groups[] = {"TrophyRoom", "TrophyRoomVovoze"};
    const std::string atlases[] = {AtlasOf(groups[0]), AtlasOf(groups[1])};
    ASSERT_FALSE(atlases[0].empty());
    ASSERT_FALSE(atlases[1].empty());
    auto choice = [&app, &game]
    {
        // The page before has gone with its group.
        app.ShowMainMenu();
        game.Ticks(15);
        app.ShowGameSelectDialog(GAMESELECT_TROPHIES);
        return dynamic_cast<GameSelectDialog*>(app.GetDialog(GameSelectDialog::kDialogId));
    };
    // The first edition's trophy room, the second's progress page.
    for (int pack : {0, 1})
    {
        SCOPED_TRACE(groups[pack]);
        GameSelectDialog* dialog = choice();
        ASSERT_NE(dialog, nullptr);
        ReadAheadFrames(game);
        const DDImage* read = nullptr;
        EXPECT_NO_THROW(read = resources.GetAtlasThrow(atlases[pack])) << "read ahead";
        EXPECT_NO_THROW(resources.GetAtlasThrow(atlases[1 - pack])) << "read ahead";
        EXPECT_FALSE(Loaded(game, groups[pack]));
        dialog->ButtonDepress(pack == 0 ? GameSelectDialog::kFirstEditionId
                                        : GameSelectDialog::kSecondEditionId);
        EXPECT_NE(pack == 0 ? app.mTrophyRoom : app.mProgressScreen, nullptr);
        EXPECT_TRUE(Loaded(game, groups[pack]));
        EXPECT_EQ(static_cast<DDImage*>(resources.GetAtlasThrow(atlases[pack])), read)
            << "the texture read ahead";
        EXPECT_THROW(resources.GetAtlasThrow(atlases[1 - pack]), ResourceManagerException)
            << "the other released";
        game.Ticks(10);
    }

    // Back to the menu from the choice.
    GameSelectDialog* dialog = choice();
    ASSERT_NE(dialog, nullptr);
    ReadAheadFrames(game);
    ASSERT_NO_THROW(resources.GetAtlasThrow(atlases[0]));
    dialog->ButtonDepress(Dialog::ID_YES);
    for (const std::string& atlas : atlases)
        EXPECT_THROW(resources.GetAtlasThrow(atlas), ResourceManagerException) << atlas;
    game.Ticks(10);
}

TEST_F(ScreenFlowEndToEndTest, AMissingGroupIsReportedForTheLoadAndTheBinding)
{
    Veze::Test::StandInBundleOptions bundle;
    bundle.mBrokenGroup = "CharSelect";
    GameDriver game(Options(bundle));
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    testing::internal::CaptureStdout();
    app.LoadCharSelectResources();
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string error = app.mResourceManager->GetErrorText();
    ASSERT_FALSE(error.empty());
    size_t reports = 0;
    for (size_t at = output.find(error); at != std::string::npos; at = output.find(error, at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u) << output;
    game.Ticks(1);
}

TEST_F(ScreenFlowEndToEndTest, DialogsSlideFromAboveAndGoByTheirId)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    app.ShowMainMenu();
    game.Ticks(10);

    Dialog* message = app.DoDialogScroll(30, true, L"Head", L"Lines", L"OK", 3);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->mWidth, 840);
    EXPECT_EQ(message->mX, (1024 - 840) / 2);
    EXPECT_TRUE(static_cast<ZozuvaDialog*>(message)->IsScrolling());
    game.Ticks(20);

    Dialog* second = app.DoDialogScroll(30, true, L"Again", L"", L"OK", 3);
    EXPECT_EQ(app.GetDialog(30), second);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(message)) << "the first went at once, without a slide";

    app.DoScrollOff(31);
    EXPECT_EQ(app.GetDialog(30), second);
    app.DoScrollOff(30);
    EXPECT_EQ(app.GetDialog(30), nullptr) << "detached while it slides off";
    EXPECT_TRUE(app.mWidgetManager->HasWidget(second));
    game.Ticks(60);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(second));

    app.DoCreateUserDialog();
    auto* create = dynamic_cast<ZozuvaDialog*>(app.GetDialog(DaraduvovApp::kCreateUserDialogId));
    ASSERT_NE(create, nullptr);
    game.Ticks(2);
    EXPECT_LT(create->mY, create->mScrollTargetY) << "comes down from above";
    game.Ticks(60);
}

TEST_F(ScreenFlowEndToEndTest, AReplayFileIsOpenedFromTheBrowserOnlyInsideTheReplaysFolder)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    app.ShowMainMenu();
    game.Ticks(10);

    const std::filesystem::path replays = std::filesystem::path(mHome.Path()) / "documents/userdata/replays";
    std::filesystem::create_directories(replays);
    std::ofstream(replays / "Replay1000.gvr") << "replay";
    app.ViewReplays();
    Dialog* browser = app.GetDialog(kReplayFileDialogId);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(app.mGameMode, GAMEMODE_REPLAY);
    EXPECT_TRUE(Loaded(game, "LevelSelect"));
    EXPECT_FALSE(Loaded(game, "MainMenuCommon"));
    game.Ticks(5);

    app.mReplayFileName = (replays / "Replay1000.gvr").string();
    app.ShowReplay(false);
    EXPECT_EQ(app.GetDialog(kReplayFileDialogId), nullptr) << "the browser made way";
    // The board has no reader for the file yet: it cannot be played and the menu comes back.
    EXPECT_NE(app.mMainMenu, nullptr);
    game.Ticks(20);
}

// Replay files that hold no shot, or whose shot runs past the file's end: Play shows "File Error"
// over the browser, its selection kept, no board comes up, and the list is used on after it.
TEST_F(ScreenFlowEndToEndTest, AReplayFileWithNoWholeShotIsAFileErrorOverTheBrowser)
{
    GameDriver game(Options());
    ASSERT_TRUE(StartWithPlayer(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    app.ShowMainMenu();
    game.Ticks(10);

    const std::filesystem::path replays = std::filesystem::path(mHome.Path()) / "documents/userdata/replays";
    std::filesystem::create_directories(replays);
    Veze::Test::ReplayBytes noShot;
    noShot.mShotCount = 0;
    noShot.mTime = 2000;
    Veze::Test::ReplayBytes cut;
    cut.mShotLengthExtra = 10;
    cut.mTime = 1000;
    for (const auto& [name, replay] :
         {std::make_pair("Replay1.gvr", noShot), std::make_pair("Replay2.gvr", cut)})
    {
        const std::vector<uint8_t> bytes = replay.Bytes();
        std::ofstream(replays / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    app.ViewReplays();
    auto* browser = dynamic_cast<ReplayFileDialog*>(app.GetDialog(kReplayFileDialogId));
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !browser->IsScrolling(); }, 100));
    ReplayThumbnailsWidget& list = *browser->mThumbnails;
    ASSERT_EQ(list.mFiles.size(), 2u);

    for (int row = 1; row >= 0; --row)
    {
        SCOPED_TRACE(row);
        const TRect<int> rect = list.GetRowRect(row);
        const TPoint<int> at = list.GetAbsPos();
        game.Tap(Coords::Landscape, at.mX + rect.mX + rect.mWidth / 2, at.mY + rect.mY + rect.mHeight / 2);
        ASSERT_EQ(list.mSelIndex, row);
        game.TapWidget(*browser->mYesButton);
        auto* error = dynamic_cast<ZozuvaDialog*>(app.GetDialog(ReplayFileDialog::kOpenErrorDialogId));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->mHeader, L"File Error");
        ASSERT_TRUE(game.RunUntil([&] { return !error->IsScrolling(); }, 100));
        game.Ticks(200);
        EXPECT_EQ(app.GetDialog(kReplayFileDialogId), browser);
        EXPECT_EQ(list.mSelIndex, row);
        ASSERT_NE(app.mBoard, nullptr) << "made for playing, and kept for the next try";
        EXPECT_FALSE(app.mBoard->mVisible);
        const auto* board = dynamic_cast<Board*>(app.mBoard);
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->mLogicMgr->mReplayRunning);
        EXPECT_TRUE(board->mBalls.empty());
        game.TapWidget(*error->mYesButton);
        ASSERT_TRUE(game.RunUntil(
            [&] { return app.GetDialog(ReplayFileDialog::kOpenErrorDialogId) == nullptr; }, 100));
    }
    // The list answers after it: Main Menu leads back.
    game.Ticks(30);
    game.TapWidget(*browser->mNoButton);
    ASSERT_TRUE(game.RunUntil([&] { return app.mMainMenu != nullptr; }, 100));
    EXPECT_EQ(app.GetDialog(kReplayFileDialogId), nullptr);
    game.Ticks(30);
}

} // namespace
} // namespace Veze
