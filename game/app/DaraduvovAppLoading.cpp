// The loading thread's work: the remaining resource groups, one resource at a time so that the
// loading screen shows progress, each group bound to the game's handles, then the fever stars;
// and the step after it on the main thread, which reads the content-update properties.
#include "game/app/DaraduvovApp.h"

#include "framework/app/AppPropertyTables.h"
#include "framework/data/PropertiesParser.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/resources/ResourceManager.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtil.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"

#include <string>
#include <vector>

namespace Veze
{
namespace
{

// The groups of the loading thread in loading order; index 5 is the main menu of the edition.
constexpr int kMainMenuGroupIndex = 5;
// Groups before this index are loaded by the screens that need them when loading on demand.
constexpr int kFirstOnDemandSkippedIndex = 4;

std::vector<std::string> LoadingGroups(bool vovozeSkin)
{
    std::vector<std::string> groups = {"Game", "LevelSelect", "CharSelect",     "CharInGame",    "Dialog",
                                       "",     "Fever",       "MainMenuCommon", "LoadingThread", "Character"};
    groups[kMainMenuGroupIndex] = vovozeSkin ? "MainMenuVovoze" : "MainMenuGorvel";
    return groups;
}

} // namespace

void DaraduvovApp::LoadingThreadProc()
{
    const std::vector<std::string> groups = LoadingGroups(mVovozeSkin);
    const size_t first = mLoadResourcesOnDemand ? kFirstOnDemandSkippedIndex : 0;
    mLoadingTaskCount = 0;
    for (size_t i = first; i < groups.size(); ++i)
        mLoadingTaskCount += mResourceManager->GetNumResources(groups[i]);
    for (size_t i = first; i < groups.size(); ++i)
    {
        if (!LoadThreadGroup(groups[i]))
            return;
    }
    MakeFeverStars();
    GetResourceData();
    // Content staged by an earlier run's update check goes live before anything reads it.
    if (mContentUpdateDriver)
        mContentUpdateDriver->ApplyUpdates();
}

bool DaraduvovApp::LoadThreadGroup(const std::string& group)
{
    mResourceManager->StartLoadResources(group);
    while (mResourceManager->LoadNextResource() && !mShutdown)
        ++mLoadingTasksDone;
    if (mShutdown)
        return false;
    if (mResourceManager->HadError())
    {
        ShowResourceError(false);
        mLoadingFailed = true;
        return false;
    }
    mResourceManager->SetGroupAsLoaded(group);
    if (!ExtractResourcesByName(mResourceManager.get(), group.c_str(), false))
    {
        ShowResourceError(false);
        mLoadingFailed = true;
        return false;
    }
    return true;
}

static_assert(DaraduvovApp::kFirstFeverStarId == IMAGE_FEVERSTAR00_ID &&
              DaraduvovApp::kFirstFeverStarId + DaraduvovApp::kNumFeverStars - 1 == IMAGE_FEVERSTAR11_ID);

void DaraduvovApp::MakeFeverStars()
{
    for (int i = 0; i < kNumFeverStars; ++i)
        mFeverStars[i] = GetImageById(kFirstFeverStarId + i);
}

void DaraduvovApp::LoadingThreadCompleted()
{
    AppPropertyTables tables(this);
    PropertiesParser parser(&tables);
    if (!parser.ParsePropertiesFile(GetResourceDir() + "properties/content.xml"))
    {
        Log(LogLevel::Error, "game",
            "Content Update: Failed to parse properties file: " + WStringToString(parser.GetErrorText()));
        return;
    }
    const std::string sitePrefix = WStringToString(GetString("ContentUpdateSitePrefix"));
    if (sitePrefix.empty())
    {
        Log(LogLevel::Debug, "game", "Content Update: no update site is named (ContentUpdateSitePrefix)");
        return;
    }
    Log(LogLevel::Debug, "game", "Content Update: URL=" + sitePrefix);
    if (!mContentUpdateDriver)
        return;
    const std::string version = WStringToString(GetString("ContentCurrentVersion"));
    if (!version.empty())
        mContentUpdateDriver->SetContentVersion(version);
    mContentUpdateDriver->CheckForUpdates(sitePrefix, mProductName, "en-us");
}

} // namespace Veze
