// The texts of the two score pods at the top of the screen: scores, balls, the stage and level,
// the challenge's progress and the top score, by game mode. They are composed only when something
// they show has settled (a counted score reached its target, a load, the characters chosen).
// Every format goes through the bounded filler, so a translation cannot ask for other arguments.
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/LocalizedFormat.h"
#include "game/kit/MarqueeWidget.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

namespace Veze
{

namespace
{

VezeString Text(const AppServices* app, int id, const wchar_t* defaultText,
                const std::vector<FormatArg>& args = {})
{
    return FormatLocalized(app, id, defaultText, args);
}

// The level's ace score from the stage catalogue; null when the level is not in it.
const LevelInfo* FindLevel(GameManagers& managers, const std::string& levelName)
{
    if (levelName.empty())
        return nullptr;
    return managers.Stages().GetLevelInfoByName(levelName);
}

// The player's first stage of the pack in play: stages are counted from 1 within each pack.
int FirstStage(const GamePosition& position)
{
    return position.mCurPlayer != nullptr ? position.mCurPlayer->mFirstStage : 0;
}

} // namespace

InterfaceMgr::PodTexts InterfaceMgr::ComposePodTexts() const
{
    PodTexts pods;
    const LogicMgr& logic = Logic();
    TrophyInfo* trophy = mBoard->mTrophy;
    const int numLevels = trophy != nullptr ? static_cast<int>(trophy->mLevels.size()) : 0;
    const int livesLeft = mBoard->mChallengeTriesLeft;
    const std::string levelName = mBoard->GetLevelName();
    const GameMode mode = mBoard->mGameMode;
    const AppServices* app = mBoard->GetAppServices();

    if (logic.mDuel)
    {
        if (trophy == nullptr)
        {
            pods.mLeft = StringToWString(logic.mPlayerName[0]) + L"\n" +
                         Text(app, 245, L"Balls %d", {logic.mBallsLeft[0]});
        }
        else
        {
            pods.mLeft = numLevels == 1
                             ? Text(app, 240, L"Challenge")
                             : Text(app, 241, L"Chal. %d/%d", {mBoard->mChallengeLevel + 1, numLevels});
            pods.mLeft += L"\n";
            if (trophy->mLives < 2)
                pods.mLeft += Text(app, 244, L"Balls %d", {logic.mBallsLeft[0]});
            else if (livesLeft == 1)
                pods.mLeft += Text(app, 242, L"Last Life");
            else
                pods.mLeft += Text(app, 243, L"Lives: %d", {livesLeft});
        }
        pods.mRight = StringToWString(logic.mPlayerName[1]) + L"\n" +
                      Text(app, 246, L"Balls %d", {logic.mBallsLeft[1]});
        pods.mLeft += L"\n" + CommaSeperate(mShownScore[0]);
        pods.mRight += L"\n" + CommaSeperate(mShownScore[1]);
        pods.mSetLeft = pods.mSetRight = true;
        return pods;
    }

    if (mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE)
    {
        pods.mLeft = Text(app, 247, L"Stage: %d-%d", {mStageNum - FirstStage(mPosition), mLevelNum}) + L"\n" +
                     CommaSeperate(mShownScore[0]);
        pods.mSetLeft = true;
        if (levelName.empty())
        {
            pods.mDone = false;
            return pods;
        }
        if (const LevelInfo* level = FindLevel(mManagers, levelName))
            pods.mRight = Text(app, 586, L"Ace Score\n") + CommaSeperate(level->mAceScore) + L"\n" +
                          Text(app, 587, L"Total Score") + L"\n" + CommaSeperate(mAdventureScore);
        else
            pods.mRight = Text(app, 248, L"Total Score") + L"\n" + CommaSeperate(mAdventureScore);
        pods.mSetRight = true;
        return pods;
    }

    if (mode == GAMEMODE_CHALLENGE)
    {
        pods.mLeft = Text(app, 249, L"Challenge Score\n") + CommaSeperate(mShownScore[0]);
        if (trophy != nullptr && trophy->mLives < 2)
        {
            if (trophy->mStyleScoreReq != 0)
                pods.mLeft +=
                    Text(app, 698, L"\nStyle Shot Points\n") + CommaSeperate(logic.mLevelStyleScore);
            else if (trophy->mUniqueStyleShotsReq >= 0)
                pods.mLeft += Text(app, 699, L"\nUnique Style Shots\n%d", {logic.GetUniqueStyleShots()});
        }
        else if (trophy != nullptr)
        {
            pods.mLeft += L"\n" + (livesLeft == 1 ? Text(app, 250, L"Last Life")
                                                  : Text(app, 251, L"Lives: %d", {livesLeft}));
        }
        pods.mRight = numLevels == 1
                          ? Text(app, 700, L"Challenge")
                          : Text(app, 252, L"Chal. %d/%d", {mBoard->mChallengeLevel + 1, numLevels});
        if (trophy != nullptr && !trophy->mSmallDesc.empty())
            pods.mRight += L"\n" + trophy->mSmallDesc;
        pods.mSetLeft = pods.mSetRight = true;
        return pods;
    }

    pods.mLeft =
        (mode == GAMEMODE_SCREENSAVER ? Text(app, 253, L"Demo\n") : Text(app, 254, L"Quick Play\n")) +
        CommaSeperate(mShownScore[0]);
    pods.mSetLeft = true;
    if (mHighScore <= 0)
        return pods;
    if (levelName.empty())
    {
        pods.mDone = false;
        return pods;
    }
    pods.mRight =
        Text(app, 588, L"Top Score\n") + StringToWString(mHighScoreName) + L"\n" + CommaSeperate(mHighScore);
    // A level missing from the catalogue has no ace score to show.
    if (const LevelInfo* level = FindLevel(mManagers, levelName))
        pods.mRight += L"\n" + Text(app, 589, L"Ace Score\n") + CommaSeperate(level->mAceScore);
    pods.mSetRight = true;
    return pods;
}

void InterfaceMgr::UpdateMarquees()
{
    const PodTexts pods = ComposePodTexts();
    if (pods.mSetLeft && mBoard->mLeftMarquee != nullptr)
        mBoard->mLeftMarquee->SetText(pods.mLeft, 0);
    if (pods.mSetRight && mBoard->mRightMarquee != nullptr)
        mBoard->mRightMarquee->SetText(pods.mRight, 0);
    mMarqueesDirty = !pods.mDone;
}

} // namespace Veze
