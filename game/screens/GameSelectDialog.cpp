/*
 * Asks which of the two editions to use and then carries out what the dialog was opened for: an
 * adventure, a challenge, the statistics or the trophies. The type given at construction steers
 * both ways out, Back and ChooseEdition. The two edition buttons belong to the dialog but are
 * handed to the widget manager beside it, so the dialog adds, places, removes and deletes them
 * itself.
 */
#include "game/screens/GameSelectDialog.h"

#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GamePosition.h"
#include "game/data/GameStarts.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/MainMenu.h"

namespace Veze
{

// The edition buttons' ids serve as pack numbers too: ButtonDepress passes the id straight to
// ChooseEdition, which takes 0 as the first edition and 1 as the second. The ids cannot be
// renumbered alone.
GameSelectDialog::GameSelectDialog(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions,
                                   GameStarts& starts, GamePosition& position, const VezeString& title,
                                   int type)
    : ZozuvaDialog(&app, kDialogId, true, Localized(&app, 580, L"Select Game"), title, Localized(&app, 621, L"Back"), 3),
      mApp(app), mFlow(flow), mQuestions(questions), mStarts(starts), mPosition(position), mType(type),
      mFirstEditionButton(
          MakeEmbeddedButton(&app, kFirstEditionId, this, IMAGE_DLG_BUTTON_GORVEL_BIG, false)),
      mSecondEditionButton(
          MakeEmbeddedButton(&app, kSecondEditionId, this, IMAGE_DLG_BUTTON_VOVOZE_BIG, false))
{
}

GameSelectDialog::~GameSelectDialog()
{
    delete mFirstEditionButton;
    delete mSecondEditionButton;
}

// The edition buttons join the manager after the dialog itself. RemovedFromManager has to undo
// this, or the manager would keep pointers to buttons that the destructor deletes.
void GameSelectDialog::AddedToManager(WidgetManager* manager)
{
    Dialog::AddedToManager(manager);
    manager->AddWidget(mFirstEditionButton);
    manager->AddWidget(mSecondEditionButton);
}

void GameSelectDialog::RemovedFromManager(WidgetManager* manager)
{
    Dialog::RemovedFromManager(manager);
    manager->RemoveWidget(mFirstEditionButton);
    manager->RemoveWidget(mSecondEditionButton);
}

int GameSelectDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT - 100;
}

// The base class goes first, since the back button keeps the y and height it was given there. The
// edition buttons are not children, so the dialog's x is part of their position.
void GameSelectDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    const int inner = GetWidth();
    // The width one of two buttons side by side would have: 280 inside, padding 10 and spacing 10
    // give (280 - 20 - 10) / 2 = 125. The single back button gets it and is centred.
    const int backWidth = (inner - 2 * mButtonSidePadding - mButtonSpacing) / 2;
    if (Image* image = IMAGE_DLG_BUTTON_GORVEL_BIG)
    {
        const int imageWidth = image->GetWidth();
        // With x 0, width 320, inner width 280 and an image 200 wide the left edge is 160 - (280 -
        // 100) / 2 = 70. The button takes half the image's height.
        mFirstEditionButton->Resize(x + width / 2 - (inner - imageWidth / 2) / 2,
                                    ZOZUVA_DIALOG_INSET_Y + GetTop(), imageWidth, image->GetHeight() / 2);
    }
    mSecondEditionButton->Layout(LAYOUT_BELOW | LAYOUT_ALIGN_LEFT, mFirstEditionButton, 0, 0, 0, 0);
    if (mYesButton != nullptr)
        mYesButton->Resize(x + width / 2 - backWidth / 2, mYesButton->mY, backWidth, mYesButton->mHeight);
}

void GameSelectDialog::ButtonDepress(int id)
{
    // Relies on the order of the enumerators: a type outside this range makes every button do
    // nothing, the back button included.
    if (mType < GAMESELECT_ADVENTURE || mType > GAMESELECT_TROPHIES)
        return;
    if (id == ID_YES)
        Back();
    else if (id == kFirstEditionId || id == kSecondEditionId)
        ChooseEdition(id);
}

// The two types that start a game scroll the dialog off through the player questions; the others
// end it through the screen flow.
void GameSelectDialog::Back()
{
    if (mType == GAMESELECT_ADVENTURE || mType == GAMESELECT_CHALLENGE)
    {
        mQuestions.DoScrollOff(kDialogId);
        return;
    }
    mFlow.FinishGameSelectDialog();
}

void GameSelectDialog::ChooseEdition(int pack)
{
    // Closing deletes the dialog after the update pass, so the members stay readable here.
    switch (mType)
    {
    case GAMESELECT_ADVENTURE:
        mApp.KillDialog(this);
        mStarts.StartGame(pack == 0 ? GAMEMODE_ADVENTURE : GAMEMODE_ADVENTURE_VOVOZE);
        break;
    case GAMESELECT_CHALLENGE:
        mApp.KillDialog(this);
        mStarts.SetLevelPack(pack);
        mPosition.mGameMode = GAMEMODE_CHALLENGE;
        // The pack and the mode are set before this call. Only when it returns false is the game
        // started here, and only if the current menu really is a MainMenu; the cast gives null
        // otherwise.
        if (!mStarts.CheckSaveGame(true, false))
            if (auto* menu = dynamic_cast<MainMenu*>(mFlow.CurrentMainMenu()))
                menu->StartGame();
        break;
    case GAMESELECT_STATS:
        mApp.KillDialog(this);
        mStarts.SetLevelPack(pack);
        mPosition.mGameMode = GAMEMODE_CHALLENGE;
        mFlow.ShowAdventureScreen(pack == 1 ? Edition::Second : Edition::First);
        break;
    // Reached by the trophies type, as ButtonDepress has turned away types out of range. The
    // screens are numbered from 1, so pack 0 opens number 1 and pack 1 number 2, each on a screen
    // of its own kind.
    default:
        if (pack == 0)
        {
            mApp.KillDialog(this);
            mStarts.SetLevelPack(0);
            mFlow.ShowTrophyRoom(1);
        }
        else
        {
            mStarts.SetLevelPack(1);
            mApp.KillDialog(this);
            mFlow.ShowProgressScreen(2);
        }
        break;
    }
}

} // namespace Veze
