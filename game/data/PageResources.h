// The role of the application that loads the pages' resource groups: each is loaded and bound
// only while a page that shows it exists.
#pragma once

namespace Veze
{

class TrophyInfo;

class PageResources
{
public:
    virtual void LoadMainMenuResources() = 0;
    virtual void UnloadMainMenuResources() = 0;
    virtual void LoadQuickplayResources() = 0;
    virtual void UnloadQuickplayResources() = 0;
    virtual void LoadGameResources() = 0;
    virtual void UnloadGameResources() = 0;
    virtual void LoadCharSelectResources() = 0;
    virtual void UnloadCharSelectResources() = 0;
    // Reads ahead the interface skin that the next board of the mode in play starts with (a
    // challenge's from TROPHY's level CHALLENGELEVEL), so that the tap that starts it finds it read.
    virtual void ReadBoardSkinAhead(const TrophyInfo* trophy, int challengeLevel) {}

protected:
    ~PageResources() = default;
};

} // namespace Veze
