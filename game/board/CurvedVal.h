// A number over time or over an in-value: either a constant or a curve given by a curve string.
// The curve engine is not here yet: a curve string is kept as it was given (so records and
// named properties carry it unchanged) and reads as the low end of its out-range until the
// engine evaluates it.
#pragma once

#include <string>

namespace Veze
{

class CurvedVal
{
public:
    enum Mode : int
    {
        MODE_CLAMP = 0,
        MODE_REPEAT = 1,
        MODE_PING_PONG = 2,
    };

    CurvedVal() = default;
    explicit CurvedVal(double constant) { SetConstant(constant); }

    CurvedVal& operator=(double constant)
    {
        SetConstant(constant);
        return *this;
    }

    void SetConstant(double constant);
    // Keeps the curve string; LINK (another value this one follows) is not used yet.
    void SetCurve(const std::string& curve, CurvedVal* link);
    void SetMode(int mode) { mMode = mode; }
    int GetMode() const { return mMode; }
    void SetInVal(double in) { mInVal = in; }
    double GetInVal() const { return mInVal; }
    // Advances the in-value by its step, wrapping, bouncing or clamping at the ends of the range.
    void IncInVal();

    bool IsLinear() const { return mIsConstant; }
    double GetOutVal(double in) const;
    double GetOutVal() const { return GetOutVal(mInVal); }
    operator double() const { return GetOutVal(); }

    const std::string& GetCurveString() const { return mCurve; }

    double mOutMin = 0;
    double mOutMax = 1;
    double mInMin = 0;
    double mInMax = 1;
    double mInVal = 0;
    double mIncRate = 0;
    int mMode = MODE_CLAMP;
    bool mIsConstant = true;
    double mConstant = 0;
    std::string mCurve;
};

} // namespace Veze
