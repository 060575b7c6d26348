// A one-line text entry with OK and CANCEL: replays are named with it. Restricted, it takes
// letters, digits, accented letters and spaces up to 12 characters; otherwise anything up to 32.
// It rises to the top of the screen and then gives its field the focus; Return answers like OK.
// Under its header it says what to type (the prompt) when its creator lowers the field to make
// room for it. The dialog does not grow with the lowered field: its preferred height is the
// entry's one height (EDIT_DIALOG_H) either way, which leaves OK and CANCEL under the field; a
// creator that wants more room below makes the dialog taller itself (Save Replay does).
#pragma once

#include "framework/widgets/EditWidget.h"
#include "game/kit/ZozuvaDialog.h"

namespace Veze
{

class EditDialog : public ZozuvaDialog, public EditListener
{
public:
    static constexpr int kRestrictedMaxChars = 12;
    static constexpr int kMaxChars = 32;

    EditDialog(AppServices* app, int dialogId, const VezeString& header, const VezeString& prompt,
               bool restricted);
    ~EditDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;

    void EditWidgetText(int id, const VezeString& text) override;
    bool AllowChar(int id, wchar_t c) override;

    void SetString(const VezeString& text);
    VezeString GetString() const;
    // Where the frame around the field is drawn, on the screen.
    TRect<int> FrameRect() const;

    EditWidget* mEditWidget;
    bool mRestricted;
    VezeString mPrompt;
    bool mFocusPending = true;
    int mExtraEditOffsetY = 0;
};

// The entry of the name for a new high score; its answer goes to the application's dispatch of
// the dialogs' answers.
class HighScoreEntryDialog : public EditDialog
{
public:
    HighScoreEntryDialog(AppServices* app, const VezeString& header, const VezeString& prompt);
};

} // namespace Veze
