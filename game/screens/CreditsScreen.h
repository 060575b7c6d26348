// The credits page: the credits as a scrolling column of centred lines beside the large picture
// of Zo, under the caption "Zo Made It", with a blinking "BACK" to the main menu. The lines are
// the stage catalogue's credits texts of stage 10 after their " " marker.
#pragma once

#include "framework/widgets/Widget.h"
#include "game/kit/ZozuvaDialog.h"

namespace Veze
{

class AppServices;
class GameManagers;
class ScreenFlow;
class StageInfo;
class ZozuvaButton;
class ZozuvaScrollWidget;

class CreditsWidget : public Widget
{
public:
    static constexpr int kCreditsStage = 10;
    static constexpr int kCreditsList = 2;

    explicit CreditsWidget(GameManagers& managers);

    void Draw(Graphics* g) override;
    // One font height plus a line step (the height less 2) per credits line.
    int GetPreferredHeight();

    // Not owned; null when the catalogue has no stage 10 (no lines then).
    StageInfo* mStageInfo;
};

class CreditsScreen : public ZozuvaDialog
{
public:
    // APP gives the texts in the player's language (English without one).
    CreditsScreen(const AppServices* app, ScreenFlow& flow, GameManagers& managers);
    ~CreditsScreen() override;

    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void ButtonDepress(int id) override;

    const AppServices* mApp; // not owned; may be null
    ScreenFlow& mFlow;
    ZozuvaButton* mBackButton;         // a child
    CreditsWidget* mCreditsWidget;     // the scroll area's client
    ZozuvaScrollWidget* mScrollWidget; // a child
};

} // namespace Veze
