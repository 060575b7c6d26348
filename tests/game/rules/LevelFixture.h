// Shared set-up of the tests around a level: the board fixture with a current player, a stage
// catalogue holding the test's level, and a level start run tick by tick.
#pragma once

#include "tests/game/rules/BoardFixture.h"

#include "framework/widgets/Dialog.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/StageDialog.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"

#include <string>

namespace Veze::Test
{

class LevelFixture : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        gLastCharacter[0] = gLastCharacter[1] = -1;
        mPlayer.mName = "Tess";
        mPlayer.mNeedShowDuelRules = false;
        mApp.mCurPlayer = &mPlayer;
    }
    void TearDown() override
    {
        // The dialogs the level start opened go with the test.
        while (!mApp.mDialogMap.empty())
            mApp.KillDialog(mApp.mDialogMap.begin()->first);
        mApp.ProcessSafeDeleteList();
        mApp.mCurPlayer = nullptr;
        mBoard->mTrophy = nullptr;
        BoardFixture::TearDown();
    }

    // Puts a level of PEGS pegs into the stage catalogue as stage 0, level 0, with a dialog text,
    // and makes it the application's current level.
    void AddCatalogueLevel(int pegs = 3, const std::wstring& dialog = L"Welcome")
    {
        std::vector<PhysObj*> objects;
        for (int i = 0; i < pegs; ++i)
            objects.push_back(NewPeg(static_cast<float>(100 + 60 * i), 300));
        WriteFile("first", LevelBytes(objects));
        SmartPtr<StageInfo> stage = new StageInfo();
        SmartPtr<LevelInfo> level = new LevelInfo();
        level->mLevelName = "first";
        level->mDialogText = dialog;
        level->mDialogHeader = L"Stage 1";
        stage->mLevels.push_back(level);
        mApp.Stages().mStages.assign(1, stage);
        mApp.Stages().mLevelMap["first"] = level;
        mApp.mCurStage = 0;
        mApp.mCurLevel = 0;
    }

    // Starts the application's current level in MODE through the board's reset.
    void Play(GameMode mode)
    {
        mApp.mGameMode = mode;
        mBoard->Reset();
    }

    // Ticks until the rules leave the level start (state 8), at most LIMIT ticks; the ticks run.
    int TicksToShowPegs(int limit = 200)
    {
        int ticks = 0;
        while (Logic().mState == LOGIC_INITLEVEL && ticks < limit)
        {
            Tick();
            ++ticks;
        }
        return ticks;
    }

    // Closes the message dialog with that id through its button; the dialog slides off.
    void CloseDialog(int id)
    {
        Dialog* dialog = mApp.GetDialog(id);
        ASSERT_NE(dialog, nullptr) << id;
        if (auto* stage = dynamic_cast<StageDialog*>(dialog))
        {
            // Its pages turn with its own button, once it has slid in; the last one closes it.
            stage->FinishScroll();
            stage->Update();
            for (int page = stage->mHelpPagesLeft; page >= 0; --page)
                stage->ButtonDepress(Dialog::ID_YES);
        }
        else
        {
            ASSERT_NE(dialog->mListener, nullptr);
            dialog->mListener->DialogButtonDepress(id, Dialog::ID_YES);
        }
        EXPECT_EQ(mApp.GetDialog(id), nullptr);
        // The slide off runs with the application's own ticks, which these tests do not run.
        mApp.mWidgetManager->RemoveWidget(dialog);
        mApp.SafeDeleteWidget(dialog);
    }

    // The text of the floating text with that id, its lines joined by newlines; empty when none.
    std::string TextOf(int id)
    {
        FloatingText* text = mBoard->mFloatingTextMgr->GetTextById(id);
        if (text == nullptr)
            return std::string();
        std::string joined;
        for (const std::string& line : text->mSourceLines)
            joined += (joined.empty() ? "" : "\n") + line;
        return joined;
    }

    PlayerInfo mPlayer;
};

} // namespace Veze::Test
