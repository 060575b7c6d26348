// The launcher's room as the levels keep it: the launcher stands and turns where the game puts
// it, the head picture lies inside the parts measured, and the clearance sees an object where
// the launcher stands or swings, and only there.
#include "tests/tools/levels/LevelFixture.h"

#include "framework/util/MathUtil.h"
#include "game/board/Brick.h"
#include "game/board/Emitter.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "tools/content/ImageArt.h"
#include "tools/content/ImageRecipes.h"
#include "tools/content/LevelBackground.h"
#include "tools/levels/LevelLauncher.h"
#include "tools/levels/LevelObjects.h"
#include "tools/levels/LevelPlan.h"

#include <cmath>

namespace Veze::Test
{
namespace
{

constexpr float kStraightDown = 3 * 3.1415927f / 2;

using LevelLauncherTest = GeneratedLevelFixture;

TEST_F(LevelLauncherTest, StandsAndTurnsWhereTheGameHasItsLauncher)
{
    EXPECT_EQ(mBoard->mGun->mCenterX, Levels::kLauncherX);
    EXPECT_EQ(mBoard->mGun->mCenterY, Levels::kLauncherY);
    // An aim a little above level on either side is turned down to the last aim on that side.
    const Levels::LauncherAims aims = Levels::TheLauncherAims();
    Logic().SetGunAngle(DegToRad(89.9f));
    EXPECT_NEAR(Logic().mAimAngle, GetCanonicalAngleRad(aims.mLast), 1e-4f);
    Logic().SetGunAngle(DegToRad(90.1f));
    EXPECT_NEAR(Logic().mAimAngle, aims.mFirst, 1e-4f);
    EXPECT_LT(aims.mFirst, kStraightDown);
    EXPECT_GT(aims.mLast, kStraightDown);
}

TEST_F(LevelLauncherTest, HoldsEveryPixelOfTheHeadPictureInEachPose)
{
    // The picture as the bundle has it, laid on the board as CharacterMgr::DrawBack draws it
    // aimed straight down: a pose's cel less its last row, its middle
    // CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1 pixels below where the launcher turns.
    const Content::ImageSpec* spec = Content::FindImageSpec("IMAGE_IP_SHOOTER");
    ASSERT_NE(spec, nullptr);
    const std::vector<uint32_t> pixels = Content::PaintImage(*spec);
    const int celH = spec->mHeight / spec->mRows;
    const float units = 600.0f / static_cast<float>(SCREEN_HEIGHT);
    const std::vector<Levels::Outline> parts = Levels::LauncherPartsAt(kStraightDown);
    int seen = 0, outside = 0;
    for (int pose = 0; pose < spec->mRows; ++pose)
        for (int y = 0; y < celH - 1; ++y)
            for (int x = 0; x < spec->mWidth; ++x)
            {
                // Drawn pixels: the firing pose's faint glow around the head is a light, not the head.
                if ((pixels[static_cast<size_t>((pose * celH + y) * spec->mWidth + x)] >> 24) < 128)
                    continue;
                ++seen;
                Levels::Outline pixel;
                pixel.mCircle = true;
                pixel.mCentre = VezeVector2(
                    Levels::kLauncherX +
                        (static_cast<float>(x) + 0.5f - static_cast<float>(spec->mWidth) / 2) * units,
                    Levels::kLauncherY + (static_cast<float>(y) + 0.5f - static_cast<float>(celH - 1) / 2 +
                                          static_cast<float>(CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1)) *
                                             units);
                // Within a pixel and a half: a pixel is drawn where its square is partly covered,
                // and the head's rim is stroked across its edge.
                bool inside = false;
                for (const Levels::Outline& part : parts)
                    inside = inside || Levels::Clearance(pixel, part) <= 1.5f * units;
                if (!inside && ++outside <= 5)
                    ADD_FAILURE() << "pose " << pose << ": pixel " << x << ", " << y << " at "
                                  << pixel.mCentre.x << ", " << pixel.mCentre.y;
            }
    EXPECT_GT(seen, 3 * 2000);
    EXPECT_EQ(outside, 0);
}

// The background's light source, a disc like a large ball, lies off to the side where no aim
// brings the launcher over it.
TEST(LevelBackgroundTest, TheSunStandsBeyondTheLaunchersReach)
{
    // The picture is centred on the play area, in pixels of the layout: 768 / 600 of a unit.
    const double scale = static_cast<double>(SCREEN_HEIGHT) / 600;
    const double pivotX = Content::kBackgroundWidth / 2.0;
    const double pivotY =
        Levels::kLauncherY * scale - (Levels::kFieldHeight * scale - Content::kBackgroundHeight) / 2;
    const double reach = Levels::LauncherReach() * scale;
    for (const Levels::LevelPlan& plan : Levels::AllLevelPlans())
    {
        const Content::BackgroundSun sun = Content::SunOf(plan);
        EXPECT_GE(std::hypot(sun.mX - pivotX, sun.mY - pivotY) - sun.mRadius, reach) << plan.mName;
    }
}

TEST_F(LevelLauncherTest, ClearanceSeesObjectsWhereTheLauncherStandsOrSwings)
{
    const auto moving = [](SmartPtr<PhysObj> obj, const Levels::Path& path)
    {
        Levels::Ride(obj.get(), obj->GetCenter(), path);
        return obj;
    };
    const auto sparkles = [](float x, float y)
    {
        SmartPtr<Emitter> emitter(new Emitter());
        emitter->mCollidable = false;
        emitter->SetPos(x, y);
        emitter->SetSize(60, 30);
        return SmartPtr<PhysObj>(emitter.get());
    };
    struct Case
    {
        const char* mWhat;
        SmartPtr<PhysObj> mObj;
        bool mClear;
    };
    // Where the launcher turns.
    const float x = Levels::kLauncherX, y = Levels::kLauncherY;
    const Case cases[] = {
        {"peg under the head", Levels::MakePeg(x, 115).get(), false},
        {"peg just past the muzzle aimed down", Levels::MakePeg(x, 160).get(), false},
        {"peg a ball's width past the muzzle", Levels::MakePeg(x, 175).get(), true},
        {"peg reached with the launcher turned", Levels::MakePeg(x + 75, y + 75).get(), false},
        {"peg level with the launcher, far to the side", Levels::MakePeg(x + 200, y).get(), true},
        {"peg above the launcher, where it never aims", Levels::MakePeg(x, y - 100).get(), true},
        {"bar beside the launcher's reach", Levels::MakeBox(200, 160, 60, 12, 1, 1).get(), true},
        {"bar sliding under the launcher",
         moving(Levels::MakeBox(200, 160, 60, 12, 1, 1).get(), {2, 150, 300}), false},
        {"sparkles under the head", sparkles(x, 120), false},
        {"sparkles at the side", sparkles(70, 100), true},
    };
    for (const Case& c : cases)
    {
        const float clearance = Levels::LauncherClearance(*c.mObj.get());
        EXPECT_EQ(clearance >= Levels::kLauncherMargin, c.mClear) << c.mWhat << ": " << clearance;
    }
}

// A group of bricks lying across the launcher's first stretch is a lid; a single brick or a single
// peg under the launcher is not, and the group deeper down is out of the stretch.
TEST_F(LevelLauncherTest, FirstStretchSeesALidOfBricksUnderTheLauncher)
{
    // Five bricks 60 long in a row, the first centred at X0, at height Y.
    const auto row = [](float x0, float y)
    {
        std::vector<SmartPtr<PhysObj>> bricks;
        for (int i = 0; i < 5; ++i)
            bricks.emplace_back(Levels::MakeStraightBrick(x0 + 84 * i, y, 60, 90).get());
        return bricks;
    };
    const auto one = [](PhysObj* obj) { return std::vector<SmartPtr<PhysObj>>{SmartPtr<PhysObj>(obj)}; };
    struct Case
    {
        const char* mWhat;
        std::vector<SmartPtr<PhysObj>> mObjects;
        bool mLid;
    };
    const Case cases[] = {
        {"a row across the launcher's axis just under its reach", row(154, 171.5f), true},
        {"two bricks side by side under the launcher",
         {Levels::MakeStraightBrick(290, 190, 60, 90).get(),
          Levels::MakeStraightBrick(370, 192, 60, 90).get()},
         true},
        {"one brick under the launcher",
         one(Levels::MakeStraightBrick(Levels::kLauncherX, 180, 60, 90).get()), false},
        {"one peg under the launcher", one(Levels::MakePeg(Levels::kLauncherX, 170).get()), false},
    };
    const auto covering = [](const std::vector<SmartPtr<PhysObj>>& group)
    {
        std::vector<const PhysObj*> objects;
        for (const SmartPtr<PhysObj>& obj : group)
            objects.push_back(obj.get());
        return Levels::FirstStretchCovered(objects);
    };
    // Deeper down than the first stretch the row is out of it altogether.
    EXPECT_EQ(covering(row(154, 300)), 0.0f);
    for (const Case& c : cases)
    {
        const float covered = covering(c.mObjects);
        EXPECT_GT(covered, 0.0f) << c.mWhat;
        EXPECT_EQ(covered > Levels::kMostFirstStretchCovered, c.mLid) << c.mWhat << ": " << covered;
    }
}

} // namespace
} // namespace Veze::Test
