#include "tools/content/FrontEndArt.h"

#include "game/board/Ball.h"
#include "game/board/Brick.h"
#include "game/board/Poly.h"
#include "game/kit/LayoutConstants.h"
#include "tools/content/Canvas.h"
#include "tools/content/Creature.h"
#include "tools/levels/LevelDesigner.h"
#include "tools/levels/LevelObjects.h"
#include "tools/levels/LevelPlan.h"

#include <algorithm>
#include <cmath>

namespace Veze::Content
{
namespace
{

constexpr int kScreenWidth = 1024;
// Room under the date's baseline for its caption and the frame.
constexpr int kBelowDate = 85;
const Rgb kInk = RgbOf(0x3B4FA8);

// A rule to write on, with a small caption under it.
void Line(cairo_t* cr, double left, double right, double y, const char* caption)
{
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, right, y);
    SetRgb(cr, kInk, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Text(cr, caption, (left + right) / 2, y + 16, 15, kInk, false);
}

// A volume slider's outline, in its own coordinates.
int SliderWidth()
{
    return OPTIONS_SFX_SLIDER_OFFSET_W + kSliderBarWidth;
}

// The tube of the bar, across the middle of a band H high.
void Tube(cairo_t* cr, double x, double w, double midY, double h, const Rgb& colour)
{
    const double tube = h * 0.4;
    RoundedRect(cr, x, midY - tube / 2, w, tube, tube / 2);
    FillVertical(cr, midY - tube / 2, midY + tube / 2, Lighter(colour, 0.35), Darker(colour, 0.25));
}

} // namespace

int SliderBarHeight()
{
    return 2 * (OPTIONS_SFX_SLIDER_H / 2 - ZOZUVA_BUTTON_SLIDER_OFFSET_Y);
}

int SliderBackdropWidth()
{
    return -ZOZUVA_BUTTON_SLIDER_X + SliderWidth() - ZOZUVA_BUTTON_SLIDER_Y;
}

int SliderBackdropHeight()
{
    return OPTIONS_SFX_SLIDER_H - 2 * ZOZUVA_BUTTON_SLIDER_Y;
}

void PaintSliderBackdrop(cairo_t* cr, double w, double h, const Rgb& colour)
{
    // A dark tray over the dialog's stripes, a light plate for the label centred where the slider
    // writes it, and a groove where the bar fills.
    // The tray keeps clear of the next slider's, which stands only a little lower.
    Panel(cr, 0, 4, w, h - 8, h * 0.3, RgbOf(0x1B1F4A), 0.85);
    const double labelX = ZOZUVA_BUTTON_TEXT_OFFSET_X;
    const double barLeft = -ZOZUVA_BUTTON_SLIDER_X + ZOZUVA_BUTTON_SLIDER_OFFSET_X;
    const double plateHalf = std::min(labelX, barLeft - labelX) - 12;
    Panel(cr, labelX - plateHalf, 12, 2 * plateHalf, h - 24, (h - 24) / 2, colour);
    const double mid = -ZOZUVA_BUTTON_SLIDER_Y + OPTIONS_SFX_SLIDER_H / 2;
    Tube(cr, barLeft, kSliderBarWidth, mid, SliderBarHeight(), RgbOf(0x0A0C24));
}

void PaintSliderBar(cairo_t* cr, double w, double h, const Rgb& colour)
{
    Tube(cr, 0, w, h / 2, h, colour);
}

void PaintEditionButton(cairo_t* cr, double x, double y, double w, double h, bool pressed, bool night,
                        const Rgb& colour, const char* name)
{
    const double inset = 6;
    const double shift = pressed ? 3 : 0;
    const double left = x + inset, top = y + inset + shift, width = w - 2 * inset, height = h - 2 * inset - 3;
    const double radius = 22;
    cairo_save(cr);
    RoundedRect(cr, left, top, width, height, radius);
    cairo_clip(cr);
    const Rgb high = night ? RgbOf(0x0E1030) : Lighter(RgbOf(0x3FA9F5), 0.1);
    const Rgb low = night ? Mix(RgbOf(0x2A1F5A), colour, 0.4) : Mix(RgbOf(0xFFE2B0), colour, 0.2);
    cairo_rectangle(cr, left, top, width, height);
    FillVertical(cr, top, top + height, high, low);
    if (night)
    {
        for (int i = 0; i < 40; ++i)
            Glow(cr, left + Hash(i, 21) * width, top + Hash(i, 22) * height * 0.5, 1.5 + Hash(i, 23) * 2,
                 Rgb{1, 1, 0.9}, 0.8);
        Orb(cr, left + width * 0.84, top + height * 0.2, height * 0.1, RgbOf(0xE8E4D0), 0.3);
    }
    else
    {
        Glow(cr, left + width * 0.84, top + height * 0.2, height * 0.25, RgbOf(0xFFE27A), 0.8);
        Orb(cr, left + width * 0.84, top + height * 0.2, height * 0.09, RgbOf(0xFFC845));
    }
    const double band = height * 0.3;
    Hills(cr, Mix(colour, RgbOf(0x5FD34B), night ? 0.2 : 0.6), left, top, width, height - band * 0.5, 0.5,
          height * 0.35);
    // Three of the edition's characters stand on the hills.
    const int first = night ? 5 : 0;
    for (int k = 0; k < 3; ++k)
        DrawCreature(cr, first + 2 * k, left + width * (0.25 + 0.25 * k), top + (height - band) * 0.62,
                     (height - band) * 0.42, (k - 1) * 0.3, true);
    cairo_rectangle(cr, left, top + height - band, width, band);
    SetRgb(cr, Darker(colour, 0.35), 0.9);
    cairo_fill(cr);
    Text(cr, name, left + width / 2, top + height - band / 2, band * 0.55, Rgb{1, 1, 1}, true, 2,
         width * 0.9);
    cairo_restore(cr);
    RoundedRect(cr, left, top, width, height, radius);
    SetRgb(cr, pressed ? Darker(colour, 0.3) : Lighter(colour, 0.3));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    if (pressed)
    {
        RoundedRect(cr, left, top, width, height, radius);
        SetRgb(cr, Rgb{0, 0, 0}, 0.25);
        cairo_fill(cr);
    }
}

void PaintArrowButton(cairo_t* cr, double x, double y, double w, double h, bool pressed, bool right,
                      const Rgb& colour)
{
    const double drop = pressed ? 2 : 0;
    // The ends round off within the caps; the middle third is the same all across.
    Panel(cr, x + 1, y + 1 + drop, w - 2, h - 3, h * 0.3, pressed ? Darker(colour, 0.2) : colour);
    const double cap = w / 3, cx = right ? x + w - cap / 2 - 2 : x + cap / 2 + 2, cy = y + h / 2 + drop;
    const double reach = h * 0.28 * (right ? 1 : -1);
    cairo_move_to(cr, cx + reach, cy);
    cairo_line_to(cr, cx - reach, cy - h * 0.26);
    cairo_line_to(cr, cx - reach, cy + h * 0.26);
    cairo_close_path(cr);
    FillAndOutline(cr, Rgb{1, 1, 1}, Darker(colour, 0.5), 1.5);
}

namespace
{

// The width of the full-screen dialog frame at the sides, and its depth at the top: the band
// that holds the title (the top third of IMAGE_DLG_DIALOGBOX, 80 rows), each with a few pixels
// to spare. The dialogs draw their frame over the portraits.
constexpr double kFrame = 28;
constexpr double kFrameTop = 86;

// How far a frame edge at EDGE reaches into a picture drawn at OFFSET with SCALE.
int FrameReach(double edge, int offset, float scale)
{
    return std::max(0, static_cast<int>(std::ceil((edge - offset) / scale)));
}

} // namespace

int PortraitMarginX(int character)
{
    return std::max(FrameReach(kFrame, CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[character],
                               CHARACTER_IMAGE_STORY_SCREEN_SCALE[character]),
                    FrameReach(kFrame, CHARACTER_IMAGE_DUEL_OFFSET_X[character], 1.0f));
}

int PortraitMarginY(int character)
{
    return std::max(FrameReach(kFrameTop, CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[character],
                               CHARACTER_IMAGE_STORY_SCREEN_SCALE[character]),
                    FrameReach(kFrameTop, CHARACTER_IMAGE_DUEL_OFFSET_Y[character], 1.0f));
}

void PaintPlacedCreature(cairo_t* cr, const std::string& id, double w, double h, int character)
{
    if (id.rfind("IMAGE_CHARSEL_", 0) == 0)
    {
        const double left = PortraitMarginX(character), top = PortraitMarginY(character);
        DrawCreature(cr, character, (left + w) / 2, (top + h) / 2, kPortraitSize * 0.92, 0, true);
        return;
    }
    // Where the screens draw the pictures.
    constexpr int kHaske = 7;
    const bool credits = id == "IMAGE_ZO_LARGE";
    const double x = credits ? CREDITS_SCR_ZO_IMG_X : CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[kHaske];
    const double y = credits ? CREDITS_SCR_ZO_IMG_Y : CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[kHaske];
    const double left = std::max(0.0, kFrame - x), top = std::max(0.0, kFrame - y);
    const double size = std::min(w - left, h - top) * 0.92;
    DrawCreature(cr, character, (left + w) / 2, (top + h) / 2, size, 0, true);
}

namespace
{

// Wooden shelf from LEFT to RIGHT with its top at Y.
// A shelf's plank from y down, on two brackets; a slim ledge without brackets, under the small
// all-aced trophy.
void Shelf(cairo_t* cr, double left, double right, double y, bool slim = false)
{
    Panel(cr, left, y, right - left, slim ? 8 : 14, slim ? 3 : 4, RgbOf(0x8A5A3A));
    if (slim)
        return;
    for (double x : {left + 14, right - 22})
    {
        cairo_move_to(cr, x, y + 14);
        cairo_line_to(cr, x + 8, y + 14);
        cairo_line_to(cr, x + 4, y + 30);
        cairo_close_path(cr);
        SetRgb(cr, RgbOf(0x5A3A24));
        cairo_fill(cr);
    }
}

// A nail just above a badge's rim with the badge's loop up round it.
void Hook(cairo_t* cr, const RoomPiece& hook)
{
    constexpr double kPi = 3.14159265358979;
    const double x = hook.mX + hook.mW / 2;
    const double nailY = hook.mY + 4;
    cairo_move_to(cr, x - 3.5, hook.mY + hook.mH + 1);
    cairo_line_to(cr, x - 3.5, nailY);
    cairo_arc(cr, x, nailY, 3.5, kPi, 2 * kPi);
    cairo_line_to(cr, x + 3.5, hook.mY + hook.mH + 1);
    SetRgb(cr, RgbOf(0xC9A227), 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Orb(cr, x, nailY, 2.5, RgbOf(0xB0B4C0));
}

} // namespace

std::vector<CastPlace> EndingCast(bool secondEdition, double w)
{
    // The strip runs from the box's bottom edge to the link's top, a few pixels clear of both,
    // and the characters fill its height.
    constexpr double kClear = 4;
    const double top = STORY_CONTENTS_Y + STORY_CONTENTS_H + kClear;
    const double bottom = STORY_CONTINUE_BT_Y - kClear;
    const double size = (bottom - top) / (kCreatureTop + kCreatureBottom);
    std::vector<CastPlace> cast;
    for (int k = 0; k < 5; ++k)
        cast.push_back(
            {(k * 2 + (secondEdition ? 1 : 0)) % 11, w * (0.18 + 0.16 * k), top + kCreatureTop * size, size});
    return cast;
}

CastPlace TileCast(int character, double w, double h)
{
    return CastPlace{character, w / 2, h / 2 + h * 0.04, std::min(w, h) * 0.78};
}

std::vector<RoomPiece> TrophyRoomPieces()
{
    // Award i stands at (X[i], Y[i]) and, when XFLIP[i] is 0 or more, mirrored at (XFLIP[i], Y[i]);
    // badges 0 to 9 hang, the trophies from 10 on stand on shelves.
    constexpr int kAwards = 14;
    constexpr int kBadges = 10;
    std::vector<RoomPiece> pieces;
    auto place = [&](int award, int copy, double x, double y)
    {
        const bool aced = award == kAwards - 1;
        const int size = aced ? kAcedSize : award >= kBadges ? kTrophySize : kBadgeSize;
        pieces.push_back({RoomPiece::Award, award, copy, x, y, double(size), double(size)});
        if (award < kBadges)
            // The nail and loop in the clear corner of the badge's own square, above its rim:
            // nothing of them reaches past the square.
            pieces.push_back({RoomPiece::Hook, award, copy, x + size / 2.0 - 4, y, 8, kBadgeRimTop});
        else if (aced)
            // A short ledge just under the trophy's foot, narrow enough to leave the badge below
            // it hanging clear.
            pieces.push_back(
                {RoomPiece::Shelf, award, copy, x + size * 0.28 - 4, y + size * 0.9, size * 0.44 + 8, 8});
        else
        {
            // A trophy's shelf, centred under its foot, starts no further left than the cover
            // that hides it.
            const double left = std::max(x - 10, double(TROPHY_ROOM_TROPHY_COVER_X));
            pieces.push_back({RoomPiece::Shelf, award, copy, left, y + size * 0.9, 2 * (x + size / 2.0 - left), 30});
        }
    };
    for (int i = 0; i < kAwards; ++i)
    {
        place(i, 0, TROPHY_ROOM_BADGE_LOCATION_X[i], TROPHY_ROOM_BADGE_LOCATION_Y[i]);
        if (TROPHY_ROOM_BADGE_LOCATION_XFLIP[i] >= 0)
            place(i, 1, TROPHY_ROOM_BADGE_LOCATION_XFLIP[i], TROPHY_ROOM_BADGE_LOCATION_Y[i]);
    }
    return pieces;
}

void PaintTrophyRoom(cairo_t* cr, double w, double h)
{
    // Walls: warm panels under a picture rail, a skirting board and a floor.
    const double floorTop = h - 40;
    cairo_rectangle(cr, 0, 0, w, floorTop);
    FillVertical(cr, 0, floorTop, RgbOf(0x3A2A4A), RgbOf(0x5A3E52));
    for (double x = 64; x < w; x += 128)
    {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, floorTop);
        SetRgb(cr, Rgb{0, 0, 0}, 0.18);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, floorTop - 10, w, 10);
    SetRgb(cr, RgbOf(0x6A4A38));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, floorTop, w, h - floorTop);
    SetRgb(cr, RgbOf(0x3A2618));
    cairo_fill(cr);

    for (const RoomPiece& piece : TrophyRoomPieces())
        if (piece.mKind == RoomPiece::Hook)
            Hook(cr, piece);
        else if (piece.mKind == RoomPiece::Shelf)
            Shelf(cr, piece.mX, piece.mX + piece.mW, piece.mY, piece.mH < 14);
}

void PaintTrophyCover(cairo_t* cr, double w, double h)
{
    constexpr double kPi = 3.14159265358979;
    const Rgb velvet = RgbOf(0x5A1838);
    const double rod = 14;
    const double fringe = 16;
    // The drape: folds side by side, each lit down its middle, its lower edge a little wavy.
    const int folds = 8;
    const double fold = w / folds;
    for (int i = 0; i < folds; ++i)
    {
        const double x0 = i * fold;
        cairo_move_to(cr, x0, rod / 2);
        cairo_line_to(cr, x0 + fold, rod / 2);
        cairo_line_to(cr, x0 + fold, h - fringe - 4);
        cairo_curve_to(cr, x0 + fold * 0.7, h - fringe + 4, x0 + fold * 0.3, h - fringe + 4, x0, h - fringe - 4);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 + fold, 0);
        const Rgb dark = Darker(velvet, 0.45), light = Lighter(velvet, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // A gold fringe along the bottom.
    const Rgb gold = RgbOf(0xE8B840);
    for (double x = 3; x < w - 2; x += 6)
    {
        cairo_move_to(cr, x, h - fringe - 2);
        cairo_line_to(cr, x, h - 2);
        SetRgb(cr, gold);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // The rod it hangs from, with a knob at each end.
    Panel(cr, 0, 0, w, rod, rod / 2, gold);
    // The question mark on a round gold plaque in the middle.
    const double r = h * 0.24;
    cairo_arc(cr, w / 2, h * 0.47, r, 0, 2 * kPi);
    FillAndOutline(cr, Darker(velvet, 0.2), gold, 4);
    Text(cr, "?", w / 2, h * 0.47, r * 1.5, gold, true, 2);
}

namespace
{

const int* ProgressTrophyTable(int trophy)
{
    const int* tables[] = {
        PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ADVWIN, PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ALLCLEAR,
        PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ALLTROPHIES, PROGRESS_TROPHY_CENTRE_PARTICLE_DATA_ALLACED};
    return tables[trophy];
}

// Top-left corner of each character's portrait on the progress page.
void PortraitCorner(int character, int& x, int& y)
{
    const int* const xs[] = {
        &PROGRESS_PORTRAIT_DROSK_X,  &PROGRESS_PORTRAIT_PELKO_X,  &PROGRESS_PORTRAIT_SESK_X,
        &PROGRESS_PORTRAIT_GRUMBO_X, &PROGRESS_PORTRAIT_MORVEN_X, &PROGRESS_PORTRAIT_QUILLARD_X,
        &PROGRESS_PORTRAIT_VORA_X,   &PROGRESS_PORTRAIT_HASKEL_X, &PROGRESS_PORTRAIT_GLIMR_X,
        &PROGRESS_PORTRAIT_ZO_X,     &PROGRESS_PORTRAIT_OSKRA_X};
    const int* const ys[] = {
        &PROGRESS_PORTRAIT_DROSK_Y,  &PROGRESS_PORTRAIT_PELKO_Y,  &PROGRESS_PORTRAIT_SESK_Y,
        &PROGRESS_PORTRAIT_GRUMBO_Y, &PROGRESS_PORTRAIT_MORVEN_Y, &PROGRESS_PORTRAIT_QUILLARD_Y,
        &PROGRESS_PORTRAIT_VORA_Y,   &PROGRESS_PORTRAIT_HASKEL_Y, &PROGRESS_PORTRAIT_GLIMR_Y,
        &PROGRESS_PORTRAIT_ZO_Y,     &PROGRESS_PORTRAIT_OSKRA_Y};
    x = *xs[character];
    y = *ys[character];
}

} // namespace

int ProgressTrophyWidth(int trophy)
{
    return ProgressTrophyTable(trophy)[2];
}

int ProgressTrophyHeight(int trophy)
{
    return ProgressTrophyTable(trophy)[3];
}

void PaintProgressRoom(cairo_t* cr)
{
    // A gilt frame with a dark mount where each portrait hangs.
    for (int c = 0; c < kProgressPortraits; ++c)
    {
        int x = 0;
        int y = 0;
        PortraitCorner(c, x, y);
        Panel(cr, x - 8, y - 8, kProgressPortraitWidth + 16, kProgressPortraitHeight + 16, 6,
              RgbOf(0xC9A227));
        Panel(cr, x - 2, y - 2, kProgressPortraitWidth + 4, kProgressPortraitHeight + 4, 3, RgbOf(0x1C1838));
    }
    // A shelf under each master trophy, level with its foot: a cup's stand ends at nine tenths
    // of its picture.
    for (int t = 1; t < 4; ++t)
    {
        const int* d = ProgressTrophyTable(t);
        Shelf(cr, d[6] - 12, d[6] + d[2] + 12, d[7] + d[3] * 0.9);
    }
    // The table: its top from the front edge's picture up, the hole's place on it, legs to the
    // floor.
    const double left = PROGRESS_TABLE_BOTTOM_X - 10;
    const double right = PROGRESS_TABLE_BOTTOM_X + kTableFrontWidth + 10;
    const double top = PROGRESS_TROPHY_HOLE_Y - 24;
    const double front = PROGRESS_TABLE_BOTTOM_Y + kTableFrontHeight - kTableLip;
    Panel(cr, left, top, right - left, front - top, 10, RgbOf(0x8A5A3A));
    Panel(cr, left, front, right - left, kTableLip, 4, RgbOf(0x6A4A38));
    for (double x : {left + 14, right - 34})
        Panel(cr, x, front + kTableLip, 20, 110, 4, RgbOf(0x5A3A24));
}

void PaintSpotlightMask(cairo_t* cr, double w, double h)
{
    const double r = std::min(w, h) / 2;
    cairo_pattern_t* light = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, r);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(light, 0.6, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(light, 0.95, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

void PaintTableFront(cairo_t* cr, double w, double h)
{
    Panel(cr, 0, h - kTableLip, w, kTableLip, 4, RgbOf(0x6A4A38));
}

void PaintStageBadge(cairo_t* cr, double w, double h, const Rgb& colour, int stars)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.46;
    Orb(cr, cx, cy, r * 0.82, colour);
    cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * 3.14159265358979);
    SetRgb(cr, RgbOf(0xF5B841));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    // Stars from the top round the rim, one more each stage: left-right symmetric for any count.
    for (int k = 0; k < stars; ++k)
    {
        const double angle = -3.14159265358979 / 2 + 2 * 3.14159265358979 * k / stars;
        const double ring = stars == 1 ? 0 : r * 0.5;
        StarPath(cr, cx + ring * std::cos(angle), cy + ring * std::sin(angle), r * (stars == 1 ? 0.4 : 0.2),
                 r * (stars == 1 ? 0.17 : 0.085), 5);
        SetRgb(cr, Rgb{1, 1, 0.85});
        cairo_fill(cr);
    }
}

void PaintLevelThumbnail(cairo_t* cr, double x, double y, double w, double h, int firstStage,
                         bool secondEdition, int cel, int columns)
{
    const int stage = firstStage + cel / columns;
    const int place = cel % columns;
    const bool inEdition = secondEdition ? stage >= Levels::kFirstEditionStages && stage < Levels::kStages
                                         : stage < Levels::kFirstEditionStages;
    const Levels::LevelPlan* plan = nullptr;
    if (inEdition)
        for (const Levels::LevelPlan& candidate : Levels::AllLevelPlans())
            if (candidate.mStage == stage && candidate.mIndex == place)
                plan = &candidate;
    if (plan == nullptr)
        return;
    cairo_rectangle(cr, x, y, w, h);
    FillVertical(cr, y, y + h, RgbOf(plan->mSky), Mix(RgbOf(plan->mSky), RgbOf(plan->mAccent), 0.6));

    // The play area scaled into the cel, centred.
    const double scale = std::min(w / Levels::kFieldWidth, h / Levels::kFieldHeight);
    const double left = x + (w - Levels::kFieldWidth * scale) / 2;
    const double top = y + (h - Levels::kFieldHeight * scale) / 2;
    for (const SmartPtr<PhysObj>& object : Levels::DesignLevel(*plan))
    {
        if (const auto* peg = dynamic_cast<const Ball*>(object.get()))
        {
            cairo_arc(cr, left + peg->GetXPos() * scale, top + peg->GetYPos() * scale,
                      std::max(1.5, peg->GetRadius() * scale), 0, 2 * 3.14159265358979);
            SetRgb(cr, Rgb{1, 1, 1});
            cairo_fill(cr);
        }
        else if (const auto* shape = dynamic_cast<const Poly*>(object.get()))
        {
            const std::vector<VezeVector2>& points = shape->mRotatedPoints.size() == shape->mPoints.size()
                                                         ? shape->mRotatedPoints
                                                         : shape->mPoints;
            if (points.empty())
                continue;
            const bool brick = dynamic_cast<const Brick*>(shape) != nullptr;
            for (size_t k = 0; k < points.size(); ++k)
            {
                const double px = left + (shape->GetXPos() + points[k].x) * scale;
                const double py = top + (shape->GetYPos() + points[k].y) * scale;
                if (k == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            cairo_close_path(cr);
            SetRgb(cr, brick ? Rgb{1, 1, 1} : Rgb{0.9, 0.9, 0.95}, brick ? 1.0 : 0.6);
            cairo_fill(cr);
        }
    }
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    SetRgb(cr, Rgb{1, 1, 1}, 0.4);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

int ThumbWidth()
{
    // Two level pictures of a challenge's panel and their 2-pixel margins, plus the trim.
    return 2 * TROPHY_DETAILS_W + 3 * 2 + IPAD_THUMB_FRAME_OFFSET_W;
}

int ThumbHeight()
{
    // Two rows of a challenge's level pictures, with a 2-pixel margin above and 4 below.
    return 2 * TROPHY_DETAILS_H + 2 + 4 + IPAD_THUMB_FRAME_OFFSET_H;
}

void PaintThumbRing(cairo_t* cr, double w, double h, const Rgb& colour)
{
    constexpr double kLine = 3;
    const double inset = kLine / 2;
    RoundedRect(cr, inset, inset, w - kLine, h - kLine, kThumbCornerSize);
    SetRgb(cr, colour);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
}

void PaintThumbCorner(cairo_t* cr, double size, int corner)
{
    // The square less the quarter disc centred on its inner corner.
    const bool right = corner == 1 || corner == 3;
    const bool bottom = corner >= 2;
    const double cx = right ? 0 : size;
    const double cy = bottom ? 0 : size;
    cairo_rectangle(cr, 0, 0, size, size);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, size, 0, 2 * M_PI);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetRgb(cr, RgbOf(0xFFFFFF));
    cairo_fill(cr);
}

int CertificateWidth()
{
    // The date is centred on the certificate.
    return 2 * NEWUSER_CERTIFICATE_DATE_X;
}

int CertificateHeight()
{
    return NEWUSER_CERTIFICATE_DATE_Y + kBelowDate;
}

void PaintCertificate(cairo_t* cr, double w, double h)
{
    // Paper: one soft gradient from edge to edge, a dark rim.
    RoundedRect(cr, 2, 2, w - 4, h - 4, 24);
    FillVertical(cr, 0, h, RgbOf(0xFFF8E6), RgbOf(0xEFE2C4));
    RoundedRect(cr, 2, 2, w - 4, h - 4, 24);
    SetRgb(cr, RgbOf(0x6B5B45));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundedRect(cr, 20, 20, w - 40, h - 40, 16);
    SetRgb(cr, RgbOf(0xF5B841));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Text(cr, "CERTIFICATE", w / 2, 95, 56, kInk, true, 0, w * 0.7);
    Text(cr, "of bouncing excellence", w / 2, 150, 26, kInk, false);

    // The name field is placed on the screen, the certificate centred on it.
    const double left = NEWUSER_CERTIFICATE_NAME_EDIT_X - (kScreenWidth - w) / 2;
    const double right = left + NEWUSER_CERTIFICATE_NAME_EDIT_W;
    const double fieldTop = NEWUSER_CERTIFICATE_NAME_EDIT_Y;
    const double fieldBottom = fieldTop + NEWUSER_CERTIFICATE_NAME_EDIT_H;
    Text(cr, "Type your name, then press Return:", w / 2, fieldTop - 40, 24, kInk, false);
    Line(cr, left, right, fieldBottom + 4, "name");

    // The date is written centred on its line; the stamp lands left of it.
    const double dateLeft = NEWUSER_CERTIFICATE_DATE_X - 70;
    const double dateRight = NEWUSER_CERTIFICATE_DATE_X + 70;
    Line(cr, dateLeft, dateRight, NEWUSER_CERTIFICATE_DATE_Y + 8, "date");

    // The mascot signs it, right of the date, clear of the name line.
    const double size = h * 0.22;
    DrawCreature(cr, 0, (dateRight + w - 20) / 2, NEWUSER_CERTIFICATE_DATE_Y - size * 0.3, size, 0.3, true);
}

} // namespace Veze::Content
