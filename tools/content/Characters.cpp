// Portrait strips, masks, pupils and the catalogue text.
#include "tools/content/Characters.h"
#include "framework/util/StringUtil.h"

#include "tools/content/Canvas.h"
#include "tools/content/Creature.h"
#include "tools/levels/Cast.h"
#include "tools/writers/ConfigFileWriter.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace Veze::Content
{
namespace
{

// Paints a strip of turning poses and a mask for each member of kCast, and gathers a text block
// about each for the catalogue. DrawCreature, PaintMask and EyesLine are given the same centre,
// size 104 and turn for a frame, so the painted eyes, the holes in the mask and the written eye
// centres agree; a change to one of these must be made in the others. WriteCharacters runs the
// whole job and stops at the first file it cannot write, leaving the files written before it in
// place.
constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 130;
// Frames are stacked downwards, so frame f starts at f * 130 and a strip is 650 pixels high.
// TurnOf divides by kFrames - 1, so there must be at least two.
constexpr int kFrames = 5;
// The catalogue stores eye centres divided by this factor, which the reader multiplies back.
constexpr double kEyeScale = 0.63;

// The texts go into the catalogue between double quotes with no escaping, so they must not contain
// a double quote.
struct Words
{
    const char* mDesc;
    // Both entries must be filled: one left out would be a null pointer, which must not be
    // streamed.
    const char* mTips[2];
    const char* mWin;
    const char* mIdle;
};

// Our own words for each character: each tip that names the power names the green peg that starts
// it, says what the power does by itself then, and names the pegs as every other text does
// ("orange pegs").
constexpr Words kWords[11] = {
    {"A curious night-sky tinkerer who always knows where the ball will go.",
     {"After a green peg, use the guide to line up long bank shots.",
      "A green peg's guide follows the ball to its second hit."},
     "Follow my antennae, friend!",
     "The stars line up for you."},
    {"A cheerful bouncer who never met a ball she did not want to copy.",
     {"Hit a green peg and a second ball springs out.",
      "Two balls from one green peg clear twice the board."},
     "Double the fun!",
     "Boing, boing!"},
    {"A tall garden keeper who grows a green pyramid under the bucket.",
     {"After a green peg, the pyramid catches balls the bucket would miss.",
      "A green peg's pyramid stays for five turns."},
     "Good things grow slowly.",
     "Have you watered your pegs?"},
    {"A big-hearted rock muncher with a blast of starlight in his belly.",
     {"The blast goes off at the green peg you hit.",
      "The blast of a green peg lights every peg in its ring."},
     "Kaboom, in a friendly way!",
     "Rocks are crunchy snacks."},
    {"A sea-drop swimmer who loves to flip the ball back into play.",
     {"After a green peg, hold the mouse button to keep the flippers up.",
      "Flippers from a green peg save a shot that falls too early."},
     "Splash!",
     "The tide comes back, and so does the ball."},
    {"A spiky night wanderer whose ghost ball returns from the bottom.",
     {"After a green peg, a ball that falls comes back from the top once.",
      "Use the second pass to reach high pegs."},
     "Boo! Did I scare you?",
     "Quiet as a shadow."},
    {"A petal-headed dancer who makes orange pegs bloom.",
     {"A green peg's Flower Power lights the nearest orange pegs.",
      "It reaches orange pegs hidden behind bricks."},
     "Everything is blooming!",
     "Smell the pegs."},
    {"A whiskered lucky charm whose Lucky Spin brings a surprise.",
     {"A green peg's Lucky Spin brings a Magic Hat, a Score Tripler or the power of a character you have "
      "met.",
      "Light a green peg to start the Lucky Spin."},
     "Round and round it goes!",
     "Feeling lucky?"},
    {"A glowing spark who sets the ball on friendly fire.",
     {"After a green peg, a fireball burns straight through pegs.",
      "Aim a green peg's fireball down a line of orange pegs."},
     "Hot shot!",
     "Warm greetings!"},
    {"A calm one-eyed sprout who aims with a steady mind.",
     {"After a green peg, the Zen Ball finds a fine path for you.", "Breathe, then let the ball go."},
     "Balance.",
     "Every peg has its moment."},
    {"A cloud-horned storm herder whose ball sparks from peg to peg.",
     {"After a green peg, the first peg hit sends lightning toward the bucket's rod.",
      "A green peg's Chain Lightning loves crowded boards."},
     "Crackle and pop!",
     "Storms pass, pegs stay lit."},
};

// Maps the frame number to a turn from -1 to 1 with the middle frame facing front: with five
// frames the turns are -1, -0.5, 0, 0.5 and 1. Frame 1 gives (1 - 2) / 2 = -0.5.
double TurnOf(int frame)
{
    return (frame - (kFrames - 1) / 2.0) / ((kFrames - 1) / 2.0);
}

// Masks are opaque everywhere except a box around the eyes (alpha 254) with the sockets cut
// out (alpha 0).
void PaintMask(Canvas& canvas, int index)
{
    cairo_t* cr = canvas.Cr();
    // SOURCE replaces pixels instead of blending. Under cairo's default operator, painting with
    // alpha 0 or 254 over the opaque ground would leave it opaque, and no box or socket would
    // appear.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);
    for (int f = 0; f < kFrames; ++f)
    {
        const double top = f * kFrameHeight;
        const CreatureEyes eyes =
            EyesOf(index, kFrameWidth / 2.0, top + kFrameHeight / 2.0 + 4, 104, TurnOf(f));
        // The bounds start inside out, so the first eye sets them and a second one widens them to
        // a single box that also spans the gap between the eyes.
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int e = 0; e < eyes.mCount; ++e)
        {
            x0 = std::min(x0, eyes.mX[e] - eyes.mRadius * 1.6);
            x1 = std::max(x1, eyes.mX[e] + eyes.mRadius * 1.6);
            y0 = std::min(y0, eyes.mY[e] - eyes.mRadius * 1.7);
            y1 = std::max(y1, eyes.mY[e] + eyes.mRadius * 1.7);
        }
        // Whole-pixel edges keep the box free of antialiased pixels, whose alpha would lie between
        // 254 and 255.
        cairo_rectangle(cr, std::floor(x0), std::floor(y0), std::ceil(x1 - x0), std::ceil(y1 - y0));
        cairo_set_source_rgba(cr, 0, 0, 0, 254 / 255.0);
        cairo_fill(cr);
        // The sockets are a pixel smaller than the painted eye, so the mask still covers the eye's
        // edge. For radius 8.84 the socket is 7.84 wide from its centre, while the box reaches
        // 14.1.
        for (int e = 0; e < eyes.mCount; ++e)
            Ellipse(cr, eyes.mX[e], eyes.mY[e], eyes.mRadius - 1, eyes.mRadius * 1.1 - 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_fill(cr);
    }
}

// Eye centres are measured from the top of the strip, not of the frame. For character 0 in frame 2
// the eyes lie at x 47.52 and 72.48, y 326.92, which gives "eyes: 75, 519, 115, 519;".
std::string EyesLine(int index, int frame)
{
    const double top = frame * kFrameHeight;
    const CreatureEyes eyes =
        EyesOf(index, kFrameWidth / 2.0, top + kFrameHeight / 2.0 + 4, 104, TurnOf(frame));
    // Rounding to whole numbers costs at most 0.5 * 0.63, about a third of a pixel, once
    // multiplied back.
    auto scaled = [](double v) { return std::to_string(int(std::lround(v / kEyeScale))); };
    std::string line = "    eyes: " + scaled(eyes.mX[0]) + ", " + scaled(eyes.mY[0]) + ", ";
    // The line has four numbers even for a one-eyed character. The -1 pair is written as it is,
    // since scaling would turn it into -2.
    if (eyes.mCount > 1)
        line += scaled(eyes.mX[1]) + ", " + scaled(eyes.mY[1]);
    else
        line += "-1, -1";
    return line + ";\n";
}

} // namespace

// Both root and prefix are joined to the path as plain text, so each needs its own trailing slash
// to name a folder. On failure error is written through without a check, so it must not be null.
bool WriteCharacters(const std::string& root, const std::string& prefix, std::string* error)
{
    const std::string folder = root + "characters/" + prefix;
    std::error_code ec;
    // With ec the call does not throw. Its result is not read: a folder that could not be made
    // shows up as the failure to write pupil.png just below.
    std::filesystem::create_directories(folder, ec);

    Canvas pupil(12, 12);
    cairo_arc(pupil.Cr(), 6, 6, 5, 0, 6.283185307179586);
    SetRgb(pupil.Cr(), Rgb{0.1, 0.08, 0.18});
    cairo_fill(pupil.Cr());
    cairo_arc(pupil.Cr(), 4.5, 4.5, 1.6, 0, 6.283185307179586);
    SetRgb(pupil.Cr(), Rgb{1, 1, 1});
    cairo_fill(pupil.Cr());
    if (!pupil.WritePng(folder + "pupil.png"))
    {
        *error = "cannot write " + folder + "pupil.png";
        return false;
    }

    // The catalogue is built in memory and written last, so a portrait that fails leaves an
    // existing characters.cfg untouched.
    std::ostringstream cfg;
    cfg << "// The characters, in the order of their ids: portrait strip, eyes, power and words.\n";
    // The position in kCast also picks the shape in DrawCreature and the entry in kWords, so the
    // three must keep the same order and kCast must not outgrow kWords.
    for (size_t i = 0; i < kCast.size(); ++i)
    {
        const int index = int(i);
        // The lower-case name serves as file name and as the "image" value, so two characters may
        // not share it.
        const std::string name = StringToLower(kCast[i].mName);
        Canvas strip(kFrameWidth, kFrameHeight * kFrames);
        // The eyes are painted without pupils, because the catalogue names the pupil as a separate
        // image.
        for (int f = 0; f < kFrames; ++f)
            DrawCreature(strip.Cr(), index, kFrameWidth / 2.0, f * kFrameHeight + kFrameHeight / 2.0 + 4, 104,
                         TurnOf(f), false);
        Canvas mask(kFrameWidth, kFrameHeight * kFrames);
        PaintMask(mask, index);
        // Both mask files receive the same picture.
        if (!strip.WritePng(folder + name + ".png") || !mask.WritePng(folder + name + "mask.png") ||
            !mask.WritePng(folder + name + "mask2.png"))
        {
            *error = "cannot write the portrait of " + name;
            return false;
        }
        const Words& words = kWords[i];
        cfg << "\nCharacter \"" << kCast[i].mName << "\"\n{\n";
        cfg << "    image: " << name << ", " << kFrames << ";\n";
        // The eyes lines follow the order of the frames in the strip.
        for (int f = 0; f < kFrames; ++f)
            cfg << EyesLine(index, f);
        cfg << "    eyeimage: pupil;\n";
        cfg << "    Powerup: " << kCast[i].mPower << ";\n";
        cfg << "    tweenspeed: 6;\n    turnline: 50;\n";
        cfg << "    desc: \"" << words.mDesc << "\";\n";
        for (const char* tip : words.mTips)
            cfg << "    tip: \"" << tip << "\";\n";
        cfg << "    TrophyWin: \"" << words.mWin << "\";\n";
        cfg << "    TrophyIdle: \"" << words.mIdle << "\";\n";
        cfg << "    TrophyWinAdventure: \"We did it! The whole adventure!\";\n";
        cfg << "    TrophyWinAce: \"Every ace score beaten!\";\n";
        cfg << "    TrophyWinAllClear: \"Every peg on every level cleared!\";\n";
        cfg << "    TrophyWinChallenge: \"Every challenge accepted, every challenge won!\";\n";
        cfg << "}\n";
    }
    // Widening goes char by char, which is right for plain ASCII; a multi-byte character in a name
    // or text would come out as several wrong ones.
    const std::string text = cfg.str();
    if (!WriteConfigFile(folder + "characters.cfg", std::wstring(text.begin(), text.end())))
    {
        *error = "cannot write " + folder + "characters.cfg";
        return false;
    }
    return true;
}

} // namespace Veze::Content
