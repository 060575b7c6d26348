// A board as the finale's, the rewards' and the powers' effects see it: its effect manager, balls
// (or points standing for them), its application, its background, the rules' goal pegs, the shake
// countdown, the small ribbons and the cleared ribbon that joins an aced one; and the fixture of
// the tests that use it.
#pragma once

#include "game/effects/EffectMgr.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PhysicsTestSupport.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Veze::Test
{

class EffectHost : public FakeBoardHost
{
public:
    explicit EffectHost(EffectMgr* effects = nullptr) : mEffects(effects) {}

    AppServices* GetAppServices() const override { return mApp; }
    EffectMgr* GetEffectMgr() const override { return mEffects; }
    std::vector<PhysObj*> GetObjects() const override { return mObjects; }
    void SetShakeTicks(int ticks) override { mShake = ticks; }
    // The balls are MBALLOBJS when there are any, else points at MBALLS.
    int GetNumBalls() const override
    {
        return static_cast<int>(mBallObjs.empty() ? mBalls.size() : mBallObjs.size());
    }
    bool GetBallPos(int index, float& x, float& y) const override
    {
        if (index < 0 || index >= GetNumBalls())
            return false;
        if (!mBallObjs.empty())
        {
            x = mBallObjs[static_cast<size_t>(index)]->GetXPos();
            y = mBallObjs[static_cast<size_t>(index)]->GetYPos();
            return true;
        }
        x = mBalls[static_cast<size_t>(index)].first;
        y = mBalls[static_cast<size_t>(index)].second;
        return true;
    }
    PhysObj* GetBallAt(int index) const override
    {
        return index >= 0 && index < static_cast<int>(mBallObjs.size())
                   ? mBallObjs[static_cast<size_t>(index)]
                   : nullptr;
    }
    Image* GetBackgroundImage() const override { return mBackground; }
    bool IsBackgroundShown() const override { return mBackgroundShown; }
    bool AreGoalPegsGone() const override { return mGoalPegsGone; }
    float GetMagnification() const override { return mMagnification; }
    void GetMagnificationCentre(float& x, float& y) const override
    {
        x = mCentre.first;
        y = mCentre.second;
    }
    void ShowSmallRibbon(bool aced) override { (aced ? mAcedShown : mClearedShown) = true; }
    Effect* AddPairedClearedRibbon() override
    {
        return mEffects != nullptr ? mEffects->AddRibbon(465, 280, 0, 0) : nullptr;
    }

    int Played(int sound) const
    {
        return static_cast<int>(std::count(mPlayed.begin(), mPlayed.end(), sound));
    }

    EffectMgr* mEffects;
    AppServices* mApp = nullptr;
    std::vector<PhysObj*> mObjects;
    std::vector<std::pair<float, float>> mBalls;
    std::vector<PhysObj*> mBallObjs;
    Image* mBackground = nullptr;
    bool mBackgroundShown = true;
    int mShake = -1;
    bool mGoalPegsGone = false;
    float mMagnification = 0;
    std::pair<float, float> mCentre{0, 0};
    bool mAcedShown = false;
    bool mClearedShown = false;
};

// An effect manager on a 768-pixel display, the board's statics and the game's generator kept.
class EffectsTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        gPhysicalDisplayHeight = 768;
    }

    GeneratorScope mScope;
    EffectMgr mMgr;
};

} // namespace Veze::Test
