// Playing a level with the computer opponent.
#include "tools/levels/LevelPlay.h"

#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/PhysObj.h"
#include "game/board/PhysicsClasses.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Veze::Levels
{
namespace
{

// Far more ticks than any shot needs: the search, the aim, the flight and the level's end.
constexpr int kTicksPerShot = 30000;
// More shots than any level gives with all its free balls.
constexpr int kShotLimit = 60;

// A board in a widget manager of its own, as the game holds it.
struct PlayField
{
    explicit PlayField(DaraduvovApp* app)
        : mManager(nullptr), mBoard(std::make_unique<Board>(BoardRoles::Of(*app)))
    {
        mManager.AddWidget(mBoard.get());
    }
    ~PlayField() { mManager.RemoveWidget(mBoard.get()); }
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    WidgetManager mManager;
    std::unique_ptr<Board> mBoard;
};

} // namespace

PlayResult PlayLevel(DaraduvovApp* app, const std::string& levelPath, const PlaySettings& settings)
{
    RegisterPhysicsClasses();
    PlayResult result;
    // Seeded before the level loads: the rules choose the goal pegs as it loads.
    gCommonMTRand.SRand(settings.mSeed);
    PlayField field(app);
    if (!field.mBoard->LoadLevel(levelPath))
        return result;
    result.mLoaded = true;
    LogicMgr& logic = *field.mBoard->mLogicMgr;
    result.mPegs = static_cast<int>(logic.mPegs.size());
    for (const SmartPtr<PhysObj>& obj : field.mBoard->mObjects)
    {
        if (obj->mBaseObj)
            continue;
        result.mBricks += obj->GetClass() == CLASS_BRICK ? 1 : 0;
        result.mMoving += obj->mMover != nullptr ? 1 : 0;
        result.mEmitters += obj->mKind == KIND_EMITTER ? 1 : 0;
    }
    logic.mComputer[0] = true;
    logic.mSkillLevel[0] = settings.mSkill;
    logic.SpeedTransition();
    logic.BeginTurn(false);
    const bool trace = std::getenv("LEVELCHECK_TRACE") != nullptr;
    int shots = 0;
    // A shot's score is what the player's score gained from its firing to the next one's (or to
    // the level's end).
    int scoreAtShot = logic.mScore[0];
    int dry = 0;
    const auto endShot = [&]()
    {
        const bool scored = logic.mScore[0] != scoreAtShot;
        dry = scored ? 0 : dry + 1;
        result.mLongestDry = std::max(result.mLongestDry, dry);
        scoreAtShot = logic.mScore[0];
    };
    for (int tick = 0; logic.mState != LOGIC_LEVELDONE && tick < kTicksPerShot * (shots + 1); ++tick)
    {
        field.mBoard->Update();
        const int now = logic.mStats[0].mNumShots;
        if (now != shots)
        {
            if (trace)
            {
                const AIMgr& ai = *field.mBoard->mAIMgr;
                std::fprintf(stderr,
                             "shot %d at tick %d: %zu goals left, balls %d, score %d; expects %d goals\n",
                             now, tick, logic.mGoalPegs.size(), logic.mBallsLeft[0], logic.mScore[0],
                             ai.mBest != nullptr ? ai.mBest->mGoalPegsHit : -1);
            }
            if (shots > 0)
                endShot();
            shots = now;
            if (shots > kShotLimit)
                break;
        }
    }
    if (shots > 0)
        endShot();
    result.mShots = logic.mStats[0].mNumShots;
    result.mWon = logic.mState == LOGIC_LEVELDONE && logic.mGoalPegs.empty();
    result.mScore = logic.mScore[0];
    result.mBallsLeft = logic.mBallsLeft[0];
    result.mGoalsLeft = static_cast<int>(logic.mGoalPegs.size());
    return result;
}

} // namespace Veze::Levels
