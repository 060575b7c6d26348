// The level picture.
#include "tools/levels/LevelPicture.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "framework/resources/ResourceManager.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/PhysObj.h"
#include "game/board/PhysicsClasses.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceBinding.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"
#include "tools/content/Bundle.h"
#include "tools/writers/ImageFileWriters.h"

#include <cstring>
#include <memory>

namespace Veze::Levels
{
namespace
{

// More ticks than any level's start takes: the background alone, then a zid a tick, then the
// balls settling in their tube.
constexpr int kLevelStartTicks = 2000;
// Ticks of the first turn before the picture: the launcher's ball loaded and the guide drawn.
constexpr int kAimingTicks = 100;

// The level's start as the game plays it once the level has loaded: its zids appear one by one
// and flash as they come (the goal pegs among them, as the load drew them), the balls fill their
// tube, and the first turn waits for the aim.
void PlayLevelStart(Board& board)
{
    LogicMgr& logic = *board.mLogicMgr;
    for (int tick = 0; tick < kLevelStartTicks && logic.mState != LOGIC_AIMING; ++tick)
        board.Update();
    // A level start that never ends (none should) is ended as a player's tap ends it.
    if (logic.mState != LOGIC_AIMING)
    {
        logic.SpeedTransition();
        logic.BeginTurn(false);
    }
    for (int tick = 0; tick < kAimingTicks; ++tick)
        board.Update();
}

} // namespace

bool DrawLevelPicture(const std::string& bundle, const std::string& name, const std::string& pngPath,
                      std::string* error)
{
    constexpr int kWidth = 1024, kHeight = 768;
    HeadlessGLContext context;
    // The framework draws the landscape screen turned into a portrait frame, as on the device.
    if (!context.Create())
    {
        *error = "no headless GL context";
        return false;
    }
    GetHostServices().mBundleDir = bundle;
    VezeAppBase::mResPathPrefix = Content::kResPrefix;
    gPhysicalDisplayHeight = kHeight;
    RegisterPhysicsClasses();

    DaraduvovApp app;
    // The application picks its layout from the display; the picture keeps the whole board.
    SetScreenSize(kWidth, kHeight);
    SetWorldRotation(90);
    InitGraphics();
    app.mResourceManager->ReadAllMaps();
    for (const char* group : {"Game", "IP", "Dialog"})
        if (!app.mResourceManager->LoadResources(group) ||
            !ExtractResourcesByName(app.mResourceManager.get(), group, true))
        {
            *error = std::string("cannot load the pictures of ") + group;
            return false;
        }

    bool drawn = false;
    {
        WidgetManager manager(nullptr);
        Board board(BoardRoles::Of(app));
        board.Resize(0, 0, kWidth, kHeight);
        manager.AddWidget(&board);
        // Seeded before the load, as the level check seeds its first play: the rules draw the goal
        // pegs as the level loads, so the picture shows the board that play meets.
        gCommonMTRand.SRand(1);
        if (board.LoadLevel(bundle + "levels/" + name + ".dat"))
        {
            PlayLevelStart(board);
            BeginFrame();
            Graphics screen;
            manager.DrawWidgetsTo(&screen);
            EndFrame();
            SwitchToMainContext();
            drawn = true;
        }
        else
        {
            *error = "cannot load the level " + name;
        }
        manager.RemoveWidget(&board);
    }
    if (!drawn)
        return false;

    const int frameWidth = HeadlessGLContext::kMainWidth, frameHeight = HeadlessGLContext::kMainHeight;
    const std::vector<uint32_t> frame =
        context.ReadPixels(context.MainFrameBuffer(), 0, 0, frameWidth, frameHeight);
    PngSpec png;
    png.mWidth = kWidth;
    png.mHeight = kHeight;
    png.mPixels.resize(size_t(kWidth) * kHeight * 4);
    // Landscape (x, y) is portrait (767 - y, x); the frame's rows run from the bottom up.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t pixel =
                frame[size_t(frameHeight - 1 - x) * frameWidth + size_t(frameWidth - 1 - y)];
            std::memcpy(png.mPixels.data() + (size_t(y) * kWidth + x) * 4, &pixel, 4);
        }
    for (size_t i = 3; i < png.mPixels.size(); i += 4)
        png.mPixels[i] = 255;
    try
    {
        WritePNG(pngPath, png);
    }
    catch (const std::exception& e)
    {
        *error = e.what();
        return false;
    }
    return true;
}

} // namespace Veze::Levels
