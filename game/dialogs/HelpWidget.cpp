// The help pages: texts first, then the pictures and their frames over them.
#include "game/dialogs/HelpWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/dialogs/HelpTexts.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>

namespace Veze
{

namespace
{

// Must not exceed the rows held by the text tables and the icon sheet, which are also 4.
constexpr int kRows = 4;
constexpr int kSummaryColor = 0xFFFFAA;
constexpr int kModeLabelColor = 0xFFDDF6;
// Where a game-mode label sits on its button picture (fixed, not layout constants).
constexpr int kModeLabelBoxY = 17;
// Counted in characters, not pixels. The English labels have at most 10 and stay on one line; a
// longer translation is wrapped instead.
constexpr int kModeLabelMaxOneLine = 12;
// How much lower than on page 5 the icon frames sit.
constexpr int kIconFrameDrop = 5;

// Splits 0xRRGGBB into its channels and sets full alpha: 0xFFFFAA becomes 255, 255, 170.
Color Opaque(int rgb)
{
    return Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
}

// A picture with a cel grid; a broken resource may lack one.
bool HasCels(const Image* image)
{
    return image != nullptr && image->mNumCols > 0 && image->mNumRows > 0;
}

} // namespace

// The mode pictures are made once, here, with their labels painted in. Unlike the other help
// texts, these labels keep the language in use when the widget was created.
HelpWidget::HelpWidget(const AppServices* app) : mApp(app)
{
    MakeModeImages();
}

HelpWidget::~HelpWidget()
{
    for (MemoryImage* image : mModeImages)
        delete image;
}

// Paints the purple button with a mode's label into an image of its own for each mode. The image
// has half the button's height, so only the upper half of the button picture fits. Without the
// button picture no images are made.
void HelpWidget::MakeModeImages()
{
    Image* button = IMAGE_MM_VOVOZE_BUTTON_PURPLE;
    if (button == nullptr)
        return;
    const int width = button->GetWidth();
    const int height = button->GetHeight() / 2;
    for (int i = 0; i < 4; ++i)
    {
        auto* image = new MemoryImage();
        image->Create(width, height, PixelFormat_RGBA4444);
        image->Clear();
        mModeImages[size_t(i)] = image;

        Graphics g(image);
        g.SetFont(FONT_OVERLOAD24GRAD_PURPLE);
        g.SetColor(Opaque(kModeLabelColor));
        g.DrawImage(button, 0, 0);
        // Set after the button is drawn, so only the label is squeezed to 80% of its width. The
        // box is 1.25 times as wide to make up for it: a 200 pixel button gets a box of 250, which
        // covers 200 again when scaled.
        g.SetScale(0.8f, 1.0f, 0, 0);
        const TRect<int> box(0, kModeLabelBoxY, int(float(button->GetWidth()) * 1.25f),
                             int(float(button->GetHeight()) * 0.5f * 1.25f));
        const VezeString label = GetGameModeLabel(mApp, i);
        if (g.GetFont() == nullptr)
            continue;
        if (label.size() <= size_t(kModeLabelMaxOneLine))
            g.DrawString(label, int(float(box.mWidth / 2) - 0.5f * float(g.StringWidth(label))),
                         kHelpModeLabelBaseline);
        else
            WriteWordWrapped(&g, box, label, -1, 0);
    }
}

// Page 0 becomes 1 and page 14 becomes 13, so the drawing code can index by page.
void HelpWidget::SetCurPage(int page)
{
    mCurPage = std::clamp(page, 1, kHelpPageCount);
}

VezeString HelpWidget::GetSummaryText(const AppServices* app, int page)
{
    return GetHelpSummary(app, page);
}

// Measures the wrapped summary without drawing it and adds one line as a gap before the rows. The
// wrap width must be the one DrawSummaryText uses, or the rows would overlap the summary or stand
// too far below it. Without the font the rows start at 0.
int HelpWidget::GetSummaryHeight(const AppServices* app, int page)
{
    if (FONT_PLAINOUTLINE == nullptr)
        return 0;
    Graphics scratch(nullptr);
    scratch.SetFont(FONT_PLAINOUTLINE);
    return scratch.GetWordWrappedHeight(DIALOG_HELP_SUMMARY_RECT_WIDTH, GetSummaryText(app, page), -1,
                                        nullptr, -1) +
           FONT_PLAINOUTLINE->GetLineSpacing();
}

int HelpWidget::GetRowPitch(int page)
{
    const int extra = page >= kFirstStyleShotPage ? HELPSCREEN_ICON_STYLSHOT_EXTRA_H : 0;
    return HELPSCREEN_ICON_SPACING_W + HELPSCREEN_ICON_H + extra;
}

// Places the pictures, while GetPanelRect2 places the texts with the same formula. Both must
// change together to keep each picture beside its text.
int HelpWidget::GetRowTop(const AppServices* app, int page, int row)
{
    return row * GetRowPitch(page) + GetSummaryHeight(app, page);
}

void HelpWidget::DrawSummaryText(Graphics* g, VezeString text)
{
    g->SetFont(FONT_PLAINOUTLINE);
    g->SetColor(Opaque(kSummaryColor));
    g->WriteWordWrapped(TRect<int>(HELPSCREEN_SUMMARY_TEXT_X, 0, DIALOG_HELP_SUMMARY_RECT_WIDTH, 0), text, -1,
                        0, nullptr, -1, nullptr, nullptr);
}

// The styleShot flag must be true exactly for pages from 9 on, as GetRowPitch decides by the page
// number. With a spacing of 10, icons 80 high, no extra and a summary of 40, row 2 starts at 2 *
// 90 + 40 = 220.
TRect<int> HelpWidget::GetPanelRect2(const AppServices* app, int row, int page, bool styleShot)
{
    const int extra = styleShot ? HELPSCREEN_ICON_STYLSHOT_EXTRA_H : 0;
    return TRect<int>(HELPSCREEN_PANEL_RECT_X,
                      row * (HELPSCREEN_ICON_SPACING_W + HELPSCREEN_ICON_H + extra) +
                          GetSummaryHeight(app, page),
                      HELPSCREEN_PANEL_RECT_W, HELPSCREEN_ICON_H + extra);
}

void HelpWidget::DrawPanelRect2(const AppServices* app, Graphics* g, int row, int page, VezeString text)
{
    g->SetFont(FONT_PLAINOUTLINE);
    g->SetColor(Color::White);
    g->WriteWordWrapped(GetPanelRect2(app, row, page, false), text, -1, -1, nullptr, -1, nullptr, nullptr);
}

// The name starts at the left edge of the panel and the points end at its right edge, on the same
// baseline. The description begins below them by the extra height that style-shot rows have.
void HelpWidget::DrawStyleShotText(const AppServices* app, Graphics* g, int row, int page, VezeString name,
                                   VezeString points, VezeString description)
{
    g->SetFont(FONT_PLAINOUTLINE);
    const TRect<int> r = GetPanelRect2(app, row, page, true);
    const int h = g->GetFont() != nullptr ? g->GetFont()->GetHeight() / 2 : 0;
    g->SetColor(Opaque(kSummaryColor));
    g->DrawString(name, r.mX, r.mY + h);
    g->DrawString(points, r.mX + r.mWidth - g->StringWidth(points), r.mY + h);
    g->SetColor(Color::White);
    g->WriteWordWrapped(TRect<int>(r.mX, r.mY + HELPSCREEN_ICON_STYLSHOT_EXTRA_H + h, r.mWidth, r.mHeight),
                        description, -1, -1, nullptr, -1, nullptr, nullptr);
}

void HelpWidget::DrawPageTexts(Graphics* g, int page)
{
    DrawSummaryText(g, GetSummaryText(mApp, page));
    const int rows = page == kHelpReplayPage ? 2 : kRows;
    for (int row = 0; row < rows; ++row)
    {
        if (page >= kFirstStyleShotPage)
        {
            const StyleShotTexts shot = GetHelpStyleShot(mApp, page, row);
            DrawStyleShotText(mApp, g, row, page, shot.mName, shot.mPoints, shot.mDescription);
        }
        else
        {
            DrawPanelRect2(mApp, g, row, page, GetHelpRowText(mApp, page, row));
        }
    }
}

// Page 5 has no icons of its own, so cel (0, 0) only lends its size, and the frames match those of
// the other pages. The button picture is centred on a black field of that size.
void HelpWidget::DrawModePictures(Graphics* g)
{
    if (!HasCels(IMAGE_HELP_ICONS))
        return;
    const TRect<int> cel = IMAGE_HELP_ICONS->GetCelRect(0, 0);
    const int w = cel.mWidth;
    const int h = cel.mHeight;
    const int x = HELPSCREEN_SUMMARY_ICON_GAP_X;
    for (int i = 0; i < 4; ++i)
    {
        const int y = GetRowTop(mApp, kHelpModePage, i);
        g->SetColor(Color::Black);
        g->FillRect(x, y, w, h);
        g->SetColor(Color::White);
        if (mModeImages[size_t(i)] != nullptr && IMAGE_MM_VOVOZE_BUTTON_PURPLE != nullptr)
        {
            const TRect<int> src(0, 0, IMAGE_MM_VOVOZE_BUTTON_PURPLE->GetWidth(),
                                 IMAGE_MM_VOVOZE_BUTTON_PURPLE->GetHeight() / 2);
            const TRect<int> dest(x + w / 2 - HELPSCREEN_SCALE_W / 2, y + h / 2 - HELPSCREEN_SCALE_H / 2,
                                  HELPSCREEN_SCALE_W, HELPSCREEN_SCALE_H);
            g->DrawImage(mModeImages[size_t(i)], dest, src);
        }
        if (IMAGE_DLG_BLUEFRAME != nullptr)
            g->DrawImageBox(TRect<int>(x - HELPSCREEN_FRAME_W, y - HELPSCREEN_FRAME_W,
                                       w + HELPSCREEN_FRAME_DOUBLE_W, h + HELPSCREEN_FRAME_DOUBLE_W),
                            IMAGE_DLG_BLUEFRAME);
    }
}

void HelpWidget::DrawIcons(Graphics* g, int page)
{
    if (!HasCels(IMAGE_HELP_ICONS))
        return;
    const int column = HelpIconColumn(page);
    // On page 7 the limit is 3 although two pictures are drawn, because the loop variable jumps.
    // Row 0 shows cel row 0; in the second pass y is taken for row 1, then j becomes 2 for the
    // cel, and the increment to 3 ends the loop. So y must be computed before j is changed.
    const int count = page == kHelpReplayPage ? 3 : kRows;
    const int x = HELPSCREEN_SUMMARY_ICON_GAP_X;
    g->SetColor(Color::White);
    for (int j = 0; j < count; ++j)
    {
        g->SetFont(FONT_PLAINOUTLINE);
        const int y = GetRowTop(mApp, page, j);
        // Page 7 skips the second cel row: its two rows show cel rows 0 and 2.
        j = HelpIconCelRow(page, j);
        g->DrawImageCel(IMAGE_HELP_ICONS, x, y, column, j);
        const TRect<int> cel = IMAGE_HELP_ICONS->GetCelRect(column, j);
        if (IMAGE_DLG_BLUEFRAME != nullptr)
            g->DrawImageBox(TRect<int>(x - HELPSCREEN_FRAME_W, y - HELPSCREEN_FRAME_W + kIconFrameDrop,
                                       cel.mWidth + HELPSCREEN_FRAME_DOUBLE_W,
                                       cel.mHeight + HELPSCREEN_FRAME_DOUBLE_W),
                            IMAGE_DLG_BLUEFRAME);
    }
}

void HelpWidget::Draw(Graphics* g)
{
    if (mCurPage < 1 || mCurPage > kHelpPageCount)
        return;
    DrawPageTexts(g, mCurPage);
    // Page 5 must not reach DrawIcons, as its icon column is -1.
    if (mCurPage == kHelpModePage)
        DrawModePictures(g);
    else
        DrawIcons(g, mCurPage);
}

} // namespace Veze
