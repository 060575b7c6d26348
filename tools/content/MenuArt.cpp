#include "tools/content/MenuArt.h"

#include "framework/graphics/TRect.h"
#include "game/kit/LayoutConstants.h"
#include "game/screens/MenuLayout.h"
#include "tools/content/Creature.h"
#include "tools/content/ImageRecipes.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <string>
#include <vector>

namespace Veze::Content
{
namespace
{

// The mascot is the first of the cast.
constexpr int kMascot = 0;
// Rows left clear between the mascot and the hills drawn over it, for the screen check that reads
// both pictures' clear areas two pixels square at a time.
constexpr int kClearRows = 3;
// Rows left clear above the mascot's highest point, inside its picture.
constexpr int kHeadRoom = 2;

// Where the mascot stands in its picture: its middle, its size and the row of its lowest pixel
// below the middle.
struct MascotPlace
{
    double mCx, mCy, mSize;
    int mFeet;
};

// The creature drawn at SIZE with its middle at (cx, cy) on a W x H surface (its shadow left out):
// the lowest row it draws into in each column (-1 where none), and its highest row.
std::vector<int> LowestRows(int w, int h, double cx, double cy, double size, int* top)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(surface);
    DrawCreatureWithoutShadow(cr, kMascot, cx, cy, size, 0, true);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<int> lowest(size_t(w), -1);
    *top = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * stride + x] != 0)
            {
                lowest[size_t(x)] = y;
                *top = std::min(*top, y);
            }
    cairo_surface_destroy(surface);
    return lowest;
}

// The ground the mascot stands on at column X of its W x H picture, in the picture's rows: the
// crest of the hills in front there, and above the bottom buttons where they lie.
double MascotGround(double x, double w, double h, bool evening)
{
    // The picture stands on the menu's bottom edge.
    const double top = SCREEN_HEIGHT - h;
    double ground = h;
    // The highest the band's outline runs over the columns x - 1 to x + 1 (its corners stand on
    // whole columns).
    auto crest = [&](const HillBand& band, double bx, double by, double bw, double bh)
    {
        for (double at = x - 1; at <= x + 2; ++at)
            ground = std::min(ground, HillsTop(bx, by, bw, bh, band.mPhase, bh * band.mHeight, at) - top);
    };
    if (evening)
    {
        const ImageSpec& front = ImageSpecOf("IMAGE_LOAD_VOVOZE_FRONT");
        for (const HillBand& band : kStripHills)
            crest(band, 0, MenuLayout::kFrontY, front.mWidth, front.mHeight);
    }
    else
    {
        const ImageSpec& backdrop = ImageSpecOf("IMAGE_MM_BACKGROUND");
        crest(kBackdropHills[1], 0, 0, backdrop.mWidth, backdrop.mHeight);
    }
    if (x + 1 >= MAINMENU_HORIZONTAL_BUTTONS_X)
    {
        const ImageSpec& button = ImageSpecOf("IMAGE_DLG_BUTTON3");
        const int buttonsTop =
            SCREEN_HEIGHT - 2 * button.mHeight / button.mRows - MenuLayout::kBottomButtonsMargin;
        ground = std::min(ground, buttonsTop - top);
    }
    return ground;
}

// The largest mascot whose feet, set down on the ground, leave its head inside the picture. It is
// measured drawn in the middle of a surface three pictures high, so nothing of it is cut off, and
// set down by whole rows, so it draws the same pixels there.
MascotPlace PlaceMascot(double w, double h, bool evening)
{
    const int width = int(w), height = int(h);
    const double cx = w / 2, cy = 1.5 * h;
    MascotPlace best{cx, h / 2, 0, 0};
    double small = 0.2 * h, large = h;
    for (int step = 0; step < 20; ++step)
    {
        const double size = (small + large) / 2;
        int top = 0;
        const std::vector<int> lowest = LowestRows(width, 3 * height, cx, cy, size, &top);
        // How far the creature drawn at cy, a picture's height below the picture's top, may go
        // down.
        int drop = 3 * height;
        for (int x = 0; x < width; ++x)
            if (lowest[size_t(x)] >= 0)
                drop = std::min(drop, int(std::floor(MascotGround(x, w, h, evening))) - kClearRows -
                                          (lowest[size_t(x)] - height));
        if (top - height + drop >= kHeadRoom)
        {
            best = MascotPlace{cx, cy - height + drop, size, lowest[size_t(cx)] - height + drop};
            small = size;
        }
        else
            large = size;
    }
    return best;
}

} // namespace

int ButtonClearSide()
{
    return MAINMENU_BUTTON_W - MAINMENU_HORIZONTAL_BUTTONS_GAP;
}

int UpdateCharacterWidth()
{
    // button x = character width + the two x offsets
    return MAINMENU_RATE_BUBBLE_X - MAINMENU_UPDATE_BUBBLE_OFFSET_X - MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_X;
}

int UpdateBubbleHeight()
{
    // button y = character top - bubble height + the two y offsets
    return MAINMENU_UPDATE_PELKO_Y + MAINMENU_UPDATE_BUBBLE_OFFSET_Y + MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y -
           MAINMENU_RATE_BUBBLE_Y;
}

BubbleBody NewsBubbleBody()
{
    // Narrow enough to end left of the evening's moon; the one-line rate text, centred
    // MAINMENU_RATE_BUBBLE_TEXT_OFFSET_X in, stays well inside.
    return BubbleBody{58, 34, 106, kNewsBubbleHeight - 6 - 34};
}

namespace
{

// The prompt's message rectangle in its bubble's picture, and the room kept round it.
TRect<int> PromptTextInBubble()
{
    return TRect<int>(RATE_BOX_X + RATE_BOX_CONTENT_TEXT_X_OFFSET - kPromptBubbleX,
                      RATE_BOX_Y + RATE_BOX_CONTENT_TEXT_Y_OFFSET - kPromptBubbleY, RATE_BOX_CONTENT_TEXT_W,
                      RATE_BOX_CONTENT_TEXT_H);
}
// Less room below: the prompt's buttons stand just under the message's rectangle.
constexpr int kPromptMarginX = 24;
constexpr int kPromptMarginTop = 14;
constexpr int kPromptMarginBottom = 4;

} // namespace

BubbleBody PromptBubbleBody()
{
    const TRect<int> text = PromptTextInBubble();
    return BubbleBody{double(text.mX - kPromptMarginX), double(text.mY - kPromptMarginTop),
                      double(text.mWidth + 2 * kPromptMarginX),
                      double(text.mHeight + kPromptMarginTop + kPromptMarginBottom)};
}

int PromptBubbleWidth()
{
    const BubbleBody body = PromptBubbleBody();
    return int(body.mX + body.mW) + 4;
}

int PromptBubbleHeight()
{
    const BubbleBody body = PromptBubbleBody();
    return int(body.mY + body.mH) + 4;
}

void PaintPromptBubble(cairo_t* cr, const Rgb& fill, const Rgb& outline)
{
    constexpr double kPi = 3.14159265358979;
    const BubbleBody body = PromptBubbleBody();
    const double fromX = body.mX - 34, fromY = body.mY + body.mH * 0.3;
    const double toX = 14, toY = 40;
    const double radii[] = {24, 17, 12, 8};
    for (size_t i = 0; i < std::size(radii); ++i)
    {
        const double t = double(i) / double(std::size(radii) - 1);
        cairo_arc(cr, fromX + (toX - fromX) * t, fromY + (toY - fromY) * t, radii[i], 0, 2 * kPi);
        FillAndOutline(cr, fill, outline, 3);
    }
    RoundedRect(cr, body.mX, body.mY, body.mW, body.mH, 36);
    FillAndOutline(cr, fill, outline, 3);
}

void PaintNewsMark(cairo_t* cr, const BubbleBody& body)
{
    constexpr double kPi = 3.14159265358979;
    const double r = 15;
    const double cx = body.mX + 8, cy = body.mY + 4;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    FillAndOutline(cr, RgbOf(0xF5B841), RgbOf(0x1B1F4A), 3);
    Text(cr, "!", cx, cy, r * 1.4, Rgb{1, 1, 1}, true, 1.5);
}

void PaintSideBubble(cairo_t* cr, double w, double h, const BubbleBody& body, const Rgb& fill,
                     const Rgb& outline)
{
    (void)w;
    (void)h;
    constexpr double kLine = 3;
    const double root = body.mX + 3 * kLine;
    const double tailTop = body.mY + body.mH * 0.45;
    const double tailBottom = body.mY + body.mH * 0.75;
    const double tipY = body.mY + body.mH * 0.9;
    auto tail = [&](double inset)
    {
        cairo_move_to(cr, root, tailTop + inset);
        cairo_line_to(cr, 2 * kLine, tipY);
        cairo_line_to(cr, root, tailBottom - inset);
        cairo_close_path(cr);
    };
    tail(0);
    FillAndOutline(cr, fill, outline, kLine);
    // Corners round enough to read as a bubble, not so round that they reach into what it holds.
    RoundedRect(cr, body.mX, body.mY, body.mW, body.mH, std::min(body.mH * 0.3, 36.0));
    FillAndOutline(cr, fill, outline, kLine);
    // The body's outline across the tail's root goes: the tail opens into the body.
    cairo_save(cr);
    cairo_rectangle(cr, body.mX - kLine, tailTop, root - body.mX + kLine, tailBottom - tailTop);
    cairo_clip(cr);
    tail(kLine);
    SetRgb(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintMenuMascot(cairo_t* cr, double w, double h, bool evening)
{
    const MascotPlace place = PlaceMascot(w, h, evening);
    // Its shadow on the ground round its feet, cut off as far above the hills as it stands.
    cairo_save(cr);
    cairo_move_to(cr, 0, 0);
    for (int x = 0; x < int(w); ++x)
    {
        const double limit = std::floor(MascotGround(x, w, h, evening)) - kClearRows + 1;
        cairo_line_to(cr, x, limit);
        cairo_line_to(cr, x + 1, limit);
    }
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_translate(cr, place.mCx, place.mFeet);
    cairo_scale(cr, 1, 0.25);
    Glow(cr, 0, 0, 0.34 * place.mSize, Rgb{0, 0, 0}, 0.5);
    cairo_restore(cr);
    DrawCreatureWithoutShadow(cr, kMascot, place.mCx, place.mCy, place.mSize, 0, true);
}

} // namespace Veze::Content
