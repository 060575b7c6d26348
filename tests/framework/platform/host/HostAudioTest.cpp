// The audio device comes from the host the shell runs on: a headless run plays on the headless
// device and never opens the desktop's sound system, nor loads its library.
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/sound/AudioOutput.h"
#include "tests/framework/platform/ShellFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace Veze
{
namespace
{

class AudioApp : public Test::TestApp
{
public:
    using TestApp::TestApp;
    using VezeAppBase::GetAudioOutput;
};

AudioApp* gApp = nullptr;

class HostAudioTest : public Test::ShellFixture<AudioApp>
{
protected:
    HostAudioTest() : ShellFixture(gApp, AppEntryPoints{&Main, &Exit}) {}

    static void Main()
    {
        gApp = new AudioApp(sDir->File("preferences"));
        gApp->Init();
    }
    static void Exit()
    {
        delete gApp;
        gApp = nullptr;
    }

    static inline ::Veze::Test::TempDir* sDir = nullptr;
    ::Veze::Test::TempDir mDir{"hostaudio"};
    void SetUp() override { sDir = &mDir; }
};

TEST_F(HostAudioTest, AHeadlessRunPlaysOnTheHeadlessDevice)
{
    Start();
    std::shared_ptr<AudioOutput> output = mApp->GetAudioOutput();
    EXPECT_NE(dynamic_cast<HeadlessAudioDevice*>(&output->GetDevice()), nullptr);
    EXPECT_TRUE(output->Acquire());
    output->Release();
    // RTLD_NOLOAD finds the library only when something in the process has loaded it.
    EXPECT_EQ(dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(HostAudio, WithoutAShellTheDeviceIsHeadless)
{
    EXPECT_NE(dynamic_cast<HeadlessAudioDevice*>(CreateHostAudioDevice().get()), nullptr);
}

} // namespace
} // namespace Veze
