// The FEVER tube's empty light slots against the lights the interface draws over them: the
// generator paints each slot where it reckons the interface stacks that light (FeverLightPlace),
// and the interface stacks the lights by the heights of their pictures. Drawn by the interface
// with pictures of the sizes the picture table gives them, every lit light covers its own slot.
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/rules/BoardFixture.h"
#include "tools/content/ImageRecipes.h"
#include "tools/content/InterfaceArt.h"

#include "game/kit/LayoutConstants.h"
#include "game/rules/InterfaceMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Veze::Test
{
namespace
{

class FeverLightPlaces : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        ResetRenderer();
        SetScreenSize(1024, 768);
        SetMainFrameBuffer(7);
        mPrevious = SetGLDispatch(&mGL);
        InitGraphics();
        // The three light pictures at the sizes the bundle gives them.
        const std::pair<Image**, const char*> lights[3] = {
            {&IMAGE_INT_FEVERMETERBOTTOM, "IMAGE_INT_FEVERMETERBOTTOM"},
            {&IMAGE_INT_FEVERMETER, "IMAGE_INT_FEVERMETER"},
            {&IMAGE_INT_FEVERMETERTOP, "IMAGE_INT_FEVERMETERTOP"}};
        for (int k = 0; k < 3; ++k)
        {
            const Content::ImageSpec& spec = Content::ImageSpecOf(lights[k].second);
            MakeTestImage(mPictures[k], spec.mWidth, spec.mHeight / spec.mRows);
            mSaved[k] = {lights[k].first, &mPictures[k]};
            std::swap(*mSaved[k].first, mSaved[k].second);
        }
    }
    void TearDown() override
    {
        for (auto& [global, image] : mSaved)
            std::swap(*global, image);
        SetGLDispatch(mPrevious);
        ResetRenderer();
        BoardFixture::TearDown();
    }

    void SetGoalPegsLeft(int count)
    {
        Logic().mGoalPegs.clear();
        for (int i = 0; i < count; ++i)
            Logic().mGoalPegs.insert(SmartPtr<PhysObj>(NewPeg(static_cast<float>(10 * i), 0)));
    }

    // The tops and heights of the lights the interface's back layer draws, bottom light first.
    std::vector<Content::LightPlace> DrawnLights()
    {
        VertexCount = 0;
        mGL.ClearRecord();
        Graphics g;
        mBoard->mInterfaceMgr->DrawBack(&g);
        const std::vector<BatchVert> verts = DrawnVertices(mGL);
        std::vector<Content::LightPlace> lights;
        for (size_t i = 0; i + 6 <= verts.size(); i += 6)
        {
            const Box box = BoundsOf(verts, i, 6);
            if (std::lround(box.mLeft) == INTERFACE_MGR_FEVER_LIGHTS_X &&
                std::lround(box.mRight - box.mLeft) == mPictures[1].mWidth)
                lights.push_back({static_cast<int>(std::lround(box.mTop)),
                                  static_cast<int>(std::lround(box.mBottom - box.mTop))});
        }
        return lights;
    }

    RecordingGLDispatch mGL;
    GLDispatch* mPrevious = nullptr;
    Image mPictures[3];
    std::pair<Image**, Image*> mSaved[3];
};

TEST_F(FeverLightPlaces, EachLitLightCoversTheSlotPaintedForIt)
{
    // A meter with its first light, one half lit, one full: the top light is the last to come.
    for (const int lit : {1, 13, InterfaceMgr::kNumFeverLights})
    {
        SCOPED_TRACE(lit);
        SetGoalPegsLeft(InterfaceMgr::kNumFeverLights - lit);
        ASSERT_EQ(mBoard->mInterfaceMgr->mFeverTimer, 0) << "no fever glow over the lights";
        const std::vector<Content::LightPlace> drawn = DrawnLights();
        ASSERT_EQ(static_cast<int>(drawn.size()), lit);
        for (int i = 0; i < lit; ++i)
        {
            const Content::LightPlace slot = Content::FeverLightPlace(i);
            EXPECT_EQ(drawn[static_cast<size_t>(i)].mTop, slot.mTop) << "light " << i;
            EXPECT_EQ(drawn[static_cast<size_t>(i)].mHeight, slot.mHeight) << "light " << i;
        }
    }
}

} // namespace
} // namespace Veze::Test
