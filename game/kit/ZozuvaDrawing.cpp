// Drawing helpers of the game's screens and dialogs: stretched image boxes, level thumbnails, the
// striped dialog interior, the frame around the play field and the rate bubble.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/Widget.h"
#include "game/kit/BoardView.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{

// Draws the shared pictures of screens and dialogs, cutting source rectangles from image sheets
// and placing them in the context's coordinates. A missing image makes a helper return early
// instead of failing. DrawScreenFrame records the overlay cels it chose in srcRectFF and
// srcRectFire, which keep their previous values when it returns before choosing.
TRect<int> srcRectFF;
TRect<int> srcRectFire;

void MyDrawImageBox(Graphics* g, const TRect<int>& dest, Image* image)
{
    if (image == nullptr)
        return;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    // Corners are a third of the image, rounded down, and the middle takes the remainder: a width
    // of 100 splits into 33, 34 and 33.
    const int cw = w / 3;
    const int ch = h / 3;
    const int mw = w - 2 * cw;
    const int mh = h - 2 * ch;
    const int dx = dest.mX;
    const int dy = dest.mY;
    const int dw = dest.mWidth;
    const int dh = dest.mHeight;
    g->DrawImage(image, dx, dy, TRect<int>(0, 0, cw, ch));
    g->DrawImage(image, dx + dw - cw, dy, TRect<int>(cw + mw, 0, cw, ch));
    g->DrawImage(image, dx, dy + dh - ch, TRect<int>(0, ch + mh, cw, ch));
    g->DrawImage(image, dx + dw - cw, dy + dh - ch, TRect<int>(cw + mw, ch + mh, cw, ch));
    // The edges and the centre fill what the corners leave, so DEST must be at least two corners
    // wide and high, or these sizes turn negative.
    g->DrawImage(image, TRect<int>(dx, dy + ch, cw, dh - 2 * ch), TRect<int>(0, ch, cw, mh));
    g->DrawImage(image, TRect<int>(dx + dw - cw, dy + ch, cw, dh - 2 * ch), TRect<int>(cw + mw, ch, cw, mh));
    g->DrawImage(image, TRect<int>(dx + cw, dy, dw - 2 * cw, ch), TRect<int>(cw, 0, mw, ch));
    g->DrawImage(image, TRect<int>(dx + cw, dy + dh - ch, dw - 2 * cw, ch), TRect<int>(cw, ch + mh, mw, ch));
    g->DrawImage(image, TRect<int>(dx + cw, dy + ch, dw - 2 * cw, dh - 2 * ch), TRect<int>(cw, ch, mw, mh));
}

void DrawLevelThumbnail(Graphics* g, int stage, int level, const TRect<int>& dest)
{
    const bool firstEdition = stage < kFirstSecondEditionStage;
    Image* sheet = firstEdition ? IMAGE_LS_THUMBNAILS_GORVEL : IMAGE_LS_THUMBNAILS_VOVOZE;
    int index = kLevelsPerStage * (firstEdition ? stage : stage - kFirstSecondEditionStage) + level;
    if (sheet == nullptr)
        return;
    const int cels = sheet->mNumCols * sheet->mNumRows;
    // Cels beyond the first sheet continue on a second one: index 37 with 30 cels on the first
    // becomes 7 there. Stage and level must fit within the two sheets together.
    if (index > cels - 1)
    {
        sheet = firstEdition ? IMAGE_LS_THUMBNAILS_GORVEL2 : IMAGE_LS_THUMBNAILS_VOVOZE2;
        index -= cels;
        if (sheet == nullptr)
            return;
    }
    // Read after the possible change of sheet, whose column count may differ. With 6 columns,
    // index 7 is column 1, row 1.
    const int columns = sheet->mNumCols;
    if (columns <= 0)
        return;
    g->DrawImageCel(sheet, dest, index % columns, index / columns);
}

// ZozuvaDialog::Draw leaves this same rectangle out of its dim, so both must use this function. A
// RECT smaller than the margins gives a negative size, which that caller tests for.
TRect<int> DialogFillRect(const TRect<int>& rect)
{
    return TRect<int>(rect.mX + DIALOG_FILL_MARGIN_LEFT, rect.mY + DIALOG_FILL_MARGIN_TOP,
                      rect.mWidth - DIALOG_FILL_MARGIN_LEFT - DIALOG_FILL_MARGIN_RIGHT,
                      rect.mHeight - DIALOG_FILL_MARGIN_BOTTOM - DIALOG_FILL_MARGIN_TOP);
}

void DrawDialogFill(Graphics* g, const TRect<int>& rect, int fillColor, int stripeColor)
{
    const TRect<int> inner = DialogFillRect(rect);
    g->SetColor(Color(fillColor));
    g->FillRect(inner);
    g->SetColor(Color(stripeColor));
    // The spacing must be positive or the loop would not end. A stripe is placed by its top row,
    // so one starting just above the fill's lower edge still gets its full thickness.
    for (int y = inner.mY + DIALOG_FILL_STRIPES_OFFSET_Y; y < inner.mY + inner.mHeight;
         y += DIALOG_FILL_STRIPES_SPACING_Y)
        g->FillRect(inner.mX, y, inner.mWidth, DIALOG_FILL_STRIPES_THICKNESS);
}

void DrawScreenFrame(Graphics* g)
{
    Image* left = IMAGE_SCREENFRAMELEFT;
    Image* top = IMAGE_SCREENFRAMETOP;
    Image* bottom = IMAGE_SCREENFRAMEBOTTOM;
    Image* right = IMAGE_SCREENFRAMERIGHT;
    // The pieces are placed by each other's sizes, so the frame is drawn whole or not at all.
    if (left == nullptr || top == nullptr || bottom == nullptr || right == nullptr)
        return;
    g->DrawImage(left, -10, -10);
    g->DrawImage(top, left->GetWidth(), -10);
    // Lines up the lower edges: both this piece and the left one end at the left one's height
    // minus 10.
    g->DrawImage(bottom, left->GetWidth() - 10, left->GetHeight() - bottom->GetHeight() - 10);
    g->DrawImage(right, top->GetWidth() + left->GetWidth() - 10, -10);

    BoardView* board = GetBoardView();
    Image* ff = IMAGE_SCREENFRAMEFF;
    Image* fire = IMAGE_SCREENFRAMEFIRE;
    if (ff == nullptr || fire == nullptr)
        return;
    // Without a board both overlays show cel 0.
    srcRectFF = ff->GetCelRect(board != nullptr && board->IsFastForwardArmed() ? 1 : 0);
    srcRectFire = fire->GetCelRect(board != nullptr && board->IsFireButtonDown() ? 1 : 0);
    g->DrawImage(ff, 0, 0, srcRectFF);
    // The sheet stacks two cels, so half its height is one cel, set into the bottom right corner:
    // a 100 by 120 sheet goes to (924, 708).
    g->DrawImage(fire, 1024 - fire->GetWidth(), 768 - fire->GetHeight() / 2, srcRectFire);
}

} // namespace Veze
