/*
 * Lays out the credits as one tall column of centred lines inside a scroll area, with a picture, a
 * caption and a back button around it. CreditsLines picks the lines out of the stage's story
 * records, and both the column's height and its drawing go through it, so they agree on the number
 * of lines. Resize passes that height to the scroll area, which needs it to know how far to
 * scroll. Any button press returns to the menu.
 */
#include "game/screens/CreditsScreen.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/data/GameManagers.h"
#include "game/data/ScreenFlow.h"
#include "game/data/StageMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/FrontEndPage.h"

#include <vector>

namespace Veze
{
namespace
{

const wchar_t kMarker[] = L" ";
const Color kLeadColour(255, 255, 0);
const Color kLineColour(255, 255, 136);
const Color kCaptionColour(99, 247, 255);

// The credits lines: the records after the first marker record.
std::vector<const StoryData*> CreditsLines(StageInfo* stage)
{
    // The pointers lead into the stage's own list, so they hold only while that list is unchanged;
    // callers use them at once and keep none.
    std::vector<const StoryData*> lines;
    if (stage == nullptr)
        return lines;
    bool started = false;
    // Lists are numbered from 1, so list 2 is found at index 1.
    for (const StoryData& record : stage->mStoryLists[CreditsWidget::kCreditsList - 1])
    {
        // The marker itself is not a line, as the flag is set only after the test. A later record
        // with the same text is kept and shows as a blank line.
        if (started)
            lines.push_back(&record);
        else
            started = record.mText == kMarker;
    }
    return lines;
}

} // namespace

CreditsWidget::CreditsWidget(GameManagers& managers)
    : mStageInfo(managers.Stages().GetStageInfo(kCreditsStage))
{
}

// Must match the steps in Draw. With a font height of 20 and 30 lines this gives 20 + 30 * 18 =
// 560; the last baseline is at 20 + 29 * 18 = 542, which leaves 18 below it.
int CreditsWidget::GetPreferredHeight()
{
    const int h = FONT_OVERLOAD16OUTLINE != nullptr ? FONT_OVERLOAD16OUTLINE->GetHeight() : 0;
    return h + static_cast<int>(CreditsLines(mStageInfo).size()) * (h - 2);
}

void CreditsWidget::Draw(Graphics* g)
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return;
    g->SetFont(font);
    const int h = font->GetHeight();
    int y = h;
    for (const StoryData* line : CreditsLines(mStageInfo))
    {
        g->SetColor(line->mNum == 1 ? kLeadColour : kLineColour);
        WriteCenteredLine(g, y, line->mText);
        y += h - 2;
    }
}

CreditsScreen::CreditsScreen(AppServices* app, ScreenFlow& flow, GameManagers& managers)
    : ZozuvaDialog(app, kFrontEndPageId, true, L"", L"", L"", 0), mFlow(flow), mBackButton(nullptr),
      mCreditsWidget(new CreditsWidget(managers)), mScrollWidget(new ZozuvaScrollWidget())
{
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mCreditsWidget);
    mBackButton = MakeOrangeButton(app, 0, this, Localized(app, 1007, L"BACK"));
    AddWidget(mBackButton);
    mBackButton->Blink(1000, true);
}

CreditsScreen::~CreditsScreen()
{
    // The scroll area deletes its client.
    for (Widget* child : {static_cast<Widget*>(mScrollWidget), static_cast<Widget*>(mBackButton)})
    {
        // Each child is taken out before it is deleted, so the dialog never holds a dead pointer.
        // The credits column is left out on purpose: deleting it here too would delete it twice.
        RemoveWidget(child);
        delete child;
    }
}

// The constants with W and H are not sizes: W is the margin kept at the right and H the line where
// the area ends. With a width of 320, W 20 and left 30 the area is 270 wide.
void CreditsScreen::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    const int left = CREDITS_SCR_SCROLL_WIDGET_X + mContentInsets.mLeft;
    const int top = CREDITS_SCR_SCROLL_WIDGET_Y + mContentInsets.mTop;
    const int areaWidth = width - CREDITS_SCR_SCROLL_WIDGET_W - left;
    mCreditsWidget->Resize(0, 0, areaWidth, mCreditsWidget->GetPreferredHeight());
    mScrollWidget->Resize(left, top, areaWidth, CREDITS_SCR_SCROLL_WIDGET_H - top);
    // Comes after both sizes are set, so that the scroll area compares the new column with its new
    // window.
    mScrollWidget->ClientSizeChanged();
    mBackButton->Move(CREDITS_SCR_DONE_BTN_X, CREDITS_SCR_DONE_BTN_Y);
}

void CreditsScreen::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    if (IMAGE_ZO_LARGE != nullptr)
        g->DrawImage(IMAGE_ZO_LARGE, CREDITS_SCR_ZO_IMG_X, CREDITS_SCR_ZO_IMG_Y);
    DrawScrollAreaFrame(g, *mScrollWidget);
    Font* font = mHeaderFont.get();
    if (font == nullptr)
        return;
    const VezeString caption = Localized(mAppServices, 70, L"Zo Made It");
    g->SetFont(font);
    g->SetColor(kCaptionColour);
    // The caption is centred on its x constant. Taking the ascent padding off the baseline puts
    // the top of the letters, not of the font's line, at the inset.
    g->DrawString(caption, CREDITS_SCR_ZO_TEXT_X - font->StringWidth(caption) / 2,
                  mBackgroundInsets.mTop + mContentInsets.mTop + font->GetAscent() -
                      font->GetAscentPadding());
}

void CreditsScreen::ButtonDepress(int)
{
    mFlow.DoToMenu();
}

} // namespace Veze
