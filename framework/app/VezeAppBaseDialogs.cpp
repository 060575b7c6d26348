// The dialog registry: at most one dialog per id, placed, added to the widget tree and, when
// modal, made the base of a modal layer; yes and no buttons become application button ids.
#include "framework/app/VezeAppBase.h"

#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Veze
{
namespace
{

// Yes and no of dialog N reach the application as buttons N + 2000 and N + 3000.
constexpr int kDialogYesOffset = 2000;
constexpr int kDialogNoOffset = 3000;

} // namespace

Dialog* VezeAppBase::NewDialog(int id, bool modal, const VezeString& header, const VezeString& lines,
                               const VezeString& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

Dialog* VezeAppBase::DoDialog(int id, bool modal, const VezeString& header, const VezeString& lines,
                              const VezeString& footer, int buttonMode)
{
    KillDialog(id);
    Dialog* dialog = NewDialog(id, modal, header, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

Dialog* VezeAppBase::GetDialog(int id)
{
    const auto it = mDialogMap.find(id);
    return it != mDialogMap.end() ? it->second : nullptr;
}

void VezeAppBase::AddDialog(int id, Dialog* dialog)
{
    // Adding the dialog already shown under this id again must not queue it for deletion.
    if (GetDialog(id) == dialog)
        KillDialog(id, true, false);
    else
        KillDialog(id);
    if (dialog->mWidth == 0)
    {
        const int width = mWidth / 2;
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, dialog->GetPreferredHeight(width));
    }
    mDialogMap[id] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);
    if (dialog->IsModal())
    {
        mWidgetManager->AddBaseModal(dialog);
        ModalOpen();
    }
}

void VezeAppBase::AddDialog(Dialog* dialog)
{
    AddDialog(dialog->mId, dialog);
}

bool VezeAppBase::KillDialog(int id, bool removeWidget, bool deleteWidget)
{
    const auto it = mDialogMap.find(id);
    if (it == mDialogMap.end())
        return false;
    Dialog* dialog = it->second;
    if (dialog->mResult == -1)
        dialog->mResult = 0;
    const auto listed = std::find(mDialogList.begin(), mDialogList.end(), dialog);
    if (listed != mDialogList.end())
        mDialogList.erase(listed);
    mDialogMap.erase(it);
    if (removeWidget || deleteWidget)
        mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal())
    {
        ModalClose();
        mWidgetManager->RemoveBaseModal(dialog);
    }
    if (deleteWidget)
        SafeDeleteWidget(dialog);
    return true;
}

bool VezeAppBase::KillDialog(int id)
{
    return KillDialog(id, true, true);
}

bool VezeAppBase::KillDialog(Dialog* dialog)
{
    return KillDialog(dialog->mId);
}

void VezeAppBase::ReleaseDialog(Dialog* dialog)
{
    if (GetDialog(dialog->mId) == dialog)
        KillDialog(dialog->mId, false, false);
}

int VezeAppBase::GetDialogCount()
{
    return static_cast<int>(mDialogMap.size());
}

void VezeAppBase::DialogButtonPress(int dialogId, int buttonId)
{
    if (buttonId == Dialog::ID_YES)
        ButtonPress(dialogId + kDialogYesOffset);
    else if (buttonId == Dialog::ID_NO)
        ButtonPress(dialogId + kDialogNoOffset);
}

void VezeAppBase::DialogButtonDepress(int dialogId, int buttonId)
{
    if (buttonId == Dialog::ID_YES)
        ButtonDepress(dialogId + kDialogYesOffset);
    else if (buttonId == Dialog::ID_NO)
        ButtonDepress(dialogId + kDialogNoOffset);
}

} // namespace Veze
