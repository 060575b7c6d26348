// Helpers shared by the effect tests: a scope that keeps the game's generator and the display
// height, a stand-in for the rules that own the lightning rod, the vertices a drawing produced,
// the vertices of one effect's drawing, the count of the generator's draws, the channels of a
// read-back pixel and the count of one type of effect in a list.
#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/util/MTRand.h"
#include "game/effects/Effect.h"
#include "game/effects/LightningOrb.h"
#include "game/kit/GameUtil.h"
#include "tests/framework/graphics/BatchReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

namespace Veze::Test
{

// How many effects of TYPE the list holds.
inline int CountType(const std::list<Effect>& list, EffectType type)
{
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [type](const Effect& e) { return e.mType == type; }));
}

// Keeps the game's generator and the display height as the test found them.
class GeneratorScope
{
public:
    GeneratorScope() : mSaved(gCommonMTRand), mHeight(gPhysicalDisplayHeight) {}
    ~GeneratorScope()
    {
        gCommonMTRand = mSaved;
        gPhysicalDisplayHeight = mHeight;
    }
    GeneratorScope(const GeneratorScope&) = delete;
    GeneratorScope& operator=(const GeneratorScope&) = delete;

private:
    MTRand mSaved;
    int mHeight;
};

// The rules and board as the lightning rod sees them.
class FakeOrbOwner : public LightningOrbOwner
{
public:
    bool HasBoard() const override { return mHasBoard; }
    bool IsSlowMoSkipTick() const override { return mSkipTick; }
    Hole* GetBucket() const override { return mBucket; }
    bool IsLightningBallActive() const override { return mElectrified; }
    bool IsFeverStarted() const override { return mFever; }
    EffectMgr* GetEffectMgr() const override { return mEffects; }

    bool mHasBoard = true;
    bool mSkipTick = false;
    bool mElectrified = false;
    bool mFever = false;
    Hole* mBucket = nullptr;
    EffectMgr* mEffects = nullptr;
};

// Every vertex drawn since GL's record was cleared: those already sent to GL (state changes
// flush the batch) and those still in the batch. Only positions and colours are filled in.
inline std::vector<BatchVert> DrawnVertices(const RecordingGLDispatch& gl)
{
    std::vector<BatchVert> out;
    for (const RecordingGLDispatch::Draw& d : gl.mDraws)
        for (size_t i = 0; i < static_cast<size_t>(d.mCount); ++i)
            out.push_back({d.mXY[2 * i] / 8.0f, d.mXY[2 * i + 1] / 8.0f, 0, 0, d.mColor});
    const std::vector<BatchVert> pending = BatchVertices();
    out.insert(out.end(), pending.begin(), pending.end());
    return out;
}

// The vertices one effect draws into a fresh batch; the drawing must leave the graphics state as
// it found it.
inline std::vector<BatchVert> DrawOne(Effect& e)
{
    VertexCount = 0;
    ColorsCount = 0;
    Graphics g;
    e.Draw(&g);
    EXPECT_EQ(g.GetDrawMode(), 0) << static_cast<int>(e.mType);
    EXPECT_FALSE(g.GetColorizeImages()) << static_cast<int>(e.mType);
    return BatchVertices();
}

// True when the game's generator has made exactly DRAWS draws since EXPECTED was copied from it.
inline bool DrewExactly(MTRand expected, int draws)
{
    for (int i = 0; i < draws; ++i)
        expected.Next();
    return expected.Next() == Rand();
}

// The channels of a read-back pixel (0xAABBGGRR).
inline int Red(uint32_t pixel)
{
    return static_cast<int>(pixel & 0xFF);
}
inline int Green(uint32_t pixel)
{
    return static_cast<int>((pixel >> 8) & 0xFF);
}
inline int Blue(uint32_t pixel)
{
    return static_cast<int>((pixel >> 16) & 0xFF);
}

} // namespace Veze::Test
