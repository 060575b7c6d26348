// The replay bar: three buttons at the right edge of the board while a shot is replayed: play
// the shot again, save the replay to a file, and stop. It serves the instant replay of the last
// shot and the playback of a saved replay file. It draws nothing itself: the board's interface
// draws its buttons in the replay panel. Saving asks for a caption and has the board write the
// replay under the next free replay number.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/OverBoardDialogs.h"

#include <array>
#include <string>

namespace Veze
{

class PlayerQuestions;
class VezeApp;
class ZozuvaButton;
struct GameSettings;

class ReplayDialog : public OverBoardReplayBar, public DialogListener
{
public:
    static constexpr int kDialogId = DialogId::kReplayBar;
    static constexpr int kSaveDialogId = DialogId::kSaveReplay;
    // Shown when a replay could not be written; it answers to the bar. The replay browser's
    // message of a file it cannot open shares the id.
    static constexpr int kSaveErrorDialogId = DialogId::kReplayError;

    // Saved replays are numbered from SETTINGS' next replay number.
    ReplayDialog(ReplayBarBoard* board, VezeApp& app, PlayerQuestions& questions, GameSettings& settings);
    ~ReplayDialog() override;

    void SetMode(bool playingFile, bool browse, bool reset) override;
    void SetMouseVisibility(bool visible) override;
    bool IsFast() override;
    void BlinkDoneButton() override;
    void StopBlinkingButtons() override;
    void CloseSaveError() override;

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
    VezeApp& mApp;
    PlayerQuestions& mQuestions;
    GameSettings& mSettings;
    bool mBrowse = false;

private:
    void OpenSaveDialog();
    void FinishSave();
};

} // namespace Veze
