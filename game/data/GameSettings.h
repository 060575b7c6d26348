// The settings of a run that the pages, dialogs and rules read: how resources load, the evening
// skin, the story's all-aced ending, where help was opened from, the fever music's volume, and the
// replay numbering and file name. The application holds one and hands it out by reference.
#pragma once

#include <string>

namespace Veze
{

struct GameSettings
{
    bool mLoadResourcesOnDemand = true;
    bool mVovozeSkin = false;
    bool mShowAllAcedStory = false;
    bool mHelpFromBoard = false;
    double mFeverVolume = 0.85;
    // The number the next saved replay is offered under, and the replay file in play.
    int mNextReplayId = 1000;
    std::string mReplayFileName;
};

} // namespace Veze
