// The table of pictures. Sizes are in pixels of the 1024 x 768 layout; cel grids are what the
// drawing code of the game indexes (pulse strips, the launcher's three pose rows, the power
// banners' row per character, stacked button faces, 3 x 3 boxes and so on).
#include "tools/content/ImageRecipes.h"

#include "game/board/Hole.h"
#include "game/data/NameTables.h"
#include "game/dialogs/SlotMachineDialog.h"
#include "game/effects/FinaleAlphabet.h"
#include "game/kit/LayoutConstants.h"
#include "game/rules/LogicMgr.h"
#include "game/screens/SunLayout.h"
#include "tools/content/FrontEndArt.h"
#include "tools/content/HoleArt.h"
#include "tools/content/InterfaceArt.h"
#include "tools/content/MenuArt.h"
#include "tools/content/Texts.h"
#include "tools/levels/Cast.h"
#include "tools/levels/LauncherHeadArt.h"

#include <cctype>
#include <cstdio>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace Veze::Content
{
namespace
{

// The palette: night blue, gold, coral, teal, violet, leaf and sky.
constexpr uint32_t kNight = 0x1B1F4A;
constexpr uint32_t kGold = 0xF5B841;
constexpr uint32_t kCoral = 0xFF6F59;
constexpr uint32_t kTeal = 0x2EC4B6;
constexpr uint32_t kViolet = 0x8E5BD8;
constexpr uint32_t kLeaf = 0x5FD34B;
constexpr uint32_t kSky = 0x3FA9F5;
constexpr uint32_t kWhite = 0xFFFFFF;
// Zid colours by type: normal, goal, score, power.
constexpr uint32_t kZid[4] = {0x3FA9F5, 0xFF8A2A, 0xB45CE6, 0x5FD34B};
// The eleven interface-panel colours: "IP" and "IP_1" .. "IP_10".
constexpr uint32_t kPanel[11] = {0x3B4FA8, 0x2E7FC7, 0xD9582B, 0x4BA84A, 0xA04BC0, 0x2AA6A0,
                                 0xC9A227, 0x8C8C99, 0xC23B3B, 0x5A9E7C, 0xB84C8C};

std::string Two(int n)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%02d", n);
    return text;
}

// A score as the interface shows it, thousands apart: 25000 is "25,000".
std::string Points(int n)
{
    std::string digits = std::to_string(n);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), ",");
    return digits;
}

// The power as players read it: the cast member whose catalogue power is the game's name of
// the power type.
std::string PowerText(int powerType)
{
    for (const CastMember& member : kCast)
    {
        const std::string name = member.mPower;
        if (std::wstring(name.begin(), name.end()) == powerup_names[powerType])
            return member.mPowerText;
    }
    throw std::runtime_error("no character has power " + std::to_string(powerType));
}

// A notice's words as the shipped table gives text ID, else the game's own ENGLISH, without the
// exclamation mark a notice ends with.
std::string NoticeName(int id, const char* english)
{
    std::string text = english;
    for (const LocalizedText& entry : AllLocalizedTexts())
        if (entry.mId == id)
            text = entry.mText;
    while (!text.empty() && text.back() == '!')
        text.pop_back();
    return text;
}

// Each segment's prize in segment order, named as the notice the rules show for it names it
// ("?" for the random power, which the label beside it names).
std::string SpinPrizeWords()
{
    std::string words;
    for (int segment = 0; segment < 4; ++segment)
    {
        const SpinPrize prize = SpinSegmentPrize(segment);
        words += (segment == 0 ? "" : "|") + (prize == SpinPrize::Hat       ? NoticeName(707, "Magic Hat!")
                                              : prize == SpinPrize::Tripler ? NoticeName(708, "Score Tripler")
                                                                            : std::string("?"));
    }
    return words;
}

class Table
{
public:
    void Add(const std::string& id, int w, int h, int rows, int cols, Paint paint, uint32_t colour,
             const std::string& label = "", int param = 0)
    {
        mSpecs.push_back(ImageSpec{id, w, h, rows, cols, paint, colour, label, param});
    }
    // The sizes of the pictures added so far, by id.
    PictureSizes Sizes() const
    {
        return [this](const std::string& id) -> const ImageSpec&
        {
            for (const ImageSpec& spec : mSpecs)
                if (spec.mId == id)
                    return spec;
            throw std::runtime_error("the picture table asks for " + id + " before it is added");
        };
    }
    std::vector<ImageSpec> mSpecs;
};

void AddSpinSegment(Table& t, const std::string& id, int segment)
{
    const SpinSegmentBox box = SpinSegmentPlace(segment);
    t.Add(id, box.mWidth, box.mHeight, 1, 1, Paint::SpinSegment, SpinSegmentColour(segment), "", segment);
}

void AddBoard(Table& t)
{
    static const char* const kPulse[4] = {"IMAGE_01_PULSE_NORMAL", "IMAGE_02_PULSE_GOAL",
                                          "IMAGE_03_PULSE_SCORE", "IMAGE_04_PULSE_POWERUP"};
    for (int i = 0; i < 4; ++i)
        t.Add(kPulse[i], 12 * 64, 64, 1, 12, Paint::Pulse, kZid[i]);
    t.Add("IMAGE_05_PULSE2_POWERUP", 12 * 96, 96, 1, 12, Paint::Pulse, kZid[3], "", 1);
    for (int i = 0; i < 8; ++i)
    {
        const uint32_t c = kZid[i % 4];
        const int lit = i >= 4 ? 1 : 0;
        t.Add("IMAGE_BALLPEG" + std::to_string(i), 24, 24, 1, 1, Paint::Peg, c, "", lit);
        t.Add("IMAGE_BALLPEG" + std::to_string(i) + "_LARGE", 48, 48, 1, 1, Paint::Peg, c, "", lit);
        t.Add("IMAGE_BALLPEGCB" + std::to_string(i), 24, 24, 1, 1, Paint::Peg, c, "", 2 + lit);
        t.Add("IMAGE_BALLPEGCB" + std::to_string(i) + "_LARGE", 48, 48, 1, 1, Paint::Peg, c, "", 2 + lit);
        t.Add("IMAGE_BRICK" + std::to_string(i), 64, 24, 1, 1, Paint::Brick, c, "", lit);
        t.Add("IMAGE_BRICKCB" + std::to_string(i), 64, 24, 1, 1, Paint::Brick, c, "", 2 + lit);
    }
    t.Add("IMAGE_BALL", 20, 20, 1, 1, Paint::Orb, 0xD8DCE8);
    t.Add("IMAGE_ALPHABALL", 20, 20, 1, 1, Paint::Disc, kWhite, "", 1);
    t.Add("IMAGE_BALLSHADOW", 24, 24, 1, 1, Paint::Glow, 0x000000);
    t.Add("IMAGE_CIRCLE", 64, 64, 1, 1, Paint::Disc, kWhite);
    t.Add("IMAGE_FIREBALL", 28, 28, 1, 1, Paint::Orb, 0xFF6A1A, "", 1);
    t.Add("IMAGE_FIREBALLFIRE", 8 * 48, 48, 1, 8, Paint::Flame, 0xFF7A1A);
    t.Add("IMAGE_FLECK", 4 * 12, 12, 1, 4, Paint::Sparkle, kGold);
    t.Add("IMAGE_FLOWER", 64, 64, 1, 1, Paint::Flower, 0xFF9BC8);
    t.Add("IMAGE_GUIDEARROW", 16, 16, 1, 1, Paint::Arrow, kWhite);
    // Zoomed in, the board shows this at the top of the view above the point where the guide's
    // path runs out of the view: the guide goes on beyond what the view shows.
    t.Add("IMAGE_GUIDEHINT", 176, 32, 1, 1, Paint::Label, kGold, "GUIDE GOES ON");
    t.Add("IMAGE_GUIDEHIT", 24, 24, 1, 1, Paint::Glow, kWhite);
    t.Add("IMAGE_GUIDEPOINT", 8, 8, 1, 1, Paint::Disc, kWhite);
    t.Add("IMAGE_GUIDERECT", 16, 6, 1, 1, Paint::GuideRect, kWhite);
    t.Add("IMAGE_GUIDERECT2", 16, 10, 1, 1, Paint::GuideRect, kWhite, "", 1);
    t.Add("IMAGE_HAT", 48, 48, 1, 1, Paint::Hat, kViolet);
    t.Add("IMAGE_MAGICHAT", 64, 64, 1, 1, Paint::Hat, kViolet, "", 1);
    t.Add("IMAGE_INT_FIRE_BUTTON_FLIP_TEXT", 96, 2 * 48, 2, 1, Paint::Button, kGold, "FLIP");
    t.Add("IMAGE_LEVEL_BONUSBUMPER", 64, 64, 1, 1, Paint::Bumper, kGold);
    t.Add("IMAGE_LEVEL_BUMPERA", 48, 48, 1, 1, Paint::Bumper, kCoral);
    t.Add("IMAGE_LEVEL_BUMPERB", 64, 64, 1, 1, Paint::Bumper, kTeal);
    t.Add("IMAGE_LEVEL_BUMPERC", 80, 80, 1, 1, Paint::Bumper, kSky);
    t.Add("IMAGE_LEVEL_CATCHERB", 128, 32, 1, 1, Paint::Catcher, kTeal);
    t.Add("IMAGE_LEVEL_CATCHERC", 160, 32, 1, 1, Paint::Catcher, kGold);
    t.Add("IMAGE_LEVEL_CATCHERCOVER", 128, 24, 1, 1, Paint::Panel, 0x5A6078);
    t.Add("IMAGE_LEVEL_COBRATREATS", 64, 64, 1, 1, Paint::Star, kGold, "", 5);
    t.Add("IMAGE_LEVEL_LEFTBUMPER", 48, 96, 1, 1, Paint::Claw, kCoral);
    t.Add("IMAGE_LEVEL_RIGHTBUMPER", 48, 96, 1, 1, Paint::Claw, kCoral, "", 1);
    t.Add("IMAGE_LEVEL_LOBSTERCLAWL", 64, 48, 1, 1, Paint::Claw, 0xE84A3A);
    t.Add("IMAGE_LEVEL_LOBSTERCLAWR", 64, 48, 1, 1, Paint::Claw, 0xE84A3A, "", 1);
    t.Add("IMAGE_LIGHTNING_BACK", 64, 64, 1, 1, Paint::Glow, 0x8FD8FF);
    t.Add("IMAGE_LIGHTNING_BALLSPARK", 4 * 32, 32, 1, 4, Paint::Bolt, 0xBFEFFF);
    t.Add("IMAGE_LIGHTNING_ROD", 32, 96, 1, 1, Paint::Meter, 0x9AA4B8);
    t.Add("IMAGE_LIGHTNING_ROD_ON", 32, 96, 1, 1, Paint::Meter, 0xBFEFFF, "", 1);
    t.Add("IMAGE_LIGHTNING_ROD_RING_BACK", 48, 24, 1, 1, Paint::Glow, 0x6FC8FF);
    t.Add("IMAGE_LIGHTNING_ROD_RING_FRONT", 48, 24, 1, 1, Paint::Glow, 0xBFEFFF);
    t.Add("IMAGE_LIGHTNING_ROD_ZAP", 4 * 48, 48, 1, 4, Paint::Bolt, 0xDFF7FF);
    t.Add("IMAGE_SMOKE", 8 * 48, 48, 1, 8, Paint::Smoke, 0xC8C8D0);
    t.Add("IMAGE_SPACEBURST", 128, 128, 1, 1, Paint::Sparkle, 0xBFD8FF);
    // The pointer turns about its pivot: as wide as twice the pivot's x, its tail below the pivot.
    t.Add("IMAGE_SPIN_ARROW", 2 * SLOT_MACHINE_ARROW_ROT_X,
          SLOT_MACHINE_ARROW_ROT_Y + SLOT_MACHINE_ARROW_ROT_X / 2, 1, 1, Paint::SpinPointer, kCoral);
    AddSpinSegment(t, "IMAGE_SPIN_RANDOMON", 2);
    t.Add("IMAGE_SPIN_RIMLIGHT", 24, 24, 1, 1, Paint::Orb, kGold, "", 1);
    t.Add("IMAGE_SPIN_RIMLIGHT2", 2 * 32, 32, 1, 2, Paint::Orb, 0xFFE27A, "", 1);
    t.Add("IMAGE_SPOOKYEYES", 32, 16, 1, 1, Paint::Ghost, kWhite, "", 1);
    t.Add("IMAGE_SPOOKYGHOST", 48, 56, 1, 1, Paint::Ghost, 0xE8F0FF);
    t.Add("IMAGE_SPOOKYPOOF1", 2 * 48, 48, 1, 2, Paint::Smoke, 0xD8E0FF);
    t.Add("IMAGE_SPOOKYPOOF2", 2 * 48, 48, 1, 2, Paint::Smoke, 0xC8D0F0);
    t.Add("IMAGE_SPOOKYTRAIL", 32, 32, 1, 1, Paint::Glow, 0xD8E0FF);
    t.Add("IMAGE_STREAK", 64, 16, 1, 1, Paint::Ray, kWhite);
    t.Add("IMAGE_TIPARROW", 2 * 24, 24, 1, 2, Paint::TipArrow, kGold);
    // Drawn additively over a ball near the launcher in a Zen shot: a glowing sign a little larger
    // than the ball, whose dark half adds nothing, so the ball shows through it.
    t.Add("IMAGE_YINYANG", 36, 36, 1, 1, Paint::YinYang, kTeal, "", 1);
}

void AddDialog(Table& t)
{
    t.Add("IMAGE_BUBBLES", 4 * 24, 24, 1, 4, Paint::Particle, 0xBFEFFF, "", 1);
    t.Add("IMAGE_DLG_INSTRUCTIONS", 256, 160, 1, 1, Paint::Icons, kZid[1], "AIM|FIRE|CLEAR", 1);
    t.Add("IMAGE_DLG_INSTRUCTIONS2", 256, 160, 1, 1, Paint::Icons, kZid[1], "ORANGE|PEGS", 1);
    t.Add("IMAGE_DLG_INSTRUCTIONS3", 256, 160, 1, 1, Paint::Icons, kZid[3], "POWER|GREEN", 1);
    t.Add("IMAGE_DLG_INSTRUCTIONS4", 256, 160, 1, 1, Paint::Icons, kZid[2], "SCORE|BONUS", 1);
    // The first level's help page: the dial the tube opens on turns the launcher. The help pages
    // draw their picture into the stage dialog's picture box, so it is painted to that box's size.
    t.Add("IMAGE_DLG_INSTRUCTIONS_WHEEL", STAGE_DIALOG_ICON_CLIP_W, STAGE_DIALOG_ICON_CLIP_H, 1, 1, Paint::Icons,
          kGold, "DRAG|THE|DIAL", kDialInstruction);
    // The second level's: a double click zooms in while aiming.
    t.Add("IMAGE_DLG_INSTRUCTIONS_ZOOM", STAGE_DIALOG_ICON_CLIP_W, STAGE_DIALOG_ICON_CLIP_H, 1, 1, Paint::Icons,
          kTeal, "DOUBLE-CLICK|TO|ZOOM", 3);
    t.Add("IMAGE_DLG_LITTLE_GOLD_STAR", 24, 24, 1, 1, Paint::Star, kGold, "", 5);
    t.Add("IMAGE_DLG_QUESTIONMARK", 64, 64, 1, 1, Paint::Badge, kViolet, "?");
    t.Add("IMAGE_DLG_REPLAY_LOGO_GORVEL", 96, 48, 1, 1, Paint::Logo, kSky, "I");
    t.Add("IMAGE_DLG_STAGEBULLET", 16, 16, 1, 1, Paint::Orb, kGold);
    t.Add("IMAGE_EMBER", 8 * 16, 16, 1, 8, Paint::Particle, 0xFF9A3A);
    t.Add("IMAGE_FEVERGLOWSTAR", 64, 64, 1, 1, Paint::Sparkle, 0xFFF2B0);
    t.Add("IMAGE_FEVERRAY", 256, 32, 1, 1, Paint::Ray, 0xFFF2B0);
    t.Add("IMAGE_FEVERTRAIL", 32, 32, 1, 1, Paint::Glow, 0xFFD870);
    t.Add("IMAGE_FFWD_BACKING", 96, 48, 1, 1, Paint::Panel, kNight);
    t.Add("IMAGE_INT_BALL", 24, 24, 1, 1, Paint::Orb, 0xD8DCE8);
    t.Add("IMAGE_INT_FBCENTERDISC", 96, 96, 1, 1, Paint::Orb, kNight);
    // The free ball's glows, drawn from 5 and 1 pixels left of the BALLS column: they stay in it.
    t.Add("IMAGE_INT_FBGLOW", 128, 128, 1, 1, Paint::Glow, kGold, "", 59);
    t.Add("IMAGE_INT_FBLIGHTUP", 3 * 96, 96, 1, 3, Paint::Glow, 0xFFE9A0, "", 46);
    t.Add("IMAGE_INT_FEVERGLOW", 96, 96, 1, 1, Paint::Glow, 0xFF9A3A);
    // One of the meter's 25 lights, stacked 17 pixels apart from the bottom up to the x10 mark;
    // narrow, so that the tags beside them keep clear.
    t.Add("IMAGE_INT_FEVERMETER", 16, 22, 1, 1, Paint::Interface, 0xFF8A2A, "", kFeverLight);
    t.Add("IMAGE_INT_FEVERMETERBOTTOM", 16, 16, 1, 1, Paint::Interface, 0xFF8A2A, "", kFeverLight);
    t.Add("IMAGE_INT_FEVERMETERTOP", 16, 16, 1, 1, Paint::Interface, 0xFFB040, "", kFeverLight);
    // The multiplier tags stand right of the meter's lights in the FEVER tube, each plate level
    // with the light that lights it; each lamp lights its tag's plate from 16 pixels further
    // right. Tag and lamp K (one cel each) name the K-th multiplier the rules step through.
    const int bars = int(std::size(kScoreMultSteps));
    std::string multipliers;
    for (const ScoreMultStep& step : kScoreMultSteps)
        multipliers += (multipliers.empty() ? "x" : "|x") + std::to_string(step.mMult);
    t.Add("IMAGE_INT_FEVERBARLITES", bars * 56, FeverTagHeight(t.Sizes()), 1, bars, Paint::Interface,
          0xFFB030, multipliers, kFeverLamp);
    t.Add("IMAGE_INT_FEVERBARS", bars * 72, FeverTagHeight(t.Sizes()), 1, bars, Paint::Interface, kGold,
          multipliers, kFeverTag);
    t.Add("IMAGE_INT_FEVERRAILING", 48, 256, 1, 1, Paint::Meter, 0x8C8C99);
    t.Add("IMAGE_INT_FREEBALLMETERTOP", 3 * 16, 16, 1, 3, Paint::Orb, kLeaf);
    t.Add("IMAGE_INT_PLUNGER", 32, 96, 1, 1, Paint::Interface, 0xB0B8C8, "", kPlunger);
    // The replay bar's backdrop and the dial fill the BALLS tube's window.
    t.Add("IMAGE_INT_REPLAY_BGD", 78, 370, 1, 1, Paint::Panel, kNight);
    t.Add("IMAGE_INT_WHEEL_OVERLAY", 80, 280, 1, 1, Paint::Meter, 0x000000, "", 3);
    t.Add("IMAGE_IP_BALL_METER_BOTTOM", 48, 24, 1, 1, Paint::Panel, 0x4A5066);
    t.Add("IMAGE_IP_BALL_METER_TOP", 48, 24, 1, 1, Paint::Panel, 0x4A5066);
    // The corners' faces, each as large as the cover drawn over it; a held corner lights its face.
    t.Add("IMAGE_IP_FFWD_BUTTON", 96, 64, 1, 1, Paint::Interface, 0x3FA9F5, "", kSpeedUpFace);
    t.Add("IMAGE_IP_FFWD_GLOW_BUTTON", 84, 64, 1, 1, Paint::Interface, 0x8FD8FF, "", kSpeedUpGlow);
    t.Add("IMAGE_IP_INSTANTREPLAY", 96, 64, 1, 1, Paint::Interface, 0x8E5BD8, "", kReplayFace);
    t.Add("IMAGE_IP_INSTANTREPLAY_GLOW", 95, 64, 1, 1, Paint::Interface, 0xC29BF0, "", kReplayGlow);
    // Each face with 8 clear pixels on its left: the button stands 8 pixels left of the screen.
    t.Add("IMAGE_IP_MENU", 88, 2 * 40, 2, 1, Paint::Button, kNight, "MENU", kLeftClearButton);
    t.Add("IMAGE_IP_PLAYBUTTON", 56, 2 * 48, 2, 1, Paint::Button, kLeaf, ">");
    t.Add("IMAGE_IP_SAVEBUTTON", 56, 2 * 48, 2, 1, Paint::Button, kGold, "SAVE");
    t.Add("IMAGE_IP_STOPBUTTON", 56, 2 * 48, 2, 1, Paint::Button, kCoral, "STOP");
    using Head = Levels::LauncherHeadArt;
    t.Add("IMAGE_IP_SHOOTER", Head::kCelSize, Head::kPoses * Head::kCelSize, Head::kPoses, 1, Paint::Orb,
          0x9AA4B8, "", 2);
    t.Add("IMAGE_LIGHTNING_SPARK", 6 * 32, 32, 1, 6, Paint::Bolt, 0xCFF4FF);
    t.Add("IMAGE_PYRAMIDBALL", 32, 32, 1, 1, Paint::Orb, kLeaf, "", 1);
    // The zoom's frame is drawn 10 pixels up and left of the screen's corner: its bottom strip and
    // its sides reach 10 pixels further, to the screen's bottom and right edges.
    t.Add("IMAGE_SCREENFRAMEBOTTOM", 800, 26, 1, 1, Paint::Panel, kNight);
    t.Add("IMAGE_SCREENFRAMETOP", 800, 16, 1, 1, Paint::Panel, kNight);
    t.Add("IMAGE_SPACEBUBBLE", 64, 64, 1, 1, Paint::Glow, 0x8FD8FF);
    t.Add("IMAGE_SPACEHALO", 128, 128, 1, 1, Paint::Pulse, 0x8FD8FF, "", 2);
    t.Add("IMAGE_SPACESTAR", 24, 24, 1, 1, Paint::Sparkle, kWhite);
    t.Add("IMAGE_SPARKLE", 32, 32, 1, 1, Paint::Sparkle, 0xFFF6D0);
    t.Add("IMAGE_STORY_FIRESTREAK", 128, 32, 1, 1, Paint::Ray, 0xFF8A2A);
    t.Add("IMAGE_STORY_NUKESTREAK", 128, 32, 1, 1, Paint::Ray, 0xFFE27A);
    t.Add("IMAGE_STORY_ROCKET", 48, 96, 1, 1, Paint::Rocket, kCoral);
    t.Add("IMAGE_STORY_TROPHYREVEAL", 256, 256, 1, 1, Paint::Ray, kGold, "", 1);

    // Frames, bullets and buttons of the dialogs (sheet two).
    t.Add("IMAGE_DLG_BULLET", 16, 16, 1, 1, Paint::Star, kGold, "", 4);
    // Check boxes are drawn as boxes of three columns as long as their labels: the tick sits in
    // the left column, the middle one repeats; the face keeps clear of the picture's ends.
    t.Add("IMAGE_DLG_BUTTON1", 3 * kCheckBoxColumn, 4 * 40, 4, 1, Paint::Interface, kSky, "", kCheckBox);
    t.Add("IMAGE_DLG_BUTTON2", 120, 3 * 40, 3, 1, Paint::Interface, kTeal, "", kToggleBox);
    t.Add("IMAGE_DLG_BUTTON3", 200, 3 * 56, 3, 1, Paint::Button, kSky, "", kClearSidesButton);
    t.Add("IMAGE_DLG_BUTTON_VOVOZE", 160, 2 * 56, 2, 1, Paint::Button, kViolet, "EDITION II", 1);
    // The edition chooser centres its two big buttons only when they are two thirds of its inner
    // width (672 at this layout) wide.
    t.Add("IMAGE_DLG_BUTTON_GORVEL", 160, 2 * 56, 2, 1, Paint::Button, kSky, "EDITION I", 1);
    t.Add("IMAGE_DLG_GROUPRECT", 48, 48, 3, 3, Paint::Box, 0xFFFFFF, "", 1);
    t.Add("IMAGE_DLG_LEFT_ARROW_BUTTON", kArrowButtonWidth, 3 * kArrowButtonHeight, 3, 1, Paint::ArrowBar,
          kGold, "", 0);
    t.Add("IMAGE_DLG_RIGHT_ARROW_BUTTON", kArrowButtonWidth, 3 * kArrowButtonHeight, 3, 1, Paint::ArrowBar,
          kGold, "", 1);
    t.Add("IMAGE_DLG_PLAYBUTTON3", 200, 2 * 56, 2, 1, Paint::Button, kLeaf, "PLAY");
    t.Add("IMAGE_DLG_REPLAY_LOGO_VOVOZE", 96, 48, 1, 1, Paint::Logo, kViolet, "II");
    // The scroll area draws its shadows 20 rows past its edges: the images are taller than that.
    // It draws them across its width, which is never wider than the screen: as wide as the screen,
    // they are never stretched sideways, so their ends keep their darkness where a stretched
    // picture would fade into the clear pixels round it on the sheet and light the corners of a
    // row that runs on past the area's side.
    t.Add("IMAGE_DLG_SCROLLSHADOW_BOTTOM", SCREEN_WIDTH, 56, 1, 1, Paint::Meter, 0x000000, "", 4);
    t.Add("IMAGE_DLG_SCROLLSHADOW_TOP", SCREEN_WIDTH, 56, 1, 1, Paint::Meter, 0x000000, "", 5);
    t.Add("IMAGE_DLG_SCROLL_INDICATOR", 8, 24, 3, 1, Paint::Box, 0xE0E6F0, "", 2);
    // The details panel is filled from 20 inside the frame, and the stage dialog's pictures stand
    // 20 inside theirs: the band is as deep as the box's corners.
    t.Add("IMAGE_DLG_SELECTORFRAME", 60, 60, 3, 3, Paint::Box, kGold, "", 6);
    t.Add("IMAGE_DLG_SLIDERORB", 32, 32, 1, 1, Paint::Orb, kGold);
    // Rows tall enough that the well's rounded corners end inside the top and bottom ones.
    t.Add("IMAGE_DLG_TEXTBOX", 48, 120, 3, 3, Paint::Box, 0xF0F0F6, "", 4);
    t.Add("IMAGE_DLG_TEXTRECT", 48, 48, 3, 3, Paint::Box, 0xFFFFFF, "", 1);
    for (int i = 0; i < 12; ++i)
        t.Add("IMAGE_FEVERSTAR" + Two(i), 32, 32, 1, 1, Paint::Star, kZid[i % 4], "", 5);
    t.Add("IMAGE_FEVERSTAR_BLUE", 32, 32, 1, 1, Paint::Star, kSky, "", 5);
    t.Add("IMAGE_FEVERSTAR_GREEN", 32, 32, 1, 1, Paint::Star, kLeaf, "", 5);
    t.Add("IMAGE_FEVERSTAR_RED", 32, 32, 1, 1, Paint::Star, kCoral, "", 5);
    // From where the tube draws it down to the bottom of the balls' clip.
    t.Add("IMAGE_INT_BALLGLASS", 94, 489, 1, 1, Paint::Interface, 0xBFD8FF, "", kBallGlass);
    // The fever's pulsing glows, centred on the FEVER badge: they stay in the left column.
    t.Add("IMAGE_INT_FEVERGLOW1", 96, 96, 1, 1, Paint::Glow, 0xFFB040, "", 32);
    t.Add("IMAGE_INT_FEVERGLOW2", 128, 128, 1, 1, Paint::Glow, 0xFF8A2A, "", 40);
    t.Add("IMAGE_INT_FEVERGLOW3", 160, 160, 1, 1, Paint::Glow, 0xFF5A2A, "", 48);
    t.Add("IMAGE_PELKO", 96, 96, 1, 1, Paint::Creature, kCast[1].mColour, "", 1);

    // Sheet three.
    t.Add("IMAGE_CATCHERGLOW", 160, 48, 1, 1, Paint::Glow, kGold);
    t.Add("IMAGE_DLG_DIALOGBOX", 96, 240, 3, 3, Paint::Box, kNight, "", 5);
    t.Add("IMAGE_FEVERRAINBOW", 256, 64, 1, 1, Paint::Ray, kWhite, "", 2);
    t.Add("IMAGE_FLAMETRAIL", 32, 32, 1, 1, Paint::Glow, 0xFF7A1A);
    t.Add("IMAGE_INT_BALLOTRON_COVER_LEFT", 40, 375, 1, 1, Paint::Panel, 0x5A6078);
    t.Add("IMAGE_INT_BALLOTRON_COVER_RIGHT", 40, 375, 1, 1, Paint::Panel, 0x5A6078);
    // Shuts the fast-forward and replay spots at the top corners; taller, it would hide the FEVER
    // and BALLS badges from y 77 down.
    t.Add("IMAGE_INT_BUTTONCOVER", 96, 64, 1, 1, Paint::Panel, 0x5A6078);
    t.Add("IMAGE_INT_FREEBALLMETER", 3 * 12, 365, 1, 3, Paint::Meter, kLeaf, "", 1);
    t.Add("IMAGE_INT_SCOREHILIGHT", 200, 40, 1, 1, Paint::Glow, kGold);
    // The dial stacks four wheels from where the launcher's angle moves it: tall enough to fill
    // the window at every angle.
    t.Add("IMAGE_INT_WHEEL", 78, 370, 1, 1, Paint::Interface, 0x8C8C99, "", kWheelRidges);
    t.Add("IMAGE_INT_WHEELSHADOW", 78, 370, 1, 1, Paint::Meter, 0x000000, "", 3);
    t.Add("IMAGE_IP_SHOOTERORB", 48, 48, 1, 1, Paint::Orb, kGold, "", 1);
    t.Add("IMAGE_PELKOSPEECH", 160, 80, 1, 1, Paint::Bubble, kWhite);
    t.Add("IMAGE_LIGHTNING_FRONT", 256, 64, 1, 1, Paint::Bolt, 0xDFF7FF, "", 1);
    t.Add("IMAGE_LIGHTNING_FRONT_SMALL", 128, 32, 1, 1, Paint::Bolt, 0xDFF7FF, "", 1);
    t.Add("IMAGE_MM_BUTTON_BLUE", 240, 2 * 64, 2, 1, Paint::Button, kSky);
    // The help's game-modes page writes each mode's name on this button's upper half with its
    // baseline at y 90: the button reaches below the name's letters.
    t.Add("IMAGE_MM_VOVOZE_BUTTON_PURPLE", 240, 2 * 120, 2, 1, Paint::Button, kViolet);
    t.Add("IMAGE_PYRAMIDRAY", 32, 256, 1, 1, Paint::Ray, kLeaf, "", 3);
    t.Add("IMAGE_STORY_BIGSPARKLE", 8 * 64, 64, 1, 8, Paint::Sparkle, 0xFFF6D0);
    t.Add("IMAGE_STORY_ROCKETFIRE", 8 * 32, 4 * 32, 4, 8, Paint::Smoke, 0x8A8A96);
    t.Add("IMAGE_TR_VOVOZE_SPOTLIGHT", 256, 256, 1, 1, Paint::SpotlightMask, kWhite);

    // Localised sheets.
    // Drawn at its corner (336, 107) of the character dialog: as large as the place between the
    // duel's two portraits, with the ribbon in its middle.
    t.Add("IMAGE_16_VS", 352, 146, 1, 1, Paint::Interface, kCoral, "VS", kVersusBanner);
    t.Add("IMAGE_BLUERIBBON", 64, 96, 1, 1, Paint::Badge, kSky, "1", 1);
    t.Add("IMAGE_DLG_ACEDRIBBON", 64, 96, 1, 1, Paint::Badge, kGold, "A", 1);
    t.Add("IMAGE_DLG_TROPHY_ACED", kAcedSize, kAcedSize, 1, 1, Paint::Trophy, kGold);
    t.Add("IMAGE_DLG_TROPHY_COVER", kCoverWidth, kCoverHeight, 1, 1, Paint::Trophy, 0x5A6078, "", 1);
    t.Add("IMAGE_INT_FBFREEBALL", 2 * 128, 3 * 32, 3, 2, Paint::TextGrid, kLeaf,
          "FREE BALL|FREE BALL|FREE BALL|FREE BALL|FREE BALL|FREE BALL");
    // Row i shows the i-th free-ball score, in both columns.
    std::string points;
    for (const int threshold : kExtraBallThresholds)
        points += (points.empty() ? "" : "|") + Points(threshold) + "|" + Points(threshold);
    t.Add("IMAGE_INT_FBPOINTS", 2 * 128, 3 * 32, 3, 2, Paint::TextGrid, kGold, points);
    t.Add("IMAGE_INT_FIRE", 96, 2 * 48, 2, 1, Paint::Button, kCoral, "FIRE");
    t.Add("IMAGE_IP_BALLOTRON_BADGE", 96, 32, 1, 1, Paint::Label, kSky, "BALLS");
    t.Add("IMAGE_IP_FEVERMETER_BADGE", 96, 32, 1, 1, Paint::Label, kCoral, "FEVER");
    t.Add("IMAGE_MASTERBADGE", 96, 96, 1, 1, Paint::Badge, kGold, "M");
    t.Add("IMAGE_MM_MOREGAMES_BUTTON", 200, 2 * 56, 2, 1, Paint::Button, kTeal, "MORE GAMES");
    t.Add("IMAGE_MM_VOVOZE_MOREGAMES_BUTTON", 200, 2 * 56, 2, 1, Paint::Button, kViolet, "MORE GAMES");
    t.Add("IMAGE_PAUSED", 256, 64, 1, 1, Paint::Label, kSky, "PAUSED");
    // Drawn at the screen's bottom right corner while the board is zoomed, a little below the top
    // of the board's FIRE button: its face starts square at its top edge and spans that button's
    // width, so that only the button's rim shows above it.
    t.Add("IMAGE_SCREENFRAMEFIRE", 112, 2 * 112, 2, 1, Paint::Button, kCoral, "FIRE", kTopCutButton);
    t.Add("IMAGE_TINYACEDRIBBON", 20, 28, 1, 1, Paint::Badge, kGold, "", 1);
    t.Add("IMAGE_TINYBLUERIBBON", 20, 28, 1, 1, Paint::Badge, kSky, "", 1);
    // The results dialog draws the stage's progress bar (24 pixels high) over this plate 20
    // pixels in from its left and END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_Y down: the
    // plate's strip keeps a trough there, 20 pixels of frame either side of the bar and a margin
    // of 16 below it. The whole plate lies in the results' scroll area above their buttons (the
    // statistics after it fall outside the view's clip). On the level that completes the
    // adventure the content is measured as the adventure-complete results, which end between the
    // plate's card and its strip: the card shows whole until that block replaces it.
    t.Add("IMAGE_DLG_MASTERSTAGE", 565, END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_Y + 24 + 16, 1, 1,
          Paint::Plate, kGold, "MASTER STAGE|Beat every level of the stage");
    t.Add("IMAGE_DLG_TIP", 96, 48, 1, 1, Paint::Label, kTeal, "TIP");
    std::string banners;
    for (size_t i = 0; i < kCast.size(); ++i)
        banners += std::string(i ? "|" : "") + kCast[i].mPowerText + "|" + kCast[i].mPowerText;
    t.Add("IMAGE_IP_BANNERS", 2 * 148, 11 * 28, 11, 2, Paint::TextGrid, kGold, banners, 1);
    t.Add("IMAGE_LS_LOCK_SMALL", 32, 32, 1, 1, Paint::Lock, kGold);
}

void AddFever(Table& t)
{
    t.Add("IMAGE_COINHEADS", 64, 64, 1, 1, Paint::Coin, kGold);
    t.Add("IMAGE_COINTAILS", 64, 64, 1, 1, Paint::Coin, kGold, "", 1);
    t.Add("IMAGE_COINHILIGHT", 2 * 64, 64, 1, 2, Paint::Glow, 0xFFF6D0);
    // Five segments of 105 pixels, one per level of a stage: the dialog shows the first n.
    t.Add("IMAGE_DLG_MASTERSTAGEPROGBAR", 5 * 105, 24, 1, 1, Paint::Meter, kGold, "", 9);
    // The finale's camera mark at the screen's corner, over the zoom frame's speed-up corner: as
    // large as that corner's picture, so that it hides it whole.
    t.Add("IMAGE_FEVERCAM", 112, 112, 1, 1, Paint::Button, kCoral, "CAM");
    // The fever score's plank: a glow added behind, then the plank with its words drawn over it
    // from the same source rectangle, so both are the same size.
    t.Add("IMAGE_FEVERSCORE", 320, 64, 1, 1, Paint::Interface, kGold, "", kPlankGlow);
    t.Add("IMAGE_FEVERSCORETOP", 320, 64, 1, 1, Paint::Label, kGold, "FEVER SCORE");
    AddSpinSegment(t, "IMAGE_SPIN_EXTRAON", 3);
    AddSpinSegment(t, "IMAGE_SPIN_HATON", 1);
    AddSpinSegment(t, "IMAGE_SPIN_TRIPLEON", 0);
    // The random power's label: a cel per power in the order of the wheel's own table.
    const auto& labelTypes = SlotMachineDialog::kLabelPowerTypes;
    std::string powers;
    for (const int type : labelTypes)
        powers += (powers.empty() ? "" : "|") + PowerText(type);
    const int labels = int(labelTypes.size());
    t.Add("IMAGE_SPIN_RANDOMTEXT", 160, labels * 28, labels, 1, Paint::TextGrid, 0xE0E6F0, powers);
    t.Add("IMAGE_SPIN_RANDOMTEXTON", 160, labels * 28, labels, 1, Paint::TextGrid, 0xFFE27A, powers);
    // The wheel's picture is placed at the dialog's corner with its middle on the ring of lights.
    t.Add("IMAGE_SPIN_SPINNER", 2 * SpinWheel().mCx, 2 * SpinWheel().mCy, 1, 1, Paint::Wheel, kGold,
          SpinPrizeWords());
    // The finale's banner finds a letter's cel by its place in the game's alphabet; the other
    // letters follow, so the sheet holds all 26.
    std::string banner;
    for (const wchar_t* c = kFinaleAlphabet; *c != 0; ++c)
        banner += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    for (char c = 'A'; c <= 'Z'; ++c)
        if (banner.find(c) == std::string::npos)
            banner += c;
    t.Add("IMAGE_XFEVER", 13 * 56, 2 * 64, 2, 13, Paint::Letters, 0xFFB040, banner);
    t.Add("IMAGE_XFEVERGLOW", 4 * 96, 96, 1, 4, Paint::Glow, 0xFF8A2A);
    t.Add("IMAGE_ZOOMCAM", 96, 64, 1, 1, Paint::Label, kTeal, "ZOOM");
    t.Add("IMAGE_ZOOMCAM_RIGHT", 96, 64, 1, 1, Paint::Label, kTeal, "ZOOM", 1);
}

// The holes' pictures (HoleArt.h): the finale's bins, their score planks with the planks' lit
// twins, halos and glows, and the free-ball bucket's mouth (a level prop image).
void AddHoles(Table& t)
{
    t.Add("IMAGE_LEVEL_BONUSHOLE", kFinaleBinWidth, kFinaleBinHeight, 1, 1, Paint::Hole, kViolet, "",
          kFinaleBin);
    t.Add("IMAGE_LEVEL_CATCHERA", kBucketMouthWidth, kBucketMouthHeight, 1, 1, Paint::Hole, 0xCFE4FF, "",
          kBucketMouth);
    // Each bonus hole's planks, plain and lit, show the score the board picks them for.
    const int litHeight = kBonusPlankHeight + 2 * kBonusLightMargin;
    const int count = int(std::size(kBonusHoleScores));
    for (int i = 0; i < count; ++i)
    {
        const int score = kBonusHoleScores[i];
        t.mSpecs.push_back(
            BonusPlankSpec("IMAGE_BONUS_" + Two(i) + "_" + std::to_string(score) + "LIGHT", score, true));
        t.mSpecs.push_back(
            BonusPlankSpec("IMAGE_BONUS_" + Two(i + count) + "_" + std::to_string(score), score, false));
    }
    t.Add("IMAGE_BONUSHALO", kBonusHaloWidth, litHeight, 1, 1, Paint::Hole, kGold, "", kBonusHalo);
    t.Add("IMAGE_BONUSGLOW", kBonusGlowWidth, kBonusGlowHeight, 1, 1, Paint::Hole, kGold, "", kBonusGlow);
    t.Add("IMAGE_BONUSGLOW_BLUE", kBonusGlowWidth, kBonusGlowHeight, 1, 1, Paint::Hole, kSky, "", kBonusGlow);
    t.Add("IMAGE_BONUSGLOW_GREEN", kBonusGlowWidth, kBonusGlowHeight, 1, 1, Paint::Hole, kLeaf, "",
          kBonusGlow);
}

void AddPanels(Table& t)
{
    for (int k = 0; k <= 10; ++k)
    {
        const std::string prefix = k == 0 ? "IMAGE_IP" : "IMAGE_IP_" + std::to_string(k);
        const uint32_t c = kPanel[k];
        // The columns and rims frame the play field (x 96 .. 928, down to the bottom) and stay
        // out of it: the columns are 90 wide, each rim 6 wide outside the field's edge, the
        // bottom rim (turned a quarter and laid from x 48 to the right edge) 3 high.
        t.Add(prefix + "_B", 3, 976, 1, 1, Paint::Interface, c, "", kBottomRim);
        t.Add(prefix + "_BALLOFRAME", 90, 768, 1, 1, Paint::Interface, c, "", kFeverColumn);
        t.Add(prefix + "_FEVERMETER_FRAME", 90, 768, 1, 1, Paint::Interface, c, "", kBallsColumn);
        t.Add(prefix + "_LEFT_WINDOW_FRAME", 6, 768, 1, 1, Paint::Interface, c, "left", kFieldRim);
        t.Add(prefix + "_RIGHT_WINDOW_FRAME", 6, 768, 1, 1, Paint::Interface, c, "right", kFieldRim);
        t.Add(prefix + "_SHOOTERBACK", 160, 96, 1, 1, Paint::Panel, c, "", 4);
    }
}

void AddCharacters(Table& t)
{
    static const char* const kSelect[11] = {"01_DROSK",        "02_PELKO",    "03_SESKET", "04_GRUMBO",
                                            "05_MORVE",        "06_QUILLARD", "07_VORA",   "08_HASKE",
                                            "09_GLIMMERSTOKE", "10_ZO",       "11_SYLV"};
    for (int i = 0; i < 11; ++i)
    {
        t.Add(std::string("IMAGE_CHARSEL_") + kSelect[i] + "_LARGE", kPortraitSize + PortraitMarginX(i),
              kPortraitSize + PortraitMarginY(i), 1, 1, Paint::Placed, kCast[size_t(i)].mColour, "", i);
        t.Add("IMAGE_CHR_VOVOZE_CHARACTER" + Two(i + 1), 128, 128, 1, 1, Paint::Creature,
              kCast[size_t(i)].mColour, "", i);
        if (i < 10)
            t.Add("IMAGE_CHR_CHARACTER" + Two(i + 1), 128, 128, 1, 1, Paint::Creature,
                  kCast[size_t(i)].mColour, "", i);
        t.Add("IMAGE_TR_VOVOZE_PORTRAIT_" + Two(i + 1), kProgressPortraitWidth, kProgressPortraitHeight, 1, 1,
              Paint::Creature, kCast[size_t(i)].mColour, "", i);
    }
    t.Add("IMAGE_CHARSEL_12_QUESTIONMARK", 192, 192, 1, 1, Paint::Badge, kViolet, "?");
    t.Add("IMAGE_CHARSEL_13_YELLOWFRAME", 112, 112, 1, 1, Paint::Frame, kGold, "", 4);
    // A duel's badges on the chosen tiles, each drawn at its own offset from its tile's top left.
    constexpr int kTileWidth = 134;
    constexpr int kBadgeSize = 48;
    // The "1" stands at the tile's left side, beside the character's face. The "2" is drawn from
    // the middle of the tile, where the character's right eye is: its picture reaches on to the
    // tile's right side and keeps its disc there, as the mirror of the "1", the rest left clear.
    t.Add("IMAGE_CHARSEL_14_ONE", kBadgeSize, kBadgeSize, 1, 1, Paint::Badge, kSky, "1");
    t.Add("IMAGE_CHARSEL_15_TWO", kTileWidth - CHAR_DIALOG_CHAR_SEL_1_X - CHAR_DIALOG_CHAR_SEL_2_X,
          kBadgeSize, 1, 1, Paint::Badge, kCoral, "2", 3);
    // The character strip: seven tiles in the first row, five in the second (the last a
    // question mark), each tile one cel. The character dialog lays its tiles out by the cel
    // size: seven of them fill its width, and its NEXT button goes in the room of two tiles
    // right of the second row, clear of the difficulty choices only when the tiles are this wide.
    // The second row (first row's top + cel height + row gap) starts where that button's top
    // is, so a cel taller than this reaches under the button.
    t.Add("IMAGE_CHR_CHARACTERS", 7 * kTileWidth, 2 * 128, 2, 7, Paint::Creature, kWhite, "", 100);
    t.Add("IMAGE_CHR_CHARACTERSHADOWS", 7 * kTileWidth, 2 * 128, 2, 7, Paint::Creature, 0x000000, "", 101);
    for (int i = 1; i <= 6; ++i)
        t.Add("IMAGE_CHR_VOVOZE_PARTICLE" + std::to_string(i), 24, 24, 1, 1, Paint::Particle,
              kCast[size_t(i)].mColour);
    t.Add("IMAGE_CHR_YINYANGEYE", 24, 24, 1, 1, Paint::YinYang, kWhite);
    t.Add("IMAGE_PELKO_WANTS_YOU", kPromptMascotWidth, kPromptMascotWidth, 1, 1, Paint::Creature,
          kCast[1].mColour, "", 1);
}

// The main menu's update character, its news bubble and the rating prompt's bubble (MenuArt.h).
// The update bubble is never drawn: its height places the update button.
void AddMainMenuNotices(Table& t)
{
    t.Add("IMAGE_UPDATE_PELKO", UpdateCharacterWidth(), kUpdateCharacterHeight, 1, 1, Paint::Creature,
          kCast[1].mColour, "", 1);
    t.Add("IMAGE_UPDATE_TEXT", kNewsBubbleWidth, kNewsBubbleHeight, 1, 1, Paint::Bubble, kWhite, "",
          kNewsBubble);
    t.Add("IMAGE_UPDATE_BUBBLE", 64, UpdateBubbleHeight(), 1, 1, Paint::Bubble, kWhite);
    t.Add("IMAGE_RATE_SPEECH_BUBBLE", PromptBubbleWidth(), PromptBubbleHeight(), 1, 1, Paint::Bubble,
          0xF4F0FF, "", kPromptBubble);
}

int WelcomeBubbleWidth()
{
    return 2 * MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_X + MAINMENU_SPEECHBUBBLE_WELCOMETEXT_W;
}

void AddScreens(Table& t)
{
    t.Add("IMAGE_MM_BACKGROUND", 1024, 768, 1, 1, Paint::Scene, kSky);
    t.Add("IMAGE_MM_DROSK", 320, 320, 1, 1, Paint::Mascot, kCast[0].mColour, "", 0);
    t.Add("IMAGE_MM_APPROVEDSTAMP", 160, 160, 1, 1, Paint::Badge, kCoral, "OK!", 2);
    // The welcome bubble is as wide as the menu's box for the welcome lines and its margin on
    // each side, so that the lines, centred in that box, stand in the bubble's middle.
    t.Add("IMAGE_MM_SPEECHBUBBLE", WelcomeBubbleWidth(), 160, 1, 1, Paint::Bubble, kWhite);
    t.Add("IMAGE_MM_VOVOZE_BACKGROUND", 1024, 768, 1, 1, Paint::Scene, kViolet, "", 1);
    t.Add("IMAGE_MM_VOVOZE_DROSK", 320, 320, 1, 1, Paint::Mascot, kCast[0].mColour, "", 1);
    t.Add("IMAGE_MM_VOVOZE_MOON", 192, 192, 1, 1, Paint::Orb, 0xE8E4D0, "", 3);
    t.Add("IMAGE_MM_VOVOZE_APPROVEDSTAMP", 160, 160, 1, 1, Paint::Badge, kViolet, "OK!", 2);
    t.Add("IMAGE_MM_VOVOZE_SPEECHBUBBLE", WelcomeBubbleWidth(), 160, 1, 1, Paint::Bubble, 0xF0E8FF);
    t.Add("IMAGE_SCREENFRAMEFF", 112, 2 * 112, 2, 1, Paint::Button, kSky, ">>");
    t.Add("IMAGE_SCREENFRAMELEFT", 112, 778, 1, 1, Paint::Panel, kNight, "", 3);
    t.Add("IMAGE_SCREENFRAMERIGHT", 122, 778, 1, 1, Paint::Panel, kNight, "", 3);
    // The help pages' pictures, one column a page: each as tall as a page's row of pictures and as
    // wide, so that the game-modes page's buttons, drawn 144 x 81 over a cel, stay inside its frame.
    t.Add("IMAGE_HELP_ICONS", 12 * HELPSCREEN_ICON_H, 4 * HELPSCREEN_ICON_H, 4, 12, Paint::Icons, kSky);
    t.Add("IMAGE_LOAD_BACK", 1024, 768, 1, 1, Paint::Scene, kSky, "", 2);
    t.Add("IMAGE_LOAD_BALL", 64, 64, 1, 1, Paint::Orb, 0xD8DCE8);
    t.Add("IMAGE_LOAD_HILL", 1024, 256, 1, 1, Paint::Scene, kLeaf, "", 3);
    t.Add("IMAGE_LOAD_LOGO", 640, 256, 1, 1, Paint::Logo, kGold, "DARADUVOV");
    t.Add("IMAGE_LOAD_SHADOW", 128, 32, 1, 1, Paint::Glow, 0x000000);
    // The loading bar: its frame at (285, 528), the 25 lamps 16 px apart from x 312 and the play
    // button at (317, 560) that takes their place, both centred in the frame.
    t.Add("IMAGE_LOAD_LIGHTS", 5 * 16, 48, 1, 5, Paint::Orb, kGold);
    t.Add("IMAGE_LOAD_OVERLAY", 454, 112, 1, 1, Paint::Meter, kLeaf, "", 2);
    t.Add("IMAGE_LOAD_PLAYNOW", 390, 2 * 48, 2, 1, Paint::Button, kLeaf, "PLAY NOW");
    t.Add("IMAGE_LOAD_QUORVI", 192, 64, 1, 1, Paint::Logo, kTeal, "QUORVI");
    t.Add("IMAGE_LOAD_TM", 32, 16, 1, 1, Paint::Label, kWhite, "TM", 2);
    t.Add("IMAGE_LOAD_VOVOZE_BACK", 1024, 768, 1, 1, Paint::Scene, kViolet, "", 1);
    t.Add("IMAGE_LOAD_VOVOZE_BALL", 64, 64, 1, 1, Paint::Orb, 0xE0D8F0);
    t.Add("IMAGE_LOAD_VOVOZE_FRONT", 1024, 256, 1, 1, Paint::Scene, 0x4A2E78, "", 3);
    t.Add("IMAGE_LOAD_VOVOZE_FRONT_TOP", 1024, 64, 1, 1, Paint::Meter, 0x4A2E78, "", 5);
    t.Add("IMAGE_LOAD_VOVOZE_HILL", 1024, 256, 1, 1, Paint::Scene, 0x6A4AA8, "", 3);
    t.Add("IMAGE_LOAD_VOVOZE_LOADINGBAR", 454, 112, 1, 1, Paint::Meter, kViolet, "", 2);
    t.Add("IMAGE_LOAD_VOVOZE_LOGO", 640, 256, 1, 1, Paint::Logo, kViolet, "DARADUVOV II");
    t.Add("IMAGE_LOAD_VOVOZE_LOGO_OVERLAY", 640, 256, 1, 1, Paint::Glow, 0xF0E8FF);
    t.Add("IMAGE_LOAD_VOVOZE_MOON", 192, 192, 1, 1, Paint::Orb, 0xE8E4D0, "", 1);
    t.Add("IMAGE_STORY_TROPHIES", 4 * 160, 160, 1, 4, Paint::Trophy, kGold, "", 2);
    t.Add("IMAGE_STORY_TROPHIES_VOVOZE", 4 * 160, 160, 1, 4, Paint::Trophy, kViolet, "", 3);
    t.Add("IMAGE_STORY_WIN", 1024, 768, 1, 1, Paint::Scene, kGold, "", 4);
    t.Add("IMAGE_STORY_WIN_VOVOZE", 1024, 768, 1, 1, Paint::Scene, kViolet, "", 5);
    t.Add("IMAGE_TROPHYROOM_SCREEN", 1024, 768, 1, 1, Paint::Frame, 0x2A2F5A, "", 6);
    t.Add("IMAGE_TR_VOVOZE_TROPHYROOM_SCREEN", 1024, 768, 1, 1, Paint::Scene, 0x2A1F4A, "", 6);
    t.Add("IMAGE_TR_VOVOZE_ADV", ProgressTrophyWidth(0), ProgressTrophyHeight(0), 1, 1, Paint::Trophy, kGold);
    t.Add("IMAGE_TR_VOVOZE_HOLE", 256, 96, 1, 1, Paint::Glow, 0x000000);
    t.Add("IMAGE_TR_VOVOZE_MASTER1", ProgressTrophyWidth(3), ProgressTrophyHeight(3), 1, 1, Paint::Trophy,
          kSky);
    t.Add("IMAGE_TR_VOVOZE_MASTER2", ProgressTrophyWidth(2), ProgressTrophyHeight(2), 1, 1, Paint::Trophy,
          kLeaf);
    t.Add("IMAGE_TR_VOVOZE_MASTER3", ProgressTrophyWidth(1), ProgressTrophyHeight(1), 1, 1, Paint::Trophy,
          kCoral);
    for (int i = 1; i <= 6; ++i)
        t.Add("IMAGE_TR_VOVOZE_PARTICLE" + std::to_string(i), 24, 24, 1, 1, Paint::Sparkle, kZid[i % 4]);
    t.Add("IMAGE_TR_VOVOZE_PARTICLE_WHITE_MED_ROUND", 24, 24, 1, 1, Paint::Glow, kWhite);
    t.Add("IMAGE_TR_VOVOZE_SPARKLE", 48, 48, 1, 1, Paint::Sparkle, 0xFFF6D0);
    static const char* const kSpeech[13] = {"B", "BL", "BP", "BR", "C",  "L", "LP",
                                            "R", "RP", "T",  "TL", "TP", "TR"};
    for (int i = 0; i < 13; ++i)
        t.Add(std::string("IMAGE_TR_VOVOZE_SPEECH_") + kSpeech[i], 24, 24, 1, 1, Paint::Mask, kWhite,
              kSpeech[i]);
    t.Add("IMAGE_TR_VOVOZE_TABLE_BOTTOM", kTableFrontWidth, kTableFrontHeight, 1, 1, Paint::TableFront,
          0x6A4A38);
}

// Pictures sized from where the front-end screens draw them. The sun of the loading screen and
// the main menu on the 768-high screen: the glow's centre is the point it turns about, and the
// disc sits on that point. The certificate holds the name field, the date and the stamp; the
// volume sliders' pictures hold their labels and knobs.
void AddFrontEnd(Table& t)
{
    constexpr int kEditionButtonHeight = 200;
    // A frame only: the statistics page, the help pages and the story page draw it around a dark
    // translucent panel whose rows must stay readable through its middle.
    t.Add("IMAGE_DLG_BLUEFRAME", 48, 48, 3, 3, Paint::Box, kSky, "", 3);
    // The trophy room hangs its badges on nails and stands its trophies on shelves; a badge is drawn
    // once more mirrored, so it carries its stage as stars, not as a digit.
    t.Add("IMAGE_TROPHYROOM", 1024, 768, 1, 1, Paint::Room, kNight);
    for (int i = 0; i < 10; ++i)
        t.Add("IMAGE_TR_BADGE" + Two(i), kBadgeSize, kBadgeSize, 1, 1, Paint::StarBadge, kZid[i % 4], "",
              i + 1);
    t.Add("IMAGE_TR_BADGE10_TROPHY_STAGES", kTrophySize, kTrophySize, 1, 1, Paint::Trophy, kSky);
    t.Add("IMAGE_TR_BADGE11_TROPHY_CHALLENGES", kTrophySize, kTrophySize, 1, 1, Paint::Trophy, kCoral);
    t.Add("IMAGE_TR_BADGE12_TROPHY_GRANDMASTER", kTrophySize, kTrophySize, 1, 1, Paint::Trophy, kGold);
    // The level pickers' thumbnails, a row of five levels per stage, drawn from each level's design:
    // the first edition's eleven stages on two sheets, the second edition's twelve on two more.
    // The details panel's picture is a thumbnail cel less the panel's trim: its ring and the
    // corners that round it off (white, tinted with the panel's colour) fit it exactly.
    t.Add("IMAGE_DLG_THUMBFRAME", ThumbWidth() - IPAD_THUMB_FRAME_OFFSET_W,
          ThumbHeight() - IPAD_THUMB_FRAME_OFFSET_H, 1, 1, Paint::ThumbRing, kGold);
    t.Add("IMAGE_DLG_THUMBCORNER_TL", kThumbCornerSize, kThumbCornerSize, 1, 1, Paint::ThumbTrim, kWhite, "",
          0);
    t.Add("IMAGE_DLG_THUMBCORNER_TR", kThumbCornerSize, kThumbCornerSize, 1, 1, Paint::ThumbTrim, kWhite, "",
          1);
    t.Add("IMAGE_DLG_THUMBCORNER_BL", kThumbCornerSize, kThumbCornerSize, 1, 1, Paint::ThumbTrim, kWhite, "",
          2);
    t.Add("IMAGE_DLG_THUMBCORNER_BR", kThumbCornerSize, kThumbCornerSize, 1, 1, Paint::ThumbTrim, kWhite, "",
          3);
    t.Add("IMAGE_LS_THUMBNAILS_GORVEL", 5 * ThumbWidth(), 6 * ThumbHeight(), 6, 5, Paint::LevelMap, kSky, "I",
          0);
    t.Add("IMAGE_LS_THUMBNAILS_GORVEL2", 5 * ThumbWidth(), 6 * ThumbHeight(), 6, 5, Paint::LevelMap, kTeal,
          "I", 6);
    t.Add("IMAGE_LS_THUMBNAILS_VOVOZE", 5 * ThumbWidth(), 6 * ThumbHeight(), 6, 5, Paint::LevelMap, kViolet,
          "II", 11);
    t.Add("IMAGE_LS_THUMBNAILS_VOVOZE2", 5 * ThumbWidth(), 6 * ThumbHeight(), 6, 5, Paint::LevelMap, kCoral,
          "II", 17);
    t.Add("IMAGE_ZO_LARGE", 256, 256, 1, 1, Paint::Placed, kCast[9].mColour, "", 9);
    t.Add("IMAGE_HASKE_LARGE", 256, 256, 1, 1, Paint::Placed, kCast[7].mColour, "", 7);
    t.Add("IMAGE_CERTIFICATE", CertificateWidth(), CertificateHeight(), 1, 1, Paint::Diploma, 0xFFF4DC);
    // The options dialog's DONE is the blue button's picture cut to the orange button's size.
    t.Add("IMAGE_BUTTON_ORANGE", 240, 2 * 64, 2, 1, Paint::Button, 0xFF8A2A);
    // A volume slider: the backdrop reaches left of the slider to hold its label, and the bar is
    // as high as the slider's knob is centred below the bar's top.
    t.Add("IMAGE_DLG_SLIDER", SliderBackdropWidth(), SliderBackdropHeight(), 1, 1, Paint::SlideTray,
          0xDCEBFF);
    t.Add("IMAGE_DLG_SLIDERHILIGHT", kSliderBarWidth, SliderBarHeight(), 1, 1, Paint::SlideBar, kGold);
    // The edition chooser stacks its two picture buttons between its header and its Back button.
    t.Add("IMAGE_DLG_BUTTON_GORVEL_BIG", 448, 2 * kEditionButtonHeight, 2, 1, Paint::Edition, kSky,
          "EDITION I");
    t.Add("IMAGE_DLG_BUTTON_VOVOZE_BIG", 448, 2 * kEditionButtonHeight, 2, 1, Paint::Edition, kViolet,
          "EDITION II", 1);
    constexpr int kHeight = 768;
    constexpr int kGlowRadius = 300;
    t.Add("IMAGE_LOAD_SUNGLOW_LOAD", SunLayout::GlowWidth(kHeight), SunLayout::GlowHeight(kHeight), 1, 1,
          Paint::Glow, 0xFFE27A, "", kGlowRadius);
    t.Add("IMAGE_LOAD_SUNHEAD", SunLayout::DiscWidth(kHeight), SunLayout::DiscHeight(kHeight), 1, 1,
          Paint::Orb, 0xFFC845, "", 1);
    t.Add("IMAGE_MM_BLANKSUN", SunLayout::DiscWidth(kHeight), SunLayout::DiscHeight(kHeight), 1, 1,
          Paint::Orb, 0xFFC845);
}

std::vector<ImageSpec> Build()
{
    Table t;
    AddBoard(t);
    AddDialog(t);
    AddFever(t);
    AddHoles(t);
    AddPanels(t);
    AddCharacters(t);
    AddMainMenuNotices(t);
    AddScreens(t);
    AddFrontEnd(t);
    return t.mSpecs;
}

} // namespace

SpinWheelLayout SpinWheel()
{
    // The lights at the top, left, bottom and right of the ring.
    SpinWheelLayout wheel;
    wheel.mCx = (SLOT_MACHINE_LIGHTS_X[10] + SLOT_MACHINE_LIGHTS_X[30]) / 2;
    wheel.mCy = (SLOT_MACHINE_LIGHTS_Y[0] + SLOT_MACHINE_LIGHTS_Y[20]) / 2;
    wheel.mRing = (SLOT_MACHINE_LIGHTS_X[30] - SLOT_MACHINE_LIGHTS_X[10]) / 2;
    // A light is drawn by its centre and reaches half its picture (the plain light's 26 pixels)
    // round it; the face ends inside the lights.
    wheel.mFace = wheel.mRing - 13;
    return wheel;
}

SpinSegmentBox SpinSegmentPlace(int segment)
{
    static const int kDirX[4] = {0, -1, 0, 1};
    static const int kDirY[4] = {-1, 0, 1, 0};
    const int xs[4] = {SLOT_MACHINE_SPIN_POS1_X, SLOT_MACHINE_SPIN_POS2_X, SLOT_MACHINE_SPIN_POS3_X,
                       SLOT_MACHINE_SPIN_POS4_X};
    const int ys[4] = {SLOT_MACHINE_SPIN_POS1_Y, SLOT_MACHINE_SPIN_POS2_Y, SLOT_MACHINE_SPIN_POS3_Y,
                       SLOT_MACHINE_SPIN_POS4_Y};
    const SpinWheelLayout wheel = SpinWheel();
    // Across the segment the picture is even about the middle; along it, it ends at the middle
    // (towards the place) or at the face's edge (away from it).
    auto far = [&](int place, int middle, int dir) {
        return dir == 0 ? 2 * middle - place : dir < 0 ? middle : middle + wheel.mFace;
    };
    const int s = segment & 3;
    SpinSegmentBox box;
    box.mX = xs[s];
    box.mY = ys[s];
    box.mWidth = far(box.mX, wheel.mCx, kDirX[s]) - box.mX;
    box.mHeight = far(box.mY, wheel.mCy, kDirY[s]) - box.mY;
    return box;
}

SpinPrize SpinSegmentPrize(int segment)
{
    switch (LogicMgr::BookedSlotMachineResult(SlotMachineDialog::ResultForSegment(segment & 3)))
    {
    case 1:
        return SpinPrize::Hat;
    case 2:
        return SpinPrize::Tripler;
    default:
        return SpinPrize::Power;
    }
}

uint32_t SpinSegmentColour(int segment)
{
    switch (SpinSegmentPrize(segment))
    {
    case SpinPrize::Hat:
        return kViolet;
    case SpinPrize::Tripler:
        return kCoral;
    default:
        return kGold;
    }
}

const std::vector<ImageSpec>& AllImageSpecs()
{
    static const std::vector<ImageSpec> specs = Build();
    return specs;
}

const char* StoryTrophyAward(bool secondEdition, int cel)
{
    // The first edition's ending pages go with the player's rank: the adventure won, every
    // challenge won too, every level cleared too, every level aced; the room hangs those awards
    // as its stages, challenges and grandmaster trophies and its aced trophy. The second
    // edition's cels follow the progress trophies' story cels: the adventure, the challenges,
    // the cleared levels, the aced levels.
    static constexpr const char* kAwards[2][4] = {
        {"IMAGE_TR_BADGE10_TROPHY_STAGES", "IMAGE_TR_BADGE11_TROPHY_CHALLENGES", "IMAGE_TR_BADGE12_TROPHY_GRANDMASTER",
         "IMAGE_DLG_TROPHY_ACED"},
        {"IMAGE_TR_VOVOZE_ADV", "IMAGE_TR_VOVOZE_MASTER2", "IMAGE_TR_VOVOZE_MASTER3", "IMAGE_TR_VOVOZE_MASTER1"},
    };
    const int at = cel < 0 ? 0 : (cel > 3 ? 3 : cel);
    return kAwards[secondEdition ? 1 : 0][at];
}

const ImageSpec* FindImageSpec(const std::string& id)
{
    static const std::map<std::string, const ImageSpec*> index = []
    {
        std::map<std::string, const ImageSpec*> map;
        for (const ImageSpec& spec : AllImageSpecs())
            map.emplace(spec.mId, &spec);
        return map;
    }();
    auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

ImageSpec BonusPlankSpec(const std::string& id, int score, bool lit)
{
    ImageSpec spec;
    spec.mId = id;
    spec.mWidth = kBonusPlankWidth + (lit ? 2 * kBonusLightMargin : 0);
    spec.mHeight = kBonusPlankHeight + (lit ? 2 * kBonusLightMargin : 0);
    spec.mPaint = Paint::Hole;
    spec.mColour = lit ? 0xFFE27A : 0x7A6A50;
    spec.mLabel = Points(score);
    spec.mParam = lit ? kBonusPlankLit : kBonusPlank;
    return spec;
}

const ImageSpec& ImageSpecOf(const std::string& id)
{
    const ImageSpec* spec = FindImageSpec(id);
    if (spec == nullptr)
        throw std::runtime_error("no picture for " + id);
    return *spec;
}

} // namespace Veze::Content
