// The replay bar: three buttons at the right edge of the board while a shot is replayed: play
// the shot again, save the replay to a file, and stop. It serves the instant replay of the last
// shot and the playback of a saved replay file. It draws nothing itself: the board's interface
// draws its buttons in the replay panel. Saving asks for a caption and has the board write the
// replay under the next free replay number.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"

#include <array>
#include <string>

namespace Veze
{

class GameHost;
class ZozuvaButton;

// What the replay bar needs of the board that owns it.
class ReplayBarBoard
{
public:
    virtual ~ReplayBarBoard() = default;
    virtual GameHost* GetApp() = 0;
    // The recorded shots in the board's replay list.
    virtual int GetReplayCount() = 0;
    // A replay file is being played back; one was opened at start-up.
    virtual bool IsPlayingReplayFile() = 0;
    virtual bool IsStartupReplay() = 0;
    // The close-up view's magnification, 0 when off.
    virtual int GetMagnification() = 0;
    // A finger is over the board widget.
    virtual bool IsPointerOverBoard() = 0;
    virtual bool IsFeverOn() = 0;
    virtual void PlayMusic() = 0;
    virtual void Pause(bool pause) = 0;
    // Replays shot INDEX (the last one for -1).
    virtual void ShowReplay(int index, bool hold) = 0;
    // Ends an instant replay and gives the game back: the live game restored, the bar off the
    // screen, the aim input recomputed, the score marquees shown, the replay marked over.
    virtual void StopInstantReplay() = 0;
    // Writes the board's current replay as replay file number N with the caption; false when
    // the file could not be written.
    virtual bool SaveReplayFile(int n, const VezeString& caption) = 0;
    // Goes back to the list of saved replays.
    virtual void ShowReplayBrowser() = 0;
};

class ReplayDialog : public ZozuvaDialog, public DialogListener
{
public:
    static constexpr int kDialogId = DialogId::kReplayBar;
    static constexpr int kSaveDialogId = DialogId::kSaveReplay;
    // Shown when a replay could not be written.
    static constexpr int kSaveErrorDialogId = DialogId::kReplayError;
    static constexpr int kPlayId = 0;
    static constexpr int kSaveId = 1;
    static constexpr int kStopId = 2;
    // Extra height of the caption dialog.
    static constexpr int kSaveDialogExtraH = 50;

    explicit ReplayDialog(ReplayBarBoard* board);
    ~ReplayDialog() override;

    void SetMode(bool playingFile, bool browse, bool reset);
    void SetMouseVisibility(bool visible);
    bool IsFast();
    void BlinkDoneButton();
    void StopBlinkingButtons();

    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override {}
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    using ZozuvaDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override {}
    int GetPreferredHeight(int width) override;
    using ZozuvaDialog::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void DialogButtonPress(int dialogId, int buttonId) override {}
    void DialogButtonDepress(int dialogId, int buttonId) override;

    ReplayBarBoard* mBoard; // not owned
    std::array<ZozuvaButton*, 3> mButtons{};
    int mCurReplayIndex = -1;
    bool mBrowse = false;

private:
    void OpenSaveDialog();
    void FinishSave();
};

} // namespace Veze
