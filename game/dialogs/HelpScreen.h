// The how-to-play screen: a full-screen game dialog with the header "How to Play", the title of
// the current page, a scroll area holding the help pages, Previous and Next arrow buttons and an
// OK button that hands control back to the application. It always opens on page 1; with a board
// in play the game-modes page is skipped.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"

namespace Veze
{

class ScreenFlow;
class VezeApp;
struct GameSettings;
class HelpWidget;
class ZozuvaButton;
class ZozuvaScrollWidget;

class HelpScreen : public ZozuvaDialog
{
public:
    static constexpr int kDialogId = DialogId::kHelp;
    static constexpr int kPrevButtonId = 1;
    static constexpr int kNextButtonId = 2;

    HelpScreen(VezeApp& app, const GameSettings& settings, ScreenFlow& flow, bool inDuel);
    ~HelpScreen() override;

    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void ButtonDepress(int id) override;

    void UpdateButtons();
    // The content height of a page: its summary and its rows (three on page 7, which draws two).
    static int GetScrollHeight(const AppServices* app, int page);
    int GetCurPage() const;

    VezeApp& mApp;
    const GameSettings& mSettings;
    ScreenFlow& mFlow;
    bool mInDuel;
    HelpWidget* mHelpWidget;
    ZozuvaScrollWidget* mScrollWidget;
    ZozuvaButton* mNextButton;
    ZozuvaButton* mPrevButton;

private:
    void TurnPage(int step);
};

} // namespace Veze
