// The rating prompt: three equal buttons stacked at the right, the mascot and its speech bubble,
// the title and the message over the striped dialog fill. The message is written in dark blue in
// the bubble.
#include "game/dialogs/RateViewController.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/platform/DeviceServices.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Achievements.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"

using namespace Veze;

namespace
{

// Asks for a rating with three buttons made from one picture and draws the prompt itself from
// fixed layout positions. Update raises the alpha that Draw uses to dim the screen. A press
// reaches ButtonDepress with the button's index as its id, so the label order in the constructor
// must match the id constants. Each answer goes to the rating tracker first and then to Dismiss,
// which takes the prompt off the manager without deleting it.
constexpr float kDimStep = 10.0f;
constexpr float kDimFull = 100.0f;
constexpr int kFillColor = 0x120952;
constexpr int kStripeColor = 0x170B64;
constexpr int kMessageColor = 0x0B0639;
// Where the mascot and its bubble stand (fixed, not layout constants).
constexpr int kMascotX = 40;
constexpr int kMascotY = 65;
constexpr int kBubbleGapX = 10;
constexpr int kBubbleY = 120;

} // namespace

RateViewController::RateViewController(AppServices* app, Achievements& achievements)
    : ZozuvaDialog(app, kDialogId, true, L"", L"", L"", 0), mAchievements(achievements),
      mMessage(Localized(app, 1019,
                         L"Think Gorvel is awesome? Please let us know! Rate it on the App Store today!")),
      mBoxRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT)
{
    const VezeString labels[3] = {Localized(app, 1016, L"Rate Now"), Localized(app, 1017, L"Rate Later"),
                                  Localized(app, 1018, L"No Thanks")};
    const int w = IMAGE_DLG_BUTTON3 != nullptr ? IMAGE_DLG_BUTTON3->GetWidth() : 0;
    // A button is a third of the picture's height. With a picture 90 high, h is 30 and the gap of
    // 10 puts the buttons at offsets 0, 40 and 80. Without the picture the buttons have no size.
    const int h = IMAGE_DLG_BUTTON3 != nullptr ? IMAGE_DLG_BUTTON3->GetHeight() / 3 : 0;
    for (int i = 0; i < 3; ++i)
    {
        ZozuvaButton* button = MakeButton(app, i, this, labels[i], IMAGE_DLG_BUTTON3);
        button->SetVisible(true);
        button->Resize(RATE_BOX_BTN_X_OFFSET, RATE_BOX_Y + RATE_BOX_BTN_Y_OFFSET + i * (h + kButtonGap), w,
                       h);
        mRateButtons[size_t(i)] = button;
        AddWidget(button);
    }
}

RateViewController::~RateViewController()
{
    for (ZozuvaButton* button : mRateButtons)
    {
        // Taken out of the child list before deletion, so the base destructor finds no dangling
        // pointers there.
        RemoveWidget(button);
        delete button;
    }
}

void RateViewController::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    for (ZozuvaButton* button : mRateButtons)
    {
        // The constructor has already added the buttons, but RemovedFromManager takes them off.
        // The check avoids a second add the first time and restores them when the prompt is added
        // again.
        if (!HasWidget(button))
            AddWidget(button);
    }
}

void RateViewController::RemovedFromManager(WidgetManager* manager)
{
    for (ZozuvaButton* button : mRateButtons)
        RemoveWidget(button);
    Widget::RemovedFromManager(manager);
}

void RateViewController::Update()
{
    // Only the dimming: the prompt does not slide by itself.
    Widget::Update();
    // Serves as a flag: 1 while the screen is still darkening, 0 once it is done.
    if (mDimming == 0.0f)
        return;
    // The limit is tested after the addition, so the alpha ends exactly on 100 only because the
    // step divides it. A step of 30 would stop at 120.
    mDimAlpha += kDimStep;
    if (mDimAlpha >= kDimFull)
        mDimming = 0.0f;
}

void RateViewController::Draw(Graphics* g)
{
    // Calls Dialog directly and so bypasses any drawing ZozuvaDialog adds. It comes first, so the
    // dimming and the box are painted over it.
    Dialog::Draw(g);
    g->SetColor(Color(0, 0, 0, int(mDimAlpha)));
    g->FillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    mTextRect =
        TRect<int>(RATE_BOX_X + RATE_BOX_CONTENT_TEXT_X_OFFSET, RATE_BOX_Y + RATE_BOX_CONTENT_TEXT_Y_OFFSET,
                   RATE_BOX_CONTENT_TEXT_W, RATE_BOX_CONTENT_TEXT_H);
    DrawDialogFill(g, mBoxRect, kFillColor, kStripeColor);
    g->SetColor(Color::White);
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        MyDrawImageBox(g, mBoxRect, IMAGE_DLG_DIALOGBOX);
    if (IMAGE_PELKO_WANTS_YOU != nullptr)
    {
        g->DrawImage(IMAGE_PELKO_WANTS_YOU, kMascotX, kMascotY);
        // The bubble is placed from the mascot's width, not its right edge, so the two overlap by
        // 30 pixels: a mascot 200 wide ends at 240 and the bubble starts at 210.
        if (IMAGE_RATE_SPEECH_BUBBLE != nullptr)
            g->DrawImage(IMAGE_RATE_SPEECH_BUBBLE, IMAGE_PELKO_WANTS_YOU->GetWidth() + kBubbleGapX, kBubbleY);
    }
    g->SetColor(Color::White);
    g->SetFont(FONT_OVERLOAD24GRAD1);
    if (g->GetFont() != nullptr)
        WriteCenteredLine(g, DIALOG_HEADER_FONT_OFFSET_Y,
                          Localized(mAppServices, 1015, L"Gorvel Needs You!"));
    g->SetColor(Color(kMessageColor));
    g->SetFont(FONT_OVERLOAD12);
    if (g->GetFont() != nullptr)
        WriteWordWrapped(g, mTextRect, mMessage, -1, 0);
}

void RateViewController::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
}

void RateViewController::Dismiss()
{
    mVisible = false;
    // The manager is null when the prompt has not been added to one; hiding is then enough.
    if (mWidgetManager != nullptr)
        mWidgetManager->RemoveWidget(this);
}

void RateViewController::ButtonDepress(int id)
{
    switch (id)
    {
    case kRateNowId:
        AppDidRate();
        Dismiss();
        mAnswered = true;
        break;
    case kRateLaterId:
        ResetAppLaunchCount();
        Dismiss();
        mAnswered = true;
        break;
    case kNoThanksId:
        AppDidDeclineToRate();
        Dismiss();
        // Runs after the refusal has been passed on, so the new decision can take it into account.
        mAchievements.CheckConditionsToRate();
        break;
    default:
        break;
    }
}
