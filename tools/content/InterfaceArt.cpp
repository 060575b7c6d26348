// The board interface's pictures, painted to the places the interface draws them at (the layout
// constants of the 1024 x 768 layout).
#include "tools/content/InterfaceArt.h"

#include "game/kit/LayoutConstants.h"
#include "game/rules/InterfaceMgr.h"
#include "tools/content/Canvas.h"
#include "tools/content/ImageRecipes.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace Veze::Content
{
namespace
{

// The play field on the screen (the board's play rectangle, 75 to 725 board units across of 600
// to the screen's height) and where the turned bottom rim starts: 42 pixels inside the left
// column's 90.
constexpr int kFieldLeft = 75 * 768 / 600;
constexpr int kFieldRight = 725 * 768 / 600;
constexpr int kBottomRimX = 90 - 42;
// The picture of the fever meter's light I (0 = bottom), as the interface picks it: its size
// decides where the interface stacks the lights.
const ImageSpec& FeverLightPicture(int i, const PictureSizes& sizes = ImageSpecOf)
{
    return sizes(i == 0                                   ? "IMAGE_INT_FEVERMETERBOTTOM"
                 : i == InterfaceMgr::kNumFeverLights - 1 ? "IMAGE_INT_FEVERMETERTOP"
                                                          : "IMAGE_INT_FEVERMETER");
}

std::string Word(const std::string& list, int index)
{
    std::istringstream in(list);
    std::string part;
    for (int i = 0; std::getline(in, part, '|'); ++i)
        if (i == index)
            return part;
    return "";
}

// A brushed plate in the skin's colour, lit towards the field side.
void Plate(cairo_t* cr, double x, double y, double w, double h, const Rgb& base, bool fieldOnRight)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    const Rgb outer = Darker(base, 0.45), inner = Darker(base, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0, fieldOnRight ? outer.r : inner.r, fieldOnRight ? outer.g : inner.g,
                                     fieldOnRight ? outer.b : inner.b);
    cairo_pattern_add_color_stop_rgb(p, 1, fieldOnRight ? inner.r : outer.r, fieldOnRight ? inner.g : outer.g,
                                     fieldOnRight ? inner.b : outer.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 12; ++i)
    {
        cairo_rectangle(cr, x, y + h * Hash(i, 7), w, 1);
        SetRgb(cr, Rgb{1, 1, 1}, 0.04);
        cairo_fill(cr);
    }
}

void Rivet(cairo_t* cr, double x, double y, const Rgb& base)
{
    Orb(cr, x, y, 3.5, Lighter(base, 0.3));
}

// A dark glass channel with a light rim: the inside of a tube or window.
void Glass(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& base)
{
    RoundedRect(cr, x, y, w, h, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.06, 0.10);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.12, 0.14, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.04, 0.05, 0.09);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Lighter(base, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, std::max(1.0, r - 3));
    SetRgb(cr, Darker(base, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The speed-up and replay corners' faces where the right-handed board puts them, in screen pixels
// of the 1024 x 768 layout: each under its corner's cover (96 by 64). The game draws a face picture
// at its cover's place and a glow at the corner's place plus the corner's extra offset, both of
// which follow the corner when the board is laid out for the left hand.
struct CornerFace
{
    double mX, mY, mW, mH;
    const char* mWord;
    uint32_t mColour;
};
constexpr CornerFace kSpeedUpPlate{12, 10, 72, 54, ">>", 0x3FA9F5};
constexpr CornerFace kReplayPlate{938, 11, 80, 54, "REPLAY", 0x8E5BD8};

// A corner's face at (x, y) in the picture: lit while the corner is held (the glow picture).
void CornerFacePlate(cairo_t* cr, const CornerFace& face, double x, double y, bool lit)
{
    const Rgb colour = RgbOf(face.mColour);
    Panel(cr, x, y, face.mW, face.mH, face.mH * 0.3, lit ? Lighter(colour, 0.35) : colour);
    if (lit)
    {
        RoundedRect(cr, x + 1, y + 1, face.mW - 2, face.mH - 2, face.mH * 0.3);
        SetRgb(cr, Rgb{1, 1, 0.85});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    Text(cr, face.mWord, x + face.mW / 2, y + face.mH / 2, face.mH * 0.4, Rgb{1, 1, 1}, true, 1.5,
         face.mW * 0.84);
}

void FeverColumn(cairo_t* cr, double x, double y, double w, double h, const Rgb& base)
{
    Plate(cr, x, y, w, h, base, true);
    const double top = FeverLightPlace(InterfaceMgr::kNumFeverLights - 1).mTop - 9;
    const double bottom = INTERFACE_MGR_FEVER_LIGHTS_Y + 9;
    const double left = INTERFACE_MGR_FEVER_LIGHTS_X - 7;
    Glass(cr, x + left, y + top, w - left - 2, bottom - top, 12, base);
    // The well of the lights and, in it, the empty slot of every light.
    const double lx = x + INTERFACE_MGR_FEVER_LIGHTS_X;
    const int lightWidth = FeverLightPicture(1).mWidth;
    RoundedRect(cr, lx - 2, y + top + 4, lightWidth + 4, bottom - top - 8, 6);
    SetRgb(cr, Rgb{0.02, 0.02, 0.04});
    cairo_fill(cr);
    for (int i = 0; i < InterfaceMgr::kNumFeverLights; ++i)
    {
        const LightPlace place = FeverLightPlace(i);
        RoundedRect(cr, lx + 1, y + place.mTop + 2, lightWidth - 2, place.mHeight - 4, 4);
        SetRgb(cr, Rgb{0.24, 0.15, 0.10});
        cairo_fill(cr);
    }
    for (const double ry : {24.0, 200.0, 700.0, 744.0})
        for (const double rx : {10.0, w - 10})
            if (ry < top - 8 || ry > bottom + 8)
                Rivet(cr, x + rx, y + ry, base);
}

void BallsColumn(cairo_t* cr, double x, double y, double w, double h, const Rgb& base)
{
    Plate(cr, x, y, w, h, base, false);
    const double columnX = BOARD_W - w;
    const double wx = BOARD_BALLOTRON_COVER_RECT_X - columnX;
    Glass(cr, x + wx - 1, y + BOARD_BALLOTRON_COVER_RECT_Y - 3, BOARD_BALLOTRON_COVER_RECT_W + 3,
          BOARD_BALLOTRON_COVER_RECT_H + 6, 12, base);
    for (const double ry : {200.0, 640.0, 744.0})
        for (const double rx : {10.0, w - 10})
            Rivet(cr, x + rx, y + ry, base);
}

// Dark on the outer side, a light line on the field's side.
void Rim(cairo_t* cr, double x, double y, double w, double h, const Rgb& base, bool fieldOnRight)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    const Rgb dark = Darker(base, 0.6), light = Lighter(base, 0.5);
    cairo_pattern_add_color_stop_rgb(p, fieldOnRight ? 0 : 1, dark.r, dark.g, dark.b);
    cairo_pattern_add_color_stop_rgb(p, fieldOnRight ? 1 : 0, light.r, light.g, light.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Light(cairo_t* cr, double x, double y, double w, double h, const Rgb& base)
{
    RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, std::min(w, h) * 0.3);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    const Rgb edge = Darker(base, 0.25), middle = Lighter(base, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(p, 0.4, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Darker(base, 0.55));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The tag's plate: both the tag and its lamp paint it at the same place on the screen. The tag
// is drawn at the meter's tag x, the lamp 16 pixels further right and 3 lower; the plate's row
// within the picture is the tag's own (FeverTagPlateTop).
constexpr double kTagPlateX = 22;
constexpr int kTagPlateW = 48;
constexpr int kTagPlateH = 19;

void TagPlate(cairo_t* cr, double x, double y, const std::string& word, bool lit, const Rgb& base)
{
    RoundedRect(cr, x, y, kTagPlateW, kTagPlateH, 6);
    if (lit)
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + kTagPlateH);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.6);
        cairo_pattern_add_color_stop_rgb(p, 1, base.r, base.g, base.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetRgb(cr, Rgb{1, 1, 0.85});
    }
    else
    {
        SetRgb(cr, Rgb{0.16, 0.15, 0.2});
        cairo_fill_preserve(cr);
        SetRgb(cr, Darker(base, 0.2));
    }
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Text(cr, word, x + kTagPlateW / 2.0, y + kTagPlateH / 2.0, 14,
         lit ? Rgb{0.3, 0.12, 0.02} : Lighter(base, 0.3), true, 0, kTagPlateW - 8);
}

// Board units (600 to the screen's height) in pixels, as the ball tube places its pictures.
int BoardUnitsToPixels(int v)
{
    return static_cast<int>(v * 768.0 / 600.0);
}

void BallGlass(cairo_t* cr, double x, double y, double h)
{
    // The tube runs between the two shot meters.
    const int glassX = BoardUnitsToPixels(INTERFACE_MGR_DRAWBALLS_X);
    const double left = x + INTERFACE_MGR_SHOT_MTR_CLIPL_X + INTERFACE_MGR_SHOT_MTR_CLIP_W - glassX;
    const double right = x + INTERFACE_MGR_SHOT_MTR_CLIPR_X - glassX;
    cairo_rectangle(cr, left, y, right - left, h);
    SetRgb(cr, Rgb{0.75, 0.85, 1}, 0.06);
    cairo_fill(cr);
    for (const double edge : {left + 1, right - 1})
    {
        cairo_rectangle(cr, edge - 1, y, 2, h);
        SetRgb(cr, Rgb{0.8, 0.9, 1}, 0.45);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, left + 6, y, 4, h);
    SetRgb(cr, Rgb{1, 1, 1}, 0.3);
    cairo_fill(cr);
}

void Plunger(cairo_t* cr, double x, double y, double w, double h, const Rgb& base)
{
    RoundedRect(cr, x + 2, y + 1, w - 4, 6, 3);
    SetRgb(cr, Lighter(base, 0.3));
    cairo_fill(cr);
    cairo_move_to(cr, x + w / 2, y + 7);
    for (int i = 0; i < 8; ++i)
        cairo_line_to(cr, x + (i % 2 == 0 ? 6 : w - 6), y + 10 + i * (h - 14) / 8);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Darker(base, 0.2));
    cairo_stroke(cr);
}

// A face of the box: its left square holds the box (ticked or not); the middle third is the same
// in every column, so the face can be as long as its label needs.
void BoxFace(cairo_t* cr, double x, double y, double w, double h, const Rgb& base, bool over, bool ticked,
             bool withBox)
{
    const Rgb fill = over ? Lighter(base, 0.2) : base;
    Panel(cr, x + 2, y + 2, w - 4, h - 4, h * 0.35, ticked && !withBox ? Lighter(base, 0.35) : fill);
    if (ticked && !withBox)
    {
        RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, h * 0.33);
        SetRgb(cr, Rgb{1, 0.93, 0.6});
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    if (!withBox)
        return;
    const double s = h * 0.6;
    const double bx = x + (h - s) / 2 + 2;
    const double by = y + (h - s) / 2;
    RoundedRect(cr, bx, by, s, s, 4);
    SetRgb(cr, Rgb{0.96, 0.97, 1});
    cairo_fill_preserve(cr);
    SetRgb(cr, Darker(base, 0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (!ticked)
        return;
    cairo_move_to(cr, bx + s * 0.18, by + s * 0.52);
    cairo_line_to(cr, bx + s * 0.42, by + s * 0.78);
    cairo_line_to(cr, bx + s * 0.86, by + s * 0.2);
    cairo_set_line_width(cr, s * 0.17);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetRgb(cr, Rgb{0.15, 0.55, 0.2});
    cairo_stroke(cr);
}

void PlankGlow(cairo_t* cr, double x, double y, double w, double h, const Rgb& base)
{
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / h, 1);
    Glow(cr, 0, 0, h / 2, base, 0.8);
    cairo_restore(cr);
}

// Ridges every 10 rows (the height a multiple of 10, so copies stacked on each other join
// without a seam), shaded across like a turning drum.
void WheelRidges(cairo_t* cr, double x, double y, double w, double h, const Rgb& base)
{
    for (double ry = 0; ry < h; ry += 10)
    {
        cairo_rectangle(cr, x, y + ry, w, 6);
        SetRgb(cr, Lighter(base, 0.15));
        cairo_fill(cr);
        cairo_rectangle(cr, x, y + ry + 6, w, 4);
        SetRgb(cr, Darker(base, 0.35));
        cairo_fill(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.15);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.6);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Fills the current path with a gradient from top at y0 down to bottom at y1, then outlines it.
void OutlinedFill(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, const Rgb& line,
                  double lineWidth)
{
    cairo_path_t* path = cairo_copy_path(cr);
    FillVertical(cr, y0, y1, top, bottom);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    SetRgb(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

// A ribbon with notched ends and its word, centred on (cx, cy).
void VersusBanner(cairo_t* cr, double cx, double cy, double w, double h, const std::string& word,
                  const Rgb& base)
{
    const double x = cx - w / 2;
    const double y = cy - h / 2;
    const double notch = h * 0.3;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w - notch, cy);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_line_to(cr, x + notch, cy);
    cairo_close_path(cr);
    OutlinedFill(cr, y, y + h, Lighter(base, 0.3), Darker(base, 0.3), Darker(base, 0.6), 2);

    Text(cr, word, cx, cy, h * 0.5, Rgb{1, 1, 1}, true, std::max(1.0, h * 0.05), w * 0.7);
}

// A rectangular peg: a rounded bar lit from above.
void Brick(cairo_t* cr, double cx, double cy, double w, double h, const Rgb& base)
{
    RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.3);
    OutlinedFill(cr, cy - h / 2, cy + h / 2, Lighter(base, 0.45), Darker(base, 0.35), Darker(base, 0.55),
                 1.2);
}

} // namespace

LightPlace FeverLightPlace(int i, const PictureSizes& sizes)
{
    int y = INTERFACE_MGR_FEVER_LIGHTS_Y;
    LightPlace place{y, 0};
    for (int j = 0; j <= i; ++j)
    {
        const ImageSpec& light = FeverLightPicture(j, sizes);
        place.mHeight = light.mHeight / light.mRows;
        y -= place.mHeight;
        place.mTop = y;
        y += j == 0 ? INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_BTM_Y : INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_MID_Y;
    }
    return place;
}

int FeverTagPlateTop(int k, const PictureSizes& sizes)
{
    // The lights lit when tag K lights, and the row the interface draws the tag at.
    const int lit[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG2_Y,
                        INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG4_Y};
    const int rows[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y,
                         INTERFACE_MGR_FEVER_LIGHTS_MULT3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y};
    const int tag = std::clamp(k, 0, 3);
    const LightPlace light = FeverLightPlace(lit[tag] - 1, sizes);
    return std::max(0, light.mTop + (light.mHeight - kTagPlateH) / 2 - rows[tag]);
}

int FeverTagHeight(const PictureSizes& sizes)
{
    int lowest = 0;
    for (int k = 0; k < 4; ++k)
        lowest = std::max(lowest, FeverTagPlateTop(k, sizes));
    return lowest + kTagPlateH + 2;
}

void PaintPegsHelpIcon(cairo_t* cr, int row, double x, double y, double w, double h)
{
    static const uint32_t kColours[4] = {0x3FA9F5, 0xFF8A2A, 0xB45CE6, 0x5FD34B};
    const Rgb base = RgbOf(kColours[std::clamp(row, 0, 3)]);
    const double cy = y + h / 2;
    const double r = std::min(w, h) * 0.17;
    if (row < 2)
    {
        // Both shapes side by side: a round peg on the left, a rectangular one on the right.
        Orb(cr, x + w * 0.25, cy, r, base);
        Brick(cr, x + w * 0.72, cy, w * 0.38, h * 0.2, base);
        return;
    }
    Orb(cr, x + w / 2, cy, r * 1.3, base);
}

void PaintInterfacePiece(cairo_t* cr, const ImageSpec& s, double x, double y, double w, double h, int index,
                         int count)
{
    const Rgb base = RgbOf(s.mColour);
    switch (s.mParam)
    {
    case kFeverColumn:
        FeverColumn(cr, x, y, w, h, base);
        break;
    case kBallsColumn:
        BallsColumn(cr, x, y, w, h, base);
        break;
    case kFieldRim:
        Rim(cr, x, y, w, h, base, s.mLabel == "left");
        break;
    case kBottomRim:
        // Turned a quarter, the picture's right edge lies along the screen's bottom and its rows
        // run from left to right: it is painted only under the two columns, since the field
        // reaches the screen's last row.
        Rim(cr, x, y, w, std::min(h, double(kFieldLeft - kBottomRimX)), base, true);
        if (h > kFieldRight - kBottomRimX)
            Rim(cr, x, y + kFieldRight - kBottomRimX, w, h - (kFieldRight - kBottomRimX), base, true);
        break;
    case kFeverLight:
        Light(cr, x, y, w, h, base);
        break;
    case kFeverTag:
        TagPlate(cr, x + kTagPlateX, y + FeverTagPlateTop(index), Word(s.mLabel, index), false, base);
        break;
    case kFeverLamp:
        TagPlate(cr, x + kTagPlateX - INTERFACE_MGR_FEVER_LIGHTS_BAR_X,
                 y + FeverTagPlateTop(index) - INTERFACE_MGR_FEVER_LIGHTS_BAR_Y, Word(s.mLabel, index), true,
                 base);
        break;
    case kBallGlass:
        BallGlass(cr, x, y, h);
        break;
    case kPlunger:
        Plunger(cr, x, y, w, h, base);
        break;
    case kCheckBox:
        BoxFace(cr, x + kCheckBoxClearLeft, y, w - kCheckBoxClearLeft - kCheckBoxClearRight, h, base,
                index % 2 == 1, index >= 2, true);
        break;
    case kToggleBox:
        BoxFace(cr, x, y, w, h, base, index == 1, index == count - 1, false);
        break;
    case kPlankGlow:
        PlankGlow(cr, x, y, w, h, base);
        break;
    case kWheelRidges:
        WheelRidges(cr, x, y, w, h, base);
        break;
    case kSpeedUpGlow:
        // Drawn at the speed-up corner's place plus its extra offset (6, 5).
        CornerFacePlate(cr, kSpeedUpPlate, x + kSpeedUpPlate.mX - BOARD_FFWD_RECT_EXTRA_X,
                        y + kSpeedUpPlate.mY - BOARD_FFWD_RECT_EXTRA_Y, true);
        break;
    case kReplayGlow:
        // Drawn at the replay corner's place (the screen's right edge less the corner's width)
        // plus its extra offset.
        CornerFacePlate(cr, kReplayPlate,
                        x + kReplayPlate.mX - (SCREEN_WIDTH - BOARD_FFWD_RECT_W + BOARD_REPLAY_RECT_EXTRA_X),
                        y + kReplayPlate.mY - BOARD_REPLAY_RECT_EXTRA_Y, true);
        break;
    case kSpeedUpFace:
        // Drawn at the speed-up cover's place, the corner's place plus the cover's offset.
        CornerFacePlate(cr, kSpeedUpPlate, x + kSpeedUpPlate.mX - BOARD_FFWD_RECT_COVER_OFFSET_X,
                        y + kSpeedUpPlate.mY - BOARD_FFWD_RECT_COVER_OFFSET_Y, false);
        break;
    case kReplayFace:
        // Drawn at the replay cover's place.
        CornerFacePlate(cr, kReplayPlate, x + kReplayPlate.mX - (INTERFACE_MGR_BTN_COVER_X - 2),
                        y + kReplayPlate.mY - (INTERFACE_MGR_BTN_COVER_Y - 2), false);
        break;
    case kVersusBanner:
        VersusBanner(cr, x + w / 2, y + h / 2, 112, 64, s.mLabel, base);
        break;
    default:
        break;
    }
}

void PaintOpenDialWindow(cairo_t* cr, double x, double y, double w, double h)
{
    const double r = std::min(w, h) * 0.18;
    RoundedRect(cr, x, y, w, h, r);
    FillAndOutline(cr, RgbOf(0x1C1A30), RgbOf(0x8088B0), 2);
    const double door = w * 0.2;
    cairo_save(cr);
    RoundedRect(cr, x + 2, y + 2, w - 4, h - 4, r - 2);
    cairo_clip(cr);
    WheelRidges(cr, x + door, y, w - 2 * door, h, RgbOf(ImageSpecOf("IMAGE_INT_WHEEL").mColour));
    const Rgb doors = RgbOf(ImageSpecOf("IMAGE_INT_BALLOTRON_COVER_LEFT").mColour);
    Panel(cr, x, y, door + 1, h, door / 3, doors);
    Panel(cr, x + w - door - 1, y, door + 1, h, door / 3, doors);
    cairo_restore(cr);
}

} // namespace Veze::Content
