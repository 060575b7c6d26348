// The game's telemetry wrapper (see the header).
#include "game/rules/DudezaMgr.h"

#include "framework/platform/DeviceServices.h"
#include "framework/util/Log.h"
#include "game/data/GamePosition.h"
#include "game/data/LevelProgress.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/kit/VezeApp.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/tracking/DudezaTracking.h"
#include "sdk/velquin/DudezaVelquinEnvironment.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace Veze
{

// Turns the results of a level into pairs of strings and passes them to the SDK's tracking
// component as custom events. MakeParam writes numbers as decimal text, so LogEvent handles
// strings alone. BoardEndLogStats reads the board once and puts the game id first in each event,
// which ties the events of one game together. EnableTracking waits for the SDK's set-up, whereas
// LogEvent does not: an event logged before then is dropped with an error line.
DudezaMgr::Param DudezaMgr::MakeParam(const std::string& keyType, const std::string& value)
{
    return {keyType, value};
}

DudezaMgr::Param DudezaMgr::MakeParam(const std::string& keyType, int value)
{
    return {keyType, std::to_string(value)};
}

// The argument's exact type picks the overload. A signed 64-bit value would convert equally well
// to int and to uint64_t and make the call ambiguous, so callers cast first, as BoardEndLogStats
// does with the game id.
DudezaMgr::Param DudezaMgr::MakeParam(const std::string& keyType, uint64_t value)
{
    return {keyType, std::to_string(value)};
}

void DudezaMgr::LogEvent(EEvents event, const Params& params)
{
    // Asked first so that an SDK that was never launched gives the one line below.
    auto tracking = Dudeza::DudezaBase::isSetUp() ? Dudeza::DudezaTracking::getComponent() : nullptr;
    if (!tracking)
    {
        Log(LogLevel::Error, "game", "Could not get a DudezaTracking module to log custom event.");
        return;
    }
    // The nested braces make a JSON object with one member, to which the loop adds the numbered
    // keys.
    nlohmann::json parameters = {{"eventType", static_cast<int>(event)}};
    for (size_t i = 0; i < params.size(); ++i)
    {
        // The number always follows a literal 0: "keyType01" ... "keyType09", "keyType010".
        const std::string number = "0" + std::to_string(i + 1);
        // The pair's place in the list is its only label. For EVENT_LEVEL_END, keyValue01 is the
        // game id, keyValue02 the level key and keyValue03 the outcome, so reordering the
        // parameters changes what the receiver reads.
        parameters["keyType" + number] = params[i].first;
        parameters["keyValue" + number] = params[i].second;
    }
    tracking->logEvent(Dudeza::DUDEZA_VELQUIN_TRACKING_CUSTOM, parameters);
}

void DudezaMgr::EnableTracking(bool enable)
{
    // The platform's launch sets the SDK up before the application is built; a host that builds
    // the application first has the call wait for that launch rather than reach an SDK that is
    // not set up yet.
    Dudeza::DudezaBase::performWhenSetUp(
        [enable]
        {
            // This body may run after EnableTracking has returned, which is why the flag is
            // captured by value.
            if (auto tracking = Dudeza::DudezaTracking::getComponent())
                tracking->setEnable(enable);
            std::string message;
            if (auto environment = Dudeza::DudezaVelquinEnvironment::getComponent())
            {
                message += environment->getQvDeviceId().value_or("");
                message += environment->getVelquinId().value_or("");
            }
            displayAlertViewWithMessage(message);
        });
}

void DudezaMgr::displayAlertViewWithMessage(const std::string&) {}

std::string DudezaMgr::ModeName(int gameMode)
{
    // The labels are the plain numbers of the board's mGameMode and must follow any renumbering
    // there. There is no case 7, so it gives the empty name.
    switch (gameMode)
    {
    case 0:
        return "none";
    case 1:
        return "Adventure";
    case 2:
        return "Quick Play";
    case 3:
        return "Duel";
    case 4:
        return "Trophy";
    case 5:
        return "Replay";
    case 6:
        return "Screensaver";
    case 8:
        return "Vovoze Adventure";
    default:
        return "";
    }
}

void DudezaMgr::BoardEndLogStats(Board* board, int outcome)
{
    if (board == nullptr)
        return;
    const uint64_t gameId = static_cast<uint64_t>(board->GameID());
    // Stays 0 when the board has no current level.
    uint64_t levelKey = 0;
    if (const LevelInfo* level = board->mProgress.GetCurLevelInfo())
    {
        // Packs both numbers, counted from 1, into one: mStageNum 2 and mLevelNum 4 give 3 * 256 +
        // 5 = 773. The two parts can be separated again as long as mLevelNum + 1 stays below 256.
        const int32_t key = (level->mStageNum + 1) * 256 + (level->mLevelNum + 1);
        levelKey = static_cast<uint64_t>(static_cast<int64_t>(key));
    }
    const LogicMgr* logic = board->mLogicMgr;
    const PlayerInfo* player = board->mPosition.mCurPlayer;
    // Score, shots and points come from slot 0 in every mode, a duel included.
    const int score = logic != nullptr ? logic->mScore[0] : 0;
    const int shots = logic != nullptr ? logic->mStats[0].mNumShots : 0;
    // One is taken off the sum, so 2 wins and 1 loss give 2. Without logic the result is -1, the
    // same as for no wins and no losses.
    const int plays = logic != nullptr ? logic->mLevelStats.mWins + logic->mLevelStats.mLosses - 1 : -1;
    // The points gained in this level alone: a score of 12500 that stood at 10000 at the level's
    // start gives 2500.
    const int points = logic != nullptr ? logic->mScore[0] - logic->mScoreAtLevelStart[0] : 0;

    const Param game = MakeParam("15", gameId);
    LogEvent(EVENT_LEVEL_END, {game, MakeParam("15", levelKey), MakeParam("15", outcome)});
    LogEvent(EVENT_LEVEL_MODE, {game, MakeParam("15", player != nullptr ? player->mSelCharacters[0] : 0),
                                MakeParam("15", ModeName(static_cast<int>(board->mGameMode)))});
    // The score is the one value sent with key type "14"; the others use "15".
    LogEvent(EVENT_LEVEL_SCORE, {game, MakeParam("14", score), MakeParam("15", shots)});
    LogEvent(EVENT_LEVEL_COUNTS, {game, MakeParam("15", plays), MakeParam("15", board->mReplaysWatched)});
    LogEvent(EVENT_DEVICE_STATE, {game, MakeParam("15", board->mApp.IsMuted() ? 1 : 0),
                                  MakeParam("15", IsConnectedToNetwork() ? 1 : 0)});
    // Just whether there was a zoom is sent, as 1 or 0, not how many there were.
    LogEvent(EVENT_LEVEL_POINTS,
             {game, MakeParam("15", board->mZoomCount > 0 ? 1 : 0), MakeParam("15", points)});
}

} // namespace Veze
