// Tips: a short explanation shown once per player, the first time the player reaches a feature;
// the player record keeps one bit per tip. The application shows the replays tip in front of the
// saved replays: once to a player who has replays, and every time to one who has none yet, since
// then it says how to make one.
#include "game/app/DaraduvovApp.h"

#include "game/data/PlayerInfo.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/ReplayFile.h"

#include <filesystem>
#include <system_error>

namespace Veze
{
namespace
{

constexpr int kMessageButtonMode = 3;

} // namespace

bool DaraduvovApp::DoReplaysExist()
{
    // Any entry that the list of saved replays shows counts: a name holding ".gvr", the
    // temporary files of writes that never ended left out.
    const std::filesystem::path folder = std::filesystem::path(GetReplayFolder());
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        if (IsListedReplayName(entry->path().filename().string()))
            return true;
    }
    return false;
}

bool DaraduvovApp::DoTipDialog(int tip)
{
    if (mCurPlayer == nullptr)
        return false;
    // The tip counts as seen once decided; the replays tip shows again while there is no replay.
    const bool firstTime = mCurPlayer->SetTip(tip);
    const bool replays = tip == kReplaysTip && DoReplaysExist();
    if (!firstTime && (tip != kReplaysTip || replays))
        return false;
    KillDialog(kTipDialogId);
    // Only the replays tip has a dialog.
    if (tip != kReplaysTip)
        return false;
    Dialog* dialog = replays
                         ? DoDialogScroll(kTipDialogId, true, Localized(this, 442, L"Replays"),
                                          Localized(this, 759,
                                                    L"When you make a good shot you can save it using the "
                                                    L"^00FF00^Camera^oldclr^ icon on the bottom right of the "
                                                    L"screen. You can then view them here or show them to a "
                                                    L"friend!"),
                                          Localized(this, 444, L"Ok"), kMessageButtonMode)
                         : DoDialogScroll(kTipDialogId, true, Localized(this, 445, L"Replays"),
                                          Localized(this, 760,
                                                    L"When you make a good shot you can save it using the "
                                                    L"^00FF00^Camera^oldclr^ icon on the bottom right of the "
                                                    L"screen. You can then view them here or show them to a "
                                                    L"friend!\n\nYou don't have any saved replays, save one "
                                                    L"while playing the game!"),
                                          Localized(this, 447, L"Ok"), kMessageButtonMode);
    auto* game = dynamic_cast<ZozuvaDialog*>(dialog);
    if (game == nullptr)
        return false;
    game->mUserData = tip;
    // Set before the layout, which sizes the single button to its label and centres it.
    game->mCenterYesButton = true;
    PositionDialog(this, game, DIALOG_REPLAY_TIP_WIDTH, false, -1);
    game->DoScroll(1);
    return true;
}

void DaraduvovApp::FinishTipDialog(bool)
{
    auto* dialog = dynamic_cast<ZozuvaDialog*>(GetDialog(kTipDialogId));
    if (dialog == nullptr)
        return;
    const int tip = dialog->mUserData;
    DoScrollOff(kTipDialogId);
    if (tip == kReplaysTip && DoReplaysExist())
        ViewReplays();
}

void DaraduvovApp::ViewReplaysWithTip()
{
    if (DoTipDialog(kReplaysTip))
        return;
    CheckScrollOff(mMainMenu, SCROLL_LEFT, true);
    CleanupScreens(true, true);
    ViewReplays();
}

} // namespace Veze
