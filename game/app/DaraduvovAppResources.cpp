// The resource groups of the pages: the large images of the main menu, the pickers, the board
// and the character choice are loaded and bound (atlases unpacked) when a page that shows them
// is built, and deleted when the last such page goes. A page sliding off still draws: its
// buttons hold the pictures they were built with, so a deletion asked for meanwhile waits until
// no page slides off. Before a group is deleted its handles are cleared.
#include "game/app/DaraduvovApp.h"

#include "framework/app/PictureReadAhead.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/WidgetMover.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace Veze
{
namespace
{

constexpr const char* kMainMenuCommon = "MainMenuCommon";
constexpr const char* kLevelSelect = "LevelSelect";
constexpr const char* kGame = "Game";
constexpr const char* kCharInGame = "CharInGame";
constexpr const char* kCharSelect = "CharSelect";
// The groups of the first edition's trophy room and the second's progress page.
constexpr const char* kTrophyRoom = "TrophyRoom";
constexpr const char* kTrophyRoomVovoze = "TrophyRoomVovoze";
constexpr const char* kHelp = "Help";

// The group of the main menu's look.
const char* MenuLookGroup(bool vovoze)
{
    return vovoze ? "MainMenuVovoze" : "MainMenuGorvel";
}

} // namespace

namespace
{

// Loads and binds GROUP unless it is loaded; each failure is reported and the work goes on.
void LoadGroup(DaraduvovApp& app, const char* group)
{
    // Wanted again before its deletion came: it stays.
    std::erase(app.mGroupsToDelete, group);
    ResourceManager* resources = app.mResourceManager.get();
    if (resources == nullptr || resources->IsGroupLoaded(group))
        return;
    if (!resources->LoadResources(group))
        app.ShowResourceError(false);
    if (!ExtractResourcesByName(resources, group, true))
        app.ShowResourceError(false);
}

// A page or a dialog is sliding off to be deleted: it draws until it has left.
bool PageLeaving(const DaraduvovApp& app)
{
    const WidgetMover* mover = app.mWidgetMover.get();
    if (mover != nullptr &&
        std::any_of(mover->mMovingWidgets.begin(), mover->mMovingWidgets.end(),
                    [](const MovingWidget& record) { return record.mRemoveWhenDone && record.mStepsLeft > 0; }))
        return true;
    if (app.mWidgetManager == nullptr)
        return false;
    const auto& widgets = app.mWidgetManager->mWidgets;
    return std::any_of(widgets.begin(), widgets.end(),
                       [](const Widget* widget)
                       {
                           const auto* dialog = dynamic_cast<const ZozuvaDialog*>(widget);
                           return dialog != nullptr && dialog->mScrollingOff && dialog->mDeleteWhenOff &&
                                  dialog->IsScrolling();
                       });
}

// GROUP is loaded, but only until the pages sliding off have gone.
bool DeletionWaits(const DaraduvovApp& app, const std::string& group)
{
    return std::find(app.mGroupsToDelete.begin(), app.mGroupsToDelete.end(), group) != app.mGroupsToDelete.end();
}

// Deletes GROUP when it is loaded; true when it did. While a page slides off, the deletion waits
// for DeleteGroupsOfLeftScreens.
bool DeleteGroup(DaraduvovApp& app, const char* group)
{
    ResourceManager* resources = app.mResourceManager.get();
    if (resources == nullptr || !resources->IsGroupLoaded(group))
        return false;
    if (PageLeaving(app))
    {
        if (!DeletionWaits(app, group))
            app.mGroupsToDelete.emplace_back(group);
        return false;
    }
    UnbindResourcesByName(group);
    resources->DeleteResources(group);
    return true;
}

// Releases what was read ahead of GROUP when no page has loaded it.
void ReleaseReadAhead(ResourceManager& resources, const std::string& group)
{
    if (resources.IsGroupLoaded(group))
        return;
    resources.SetGroupAsLoaded(group);
    resources.DeleteResources(group);
}

// Queues GROUPS for PrefetchStep, unless loaded or queued already.
void ReadGroupsAhead(DaraduvovApp& app, std::initializer_list<const char*> groups)
{
    ResourceManager* resources = app.mResourceManager.get();
    if (!app.mLoadResourcesOnDemand || resources == nullptr)
        return;
    for (const char* group : groups)
        if ((!resources->IsGroupLoaded(group) || DeletionWaits(app, group)) &&
            std::find(app.mPrefetchGroups.begin(), app.mPrefetchGroups.end(), group) ==
                app.mPrefetchGroups.end())
            app.mPrefetchGroups.emplace_back(group);
}

// Stops reading GROUPS ahead and releases what was read of those that no page loaded. A group
// still queued may have pictures on the worker: they go too (the next group's are read again).
void DropGroupsAhead(DaraduvovApp& app, std::initializer_list<const char*> groups)
{
    ResourceManager* resources = app.mResourceManager.get();
    for (const char* group : groups)
    {
        if (std::erase(app.mPrefetchGroups, group) > 0)
            app.mPictureReadAhead->Clear();
        if (resources != nullptr)
            ReleaseReadAhead(*resources, group);
    }
}

} // namespace

void DaraduvovApp::LoadMainMenuResources()
{
    LoadGroup(*this, kMainMenuCommon);
    LoadGroup(*this, MenuLookGroup(mVovozeSkin));
}

void DaraduvovApp::UnloadMainMenuResources()
{
    DeleteGroup(*this, kMainMenuCommon);
    DeleteGroup(*this, MenuLookGroup(mVovozeSkin));
    CleanSharedImages();
}

void DaraduvovApp::LoadQuickplayResources()
{
    LoadGroup(*this, kLevelSelect);
}

void DaraduvovApp::UnloadQuickplayResources()
{
    // The challenge picker shows the same thumbnails.
    if (mTrophyScreen != nullptr)
        return;
    if (DeleteGroup(*this, kLevelSelect))
        CleanSharedImages();
}

void DaraduvovApp::LoadGameResources()
{
    LoadGroup(*this, kGame);
    LoadGroup(*this, kCharInGame);
}

void DaraduvovApp::UnloadGameResources()
{
    DeleteGroup(*this, kGame);
    // The story page shows the characters too.
    if (mStoryScreen == nullptr)
        DeleteGroup(*this, kCharInGame);
    CleanSharedImages();
}

void DaraduvovApp::PrefetchAdventureResources()
{
    if (!mLoadResourcesOnDemand)
        return;
    ReleasePrefetchedSkin();
    mPrefetchGroups.clear();
    if (mCurPlayer != nullptr && mCurPlayer->GetmNeedShowStory())
        mPrefetchGroups.emplace_back(kCharSelect);
    mPrefetchGroups.emplace_back(kCharInGame);
    mPrefetchGroups.emplace_back(kGame);
    // Either edition's board may follow the choice.
    if (mCurPlayer != nullptr)
        for (int pack = 0; pack < 2; ++pack)
            ReadSkinAhead(Board::EditionCharacter(*mCurPlayer, pack));
}

void DaraduvovApp::ReadSkinAhead(int character)
{
    ResourceManager* resources = mResourceManager.get();
    if (!mLoadResourcesOnDemand || resources == nullptr || character == Board::kRandomCharacter)
        return;
    // The board wears the skin of the character its table takes the number for.
    if (mCharacterMgr != nullptr && !mCharacterMgr->mCharacters.empty())
        character = IntMod(character, static_cast<int>(mCharacterMgr->mCharacters.size()));
    std::string group = InterfaceMgr::SkinGroup(character);
    if (resources->IsGroupLoaded(group) ||
        std::find(mPrefetchSkins.begin(), mPrefetchSkins.end(), group) != mPrefetchSkins.end())
        return;
    mPrefetchSkins.push_back(group);
    mPrefetchGroups.push_back(std::move(group));
}

void DaraduvovApp::ReadBoardSkinAhead(const TrophyInfo* trophy, int challengeLevel)
{
    if (mCurPlayer != nullptr)
        ReadSkinAhead(Board::FirstCharacter(*mCurPlayer, mGameMode, mCurStage, trophy, challengeLevel));
}

void DaraduvovApp::PrefetchBoardPictures()
{
    if (!mLoadResourcesOnDemand)
        return;
    // The skin that the board's character wears, unless the board draws the character.
    if (mCurPlayer != nullptr)
        ReadSkinAhead(Board::AdventureCharacter(*mCurPlayer, 0, mCurStage));
    const LevelInfo* level = GetCurLevelInfo();
    if (level == nullptr)
        return;
    const std::string picture = GetLevelBackgroundPicture(GetLevelPath(level->mLevelName));
    if (picture.empty())
        return;
    // The path and format that the level's load asks the image cache for.
    mPrefetchBackground = GetResourceDir() + picture;
    mPictureReadAhead->Start({PictureFile{mPrefetchBackground, PixelFormat_Default}});
}

void DaraduvovApp::PrefetchStep()
{
    ResourceManager* resources = mResourceManager.get();
    // The loading thread walks the groups with the same cursor until it is done.
    if (resources == nullptr || !mLoadingCompletedHandled)
        return;
    while (!mPrefetchGroups.empty())
    {
        const std::string& group = mPrefetchGroups.front();
        // Read again once the page that leaves with it has gone.
        if (DeletionWaits(*this, group))
            return;
        if (!resources->IsGroupLoaded(group))
        {
            // The worker decodes the pictures; a step only makes the texture of one of them.
            mPictureReadAhead->Start(resources->GetUnloadedImageFiles(group));
            if (!mPictureReadAhead->Done())
                return;
            // The cursor starts over each time; the records already read are passed over.
            resources->StartLoadResources(group);
            if (resources->LoadNextResource())
                return;
        }
        // Read whole, failed (the page's own load reports it) or loaded by its page.
        mPrefetchGroups.erase(mPrefetchGroups.begin());
    }
    if (mPrefetchBackground.empty() || !mPictureReadAhead->Done())
        return;
    // The board's level finds it in the image cache, which keeps it through the board's clearing
    // before the load.
    if (ImageMgr* images = GetImageMgr())
        images->ReadAhead(mPrefetchBackground);
    mPrefetchBackground.clear();
}

void DaraduvovApp::CancelPrefetch()
{
    mPrefetchGroups.clear();
    mPrefetchBackground.clear();
    mPictureReadAhead->Clear();
    ReleasePrefetchedSkin();
    ResourceManager* resources = mResourceManager.get();
    if (resources == nullptr)
        return;
    // Records read ahead of a group that no page loaded are released with the group.
    for (const char* group : {kCharSelect, kCharInGame, kGame, kTrophyRoom, kTrophyRoomVovoze})
        ReleaseReadAhead(*resources, group);
}

void DaraduvovApp::ReleasePrefetchedSkin()
{
    const std::vector<std::string> groups = std::exchange(mPrefetchSkins, {});
    ResourceManager* resources = mResourceManager.get();
    if (resources == nullptr)
        return;
    for (const std::string& group : groups)
    {
        if (resources->IsGroupLoaded(group))
            continue;
        // A board of another character: its pictures still to be decoded or made go too.
        std::erase(mPrefetchGroups, group);
        mPictureReadAhead->Clear();
        ReleaseReadAhead(*resources, group);
    }
}

void DaraduvovApp::ReadMainMenuAhead()
{
    ReadGroupsAhead(*this, {kMainMenuCommon, MenuLookGroup(mVovozeSkin)});
}

void DaraduvovApp::DropMainMenuAhead()
{
    DropGroupsAhead(*this, {kMainMenuCommon, MenuLookGroup(mVovozeSkin)});
}

void DaraduvovApp::ReadTrophyPagesAhead()
{
    ReadGroupsAhead(*this, {kTrophyRoom, kTrophyRoomVovoze});
}

void DaraduvovApp::DropTrophyPagesAhead()
{
    DropGroupsAhead(*this, {kTrophyRoom, kTrophyRoomVovoze});
}

void DaraduvovApp::ReadHelpAhead()
{
    ReadGroupsAhead(*this, {kHelp});
}

void DaraduvovApp::DropHelpAhead()
{
    DropGroupsAhead(*this, {kHelp});
}

void DaraduvovApp::OpenLevelScreenFromMenu()
{
    ResourceManager* resources = mResourceManager.get();
    if (!mLoadResourcesOnDemand || resources == nullptr || resources->IsGroupLoaded(kLevelSelect))
    {
        ShowLevelScreen(false, true, false);
        return;
    }
    // Tapped again while it waits: the pictures already read are passed over.
    mPictureReadAhead->Start(resources->GetUnloadedImageFiles(kLevelSelect));
    mLevelScreenWaiting = true;
}

void DaraduvovApp::OpenWaitingLevelScreen()
{
    if (!mLevelScreenWaiting || !mPictureReadAhead->Done())
        return;
    mLevelScreenWaiting = false;
    const bool dialogUp =
        std::any_of(mDialogList.begin(), mDialogList.end(), [](Dialog* dialog) { return dialog->IsModal(); });
    // The menu has gone, or a question stands over it: the thumbnails wait for no one.
    if (mMainMenu == nullptr || mWidgetMover->WillRemove(mMainMenu) || mLevelScreen != nullptr || dialogUp)
    {
        mPictureReadAhead->Clear();
        return;
    }
    ShowLevelScreen(false, true, false);
}

void DaraduvovApp::LoadCharSelectResources()
{
    LoadGroup(*this, kCharSelect);
}

void DaraduvovApp::UnloadCharSelectResources()
{
    DeleteGroup(*this, kCharSelect);
    CleanSharedImages();
}

void DaraduvovApp::DeleteGroupsOfLeftScreens()
{
    if (mGroupsToDelete.empty() || PageLeaving(*this))
        return;
    for (const std::string& group : std::exchange(mGroupsToDelete, {}))
        DeleteGroup(*this, group.c_str());
    CleanSharedImages();
}

} // namespace Veze
