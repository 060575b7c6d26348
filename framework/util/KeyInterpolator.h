// Animating a number over integer ticks: an ease curve of an accelerating, a linear and a
// decelerating piece, and key-frame tracks that interpolate between keys along it.
#pragma once

#include "framework/util/Tlerp.h"

#include <iterator>
#include <map>

namespace Veze
{

class EaseFunction
{
public:
    EaseFunction() { setup(1, 1, 0.5f, 0.5f); }
    EaseFunction(float startSpeed, float endSpeed, float accelEnd, float decelStart)
    {
        setup(startSpeed, endSpeed, accelEnd, decelStart);
    }

    // Speeds are the slopes at 0 and 1; the pieces meet at accelEnd and decelStart.
    void setup(float startSpeed, float endSpeed, float accelEnd, float decelStart)
    {
        mStartSpeed = startSpeed;
        mEndSpeed = endSpeed;
        mAccelEnd = accelEnd;
        mDecelStart = decelStart;
        mCruiseSpeed =
            (2 - accelEnd * startSpeed - (1 - decelStart) * endSpeed) / (decelStart - accelEnd + 1);
        mAccel = accelEnd != 0 ? (mCruiseSpeed - startSpeed) / (2 * accelEnd) : 0;
        mDecel = decelStart != 1 ? (endSpeed - mCruiseSpeed) / (2 * (1 - decelStart)) : 0;
        mAccelEndPos = accelEnd * (accelEnd * mAccel + startSpeed);
        mDecelStartPos = (decelStart - accelEnd) * mCruiseSpeed + mAccelEndPos;
    }

    // Not clamped: the end pieces continue outside 0 .. 1.
    float operator()(float t) const
    {
        if (t < mAccelEnd)
            return t * (t * mAccel + mStartSpeed);
        if (t < mDecelStart)
            return (t - mAccelEnd) * mCruiseSpeed + mAccelEndPos;
        const float u = t - mDecelStart;
        return u * (u * mDecel + mCruiseSpeed) + mDecelStartPos;
    }

    float mStartSpeed;
    float mEndSpeed;
    float mAccelEnd;
    float mDecelStart;
    float mCruiseSpeed;
    float mAccel;
    float mDecel;
    float mAccelEndPos;
    float mDecelStartPos;
};

const EaseFunction EaseNone(1, 1, 0.5f, 0.5f);
const EaseFunction EaseIn(0, 1, 1, 1);
const EaseFunction EaseOut(1, 0, 0, 0);
const EaseFunction EaseInOut(1, 1, 0.5f, 0.5f);

class Key
{
public:
    int mTick = 0;
    // The curve's speed is 0 at this key.
    bool mEase = false;
    // Values between the previous key and this one are interpolated; otherwise the previous
    // value holds until this key's tick.
    bool mLerp = true;
};

template <typename T> class TypedKey : public Key
{
public:
    T mValue{};
};

class Interpolator
{
public:
    void SetupEaseFunc(const Key& a, const Key& b)
    {
        mEaseFunc.setup(a.mEase ? 0.0f : 1.0f, b.mEase ? 0.0f : 1.0f, 0.5f, 0.5f);
        mEaseReady = true;
    }

    EaseFunction mEaseFunc;
    bool mEaseReady = false;
};

template <typename T> class KeyInterpolator : public Interpolator
{
public:
    using KeyMap = std::map<int, TypedKey<T>>;

    void SetKey(int tick, T value, bool ease, bool lerp)
    {
        TypedKey<T>& key = mKeys[tick];
        key.mTick = tick;
        key.mValue = value;
        key.mEase = ease;
        key.mLerp = lerp;
        mCurrent = mKeys.find(tick);
    }

    int LastTick() const { return mKeys.empty() ? 0 : mKeys.rbegin()->first; }

    // A track without keys gives the default value.
    T operator()(float time)
    {
        if (mKeys.empty())
            return T{};
        if (mCurrent == mKeys.end())
            mCurrent = mKeys.begin();
        bool needSetup = !mEaseReady;
        auto next = std::next(mCurrent);
        while (next != mKeys.end() && time >= static_cast<float>(next->first))
        {
            mCurrent = next;
            next = std::next(mCurrent);
            needSetup = true;
        }
        while (mCurrent != mKeys.begin() && time < static_cast<float>(mCurrent->first))
        {
            next = mCurrent;
            mCurrent = std::prev(mCurrent);
            needSetup = true;
        }
        if (next == mKeys.end() || time < static_cast<float>(mCurrent->first))
            return mCurrent->second.mValue;
        if (needSetup)
            SetupEaseFunc(mCurrent->second, next->second);
        if (!next->second.mLerp)
            return mCurrent->second.mValue;
        const float f =
            (time - static_cast<float>(mCurrent->first)) / static_cast<float>(next->first - mCurrent->first);
        return tlerp(mEaseFunc(f), mCurrent->second.mValue, next->second.mValue);
    }

    KeyMap mKeys;
    typename KeyMap::iterator mCurrent = mKeys.end();
};

} // namespace Veze
