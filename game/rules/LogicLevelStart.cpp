// The start of a level: the pegs appear one per tick (after the background has been seen alone
// for a moment), the duel rules are shown to a player who has not finished a duel yet, the
// mode's level-start dialog opens and is waited for, and only then the first turn begins.
#include "framework/app/VezeAppBase.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/Dialog.h"
#include "game/board/PhysObj.h"
#include "game/board/ZidInfo.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/DialogIds.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <algorithm>

namespace Veze
{

namespace
{

// The background is seen alone for this many ticks before the first zid shows.
constexpr int kBackgroundAloneTicks = 30;
// Ticks between the duel rules closing and the level-start dialog.
constexpr int kDialogDelayAfterRules = 15;
// From this state tick on a turn text still up is ended while the dialog waits.
constexpr int kDialogTextTimeout = 200;

PlayerInfo* CurrentPlayer(const Board* board)
{
    return board->mPosition.mCurPlayer;
}

} // namespace

void LogicMgr::BeginInitLevel()
{
    if (mPegs.empty())
    {
        // Nothing would ever appear: the level starts its first turn at once.
        FinishInitLevel();
        return;
    }
    SetState(LOGIC_INITLEVEL);
    for (const SmartPtr<PhysObj>& peg : mPegs)
        peg->mVisible = false;
    mTurnTextId = mShotTotalTextId = mStyleTextId = mFreeBallTextId = 0;
    mBoard->RefreshEmitters();
}

void LogicMgr::UpdateInitLevel()
{
    if (mBoard->mHasBackground && mStateTicks < kBackgroundAloneTicks)
        return;
    for (const SmartPtr<PhysObj>& peg : mPegs)
    {
        if (peg->mVisible || !peg->mCollidable)
            continue;
        peg->mVisible = true;
        if (peg->mZidInfo != nullptr && peg->mZidInfo->mType != ZID_NORMAL)
            peg->mZidInfo->DoFlash(1);
        return;
    }
    const PlayerInfo* player = CurrentPlayer(mBoard);
    if (mDuel && !mDuelRulesShown && player != nullptr && player->mNeedShowDuelRules)
    {
        DoDuelRulesDialog();
        return;
    }
    if (mBoard->AppDialogOpen())
        return;
    if (mCharacterDialogDelay < 1)
        CheckDoCharacterDialog();
    else
        --mCharacterDialogDelay;
}

// The notice headed "Duel Rules" that opens a player's first duels. Its button is answered by the
// application, which closes it and clears the board's dialog flag; the notice belongs to the
// board and goes with it (Board::NotifyRemoving).
void LogicMgr::DoDuelRulesDialog()
{
    const AppServices* app = GetAppServices();
    mDuelRulesShown = true;
    mCharacterDialogDelay = kDialogDelayAfterRules;
    mBoard->mDialogUp = true;
    Dialog* dialog =
        mBoard->mApp.DoDialog(DialogId::kGameTip, false, StringToWString(LocText(app, 302, "Duel Rules")),
                              VezeString(), StringToWString(LocText(app, 303, "Continue")), 3);
    if (dialog == nullptr)
        return;
    // The button sits lower than in other notices, by the tutorial's offset.
    dialog->mContentInsets.mBottom -= DIALOG_DUEL_TUTORIAL_BUTTON_EXTRA_OFFSET_Y;
    const std::string lines =
        LocText(app, 304, "Duel Rules\n\n") +
        LocText(app, 305, "Players ^00FF00^take turns^oldclr^ shooting the ball.\n\n") +
        LocText(app, 306, "The goal is to ^00FF00^score more points^oldclr^ than your opponent.\n\n") +
        LocText(app, 307,
                "You are ^FF4444^penalized^oldclr^ if you ^00FF00^fail to hit an orange zid^oldclr^ on "
                "a shot!");
    dialog->mLines += StringToWString(lines);
    auto* zozuva = dynamic_cast<ZozuvaDialog*>(dialog);
    if (zozuva != nullptr)
    {
        zozuva->mCenterYesButton = true;
        // Lowered that far, the button would cross the frame's lower edge: it stands on the fill.
        zozuva->mButtonsOnFill = true;
    }
    dialog->Resize(mBoard->mX + LOGICMGR_DUEL_RULES_X, LOGICMGR_DUEL_RULES_Y, LOGICMGR_DUEL_RULES_W,
                   LOGICMGR_DUEL_RULES_H);
    if (mIntroSkipped)
        mIntroSkipped = false;
    else if (zozuva != nullptr)
        zozuva->DoScroll(1);
}

void LogicMgr::CheckDoCharacterDialog()
{
    const bool scroll = !mIntroSkipped;
    mIntroSkipped = false;
    if (mBoard->mCharacterChosen)
    {
        FinishInitLevel();
        return;
    }
    const PlayerInfo* player = CurrentPlayer(mBoard);
    if (player != nullptr)
    {
        switch (mBoard->mGameMode)
        {
        case GAMEMODE_ADVENTURE:
        case GAMEMODE_ADVENTURE_VOVOZE:
            if (mMaxStageAtStart < player->mLastStage)
                mBoard->DoStageDialog(scroll);
            else
                mBoard->DoCharacterDialog(scroll);
            break;
        case GAMEMODE_QUICKPLAY:
        case GAMEMODE_DUEL:
        case GAMEMODE_CHALLENGE:
            mBoard->DoCharacterDialog(scroll);
            break;
        default:
            break;
        }
    }
    SetState(LOGIC_CHARACTERDIALOG);
}

void LogicMgr::UpdateCharacterDialog()
{
    if (mStateTicks <= 1 || !mBoard->mInterfaceMgr->mBallsSettled)
        return;
    if (!mBoard->mDialogUp)
        FinishInitLevel();
    else if (mStateTicks >= kDialogTextTimeout && mTurnTextId != 0)
        FinishInitLevelText();
}

void LogicMgr::FinishInitLevel()
{
    FinishInitLevelText();
    BeginTurn(false);
}

void LogicMgr::FinishInitLevelText()
{
    FloatingTextMgr& texts = *mBoard->mFloatingTextMgr;
    for (int* id : {&mTurnTextId, &mShotTotalTextId})
    {
        if (*id == 0)
            continue;
        if (FloatingText* text = texts.GetTextById(*id))
        {
            if (text->mUpdateCnt < 0)
                texts.EraseText(*id);
            else if (text->mUpdateCnt < 1000)
                text->mUpdateCnt = 1000;
        }
        *id = 0;
    }
}

void LogicMgr::ReInitLevel()
{
    InitLevel(true, false, true);
}

void LogicMgr::SetCharacters(int character0, int character1)
{
    mCharacter[0] = character0;
    mCharacter[1] = character1;
    if (mBoard->mCharacterMgr != nullptr)
        mBoard->mCharacterMgr->SetCurCharacter(mCharacter[mCurPlayer]);
}

} // namespace Veze
