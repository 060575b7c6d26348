// Stand-in for the game's telemetry wrapper: the least the end of a level calls, until the
// telemetry wrapper lands. It remembers the last report so that it can be checked.
#pragma once

namespace Veze
{

class Board;

class DudezaMgr
{
public:
    static void BoardEndLogStats(Board*, int result)
    {
        ++mReports;
        mLastResult = result;
    }

    static inline int mReports = 0;
    static inline int mLastResult = 0;
};

} // namespace Veze
