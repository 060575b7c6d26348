// Shared set-up of the play-field tests: a board in a widget manager over a temporary bundle,
// an application that records the dialogs asked for, level files written with the board
// objects' own records, and ticking.
#pragma once

#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/kit/SoundRecorders.h"
#include "tests/support/BaseLevelFiles.h"

#include "framework/data/DataWriter.h"
#include "framework/platform/host/HostServices.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/board/Hole.h"
#include "game/board/Line.h"
#include "game/board/Mover.h"
#include "game/board/PhysicsClasses.h"
#include "game/board/Poly.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Veze::Test
{

class RecordingApp : public DaraduvovApp
{
public:
    struct DialogCall
    {
        int mId;
        std::wstring mHeader;
        std::wstring mLines;
    };
    Dialog* DoDialogScroll(int id, bool, const std::wstring& header, const std::wstring& lines,
                           const std::wstring&, int) override
    {
        mDialogs.push_back({id, header, lines});
        return nullptr;
    }
    // The replay list opened; counted.
    void DoReplayFileDialog(bool) override { ++mReplayBrowsers; }
    std::vector<DialogCall> mDialogs;
    int mReplayBrowsers = 0;

    // The pages the board leads to, written down in place of being shown.
    void ShowStoryScreen(StoryOpening opening) override
    {
        mScreens.push_back(opening == StoryOpening::Ending ? "story ending" : "story");
    }
    void ShowTrophyScreen(bool fromMainMenu) override
    {
        mScreens.push_back(fromMainMenu ? "challenges from menu" : "challenges");
    }
    std::vector<std::string> mScreens;
};

// A round zid at (x, y).
inline PhysObj* NewPeg(float x, float y)
{
    Ball* peg = new Ball(true);
    peg->SetPos(x, y);
    peg->SetIsZid(true);
    return peg;
}

// A hole at (x, y) that lets balls out by a new hole of its own at (exitX, exitY), which stands on
// no list and names itself as its own way out.
inline PhysObj* NewHoleLeavingByALoop(float x, float y, float exitX, float exitY)
{
    Hole* hole = new Hole();
    hole->SetPos(x, y);
    Hole* exit = new Hole();
    exit->SetPos(exitX, exitY);
    exit->mExitObj = exit;
    hole->mExitObj = exit;
    return hole;
}

// A peg at (x, y) on a circling path around (centreX, 100), which places it every tick.
inline PhysObj* NewPegOnAPathAround(float x, float y, float centreX)
{
    PhysObj* peg = NewPeg(x, y);
    Mover* path = new Mover();
    path->mType = 1;
    path->mCenter = {centreX, 100};
    path->mPos = {x, y};
    path->mRadius = 20;
    peg->mMover = path;
    return peg;
}

// A 100 by 40 block at (x, y) whose second outline point lies POINTX across from its centre.
inline PhysObj* NewBlockWithAPointAt(float x, float y, float pointX)
{
    Poly* block = new Poly();
    block->InitFromRect(x, y, 100, 40);
    block->mPoints.at(1).x = pointX;
    return block;
}

// The hole of OBJECTS that lets balls out by a hole naming itself, or null.
inline const Hole* FindHoleLeavingByALoop(const std::list<SmartPtr<PhysObj>>& objects)
{
    for (const SmartPtr<PhysObj>& obj : objects)
    {
        const Hole* hole = dynamic_cast<const Hole*>(obj.get());
        const Hole* exit = hole != nullptr ? dynamic_cast<const Hole*>(hole->mExitObj.get()) : nullptr;
        if (exit != nullptr && exit->mExitObj.get() == exit)
            return hole;
    }
    return nullptr;
}

// The bytes of a level file holding OBJECTS.
inline std::vector<uint8_t> LevelBytes(const std::vector<PhysObj*>& objects, int version = 87)
{
    return LevelFileBytes(objects, version);
}

// Pegs in rows below the launcher, walls at both sides and nothing below: a ball leaves at the
// bottom.
inline std::vector<PhysObj*> PegField(int rows, int cols)
{
    std::vector<PhysObj*> objects;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            objects.push_back(NewPeg(static_cast<float>(165 + col * 40 + (row % 2) * 20),
                                     static_cast<float>(150 + row * 40)));
    objects.push_back(new Line(0, 0, 0, 560));
    objects.push_back(new Line(650, 560, 650, 0));
    return objects;
}

class BoardFixture : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        RegisterPhysicsClasses();
        gCommonMTRand.SRand(1234);
        mSavedHeight = gPhysicalDisplayHeight;
        gPhysicalDisplayHeight = 768;
        mDir = std::filesystem::temp_directory_path() /
               ("board_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mDir / "levels");
        mSavedBundleDir = GetHostServices().mBundleDir;
        GetHostServices().mBundleDir = mDir.string() + "/";
        int id = 100;
        for (int* sound :
             {&SOUND_PEGHIT, &SOUND_PEGHIT2, &SOUND_PEGHIT3, &SOUND_PEGHIT_HIGH, &SOUND_EXTRABALL,
              &SOUND_EXTRABALL2, &SOUND_EXTRABALL3, &SOUND_PEGPOP, &SOUND_CANNONSHOT, &SOUND_COINSPIN})
            *sound = id++;
        mApp.mSoundManager = std::make_unique<RecordingSounds>();
        mManager = std::make_unique<WidgetManager>(nullptr);
        mBoard = std::make_unique<Board>(BoardRoles::Of(mApp));
        mManager->AddWidget(mBoard.get());
    }
    void TearDown() override
    {
        mManager->RemoveWidget(mBoard.get());
        mBoard.reset();
        mManager.reset();
        GetHostServices().mBundleDir = mSavedBundleDir;
        gPhysicalDisplayHeight = mSavedHeight;
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
        BoardTest::TearDown();
    }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (mDir / "levels" / (name + ".dat")).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            mBoard->Update();
    }

    // Ticks until the rules reach STATE, at most LIMIT ticks; true when they did.
    bool TickUntil(LogicState state, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (mBoard->mLogicMgr->mState == state)
                return true;
            Tick();
        }
        return mBoard->mLogicMgr->mState == state;
    }

    // Presses and releases the fire button.
    void Fire()
    {
        mBoard->ButtonPress(2);
        mBoard->ButtonDepress(2);
    }

    LogicMgr& Logic() { return *mBoard->mLogicMgr; }

    struct PlayedSound
    {
        int mId;
        double mPitch;
    };
    // The one-shot sounds played through the application's sound manager, in order, with the
    // pitch each was played at.
    std::vector<PlayedSound> PlayedSounds() const
    {
        std::vector<PlayedSound> played;
        PlayedSound current{0, 0};
        for (const std::string& line : static_cast<RecordingSounds&>(*mApp.mSoundManager).mLog)
        {
            if (line.rfind("get ", 0) == 0)
                current = {std::stoi(line.substr(4)), 0};
            else if (line.rfind("pitch ", 0) == 0)
                current.mPitch = std::stod(line.substr(6));
            else if (line.rfind("play ", 0) == 0 && line.find(" loop") == std::string::npos)
                played.push_back(current);
        }
        return played;
    }

    RecordingApp mApp;
    std::unique_ptr<WidgetManager> mManager;
    std::unique_ptr<Board> mBoard;
    std::filesystem::path mDir;
    std::string mSavedBundleDir;
    int mSavedHeight = 768;
};

} // namespace Veze::Test
