// The text entry dialog: its character filter, layout and the focus once it has come to rest.
#include "game/dialogs/EditDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/DialogIds.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/TextFilter.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{

EditDialog::EditDialog(AppServices* app, int dialogId, const VezeString& header, const VezeString& prompt,
                       bool restricted)
    : ZozuvaDialog(app, dialogId, true, header, L"", L"", 2), mRestricted(restricted), mPrompt(prompt)
{
    mEditWidget = CreateEditWidget(0, this, false);
    mEditWidget->mMaxChars = restricted ? kRestrictedMaxChars : kMaxChars;
    // Rises to the top from wherever its creator places it.
    mScrollTargetY = 0;
}

EditDialog::~EditDialog()
{
    if (mEditWidget->mWidgetManager != nullptr)
        mEditWidget->mWidgetManager->RemoveWidget(mEditWidget);
    delete mEditWidget;
}

void EditDialog::AddedToManager(WidgetManager* manager)
{
    ZozuvaDialog::AddedToManager(manager);
    manager->AddWidget(mEditWidget);
}

void EditDialog::RemovedFromManager(WidgetManager* manager)
{
    ZozuvaDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mEditWidget);
}

void EditDialog::Update()
{
    if (mFocusPending && !IsScrolling() && mWidgetManager != nullptr)
    {
        mWidgetManager->SetFocus(mEditWidget);
        mFocusPending = false;
    }
    ZozuvaDialog::Update();
}

void EditDialog::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    DrawEditBox(g, mEditWidget, 0);
    g->SetFont(FONT_PLAINOUTLINE);
    // The prompt stands on its line in the room the lowered field leaves under the header, in
    // the colour of a dialog's text; a field left at the top leaves it no room.
    Font* font = FONT_PLAINOUTLINE;
    if (mPrompt.empty() || mExtraEditOffsetY <= 0 || font == nullptr)
        return;
    g->SetColor(GetColor(1));
    WriteCenteredLine(g, EDIT_DIALOG_PROMT_TEXT_Y - (font->GetHeight() - font->GetAscent()), mPrompt);
}

void EditDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    mEditWidget->Resize(GetLeft() + EDIT_DIALOG_OFFSET_X,
                        GetTop() + EDIT_DIALOG_OFFSET_Y + mExtraEditOffsetY,
                        GetWidth() + EDIT_DIALOG_OFFSET_W, mEditWidget->mHeight);
}

int EditDialog::GetPreferredHeight(int width)
{
    return EDIT_DIALOG_H;
}

void EditDialog::EditWidgetText(int id, const VezeString& text)
{
    ButtonDepress(ID_YES);
}

bool EditDialog::AllowChar(int id, wchar_t c)
{
    // A caption never holds control characters, whatever the mode.
    if (IsControlChar(c))
        return false;
    return !mRestricted || c == L' ' || Veze::isalnum(c);
}

void EditDialog::SetString(const VezeString& text)
{
    mEditWidget->SetText(text);
}

VezeString EditDialog::GetString() const
{
    return mEditWidget->mString;
}

TRect<int> EditDialog::FrameRect() const
{
    return EditBoxRect(*mEditWidget, 0);
}

HighScoreEntryDialog::HighScoreEntryDialog(AppServices* app, const VezeString& header, const VezeString& prompt)
    : EditDialog(app, DialogId::kHighScoreEntry, header, prompt, true)
{
}

} // namespace Veze
