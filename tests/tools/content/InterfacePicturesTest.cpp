// The board interface's pictures where the interface draws them: the side columns and rims frame
// the play field and leave it clear in every skin, and so do the fever's and the free ball's
// glows; each corner's face fills the cover over it and its glow lights it; the fever meter's
// lights and its tags stay inside the FEVER tube without covering each other; the ball stack, its
// glass and the window's other contents fill the BALLS tube; a check
// box's tick stays in its own square however long the box is drawn, and the duel's opponent boxes
// show inside the dialog; the duel's VS ribbon stands
// between the two portraits, and its badges beside the tiles' faces; the help page about pegs
// shows both shapes of peg, and every help row a picture of its own; the purple mode button holds
// the game-modes page's names; the first level's help picture shows orange goal pegs among blue ones;
// every character's portrait stands inside the dialog box drawn over it;
// the Lucky Spin's wheel, pointer and lit segments turn about and fill the ring of lights the
// dialog draws; the loading bar holds its lamps and the play button, centred.
#include "framework/graphics/Font.h"
#include "game/dialogs/HelpTexts.h"
#include "game/kit/LayoutConstants.h"
#include "tests/tools/content/LoadedBundle.h"
#include "tools/content/Creature.h"
#include "tools/content/FrontEndArt.h"
#include "tools/content/HelpArt.h"
#include "tools/content/ImageRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

// The play field on the screen: the board's play rectangle (75, 40, 650, 560) in board units of
// 600 to the screen's height.
constexpr int kFieldLeft = 75 * 768 / 600;
constexpr int kFieldTop = 40 * 768 / 600;
constexpr int kFieldRight = (75 + 650) * 768 / 600;
constexpr int kFieldBottom = 768;
// The bottom rim lies along the screen's last rows, under the columns only.
constexpr int kBottomRimMost = 3;

int BoardUnits(int v)
{
    return static_cast<int>(v * 768.0 / 600.0);
}

// Opaque pixels of a picture placed on the screen.
class Coverage
{
public:
    Coverage() : mAlpha(static_cast<size_t>(BOARD_W) * SCREEN_HEIGHT, 0) {}
    void Add(const PicturePixels& pixels, const Image& image, int x, int y, int cel = 0)
    {
        const int cw = image.GetCelWidth();
        const int ch = image.GetCelHeight();
        const int cx = (cel % image.mNumCols) * cw;
        const int cy = (cel / image.mNumCols) * ch;
        for (int j = 0; j < ch; ++j)
            for (int i = 0; i < cw; ++i)
                if (pixels.Alpha(cx + i, cy + j) > 0 && Inside(x + i, y + j))
                    mAlpha[Index(x + i, y + j)] = 1;
    }
    // A picture turned a quarter about its top left corner placed at (x, y): its rows run to the
    // right from x, its columns upwards from y.
    void AddTurned(const PicturePixels& pixels, const Image& image, int x, int y)
    {
        for (int j = 0; j < image.mHeight; ++j)
            for (int i = 0; i < image.mWidth; ++i)
                if (pixels.Alpha(i, j) > 0 && Inside(x + j, y - 1 - i))
                    mAlpha[Index(x + j, y - 1 - i)] = 1;
    }
    bool Covered(int x, int y) const { return Inside(x, y) && mAlpha[Index(x, y)] != 0; }
    // The first covered pixel in the rectangle, or (-1, -1).
    std::pair<int, int> FirstIn(int left, int top, int right, int bottom) const
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (Covered(x, y))
                    return {x, y};
        return {-1, -1};
    }

private:
    static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < BOARD_W && y < SCREEN_HEIGHT; }
    static size_t Index(int x, int y) { return static_cast<size_t>(y) * BOARD_W + x; }
    std::vector<uint8_t> mAlpha;
};

class InterfacePictures : public LoadedBundle
{
protected:
    void SetUp() override { LoadAll(); }
    Image* Named(const std::string& id) { return GetImageById(GetIdByStringId(id.c_str())); }
    // The box round the pixels of the rectangle (x, y, w, h) of a picture more opaque than half.
    struct Box
    {
        int mLeft, mTop, mRight, mBottom, mCount;
        int Width() const { return mRight - mLeft + 1; }
        int Height() const { return mBottom - mTop + 1; }
        double Filled() const { return double(mCount) / (Width() * Height()); }
    };
    static Box OpaqueBox(const PicturePixels& pixels, int x, int y, int w, int h)
    {
        Box box{x + w, y + h, -1, -1, 0};
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (pixels.Alpha(i, j) > 128)
                {
                    box = {std::min(box.mLeft, i), std::min(box.mTop, j), std::max(box.mRight, i),
                           std::max(box.mBottom, j), box.mCount + 1};
                }
        return box;
    }
    // The box round the drawn body of character id's large portrait, the one the character dialog,
    // the duel and the story page draw.
    Box PortraitBody(int id)
    {
        const std::string name = GetStringIdById(static_cast<int>(IMAGE_CHARSEL_01_DROSK_LARGE_ID) + id);
        const Image* portrait = Named(name);
        EXPECT_NE(portrait, nullptr) << name;
        if (portrait == nullptr)
            return Box{0, 0, -1, -1, 0};
        return OpaqueBox(PicturePixels(Manager(), name), 0, 0, portrait->mWidth, portrait->mHeight);
    }
    void Place(Coverage& coverage, const std::string& id, int x, int y, int cel = 0)
    {
        Image* image = Named(id);
        ASSERT_NE(image, nullptr) << id;
        coverage.Add(PicturePixels(Manager(), id), *image, x, y, cel);
    }
};

// Each skin's frame pieces at the places the interface's back layer draws them (the badges and
// the launcher's orb are the game's own pieces over the frame).
TEST_F(InterfacePictures, EverySkinFramesThePlayFieldWithoutCoveringIt)
{
    for (int k = 0; k <= 10; ++k)
    {
        const std::string skin = k == 0 ? "IMAGE_IP" : "IMAGE_IP_" + std::to_string(k);
        SCOPED_TRACE(skin);
        Image* left = Named(skin + "_BALLOFRAME");
        Image* right = Named(skin + "_FEVERMETER_FRAME");
        Image* leftRim = Named(skin + "_LEFT_WINDOW_FRAME");
        Image* rightRim = Named(skin + "_RIGHT_WINDOW_FRAME");
        Image* bottom = Named(skin + "_B");
        ASSERT_TRUE(left && right && leftRim && rightRim && bottom);
        // The columns stand the screen's height beside the field, the rims meet its edges.
        EXPECT_EQ(left->mHeight, SCREEN_HEIGHT);
        EXPECT_EQ(right->mHeight, SCREEN_HEIGHT);
        EXPECT_EQ(left->mWidth + leftRim->mWidth, kFieldLeft);
        EXPECT_EQ(BOARD_W - right->mWidth - rightRim->mWidth, kFieldRight);
        // Turned a quarter about its corner at (width of the left column - 42, the screen's
        // bottom), the bottom piece's width is how far it reaches up into the field.
        EXPECT_LE(bottom->mWidth, kBottomRimMost);
        EXPECT_GE(left->mWidth - 42 + bottom->mHeight, BOARD_W);

        Coverage coverage;
        Place(coverage, skin + "_BALLOFRAME", 0, 0);
        Place(coverage, skin + "_LEFT_WINDOW_FRAME", left->mWidth, 0);
        Place(coverage, skin + "_FEVERMETER_FRAME", BOARD_W - right->mWidth, 0);
        Place(coverage, skin + "_RIGHT_WINDOW_FRAME", BOARD_W - right->mWidth - rightRim->mWidth, 0);
        coverage.AddTurned(PicturePixels(Manager(), skin + "_B"), *bottom, left->mWidth - 42, SCREEN_HEIGHT);
        EXPECT_TRUE(coverage.Covered(left->mWidth - 42, SCREEN_HEIGHT - 1));
        const auto [x, y] = coverage.FirstIn(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom);
        EXPECT_EQ(x, -1) << "covered at " << x << ", " << y;
        // The columns are solid: nothing of the screen behind shows beside the field.
        EXPECT_TRUE(coverage.Covered(2, 2) && coverage.Covered(kFieldLeft - 1, SCREEN_HEIGHT - 1) &&
                    coverage.Covered(kFieldRight, 2) && coverage.Covered(BOARD_W - 1, SCREEN_HEIGHT - 1));
    }
}

// Each corner's face as large as the cover closing over it, and the glow of a held corner, drawn at
// the corner's place plus its extra offset, lit right over the face.
TEST_F(InterfacePictures, EachCornersGlowLightsItsFaceUnderItsCover)
{
    const Image* cover = Named("IMAGE_INT_BUTTONCOVER");
    ASSERT_NE(cover, nullptr);
    struct Corner
    {
        const char* mFace;
        const char* mGlow;
        int mGlowX; // where the glow is drawn, from where the face is drawn
        int mGlowY;
    };
    // The right-handed places: the speed-up corner at (0, 0), the replay corner at the screen's
    // right edge less its width; the replay cover stands at its own place.
    const Corner corners[] = {
        {"IMAGE_IP_FFWD_BUTTON", "IMAGE_IP_FFWD_GLOW_BUTTON",
         BOARD_FFWD_RECT_EXTRA_X - BOARD_FFWD_RECT_COVER_OFFSET_X,
         BOARD_FFWD_RECT_EXTRA_Y - BOARD_FFWD_RECT_COVER_OFFSET_Y},
        {"IMAGE_IP_INSTANTREPLAY", "IMAGE_IP_INSTANTREPLAY_GLOW",
         SCREEN_WIDTH - BOARD_FFWD_RECT_W + BOARD_REPLAY_RECT_EXTRA_X - (INTERFACE_MGR_BTN_COVER_X - 2),
         BOARD_REPLAY_RECT_EXTRA_Y - (INTERFACE_MGR_BTN_COVER_Y - 2)},
    };
    for (const Corner& corner : corners)
    {
        SCOPED_TRACE(corner.mFace);
        const Image* face = Named(corner.mFace);
        const Image* glow = Named(corner.mGlow);
        ASSERT_TRUE(face != nullptr && glow != nullptr);
        EXPECT_EQ(face->mWidth, cover->mWidth);
        EXPECT_EQ(face->mHeight, cover->mHeight);
        const Box plate =
            OpaqueBox(PicturePixels(Manager(), corner.mFace), 0, 0, face->mWidth, face->mHeight);
        const Box lit = OpaqueBox(PicturePixels(Manager(), corner.mGlow), 0, 0, glow->mWidth, glow->mHeight);
        ASSERT_GT(plate.mCount, 0);
        EXPECT_GT(plate.Width(), face->mWidth / 2) << "a face to be seen";
        // The lit face's ring reaches a pixel round it.
        EXPECT_NEAR(lit.mLeft + corner.mGlowX, plate.mLeft, 1);
        EXPECT_NEAR(lit.mTop + corner.mGlowY, plate.mTop, 1);
        EXPECT_NEAR(lit.mRight + corner.mGlowX, plate.mRight, 1);
        EXPECT_NEAR(lit.mBottom + corner.mGlowY, plate.mBottom, 1);
    }
}

// The glows of the fever and of a free ball, centred or placed where the interface draws them,
// light their columns and not the field.
TEST_F(InterfacePictures, TheFeverAndFreeBallGlowsStayInTheirColumns)
{
    struct Glow
    {
        const char* mId;
        int mX; // screen pixels: the picture's middle when mCentred, else its top left corner
        int mY;
        bool mCentred;
        int mCel;
    };
    const int feverX = BoardUnits(INTERFACE_MGR_FEVER_GLOW_X);
    const int feverY = BoardUnits(INTERFACE_MGR_FEVER_GLOW_Y);
    const Glow glows[] = {
        {"IMAGE_INT_FEVERGLOW1", feverX, feverY, true, 0},
        {"IMAGE_INT_FEVERGLOW2", feverX, feverY, true, 0},
        {"IMAGE_INT_FEVERGLOW3", feverX, feverY, true, 0},
        {"IMAGE_INT_FEVERGLOW", BoardUnits(INTERFACE_MGR_FEVER_ALPHA_GLOW_X),
         BoardUnits(INTERFACE_MGR_FEVER_ALPHA_GLOW_Y), false, 0},
        {"IMAGE_INT_FBGLOW", INTERFACE_MGR_FREEBALL_GLOW_X, INTERFACE_MGR_FREEBALL_GLOW_Y, false, 0},
        {"IMAGE_INT_FBLIGHTUP", INTERFACE_MGR_FREEBALL_CENTER_X, INTERFACE_MGR_FREEBALL_CENTER_Y, true, 2},
    };
    for (const Glow& glow : glows)
    {
        SCOPED_TRACE(glow.mId);
        const Image* image = Named(glow.mId);
        ASSERT_NE(image, nullptr);
        const int x = glow.mCentred ? glow.mX - image->GetCelWidth() / 2 : glow.mX;
        const int y = glow.mCentred ? glow.mY - image->GetCelHeight() / 2 : glow.mY;
        Coverage coverage;
        Place(coverage, glow.mId, x, y, glow.mCel);
        const auto [cx, cy] = coverage.FirstIn(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom);
        EXPECT_EQ(cx, -1) << "covers the field at " << cx << ", " << cy;
        // Some of it is seen.
        EXPECT_NE(coverage.FirstIn(0, 0, BOARD_W, SCREEN_HEIGHT).first, -1);
    }
}

// The lights stacked as the meter stacks them, the tags and lamps in their rows: none covers
// another, all lie on the left column in the tube's span, and each tag's plate stands level with
// the light whose lighting lights the tag.
TEST_F(InterfacePictures, FeverLightsAndTagsShareTheTubeWithoutCoveringEachOther)
{
    Coverage lights;
    int y = INTERFACE_MGR_FEVER_LIGHTS_Y;
    int top = y;
    // Each light's middle row.
    int middles[25] = {};
    for (int i = 0; i < 25; ++i)
    {
        const std::string id = i == 0    ? "IMAGE_INT_FEVERMETERBOTTOM"
                               : i == 24 ? "IMAGE_INT_FEVERMETERTOP"
                                         : "IMAGE_INT_FEVERMETER";
        y -= Named(id)->mHeight;
        top = y;
        middles[i] = y + Named(id)->mHeight / 2;
        Place(lights, id, INTERFACE_MGR_FEVER_LIGHTS_X, y);
        y += i == 0 ? INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_BTM_Y : INTERFACE_MGR_FEVER_LIGHTS_OVERLAP_MID_Y;
    }
    const int rows[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y,
                         INTERFACE_MGR_FEVER_LIGHTS_MULT3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y};
    // The lights lit when each tag lights.
    const int lit[4] = {INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG1_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG2_Y,
                        INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG3_Y, INTERFACE_MGR_FEVER_LIGHTS_MULT_ORG4_Y};
    const int column = Named("IMAGE_IP_BALLOFRAME")->mWidth;
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        Coverage tag;
        Place(tag, "IMAGE_INT_FEVERBARS", INTERFACE_MGR_FEVER_LIGHTS_MULT_X, rows[k], k);
        Place(tag, "IMAGE_INT_FEVERBARLITES",
              INTERFACE_MGR_FEVER_LIGHTS_BAR_X + INTERFACE_MGR_FEVER_LIGHTS_MULT_X,
              INTERFACE_MGR_FEVER_LIGHTS_BAR_Y + rows[k], k);
        int plateTop = SCREEN_HEIGHT;
        int plateBottom = -1;
        for (int py = 0; py < SCREEN_HEIGHT; ++py)
            for (int px = 0; px < BOARD_W; ++px)
                if (tag.Covered(px, py))
                {
                    ASSERT_FALSE(lights.Covered(px, py)) << "tag over a light at " << px << ", " << py;
                    ASSERT_TRUE(px < column && py >= top && py < INTERFACE_MGR_FEVER_LIGHTS_Y)
                        << "tag outside the tube at " << px << ", " << py;
                    plateTop = std::min(plateTop, py);
                    plateBottom = std::max(plateBottom, py);
                }
        ASSERT_LE(plateTop, plateBottom) << "the tag shows";
        EXPECT_NEAR((plateTop + plateBottom + 1) / 2.0, middles[lit[k] - 1], 2.0)
            << "the plate beside the light that lights it";
    }
    EXPECT_EQ(lights.FirstIn(column, 0, BOARD_W, SCREEN_HEIGHT).first, -1);
}

// The ball stack, its glass, the plunger, the replay bar's backdrop, the dial and the covers fill
// the window of the BALLS tube.
TEST_F(InterfacePictures, BallTubeContentsFillTheBallsWindow)
{
    const int windowLeft = BOARD_BALLOTRON_COVER_RECT_X;
    const int windowRight = windowLeft + BOARD_BALLOTRON_COVER_RECT_W;
    const int windowBottom = BOARD_BALLOTRON_COVER_RECT_Y + BOARD_BALLOTRON_COVER_RECT_H;
    const int ballX = BoardUnits(INTERFACE_MGR_GETBALL_X);
    EXPECT_GE(ballX, windowLeft);
    EXPECT_LE(ballX + Named("IMAGE_INT_BALL")->mWidth, windowRight);
    const Image* glass = Named("IMAGE_INT_BALLGLASS");
    EXPECT_GE(BoardUnits(INTERFACE_MGR_DRAWBALLS_Y) + glass->mHeight,
              INTERFACE_MGR_BALLS_CLIP_Y + INTERFACE_MGR_BALLS_CLIP_H);
    EXPECT_LE(INTERFACE_MGR_BALLS_CLIP_Y + INTERFACE_MGR_BALLS_CLIP_H, windowBottom);
    // The glass is clear where it lies over the field.
    Coverage coverage;
    Place(coverage, "IMAGE_INT_BALLGLASS", BoardUnits(INTERFACE_MGR_DRAWBALLS_X),
          BoardUnits(INTERFACE_MGR_DRAWBALLS_Y));
    EXPECT_EQ(coverage.FirstIn(0, 0, kFieldRight, SCREEN_HEIGHT).first, -1);
    for (const char* id : {"IMAGE_INT_REPLAY_BGD", "IMAGE_INT_WHEELSHADOW"})
    {
        EXPECT_EQ(Named(id)->mWidth, BOARD_DIAL_RECT_W) << id;
        EXPECT_EQ(Named(id)->mHeight, BOARD_DIAL_RECT_H) << id;
    }
    for (const char* id : {"IMAGE_INT_BALLOTRON_COVER_LEFT", "IMAGE_INT_BALLOTRON_COVER_RIGHT"})
        EXPECT_EQ(Named(id)->mHeight, BOARD_BALLOTRON_COVER_RECT_H) << id;
    // The dial stacks four wheels upwards from 330 rows below the window's top plus twice the
    // launcher's angle in degrees, folded to -300 .. 418: they cover the window at every angle.
    const int wheel = Named("IMAGE_INT_WHEEL")->mHeight;
    for (const int offset : {-300, 0, 418})
    {
        const int bottom = BOARD_DIAL_RECT_Y + 330 + offset + wheel;
        EXPECT_LE(bottom - 4 * wheel, BOARD_DIAL_RECT_Y) << offset;
        EXPECT_GE(bottom, BOARD_DIAL_RECT_Y + BOARD_DIAL_RECT_H) << offset;
    }
    EXPECT_GE(INTERFACE_MGR_FREE_BALL_MTR_Y + Named("IMAGE_INT_FREEBALLMETER")->GetCelHeight(),
              windowBottom - 10);
}

// A check box is drawn as a three-by-three box as wide as its label needs: the middle column
// repeats, so it must be the same all along, and the tick must stay in the left column.
TEST_F(InterfacePictures, TheTickStaysInTheCheckBoxsOwnSquare)
{
    for (const char* id : {"IMAGE_DLG_BUTTON1", "IMAGE_DLG_BUTTON2"})
    {
        SCOPED_TRACE(id);
        const Image* image = Named(id);
        const PicturePixels pixels(Manager(), id);
        const int w = image->mWidth;
        const int third = w / 3;
        const int slices = std::string(id) == "IMAGE_DLG_BUTTON1" ? 4 : 3;
        const int h = image->mHeight / slices;
        for (int slice = 0; slice < slices; ++slice)
            for (int y = slice * h; y < (slice + 1) * h; ++y)
                for (int x = third + 1; x < w - third; ++x)
                    ASSERT_EQ(pixels.At(x, y), pixels.At(third, y))
                        << "slice " << slice << " at " << x << ", " << y;
        if (slices == 4)
        {
            // Unchecked and checked differ in the left column only.
            int differing = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < third; ++x)
                    differing += pixels.At(x, y) != pixels.At(x, 2 * h + y) ? 1 : 0;
            EXPECT_GT(differing, 40);
        }
    }
}

// The field's frame in the entry dialogs and the details panel's frame are drawn as boxes larger
// than their pictures: the middle row and column repeat, so each of their rows (and columns) must
// be alike, the rounded corners kept to the end rows.
TEST_F(InterfacePictures, TheDialogFramesRepeatWithoutASeam)
{
    for (const char* id : {"IMAGE_DLG_TEXTBOX", "IMAGE_DLG_SELECTORFRAME"})
    {
        SCOPED_TRACE(id);
        const Image* frame = Named(id);
        const PicturePixels pixels(Manager(), id);
        const int rows = frame->mHeight / 3;
        const int columns = frame->mWidth / 3;
        for (int y = rows + 1; y < frame->mHeight - rows; ++y)
            for (int x = 0; x < frame->mWidth; ++x)
                ASSERT_EQ(pixels.At(x, y), pixels.At(x, rows)) << x << ", " << y;
        for (int x = columns + 1; x < frame->mWidth - columns; ++x)
            for (int y = 0; y < frame->mHeight; ++y)
                ASSERT_EQ(pixels.At(x, y), pixels.At(columns, y)) << x << ", " << y;
    }
}

// The duel's opponent boxes are laid out from past the screen's left edge into the skill boxes'
// column; their picture's clear ends keep the face drawn inside the dialog's rim and short of the
// skill boxes.
TEST_F(InterfacePictures, TheOpponentBoxesShowInsideTheDialogAndApartFromTheSkillBoxes)
{
    const Image* box = Named("IMAGE_DLG_BUTTON1");
    const PicturePixels pixels(Manager(), "IMAGE_DLG_BUTTON1");
    const int w = box->mWidth;
    const int third = w / 3;
    const int middle = box->mHeight / 8;
    int first = -1;
    int last = -1;
    for (int x = 0; x < w; ++x)
        if (pixels.Alpha(x, middle) > 0)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    ASSERT_GE(first, 0);
    ASSERT_LT(first, third);
    ASSERT_GE(last, w - third);
    // Drawn as a box: its end columns keep their size, the middle one stretches.
    const int left = CHAR_DIALOG_OPP_CHECK_X + first;
    const int right = CHAR_DIALOG_OPP_CHECK_X + CHAR_DIALOG_OPP_CHECK_W - (w - last);
    EXPECT_GE(left, Named("IMAGE_DLG_DIALOGBOX")->mWidth / 4) << "inside the dialog's rim";
    EXPECT_LE(right, CHAR_DIALOG_DIFF_CHECK_X - 10) << "apart from the skill boxes";
}

// The details panel is filled from INFLATE_OFFSET inside its frame: the frame's band reaches
// just that deep, so the screen behind shows neither between band and panel nor through the band.
TEST_F(InterfacePictures, TheDetailsFramesBandMeetsThePanel)
{
    const Image* frame = Named("IMAGE_DLG_SELECTORFRAME");
    const PicturePixels pixels(Manager(), "IMAGE_DLG_SELECTORFRAME");
    const int w = frame->mWidth;
    const int h = frame->mHeight;
    ASSERT_EQ(w / 3, INFLATE_OFFSET) << "the band lies in the box's end columns and rows";
    for (int x = 2; x < INFLATE_OFFSET; ++x)
    {
        EXPECT_EQ(pixels.Alpha(x, h / 2), 255) << x;
        EXPECT_EQ(pixels.Alpha(w - 1 - x, h / 2), 255) << x;
        EXPECT_EQ(pixels.Alpha(w / 2, x), 255) << x;
        EXPECT_EQ(pixels.Alpha(w / 2, h - 1 - x), 255) << x;
    }
    for (int x = INFLATE_OFFSET; x < w - INFLATE_OFFSET; ++x)
        EXPECT_EQ(pixels.Alpha(x, h / 2), 0) << x;
}

// The character dialog draws the VS picture at a fixed corner in a duel: the ribbon in it stands
// midway between the two portraits (drawn mirrored about the dialog's middle) and level with them.
TEST_F(InterfacePictures, TheVersusRibbonStandsBetweenTheDuelPortraits)
{
    const Image* vs = Named("IMAGE_16_VS");
    ASSERT_NE(vs, nullptr);
    const Box ribbon = OpaqueBox(PicturePixels(Manager(), "IMAGE_16_VS"), 0, 0, vs->mWidth, vs->mHeight);
    ASSERT_GT(ribbon.mCount, 0);
    EXPECT_NEAR(CHAR_DIALOG_CHAR_SEL_VS_X + (ribbon.mLeft + ribbon.mRight + 1) / 2.0, SCREEN_WIDTH / 2.0, 2);
    const double ribbonMiddle = CHAR_DIALOG_CHAR_SEL_VS_Y + (ribbon.mTop + ribbon.mBottom + 1) / 2.0;
    for (int id = 0; id < 11; ++id)
    {
        SCOPED_TRACE(id);
        const Box body = PortraitBody(id);
        ASSERT_GT(body.mCount, 0);
        EXPECT_GT(ribbonMiddle, CHARACTER_IMAGE_DUEL_OFFSET_Y[id] + body.mTop);
        EXPECT_LT(ribbonMiddle, CHARACTER_IMAGE_DUEL_OFFSET_Y[id] + body.mBottom);
    }
}

// The character dialog and the stage's story page draw a character's portrait first and their
// dialog box over it: every portrait, where either draws it (the duel's right one mirrored), stands
// below the box's title band and inside its sides, so that the box covers none of the character.
TEST_F(InterfacePictures, ThePortraitsStandInsideTheDialogBoxsPanel)
{
    const Image* box = Named("IMAGE_DLG_DIALOGBOX");
    ASSERT_NE(box, nullptr);
    const PicturePixels boxPixels(Manager(), "IMAGE_DLG_DIALOGBOX");
    // The box is drawn in nine parts from the thirds of its picture, its corners and bands whole.
    const int cw = box->mWidth / 3, ch = box->mHeight / 3;
    int band = 0, side = 0;
    for (int y = 0; y < ch; ++y)
        if (boxPixels.Alpha(box->mWidth / 2, y) > 128)
            band = y + 1;
    for (int x = 0; x < cw; ++x)
        if (boxPixels.Alpha(x, box->mHeight / 2) > 128)
            side = x + 1;
    ASSERT_GT(band, 0);
    ASSERT_GT(side, 0);
    for (int id = 0; id < 11; ++id)
    {
        SCOPED_TRACE(id);
        const Box body = PortraitBody(id);
        ASSERT_GT(body.mCount, 0);
        // The duel's portraits, the left one and the right one mirrored about the dialog's middle.
        EXPECT_GE(CHARACTER_IMAGE_DUEL_OFFSET_Y[id] + body.mTop, band);
        EXPECT_GE(CHARACTER_IMAGE_DUEL_OFFSET_X[id] + body.mLeft, side);
        EXPECT_LE(CHARACTER_IMAGE_DUEL_OFFSET_X[id] + body.mRight + 1, SCREEN_WIDTH / 2);
        // The story page's, scaled.
        const float scale = CHARACTER_IMAGE_STORY_SCREEN_SCALE[id];
        EXPECT_GE(CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[id] + body.mTop * scale, band);
        EXPECT_GE(CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[id] + body.mLeft * scale, side);
    }
}

// In a duel's character choice the "1" and "2" badges stand on the chosen tiles: beside the face of
// every character, never on its eyes or smile, and no further out than the gap between two tiles.
TEST_F(InterfacePictures, TheDuelBadgesSitBesideTheTilesFaces)
{
    const Image* tiles = Named("IMAGE_CHR_CHARACTERS");
    ASSERT_NE(tiles, nullptr);
    const struct
    {
        const char* mBadge;
        int mX;
        int mY;
    } badges[] = {{"IMAGE_CHARSEL_14_ONE", CHAR_DIALOG_CHAR_SEL_1_X, CHAR_DIALOG_CHAR_SEL_1_Y},
                  {"IMAGE_CHARSEL_15_TWO", CHAR_DIALOG_CHAR_SEL_2_X, CHAR_DIALOG_CHAR_SEL_2_Y}};
    for (const auto& badge : badges)
    {
        const Image* image = Named(badge.mBadge);
        ASSERT_NE(image, nullptr) << badge.mBadge;
        const Box disc =
            OpaqueBox(PicturePixels(Manager(), badge.mBadge), 0, 0, image->mWidth, image->mHeight);
        ASSERT_GT(disc.mCount, 0) << badge.mBadge;
        EXPECT_GE(badge.mX + disc.mLeft, -CHAR_DIALOG_CHAR_BUTTON_SPACE_X) << badge.mBadge;
        EXPECT_LT(badge.mX + disc.mRight, tiles->GetCelWidth() + CHAR_DIALOG_CHAR_BUTTON_SPACE_X)
            << badge.mBadge;
        for (int id = 0; id < 11; ++id)
        {
            const Content::CastPlace place =
                Content::TileCast(id, tiles->GetCelWidth(), tiles->GetCelHeight());
            const Content::CreatureFace face = Content::FaceOf(id, place.mX, place.mY, place.mSize, 0);
            const bool apart =
                badge.mX + disc.mRight + 1 <= face.mLeft || badge.mX + disc.mLeft >= face.mRight ||
                badge.mY + disc.mBottom + 1 <= face.mTop || badge.mY + disc.mTop >= face.mBottom;
            EXPECT_TRUE(apart) << badge.mBadge << " on character " << id << ": badge x "
                               << badge.mX + disc.mLeft << ".." << badge.mX + disc.mRight << ", face x "
                               << face.mLeft << ".." << face.mRight;
        }
    }
}

// The help pages' pictures stand in their frames at the left of each row: the game-modes page's
// buttons, drawn at a fixed size over a picture's middle, lie inside the picture, the frames keep
// clear of the rows' words and of the next row's frame, and nothing reaches left of the list.
TEST_F(InterfacePictures, TheHelpPagesPicturesAndTheModeButtonsStayInsideTheirFrames)
{
    const Image* icons = Named("IMAGE_HELP_ICONS");
    ASSERT_NE(icons, nullptr);
    const int w = icons->GetCelWidth();
    const int h = icons->GetCelHeight();
    const int x = HELPSCREEN_SUMMARY_ICON_GAP_X;
    const int modeLeft = x + w / 2 - HELPSCREEN_SCALE_W / 2;
    EXPECT_GE(modeLeft, x) << "a mode button sticks out left of its picture";
    EXPECT_LE(modeLeft + HELPSCREEN_SCALE_W, x + w) << "a mode button sticks out right of its picture";
    EXPECT_LE(HELPSCREEN_SCALE_H, h);
    const int frameLeft = x - HELPSCREEN_FRAME_W;
    const int frameRight = frameLeft + w + HELPSCREEN_FRAME_DOUBLE_W;
    EXPECT_GE(frameLeft, 0);
    EXPECT_LE(frameRight, HELPSCREEN_PANEL_RECT_X) << "a frame over the row's words";
    EXPECT_LE(h + HELPSCREEN_FRAME_DOUBLE_W, HELPSCREEN_ICON_SPACING_W + HELPSCREEN_ICON_H)
        << "a frame over the next row's";
}

// The help page about pegs says that pegs are round and rectangular: its first picture shows a
// round peg (its box is clear at the corners) beside a rectangular one (its box is filled).
TEST_F(InterfacePictures, ThePegsHelpPageShowsARoundAndARectangularPeg)
{
    const Image* icons = Named("IMAGE_HELP_ICONS");
    ASSERT_NE(icons, nullptr);
    const PicturePixels pixels(Manager(), "IMAGE_HELP_ICONS");
    // The pages' pictures stand in columns, one a page; the pegs are the second page.
    const int w = icons->GetCelWidth();
    const int h = icons->GetCelHeight();
    const int left = HelpIconColumn(2) * w;
    const Box round = OpaqueBox(pixels, left, 0, w / 2, h);
    const Box rectangular = OpaqueBox(pixels, left + w / 2, 0, w / 2, h);
    ASSERT_GT(round.mCount, 0);
    ASSERT_GT(rectangular.mCount, 0);
    EXPECT_NEAR(round.Width(), round.Height(), 2);
    EXPECT_LT(round.Filled(), 0.85);
    EXPECT_GT(rectangular.Width(), rectangular.Height() * 3 / 2);
    EXPECT_GT(rectangular.Filled(), 0.9);
}

// Every row of a help page that shows a picture has one painted for its words, and the cel it
// draws is neither clear nor the same as another row's: no page shows one picture four times, or
// a picture made for other words.
TEST_F(InterfacePictures, EachHelpRowShowsAPictureOfItsOwn)
{
    const Image* icons = Named("IMAGE_HELP_ICONS");
    ASSERT_NE(icons, nullptr);
    ASSERT_EQ(icons->mNumCols, kHelpIconColumns);
    ASSERT_EQ(icons->mNumRows, kHelpIconRows);
    const PicturePixels pixels(Manager(), "IMAGE_HELP_ICONS");
    const int w = icons->GetCelWidth();
    const int h = icons->GetCelHeight();
    struct Shown
    {
        int mPage, mRow;
        std::vector<uint32_t> mPixels;
    };
    std::vector<Shown> shown;
    for (int page = 1; page <= kHelpPageCount; ++page)
    {
        const int column = HelpIconColumn(page);
        EXPECT_EQ(column < 0, page == kHelpModePage) << "page " << page;
        if (column < 0)
            continue;
        EXPECT_EQ(HelpIconColumnPage(column), page);
        for (int row = 0; row < HelpIconRowCount(page); ++row)
        {
            SCOPED_TRACE("page " + std::to_string(page) + ", row " + std::to_string(row));
            const int textId = HelpRowTextId(page, row);
            ASSERT_NE(textId, 0);
            EXPECT_TRUE(Content::HasHelpPicture(textId)) << "text " << textId;
            const int celRow = HelpIconCelRow(page, row);
            std::vector<uint32_t> cel;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    cel.push_back(pixels.At(column * w + x, celRow * h + y));
            EXPECT_GT(OpaqueBox(pixels, column * w, celRow * h, w, h).mCount, w * h / 50) << "a clear picture";
            shown.push_back({page, row, std::move(cel)});
        }
    }
    // Two pictures differ where at least a twentieth of their pixels do.
    const auto alike = [w, h](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int differ = 0;
        for (size_t i = 0; i < a.size(); ++i)
            differ += a[i] != b[i] ? 1 : 0;
        return differ < w * h / 20;
    };
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(alike(shown[i].mPixels, shown[j].mPixels))
                << "page " << shown[i].mPage << " row " << shown[i].mRow << " and page " << shown[j].mPage
                << " row " << shown[j].mRow << " show one picture";
}

// The game-modes page writes each mode's name on the upper half of the purple mode button, its
// baseline at a fixed height: the half reaches below the name's lowest letters.
TEST_F(InterfacePictures, TheModeButtonHoldsTheGameModesPagesNames)
{
    const Image* button = Named("IMAGE_MM_VOVOZE_BUTTON_PURPLE");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(FONT_OVERLOAD24GRAD_PURPLE, nullptr);
    const int half = button->mHeight / 2;
    EXPECT_GE(half, kHelpModeLabelBaseline + FONT_OVERLOAD24GRAD_PURPLE->GetDescent())
        << "the names' feet fall off the picture";
    // The button's face is opaque under the whole name, from its cap height down.
    const PicturePixels pixels(Manager(), "IMAGE_MM_VOVOZE_BUTTON_PURPLE");
    const int top = kHelpModeLabelBaseline - FONT_OVERLOAD24GRAD_PURPLE->GetAscent() * 3 / 4;
    for (int y = top; y < kHelpModeLabelBaseline + FONT_OVERLOAD24GRAD_PURPLE->GetDescent(); ++y)
        EXPECT_GT(pixels.Alpha(button->mWidth / 2, y), 128) << "no face under the name at row " << y;
}

// The first level's help page says to clear the orange pegs: its picture shows pegs of the board's
// goal colour among pegs of its normal colour.
TEST_F(InterfacePictures, TheFirstHelpPictureShowsOrangeGoalPegsAmongBluePegs)
{
    const Image* picture = Named("IMAGE_DLG_INSTRUCTIONS");
    ASSERT_NE(picture, nullptr);
    const PicturePixels pixels(Manager(), "IMAGE_DLG_INSTRUCTIONS");
    // The middle of a peg's own picture is its colour.
    const auto colourOf = [this](const std::string& peg)
    {
        const Image* image = Named(peg);
        return PicturePixels(Manager(), peg).At(image->mWidth / 2, image->mHeight / 2);
    };
    const auto countNear = [&](uint32_t colour)
    {
        int count = 0;
        for (int y = 0; y < picture->mHeight; ++y)
            for (int x = 0; x < picture->mWidth; ++x)
            {
                const uint32_t pixel = pixels.At(x, y);
                bool near = true;
                for (int shift = 0; shift < 24; shift += 8)
                    near =
                        near && std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 24;
                count += near ? 1 : 0;
            }
        return count;
    };
    // A peg of radius 7 shows about 150 pixels, half of them near its middle's colour.
    EXPECT_GT(countNear(colourOf("IMAGE_BALLPEG1")), 100) << "goal pegs";
    EXPECT_GT(countNear(colourOf("IMAGE_BALLPEG0")), 100) << "normal pegs";
}

// The Lucky Spin dialog draws its wheel at its corner, its lights on a ring and its pointer turned
// about a pivot; the wheel's middle, the pointer's pivot and the lit quarters must all meet the
// ring's middle, and the wheel shows its results one per quarter, each in its prize's colour.
TEST_F(InterfacePictures, TheLuckySpinWheelPointerAndSegmentsShareTheRingsMiddle)
{
    const double cx = (SLOT_MACHINE_LIGHTS_X[10] + SLOT_MACHINE_LIGHTS_X[30]) / 2.0;
    const double cy = (SLOT_MACHINE_LIGHTS_Y[0] + SLOT_MACHINE_LIGHTS_Y[20]) / 2.0;
    const double ring = (SLOT_MACHINE_LIGHTS_X[30] - SLOT_MACHINE_LIGHTS_X[10]) / 2.0;
    EXPECT_NEAR(SLOT_MACHINE_ARROW_X + SLOT_MACHINE_ARROW_ROT_X, cx, 1.5);
    EXPECT_NEAR(SLOT_MACHINE_ARROW_Y + SLOT_MACHINE_ARROW_ROT_Y, cy, 1.5);

    const Image* wheel = Named("IMAGE_SPIN_SPINNER");
    ASSERT_NE(wheel, nullptr);
    const PicturePixels wheelPixels(Manager(), "IMAGE_SPIN_SPINNER");
    const Box disc = OpaqueBox(wheelPixels, 0, 0, wheel->mWidth, wheel->mHeight);
    EXPECT_NEAR((disc.mLeft + disc.mRight + 1) / 2.0, cx, 2);
    EXPECT_NEAR((disc.mTop + disc.mBottom + 1) / 2.0, cy, 2);

    // Segments run counter-clockwise from the top, like the pointer's angle; two points of a
    // quarter share its colour, and the quarters differ unless the rules pay them alike.
    const double kPi = 3.14159265358979;
    auto colourAt = [&](double turn)
    {
        const double r = ring * 0.45;
        return wheelPixels.At(static_cast<int>(cx - std::sin(turn) * r),
                              static_cast<int>(cy - std::cos(turn) * r)) &
               0xFFFFFF;
    };
    uint32_t colours[4];
    for (int segment = 0; segment < 4; ++segment)
    {
        SCOPED_TRACE(segment);
        colours[segment] = colourAt(segment * kPi / 2 - kPi / 6);
        EXPECT_EQ(colours[segment], colourAt(segment * kPi / 2 + kPi / 6));
        for (int other = 0; other < segment; ++other)
            EXPECT_EQ(colours[segment] == colours[other],
                      Content::SpinSegmentPrize(segment) == Content::SpinSegmentPrize(other))
                << "segment " << other;
    }

    const Image* pointer = Named("IMAGE_SPIN_ARROW");
    ASSERT_NE(pointer, nullptr);
    ASSERT_GT(pointer->mWidth, SLOT_MACHINE_ARROW_ROT_X);
    ASSERT_GT(pointer->mHeight, SLOT_MACHINE_ARROW_ROT_Y);
    const PicturePixels pointerPixels(Manager(), "IMAGE_SPIN_ARROW");
    EXPECT_GT(pointerPixels.Alpha(SLOT_MACHINE_ARROW_ROT_X, SLOT_MACHINE_ARROW_ROT_Y), 128);
    const Box needle = OpaqueBox(pointerPixels, 0, 0, pointer->mWidth, pointer->mHeight);
    EXPECT_NEAR((needle.mLeft + needle.mRight + 1) / 2.0, SLOT_MACHINE_ARROW_ROT_X, 2);
    EXPECT_LT(needle.mTop, SLOT_MACHINE_ARROW_ROT_Y / 4); // it points up from the pivot

    // Each lit segment, where the dialog places it, lies inside the ring on its own quarter.
    const char* const kLit[4] = {"IMAGE_SPIN_TRIPLEON", "IMAGE_SPIN_HATON", "IMAGE_SPIN_RANDOMON",
                                 "IMAGE_SPIN_EXTRAON"};
    const int xs[4] = {SLOT_MACHINE_SPIN_POS1_X, SLOT_MACHINE_SPIN_POS2_X, SLOT_MACHINE_SPIN_POS3_X,
                       SLOT_MACHINE_SPIN_POS4_X};
    const int ys[4] = {SLOT_MACHINE_SPIN_POS1_Y, SLOT_MACHINE_SPIN_POS2_Y, SLOT_MACHINE_SPIN_POS3_Y,
                       SLOT_MACHINE_SPIN_POS4_Y};
    for (int segment = 0; segment < 4; ++segment)
    {
        SCOPED_TRACE(kLit[segment]);
        const Image* lit = Named(kLit[segment]);
        ASSERT_NE(lit, nullptr);
        const PicturePixels pixels(Manager(), kLit[segment]);
        double sumX = 0, sumY = 0, farthest = 0;
        int count = 0;
        for (int j = 0; j < lit->mHeight; ++j)
            for (int i = 0; i < lit->mWidth; ++i)
                if (pixels.Alpha(i, j) > 64)
                {
                    const double dx = xs[segment] + i + 0.5 - cx;
                    const double dy = ys[segment] + j + 0.5 - cy;
                    sumX += dx;
                    sumY += dy;
                    farthest = std::max(farthest, std::hypot(dx, dy));
                    ++count;
                }
        ASSERT_GT(count, 0);
        EXPECT_LT(farthest, ring);
        // The turn of the lit pixels' middle, counter-clockwise from the top.
        const double turn = std::atan2(-sumX, -sumY);
        const double off = std::remainder(turn - segment * kPi / 2, 2 * kPi);
        EXPECT_LT(std::abs(off), kPi / 12) << off;
    }
}

// The loading bar: the 25 lamps and the play button that takes their place when loading ends
// stand inside the bar's frame, centred in it, in both skins.
TEST_F(InterfacePictures, TheLampsAndThePlayButtonSitCentredInTheLoadingBar)
{
    const Image* frame = Named("IMAGE_LOAD_OVERLAY");
    const Image* body = Named("IMAGE_LOAD_VOVOZE_LOADINGBAR");
    const Image* lamps = Named("IMAGE_LOAD_LIGHTS");
    const Image* play = Named("IMAGE_LOAD_PLAYNOW");
    ASSERT_TRUE(frame != nullptr && body != nullptr && lamps != nullptr && play != nullptr);
    EXPECT_EQ(body->mWidth, frame->mWidth);
    EXPECT_EQ(body->mHeight, frame->mHeight);
    EXPECT_EQ(lamps->mNumCols * lamps->mNumRows, 5);
    auto lampX = [](int i)
    {
        return static_cast<int>(static_cast<int>(224.0f + static_cast<float>(i) * LOAD_BAR_X_END) * 768 /
                                    600.0 +
                                LOADING_LEFT_OFFSET);
    };
    struct Piece
    {
        const char* mName;
        int mLeft, mTop, mRight, mBottom;
    };
    const Piece pieces[] = {
        {"lamps", lampX(0), LOADING_LIGHT_Y, lampX(24) + lamps->GetCelWidth(),
         LOADING_LIGHT_Y + lamps->GetCelHeight()},
        {"play button", LOADING_START_BUTTON_X, LOADING_START_BUTTON_Y, LOADING_START_BUTTON_X + play->mWidth,
         LOADING_START_BUTTON_Y + play->mHeight / 2},
    };
    for (const Piece& piece : pieces)
    {
        SCOPED_TRACE(piece.mName);
        EXPECT_GE(piece.mLeft, LOADING_BAR_X);
        EXPECT_GE(piece.mTop, LOADING_BAR_Y);
        EXPECT_LE(piece.mRight, LOADING_BAR_X + frame->mWidth);
        EXPECT_LE(piece.mBottom, LOADING_BAR_Y + frame->mHeight);
        EXPECT_NEAR((piece.mLeft + piece.mRight) / 2.0, LOADING_BAR_X + frame->mWidth / 2.0, 3);
    }
    // The lamps are drawn 16 px apart, one cel each: the cels neither overlap nor leave gaps.
    EXPECT_EQ(lamps->GetCelWidth(), lampX(1) - lampX(0));
}

} // namespace
} // namespace Veze::Test
