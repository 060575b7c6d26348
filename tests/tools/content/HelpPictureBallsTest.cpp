// The help's style-shot pictures show as many balls as the shot they stand for has on the board or
// in the bucket: Multiball Madness the balls the green peg's Multiball leaves on the board, the
// bucket shots the catches their rules count.
#include "game/board/Ball.h"
#include "game/board/Line.h"
#include "game/dialogs/HelpTexts.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/rules/BoardFixture.h"
#include "tools/content/HelpArt.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

namespace Veze::Content
{
namespace
{

// The balls a help picture shows, painted alone on a large clear cel: the blobs of the balls'
// silver, told apart from the white of the paths and words and from the pegs' colours by its
// cool tint.
int BallsInHelpPicture(int textId)
{
    int page = 0, row = -1;
    for (int p = 1; p <= kHelpPageCount && row < 0; ++p)
        for (int r = 0; r < HelpIconRowCount(p); ++r)
            if (HelpRowTextId(p, r) == textId)
                page = p, row = r;
    EXPECT_GE(row, 0) << "no help row shows text " << textId;
    if (row < 0)
        return -1;
    constexpr int kW = 400, kH = 320;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    cairo_t* cr = cairo_create(surface);
    PaintHelpIcon(cr, HelpIconColumn(page), HelpIconCelRow(page, row), 0, 0, kW, kH);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Premultiplied B, G, R, A: only opaque pixels are read.
    std::vector<bool> silver(size_t(kW) * kH, false);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            const unsigned char* p = data + y * stride + x * 4;
            const int b = p[0], g = p[1], r = p[2], a = p[3];
            silver[size_t(y) * kW + x] = a == 255 && r >= 100 && r <= 240 && b - r >= 6 && b - r <= 24 &&
                                         g - r >= -4 && g - r <= 8;
        }
    cairo_surface_destroy(surface);
    int balls = 0;
    std::vector<int> todo;
    for (int start = 0; start < kW * kH; ++start)
    {
        if (!silver[size_t(start)])
            continue;
        int size = 0;
        silver[size_t(start)] = false;
        todo.push_back(start);
        while (!todo.empty())
        {
            const int at = todo.back();
            todo.pop_back();
            ++size;
            const int x = at % kW, y = at / kW;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kW && ny < kH && silver[size_t(ny) * kW + nx])
                    {
                        silver[size_t(ny) * kW + nx] = false;
                        todo.push_back(ny * kW + nx);
                    }
                }
        }
        balls += size >= 40 ? 1 : 0;
    }
    return balls;
}

class HelpPictureBalls : public Veze::Test::BoardFixture
{
};

// The Multiball power adds one ball at the green peg: the ball that hit it and the new one are the
// board's two, the balls Multiball Madness asks for.
TEST_F(HelpPictureBalls, MultiballMadnessShowsTheBallsTheGreenPegLeavesOnTheBoard)
{
    const std::vector<PhysObj*> objects = {Veze::Test::NewPeg(300, 200), new Line(0, 0, 0, 560),
                                           new Line(650, 560, 650, 0)};
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("multiball", Veze::Test::LevelBytes(objects))));
    Logic().SpeedTransition();
    Logic().BeginTurn(false);
    Ball* ball = new Ball(false);
    ball->SetPos(280, 150);
    mBoard->AddObj(ball);
    PhysObj* peg = Logic().mPegs.begin()->get();
    ASSERT_EQ(mBoard->mBalls.size(), 1u);
    Logic().DoMultiball(ball, peg);
    EXPECT_EQ(BallsInHelpPicture(660), static_cast<int>(mBoard->mBalls.size()));
}

// The bucket shots show their catches, each ball once.
TEST(HelpPictureBallCount, EachBucketShotShowsItsCatches)
{
    const struct
    {
        int mTextId;
        int mBalls;
        const char* mShot;
    } kRows[] = {
        {648, kMadSkillzCatches, "Mad Skillz"},
        {651, kCrazyMadSkillzCatches, "Crazy Mad Skillz"},
        {663, 2, "Free Ball Frenzy: more than one ball in the bucket in one shot"},
    };
    for (const auto& row : kRows)
    {
        SCOPED_TRACE(row.mShot);
        EXPECT_EQ(BallsInHelpPicture(row.mTextId), row.mBalls);
    }
}

} // namespace
} // namespace Veze::Content
