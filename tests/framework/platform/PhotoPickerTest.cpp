// The photo picker on a host without a photo library: the shell's picker resigns the application,
// answers that the picking was cancelled and makes it active again, reporting a rotation made
// meanwhile first; the manager writes no file for a photo it cannot make and still reports.
#include "framework/platform/GameViewController.h"
#include "framework/platform/PhotoPickerManager.h"
#include "tests/framework/platform/ShellFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

class PickerApp : public Veze::Test::TestApp
{
public:
    using TestApp::TestApp;
    void GotFocus() override { mLog.push_back("GotFocus"); }
    void LostFocus() override { mLog.push_back("LostFocus"); }
    void InterfaceOrientationChanged(UI_ORIENTATION orientation) override
    {
        mLog.push_back("Orientation " + std::to_string(orientation));
    }
    void ImagePickerDone() override { mLog.push_back("ImagePickerDone"); }
    void ImagePickerCancelled() override { mLog.push_back("ImagePickerCancelled"); }

    std::vector<std::string> mLog;
};

PickerApp* gPickerApp = nullptr;
std::string gPreferences;

class PhotoPickerTest : public Veze::Test::ShellFixture<PickerApp>
{
protected:
    PhotoPickerTest() : ShellFixture(gPickerApp, AppEntryPoints{&Main, &Exit})
    {
        gPreferences = mDir.File("prefs");
    }
    ~PhotoPickerTest() override { PhotoPickerManager::GetManager().mDestinations.clear(); }

    static void Main()
    {
        gPickerApp = new PickerApp(gPreferences);
        gPickerApp->Init();
    }
    static void Exit()
    {
        delete gPickerApp;
        gPickerApp = nullptr;
    }

    Veze::Test::TempDir mDir{"picker"};
};

TEST_F(PhotoPickerTest, TheShellsPickerCancelsAndReportsARotationBeforeTheReturn)
{
    Start();
    mApp->mLog.clear();
    mShell.showImagePicker();
    EXPECT_FALSE(mShell.mIsAnimating);
    // The display turns while the picker is up.
    mShell.mViewController->mToOrientation = UI_ORIENTATION_LANDSCAPE_RIGHT;
    mShell.RunOnce();
    EXPECT_EQ(mApp->mLog,
              (std::vector<std::string>{"LostFocus", "Orientation 4", "GotFocus", "ImagePickerCancelled"}));
    EXPECT_TRUE(mShell.mIsAnimating);
}

TEST_F(PhotoPickerTest, APhotoThatCannotBeMadeWritesNoFileAndThePickingStillEnds)
{
    Start();
    mApp->mLog.clear();
    PhotoPickerManager& manager = PhotoPickerManager::GetManager();
    manager.SelectionDone(nullptr, nullptr);
    manager.mDestinations.push_back({mDir.File("avatar"), 100, 100});
    manager.mDestinations.push_back({mDir.File("thumb"), 32, 32});
    manager.SelectionDone(nullptr, nullptr);
    EXPECT_FALSE(std::filesystem::exists(mDir.File("avatar.jpg")));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("thumb.jpg")));
    manager.SelectionCancelled();
    EXPECT_EQ(mApp->mLog,
              (std::vector<std::string>{"ImagePickerDone", "ImagePickerDone", "ImagePickerCancelled"}));
}

} // namespace
} // namespace Veze
