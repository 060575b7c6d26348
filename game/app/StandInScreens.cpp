// The stand-in loading page and main-menu page.
#include "game/app/StandInScreens.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Widget.h"
#include "game/app/DaraduvovApp.h"

namespace Veze
{
namespace
{

constexpr int kContinueButtonId = 1;

class LoadingPageStandIn : public Widget, public ButtonListener
{
public:
    explicit LoadingPageStandIn(DaraduvovApp* app) : mApp(app), mContinue(kContinueButtonId, this)
    {
        mContinue.Resize(kStandInContinueX, kStandInContinueY, kStandInContinueWidth, kStandInContinueHeight);
    }
    ~LoadingPageStandIn() override
    {
        // The button is a member of the page, so it is taken out of the widget tree before the
        // members are destroyed; otherwise the base would still list a dead button.
        if (HasWidget(&mContinue))
            RemoveWidget(&mContinue);
    }

    void Update() override
    {
        Widget::Update();
        // The music waits for the page's first update, and the flag keeps later updates from
        // starting it again.
        if (!mStarted)
        {
            mStarted = true;
            mApp->PlayMusic(DaraduvovApp::kTrackOpening, false);
        }
        // Progress is polled on each update. The button is added on the first one that sees 1.0 or
        // more, and the HasWidget test keeps it from being added twice.
        if (!HasWidget(&mContinue) && mApp->GetLoadingThreadProgress() >= 1.0)
            AddWidget(&mContinue);
    }

    void Draw(Graphics* g) override
    {
        g->SetColor(Color(16, 48, 112));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(Color(64, 64, 64));
        g->FillRect(kStandInBarX, kStandInBarY, kStandInBarWidth, kStandInBarHeight);
        const double progress = mApp->GetLoadingThreadProgress();
        g->SetColor(Color(240, 200, 40));
        // The fill grows from the left edge: a progress of 0.5 gives 300 of the 600 units, and the
        // cast drops any fraction.
        g->FillRect(kStandInBarX, kStandInBarY, static_cast<int>(kStandInBarWidth * progress),
                    kStandInBarHeight);
    }

    void ButtonDepress(int id) override
    {
        if (id == kContinueButtonId)
            mApp->ShowMainMenu();
    }

private:
    DaraduvovApp* mApp;
    ButtonWidget mContinue;
    bool mStarted = false;
};

class MainMenuStandIn : public Widget
{
public:
    // The application is needed only to start the music here, so no pointer to it is kept.
    explicit MainMenuStandIn(DaraduvovApp* app) { app->PlayMenuMusic(); }

    void Draw(Graphics* g) override
    {
        g->SetColor(Color(128, 24, 24));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

} // namespace

Widget* CreateLoadingScreen(DaraduvovApp* app)
{
    return new LoadingPageStandIn(app);
}

Widget* CreateMainMenu(DaraduvovApp* app)
{
    return new MainMenuStandIn(app);
}

} // namespace Veze
