// A number that follows a curve: an in-value (usually a time or a progress counter) maps through
// a curve onto an out-value. A value is a constant, the default ease-in-out, or a curve read from
// a curve data string: a header ('a' or 'b'), for 'b' a flags character, the numbers out start,
// out end, in-step (and for 'b' in end), each ended by a comma, then the point text. Point text is
// turned once into a lookup table of 8192 samples and a Hermite curve, cached for the whole
// process under the point text and shared by every value that uses it.
//
// Effects, emitters, speech bubbles and screens embed values by value and read them every tick.
#pragma once

#include "game/curves/VezeMathHermite.h"

#include <map>
#include <string>
#include <vector>

namespace Veze
{

class UpdateClock;

class CurvedVal
{
public:
    static constexpr int kTableSize = 8192;

    // Range modes.
    static constexpr int kRangeClamp = 0;
    static constexpr int kRangeWrap = 1;

    // Curve kinds.
    static constexpr int kKindLinear = 1;
    static constexpr int kKindEase = 4;
    static constexpr int kKindCurve = 6;

    // One parsed curve point: x (0..1), y and the tangent angle in degrees.
    struct DataPoint
    {
        float mX = 0;
        float mY = 0;
        float mAngle = 0;
    };

    // The shared form of one point text.
    struct CurveCacheRecord
    {
        float mTable[kTableSize] = {};
        VezeMathHermite mHermite;
    };

    // The ease-in-out from 0 to 1 over the in-range 0..1, clamped.
    CurvedVal() = default;

    CurvedVal& operator=(double const& v)
    {
        SetConstant(v);
        return *this;
    }

    // Parses DATA and restarts the value at its in-start; DRIVER (not owned, may be null) then
    // supplies the in-value. A time-driven curve (flag 16) ages with CLOCK (not owned) from now
    // on; without a clock it stays at its in-start.
    void SetCurve(const std::string& data, CurvedVal* driver = nullptr, const UpdateClock* clock = nullptr);
    // A constant V; the flags, table, mode and step stay.
    void SetConstant(double v);
    void SetMode(int mode) { mRangeMode = mode; }
    // True when the value was last set as a constant.
    bool IsLinear() const { return mCurveKind == kKindLinear; }

    // The in-value: the driver's, the age of a time-driven value, or the stored one.
    double GetInVal() const;
    // The out-value at IN; the value's own in-value is not touched.
    double GetOutVal(double in) const;
    double GetOutVal() const { return GetOutVal(GetInVal()); }
    operator double() const { return GetOutVal(); }

    // Sets the in-value and applies the range mode; false when it had to be clamped.
    bool SetInVal(double v);
    // Adds D and applies the range mode; true when no clamping was needed, false at the first
    // clamped step and on later ones unless flag 2 (report the end once) is set.
    bool IncInVal(double d);
    // One step of mInStep; true for a constant, false when the step is 0.
    bool IncInVal();
    // The in-value has reached the in-end (measured against the end value itself).
    bool IsFinished() const;
    bool HasBeenTriggered();

    void ParseDataString(const std::string& data);
    // Fills TABLE (COUNT samples) from the points through a spline fit.
    void GenerateTable(std::vector<DataPoint>* points, float* table, int count);

    bool mKeepText = false;
    std::string mCurveText;
    int mRangeMode = kRangeClamp;
    int mCurveKind = kKindEase;
    double mInStep = 0;
    double mOutStart = 0;
    double mOutEnd = 1;
    int mStartTick = 0;
    CurvedVal* mDriver = nullptr;
    // The clock a time-driven value ages with; null when it has none.
    const UpdateClock* mClock = nullptr;
    float* mTable = nullptr;             // the cache record's table, not owned
    VezeMathHermite* mHermite = nullptr; // the same record's Hermite curve, not owned
    double mInStart = 0;
    double mInEnd = 1;
    bool mUnclamped = false;
    bool mReportEndOnce = false;
    bool mDriverGivesOut = false;
    bool mEndReached = false;
    bool mTangents = false;
    bool mTimeDriven = false;
    double mInValue = 0;

    // Every point text read so far; records are never removed. Main thread only.
    static std::map<std::string, CurveCacheRecord> mCurveCacheMap;

private:
    // Brings mInValue back into the in-range; true when that was a clamp.
    bool ApplyRangeMode();
    // Reads the points of TEXT into the new cache RECORD.
    void BuildRecord(const std::string& text, CurveCacheRecord& record);
};

} // namespace Veze
