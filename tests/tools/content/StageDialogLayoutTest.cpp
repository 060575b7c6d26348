// The stage dialog over the board with the generated pictures, font, texts and catalogue: the
// launcher's head, pointing down as a level begins, ends above the dialog's text rectangle (the
// dialog writes its lines beside the launcher, which the board draws behind it); and the lines of
// the help pages and of the first stages' levels stay clear of the frame round the picture beside
// them (an instructions picture is drawn over the text); the help pages' pictures are painted at
// the size they are drawn at.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "game/data/StageMgr.h"
#include "game/kit/LayoutConstants.h"
#include "tests/tools/content/LoadedBundle.h"
#include "tools/content/Texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Veze::Test
{
namespace
{

// The launcher turns about board point (400, 70) (board units of 600 to the screen's height).
constexpr double kPivotY = 70 * 768.0 / 600.0;

// The real font's measures, and the leftmost point it is asked to draw at (drawing nothing).
class LeftmostDrawFont : public Font
{
public:
    explicit LeftmostDrawFont(Font& font) : Font(font), mFont(font) {}
    int StringWidth(const VezeString& text) override { return mFont.StringWidth(text); }
    int CharWidth(wchar_t c) override { return mFont.CharWidth(c); }
    int CharWidthKern(wchar_t c, wchar_t previous) override { return mFont.CharWidthKern(c, previous); }
    void DrawString(Graphics*, int x, int, const VezeString& text, const Color&, const TRect<int>&) override
    {
        if (!text.empty())
            mLeft = std::min(mLeft, x);
    }

    Font& mFont;
    int mLeft = 1 << 20;
};

class StageDialogLayout : public LoadedBundle
{
protected:
    void SetUp() override { LoadAll(); }
    // The left end on the screen of the lines of TEXT, written as the dialog writes them: wrapped
    // into its text rectangle, each line centred.
    static int TextLeft(const VezeString& text)
    {
        LeftmostDrawFont font(*FONT_PLAINOUTLINE);
        Graphics g;
        g.SetFont(&font);
        g.mClipRect = TRect<int>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        g.WriteWordWrapped(TRect<int>(BOARD_STAGE_DIALOG_X + STAGE_DIALOG_TEXT_RECT_X,
                                      BOARD_STAGE_DIALOG_Y + STAGE_DIALOG_TEXT_RECT_Y,
                                      STAGE_DIALOG_TEXT_RECT_W, STAGE_DIALOG_TEXT_RECT_H),
                           text, -1, 0, nullptr, -1, nullptr, nullptr);
        return font.mLeft;
    }
};

TEST_F(StageDialogLayout, TheLauncherAtRestEndsAboveTheDialogsText)
{
    Image* head = IMAGE_IP_SHOOTER;
    ASSERT_NE(head, nullptr);
    const PicturePixels pixels(Manager(), "IMAGE_IP_SHOOTER");
    // The idle pose (the first cel row), drawn with its middle one more than the offset below the
    // pivot; the last row of the cel is not drawn.
    const int celH = head->GetCelHeight();
    const int top = static_cast<int>(kPivotY + CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1 - (celH - 1) / 2.0 + 0.5);
    int lowest = -1;
    for (int y = 0; y < celH - 1; ++y)
        for (int x = 0; x < head->GetCelWidth(); ++x)
            if (pixels.Alpha(x, y) > 0)
                lowest = y;
    ASSERT_GE(lowest, 0) << "the head is drawn";
    EXPECT_LT(top + lowest, BOARD_STAGE_DIALOG_Y + STAGE_DIALOG_TEXT_RECT_Y)
        << "the launcher reaches into the stage dialog's text";
}

// The help pages stretch their picture to the picture box: the bundle's pictures of them have the
// box's size, so what they show is drawn unsqueezed (its pegs round).
TEST_F(StageDialogLayout, TheHelpPagesPicturesHaveTheSizeTheyAreDrawnAt)
{
    for (Image* picture : {IMAGE_DLG_INSTRUCTIONS_WHEEL, IMAGE_DLG_INSTRUCTIONS_ZOOM})
    {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWidth(), STAGE_DIALOG_ICON_CLIP_W);
        EXPECT_EQ(picture->GetHeight(), STAGE_DIALOG_ICON_CLIP_H);
    }
}

TEST_F(StageDialogLayout, TheLinesStandClearOfThePictureBesideThem)
{
    ASSERT_NE(FONT_PLAINOUTLINE, nullptr);
    // The help pages: the picture stretched to the clip width, its frame grown at the sides.
    const int helpFrameRight = BOARD_STAGE_DIALOG_X + STAGE_DIALOG_ICON_CLIP_X + STAGE_DIALOG_ICON_CLIP_W +
                               STAGE_DIALOG_ICON_FRAME_W;
    int helpPages = 0;
    for (const Content::LocalizedText& text : Content::AllLocalizedTexts())
    {
        if (text.mId != 372 && text.mId != 373)
            continue;
        ++helpPages;
        // Plain ASCII, so byte for character.
        EXPECT_GE(TextLeft(StringToWString(text.mText)), helpFrameRight) << "help page " << text.mId;
    }
    EXPECT_EQ(helpPages, 2) << "the table words both help pages";
    // The story pages of the first stages' levels, beside the instructions pictures at their own
    // size.
    int pictureWidth = 0;
    for (int id = IMAGE_DLG_INSTRUCTIONS_ID; id <= IMAGE_DLG_INSTRUCTIONS4_ID; ++id)
    {
        ASSERT_NE(ImageOf(id), nullptr) << id;
        pictureWidth = std::max(pictureWidth, ImageOf(id)->GetWidth());
    }
    const int storyFrameRight =
        BOARD_STAGE_DIALOG_X + STAGE_DIALOG_ICON_CLIP_X + pictureWidth + STAGE_DIALOG_ICON_FRAME_W;
    StageMgr stages;
    stages.ReadConfig(kBundle + "levels/stages.cfg");
    int lines = 0;
    for (const int first : {StageMgr::kFirstPackStages[0], StageMgr::kSecondPackStages[0]})
    {
        const StageInfo* stage = stages.GetStageInfo(first);
        ASSERT_NE(stage, nullptr) << first;
        for (const SmartPtr<LevelInfo>& level : stage->mLevels)
        {
            if (level->mDialogText.empty())
                continue;
            ++lines;
            EXPECT_GE(TextLeft(level->mDialogText), storyFrameRight)
                << "stage " << first << " level " << level->mLevelNum;
        }
    }
    EXPECT_EQ(lines, 8) << "the first four levels of each edition have their lines";
}

} // namespace
} // namespace Veze::Test
