// Shared set-up of the saved-game and replay tests: a board over a level of pegs, a player with
// a temporary documents folder, the board record written and read, a fresh board in place of the
// old one, and shots played by a script of launcher angles.
#pragma once

#include "tests/game/rules/BoardFixture.h"
#include "tests/support/ScopedHome.h"

#include "framework/data/Buffer.h"
#include "game/data/PlayerInfo.h"

#include <limits>
#include <optional>

namespace Veze::Test
{

constexpr float kSaveDeg = 3.1415927f / 180.0f;

class SaveFixture : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        mPlayer.mId = 3;
        mApp.mCurPlayer = &mPlayer;
    }
    void TearDown() override
    {
        mApp.mCurPlayer = nullptr;
        BoardFixture::TearDown();
    }

    // What WRITE (a record or a sync point of the board) gives while the board's list holds OBJ
    // too, as no level file would give it the object; OBJ goes again after.
    template <class Write> auto WrittenWith(PhysObj* obj, Write&& write)
    {
        mBoard->mObjects.emplace_back(obj);
        auto written = write();
        mBoard->mObjects.pop_back();
        return written;
    }

    // The objects a damaged saved game or replay would put at a place that is no number: a peg of
    // the list, and the way out of a hole at a place of its own, which only the hole holds.
    static PhysObj* NewObjectAtNoPlace(bool nested)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        if (!nested)
            return NewPeg(nan, 100);
        Hole* hole = new Hole();
        hole->SetPos(200, 300);
        Hole* exit = new Hole();
        exit->SetPos(nan, 300);
        hole->mExitObj = exit;
        return hole;
    }

    // Loads a level of pegs and starts the first turn.
    void StartLevel(int rows = 6, int cols = 8)
    {
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(rows, cols)))));
        Logic().BeginTurn(false);
    }

    // The board record of BOARD at VERSION (0: the current one).
    static std::vector<uint8_t> Record(Board& board, int version = 0)
    {
        DataWriter writer;
        writer.OpenMemory(32);
        DataSync sync(writer);
        sync.SetVersion(version);
        board.SyncState(sync);
        return std::vector<uint8_t>(writer.GetDataPtr(), writer.GetDataPtr() + writer.GetDataLen());
    }

    // Reads BYTES into the board; throws what the record throws.
    void Read(const std::vector<uint8_t>& bytes)
    {
        DataReader reader;
        reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        DataSync sync(reader);
        mBoard->SyncState(sync);
    }

    // The board goes and a new one takes its place, as when the application opens a saved game.
    void NewBoard()
    {
        mManager->RemoveWidget(mBoard.get());
        mBoard.reset();
        mBoard = std::make_unique<Board>(BoardRoles::Of(mApp));
        mManager->AddWidget(mBoard.get());
    }

    // Resumes the saved game BYTES on the board as the application does: the replay button
    // offered, then the record read.
    bool LoadGame(const std::vector<uint8_t>& bytes)
    {
        Buffer buffer;
        buffer.SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
        mBoard->OfferReplayButton();
        return mBoard->LoadGame(buffer);
    }

    void WaitForLoadedLauncher()
    {
        for (int i = 0; i < 200 && (Logic().mState != LOGIC_AIMING || Logic().mGunLoadState != 0); ++i)
            Tick();
    }

    // Aims at ANGLE degrees and fires; the shot has begun when this returns.
    void FireAt(float degrees)
    {
        WaitForLoadedLauncher();
        Logic().SetGunAngle(degrees * kSaveDeg);
        Fire();
        ASSERT_TRUE(TickUntil(LOGIC_SHOT, 20));
    }

    // Ticks until the shot is over (the next turn aims or the level is done).
    void FinishShot()
    {
        for (int i = 0; i < 20000 && Logic().mState != LOGIC_AIMING && Logic().mState != LOGIC_LEVELDONE; ++i)
            Tick();
    }

    // Plays the script's shots, from the current state, to the end of the script or the level.
    void PlayScript(const std::vector<float>& angles)
    {
        FinishShot();
        for (float angle : angles)
        {
            if (Logic().mState == LOGIC_LEVELDONE)
                break;
            FireAt(angle);
            FinishShot();
        }
    }

    // The score and which pegs are gone, in peg order.
    std::pair<int, std::vector<bool>> Outcome()
    {
        std::vector<bool> gone;
        for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
            gone.push_back(peg->mZidInfo->mHit || !peg->mVisible);
        return {Logic().mScore[0], gone};
    }

    ScopedHome mHome;
    PlayerInfo mPlayer;
};

} // namespace Veze::Test
