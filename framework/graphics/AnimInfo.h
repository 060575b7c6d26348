// How the cels of an image animate: the frame times, the order of cels and the kind of cycle.
#pragma once

#include <vector>

namespace Veze
{

class AnimInfo
{
public:
    enum
    {
        AnimType_None = 0,
        AnimType_Once = 1,
        AnimType_PingPong = 2,
        AnimType_Loop = 3,
    };

    AnimInfo() = default;
    AnimInfo(const AnimInfo&) = default;
    AnimInfo& operator=(const AnimInfo&) = default;

    // Grows the per-frame times with zeros to reach frame.
    void SetPerFrameDelay(int frame, int delay);
    void Compute(int numCels, int beginDelay, int endDelay);
    int GetPerFrameCel(int time) const;
    int GetCel(int time) const;

    int mAnimType = AnimType_None;
    int mFrameDelay = 1;
    int mNumCels = 1;
    std::vector<int> mPerFrameDelay;
    std::vector<int> mFrameMap;
    int mTotalAnimTime = 0;
};

} // namespace Veze
