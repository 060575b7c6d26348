// Key-frame interpolation: an ease curve made of an accelerating, a cruising and a decelerating
// piece, and a track of keys (tick, value, ease and lerp flags) evaluated at any time. The shell
// turns the screen with one track during an interface rotation.
#pragma once

#include "framework/util/Tlerp.h"

#include <cassert>
#include <iterator>
#include <map>

namespace Veze
{

class EaseFunction
{
public:
    EaseFunction() { setup(1.0f, 1.0f, 0.5f, 0.5f); }
    EaseFunction(float start, float end, float accelEnd, float decelStart)
    {
        setup(start, end, accelEnd, decelStart);
    }

    void setup(float start, float end, float accelEnd, float decelStart)
    {
        mStartSpeed = start;
        mEndSpeed = end;
        mAccelEnd = accelEnd;
        mDecelStart = decelStart;
        // The middle slope that makes the curve end at 1.
        mCruiseSpeed = (2.0f - accelEnd * start - (1.0f - decelStart) * end) / (decelStart - accelEnd + 1.0f);
        mAccel = accelEnd != 0.0f ? (mCruiseSpeed - start) / (2.0f * accelEnd) : 0.0f;
        mDecel = decelStart != 1.0f ? (end - mCruiseSpeed) / (2.0f * (1.0f - decelStart)) : 0.0f;
        mAccelEndPos = accelEnd * (accelEnd * mAccel + start);
        mDecelStartPos = (decelStart - accelEnd) * mCruiseSpeed + mAccelEndPos;
    }

    float operator()(float t) const
    {
        if (t < mAccelEnd)
            return t * (t * mAccel + mStartSpeed);
        if (t < mDecelStart)
            return (t - mAccelEnd) * mCruiseSpeed + mAccelEndPos;
        const float u = t - mDecelStart;
        return u * (u * mDecel + mCruiseSpeed) + mDecelStartPos;
    }

    float mStartSpeed = 1.0f;
    float mEndSpeed = 1.0f;
    float mAccelEnd = 0.5f;
    float mDecelStart = 0.5f;
    float mCruiseSpeed = 1.0f;
    float mAccel = 0.0f;
    float mDecel = 0.0f;
    float mAccelEndPos = 0.5f;
    float mDecelStartPos = 0.5f;
};

struct Key
{
    int mTick = 0;
    // The curve's speed is 0 at this key.
    bool mEase = false;
    // Values between the previous key and this one are interpolated; otherwise the previous
    // value holds until this key's tick.
    bool mLerp = false;
};

template <typename T> struct TypedKey : Key
{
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
    void SetKey(int tick, const T& value, bool ease, bool lerp)
    {
        TypedKey<T>& key = mKeys[tick];
        key.mTick = tick;
        key.mValue = value;
        key.mEase = ease;
        key.mLerp = lerp;
        mCurrent = mKeys.find(tick);
    }

    int LastTick() const { return mKeys.empty() ? 0 : mKeys.rbegin()->first; }

    // The track's value at the time; a track without keys is 0.
    T operator()(float time)
    {
        if (mKeys.empty())
            return T{};
        bool needSetup = !mEaseReady;
        auto next = std::next(mCurrent);
        while (next != mKeys.end() && time >= static_cast<float>(next->first))
        {
            mCurrent = next++;
            needSetup = true;
        }
        while (mCurrent != mKeys.begin() && time < static_cast<float>(mCurrent->first))
        {
            next = mCurrent--;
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

private:
    std::map<int, TypedKey<T>> mKeys;
    typename std::map<int, TypedKey<T>>::iterator mCurrent = mKeys.end();
};

} // namespace Veze
