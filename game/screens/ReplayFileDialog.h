// The list of saved replays ("Show Replay"): one row per replay file, newest first, with the
// level's thumbnail, the replay's caption, what was played and when. The player selects a row
// and plays it, edits its caption or deletes it; "Main Menu" leaves. A file whose head cannot be
// read is still listed by its file name, so that it can be deleted.
#pragma once

#include "framework/widgets/EditWidget.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"

#include <string>
#include <utility>
#include <vector>

namespace Veze
{

class AppBoard;
class AppServices;
class GameManagers;
class PageResources;
class PlayerQuestions;
class ScreenFlow;
class VezeApp;
class Replays;
class ZozuvaButton;
class ZozuvaScrollWidget;

class ReplayThumbnailsWidget : public Widget
{
public:
    struct FileInfo
    {
        VezeString mCaption;
        std::string mPath;
        VezeString mDetails;
        VezeString mDate;
        int mStage = 0;
        int mLevel = 0;
        int mTime = 0;
        // Newest first.
        bool operator<(const FileInfo& other) const { return other.mTime < mTime; }
    };

    // APP gives the texts and dates in the player's language (English without one).
    ReplayThumbnailsWidget(const AppServices* app, GameManagers& managers);

    void LoadReplayInfo();
    // Reads one file's head into the record; false when not all of it could be read.
    bool GetReplayDetails(const char* fileName, FileInfo& info);
    int GetPreferredHeight() const;
    void RemoveSelectedItem();
    // The row's rectangle in the list.
    TRect<int> GetRowRect(int row) const;

    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    const AppServices* mApp; // not owned; may be null
    GameManagers& mManagers; // not owned
    std::vector<FileInfo> mFiles;
    int mSelIndex = -1;
    ZozuvaScrollWidget* mScroller = nullptr; // not owned: the list's scroll area
    PageResources* mResources = nullptr;     // not owned: loads the thumbnails' pictures; may be null

private:
    void DrawRow(Graphics* g, int row);
};

// The caption cut to MAXWIDTH in FONT: characters dropped from its end until it fits, then, if
// any were dropped, three more dropped and "..." appended.
VezeString FitCaption(Font* font, const VezeString& caption, int maxWidth);
// The two lines of a row's details: the first ends two characters after the second colon, or
// after the first when there is no second; no colon gives one line.
std::pair<VezeString, VezeString> SplitDetails(const VezeString& details);

class ReplayFileDialog : public ZozuvaDialog, public EditListener, public DialogListener
{
public:
    static constexpr int kDialogId = DialogId::kReplayBrowser;
    static constexpr int kDeleteDialogId = DialogId::kDeleteReplay;
    static constexpr int kCaptionDialogId = DialogId::kReplayCaption;
    static constexpr int kOpenErrorDialogId = DialogId::kReplayError;
    static constexpr int kEditId = 0;
    static constexpr int kDeleteId = 1;

    // The chosen file is handed to REPLAYS for playing.
    ReplayFileDialog(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions, PageResources& resources,
                     GameManagers& managers, Replays& replays);
    ~ReplayFileDialog() override;

    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;
    void DialogButtonPress(int dialogId, int buttonId) override {}
    void DialogButtonDepress(int dialogId, int buttonId) override;
    void EditWidgetText(int id, const VezeString& text) override { ButtonDepress(ID_YES); }
    bool AllowChar(int id, wchar_t c) override { return true; }

    bool HandleYes(bool unused);
    bool FinishRenameFile();
    void FinishDeleteFile();
    void KillDialog();
    bool LoadFile(const std::string& path);
    void RepositionDialog(Dialog* dialog);

    VezeApp& mApp;               // not owned
    ScreenFlow& mFlow;           // not owned
    PlayerQuestions& mQuestions; // not owned
    PageResources& mResources;   // not owned
    Replays& mReplays;           // not owned
    AppBoard* mBoard;   // not owned
    ZozuvaButton* mEditButton = nullptr;
    ZozuvaButton* mDeleteButton = nullptr;
    ReplayThumbnailsWidget* mThumbnails = nullptr;
    ZozuvaScrollWidget* mScroller = nullptr;

private:
    ReplayThumbnailsWidget::FileInfo* Selected();
    void OpenCaptionDialog();
    void OpenDeleteDialog();
};

// Opens the list of saved replays over the screen under its id (the menu music playing).
ReplayFileDialog* DoReplayFileDialog(VezeApp& app, Replays& replays);

} // namespace Veze
