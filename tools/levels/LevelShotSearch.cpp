// Playing a level with a shot search, and the angle sweep.
#include "tools/levels/LevelShotSearch.h"

#include "framework/widgets/WidgetManager.h"
#include "game/board/Gun.h"
#include "game/board/PhysObj.h"
#include "game/board/PhysicsClasses.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"
#include "tools/levels/LevelFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Veze::Levels
{
namespace
{

constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr int kShotTickLimit = 6000;
// The launcher's range in degrees, straight down being 270.
constexpr float kLowest = 186;
constexpr float kHighest = 354;

// A board in a widget manager of its own, as the game holds it.
struct PlayField
{
    explicit PlayField(DaraduvovApp* app) : mManager(nullptr), mBoard(std::make_unique<Board>(app))
    {
        mManager.AddWidget(mBoard.get());
    }
    ~PlayField() { mManager.RemoveWidget(mBoard.get()); }
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    LogicMgr& Logic() { return *mBoard->mLogicMgr; }
    bool TickUntil(LogicState state, int limit)
    {
        for (int i = 0; i < limit && Logic().mState != state; ++i)
            mBoard->Update();
        return Logic().mState == state;
    }
    // Fires at the angle once the launcher is loaded; false when the shot did not start.
    bool Fire(float angle)
    {
        for (int i = 0; i < 200 && Logic().mGunLoadState != 0; ++i)
            mBoard->Update();
        // The launcher turns there at once, so that a copy and the board fire the same shot.
        Logic().SetGunAngle(angle);
        mBoard->mGun->SetAngle(Logic().mAimAngle, true);
        mBoard->ButtonPress(2);
        mBoard->ButtonDepress(2);
        return TickUntil(LOGIC_SHOT, 50);
    }

    WidgetManager mManager;
    std::unique_ptr<Board> mBoard;
};

// What a shot did: goal pegs lit, other pegs lit, and whether it won a ball back.
int ShotValue(PlayField& field, float angle)
{
    LogicMgr& logic = field.Logic();
    const size_t goals = logic.mGoalPegs.size();
    const size_t others = logic.mOtherPegs.size();
    if (!field.Fire(angle))
        return -1;
    for (int i = 0; i < kShotTickLimit && logic.mState == LOGIC_SHOT; ++i)
        field.mBoard->Update();
    const int goalHits = static_cast<int>(goals - logic.mGoalPegs.size());
    const int otherHits = static_cast<int>(others - logic.mOtherPegs.size());
    return goalHits * 1000 + otherHits * 10 + (logic.mFreeBallThisShot ? 400 : 0);
}

} // namespace

AngleSweepSearch::AngleSweepSearch(DaraduvovApp* app, std::string scratchFolder, int candidates)
    : mApp(app), mScratch(std::move(scratchFolder)), mCandidates(candidates)
{
}

float AngleSweepSearch::PickAngle(Board& board)
{
    // The board as it stands: every unlit zid keeps its kind, every object its place on its path.
    ObjectVec standing;
    for (const SmartPtr<PhysObj>& obj : board.mObjects)
    {
        if (obj->mBaseObj || obj->mBackground)
            continue;
        if (obj->mZidInfo != nullptr && (obj->mZidInfo->mHit || !obj->mCollidable))
            continue;
        standing.push_back(obj);
    }
    // The base level's moving parts (the bucket) are put where they stand on the board.
    mBaseFrames.clear();
    for (const SmartPtr<PhysObj>& obj : board.mObjects)
        if (obj->mBaseObj && !obj->mBackground)
            mBaseFrames.push_back(obj->mMoveUpdateCnt);
    const std::vector<uint8_t> bytes = LevelFileBytes(standing);
    Board::ObjectList copies;
    Board::ReadLevelFile(bytes.data(), bytes.size(), copies);
    auto live = standing.begin();
    ObjectVec fixed;
    for (SmartPtr<PhysObj>& copy : copies)
    {
        if (copy->mZidInfo != nullptr)
        {
            copy->mZidInfo->mVariable = false;
            copy->mZidInfo->mType = (*live)->mZidInfo->mType;
        }
        fixed.push_back(copy);
        ++live;
    }
    const std::string path = mScratch + "standing.dat";
    WriteFileBytes(path, LevelFileBytes(fixed));

    // A sweep across the whole allowed range, then a closer look around the best angle.
    std::vector<float> angles;
    for (int i = 0; i < mCandidates; ++i)
        angles.push_back(kLowest +
                         (kHighest - kLowest) * static_cast<float>(i) / static_cast<float>(mCandidates - 1));
    // Straight at the goal pegs still standing, with the rules' own allowance for the fall.
    LogicMgr& logic = *board.mLogicMgr;
    const int aimX = logic.mAimX, aimY = logic.mAimY;
    const float aimAngle = logic.mAimAngle;
    int aimed = 0;
    for (const SmartPtr<PhysObj>& goal : logic.mGoalPegs)
    {
        if (++aimed > 12)
            break;
        logic.mAimX = static_cast<int>(goal->GetXPos()) + board.mPlayRect.mX;
        logic.mAimY = static_cast<int>(goal->GetYPos()) + board.mPlayRect.mY;
        logic.CalcGunAngle(false);
        angles.push_back(logic.mAimAngle / kDegToRad);
    }
    logic.mAimX = aimX;
    logic.mAimY = aimY;
    logic.mAimAngle = aimAngle;
    float best = 270;
    int bestValue = -1;
    const float step = (kHighest - kLowest) / static_cast<float>(mCandidates - 1);
    for (int pass = 0; pass < 2; ++pass)
    {
        for (float degrees : angles)
        {
            const int value = TryShot(path, degrees * kDegToRad);
            if (std::getenv("LEVELCHECK_TRACE") != nullptr)
                std::fprintf(stderr, "  candidate %.2f: %d\n", degrees, value);
            if (value > bestValue)
            {
                bestValue = value;
                best = degrees;
            }
        }
        const float centre = best;
        angles = {centre - step * 0.6f, centre - step * 0.3f, centre + step * 0.3f, centre + step * 0.6f};
    }
    return best * kDegToRad;
}

int AngleSweepSearch::TryShot(const std::string& path, float angle)
{
    PlayField field(mApp);
    if (!field.mBoard->LoadLevel(path))
        return -1;
    size_t base = 0;
    for (const SmartPtr<PhysObj>& obj : field.mBoard->mObjects)
        if (obj->mBaseObj && !obj->mBackground && base < mBaseFrames.size())
            obj->SetMoveUpdateCnt(mBaseFrames[base++]);
    // The pegs appear at the level start; a shot is tried with them all shown.
    field.Logic().SpeedTransition();
    field.Logic().BeginTurn(false);
    if (!field.TickUntil(LOGIC_AIMING, 200))
        return -1;
    return ShotValue(field, angle);
}

PlayResult PlayLevel(DaraduvovApp* app, const std::string& levelPath, ShotSearch& search)
{
    RegisterPhysicsClasses();
    PlayResult result;
    PlayField field(app);
    if (!field.mBoard->LoadLevel(levelPath))
        return result;
    result.mLoaded = true;
    LogicMgr& logic = field.Logic();
    result.mPegs = static_cast<int>(logic.mPegs.size());
    for (const SmartPtr<PhysObj>& obj : field.mBoard->mObjects)
    {
        if (obj->mBaseObj)
            continue;
        result.mBricks += obj->GetClass() == CLASS_BRICK ? 1 : 0;
        result.mMoving += obj->mMover != nullptr ? 1 : 0;
        result.mEmitters += obj->mKind == KIND_EMITTER ? 1 : 0;
    }
    logic.SpeedTransition();
    logic.BeginTurn(false);
    for (int shot = 0; shot < 60 && logic.mState != LOGIC_LEVELDONE; ++shot)
    {
        if (!field.TickUntil(LOGIC_AIMING, 2000))
            break;
        if (!field.Fire(search.PickAngle(*field.mBoard)))
            break;
        ++result.mShots;
        const size_t goals = logic.mGoalPegs.size();
        for (int i = 0; i < 20000 && logic.mState != LOGIC_AIMING && logic.mState != LOGIC_LEVELDONE; ++i)
            field.mBoard->Update();
        if (std::getenv("LEVELCHECK_TRACE") != nullptr)
            std::fprintf(stderr, "shot %d: %zu goals lit, %zu left, balls %d\n", result.mShots,
                         goals - logic.mGoalPegs.size(), logic.mGoalPegs.size(), logic.mBallsLeft[0]);
    }
    result.mWon = logic.mState == LOGIC_LEVELDONE && logic.mGoalPegs.empty();
    result.mScore = logic.mScore[0];
    result.mBallsLeft = logic.mBallsLeft[0];
    return result;
}

} // namespace Veze::Levels
