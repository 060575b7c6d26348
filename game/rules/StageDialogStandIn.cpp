// Stand-in for the adventure's stage dialog until the dialog itself lands: a message dialog with
// the level's dialog heading and text and one "Continue" button, whose button the board hears.
#include "framework/util/StringUtil.h"
#include "game/app/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/rules/BoardDialogs.h"
#include "game/rules/RulesText.h"

namespace Veze
{

Dialog* NewStageDialog(Board* board, const VezeString& header, const VezeString& text)
{
    auto* dialog =
        new ZozuvaDialog(kStageDialogId, false, header, text, StringToWString(LocText(303, "Continue")), 3);
    dialog->mListener = board->GetDialogListener();
    dialog->mCenterYesButton = true;
    return dialog;
}

} // namespace Veze
