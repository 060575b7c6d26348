// The pictures of levels, one alone or all on a sheet: each drawn by the game's own board on the
// headless host as its first aim waits.
#include "tools/content/LevelPicture.h"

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
#include "tools/levels/LevelPlan.h"
#include "tools/writers/ImageFileWriters.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Veze::Levels
{
namespace
{

// More ticks than any level's start takes: the background alone, then a zid a tick, then the
// interface settling.
constexpr int kLevelStartTicks = 2000;
// Ticks of the first turn before the picture: the launcher's ball loaded and the guide drawn.
constexpr int kAimingTicks = 100;
// The cell of a level on the sheet of levels: the picture at about a third of its size.
constexpr int kSheetCell = 336;

// The level's start as the game plays it once the level has loaded: its zids appear one by one
// and flash as they come (the goal pegs among them, as the load drew them), the interface settles,
// and the first turn waits for the aim.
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

// An opaque picture of WIDTH x HEIGHT at half its size, each pixel the mean of four: the sheet
// shows the levels smaller still, and 119 whole pictures would take hundreds of megabytes.
std::vector<uint32_t> HalfSize(const std::vector<uint32_t>& pixels, int width, int height)
{
    std::vector<uint32_t> half(size_t(width / 2) * size_t(height / 2));
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x)
        {
            uint32_t mean = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
            {
                uint32_t sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum +=
                            pixels[size_t(2 * y + dy) * size_t(width) + size_t(2 * x + dx)] >> shift & 0xFF;
                mean |= (sum + 2) / 4 << shift;
            }
            half[size_t(y) * size_t(width / 2) + size_t(x)] = mean;
        }
    return half;
}

// The game's pictures on the headless host, set up once for any number of levels.
class LevelCamera
{
public:
    static constexpr int kWidth = 1024, kHeight = 768;

    bool Open(const std::string& bundle, std::string* error)
    {
        // The framework draws the landscape screen turned into a portrait frame, as on the device.
        if (!mContext.Create())
        {
            *error = "no headless GL context";
            return false;
        }
        mBundle = bundle;
        GetHostServices().mBundleDir = bundle;
        VezeAppBase::mResPathPrefix = Content::kResPrefix;
        gPhysicalDisplayHeight = kHeight;
        RegisterPhysicsClasses();
        mApp = std::make_unique<DaraduvovApp>();
        // The application picks its layout from the display; the picture keeps the whole board.
        SetScreenSize(kWidth, kHeight);
        SetWorldRotation(90);
        InitGraphics();
        mApp->mResourceManager->ReadAllMaps();
        for (const char* group : {"Game", "IP", "Dialog"})
            if (!mApp->mResourceManager->LoadResources(group) ||
                !ExtractResourcesByName(mApp->mResourceManager.get(), group, true))
            {
                *error = std::string("cannot load the pictures of ") + group;
                return false;
            }
        return true;
    }

    // The level NAME drawn as its first aim waits, kWidth x kHeight pixels row by row from the
    // top, each the bytes red, green, blue, alpha (opaque).
    bool Draw(const std::string& name, std::vector<uint32_t>* pixels, std::string* error)
    {
        bool drawn = false;
        {
            WidgetManager manager(nullptr);
            Board board(BoardRoles::Of(*mApp));
            board.Resize(0, 0, kWidth, kHeight);
            manager.AddWidget(&board);
            // Seeded before the load, as the level check seeds its first play: the rules draw the
            // goal pegs as the level loads, so the picture shows the board that play meets.
            gCommonMTRand.SRand(1);
            if (board.LoadLevel(mBundle + "levels/" + name + ".dat"))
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
            mContext.ReadPixels(mContext.MainFrameBuffer(), 0, 0, frameWidth, frameHeight);
        pixels->resize(size_t(kWidth) * kHeight);
        // Landscape (x, y) is portrait (767 - y, x); the frame's rows run from the bottom up.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                (*pixels)[size_t(y) * kWidth + x] =
                    frame[size_t(frameHeight - 1 - x) * frameWidth + size_t(frameWidth - 1 - y)] |
                    0xFF000000u;
        return true;
    }

private:
    HeadlessGLContext mContext;
    std::string mBundle;
    std::unique_ptr<DaraduvovApp> mApp;
};

} // namespace

bool DrawLevelPicture(const std::string& bundle, const std::string& name, const std::string& pngPath,
                      std::string* error)
{
    LevelCamera camera;
    std::vector<uint32_t> pixels;
    if (!camera.Open(bundle, error) || !camera.Draw(name, &pixels, error))
        return false;
    PngSpec png;
    png.mWidth = LevelCamera::kWidth;
    png.mHeight = LevelCamera::kHeight;
    png.mPixels.resize(pixels.size() * 4);
    std::memcpy(png.mPixels.data(), pixels.data(), png.mPixels.size());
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

bool DrawLevelSheet(const std::string& bundle, const std::string& sheetPath, std::string* error)
{
    LevelCamera camera;
    if (!camera.Open(bundle, error))
        return false;
    std::vector<Content::SheetEntry> entries;
    for (const LevelPlan& plan : AllLevelPlans())
    {
        std::vector<uint32_t> pixels;
        if (!camera.Draw(plan.mName, &pixels, error))
            return false;
        Content::SheetEntry entry;
        entry.mId = plan.mDisplayName;
        entry.mWidth = LevelCamera::kWidth / 2;
        entry.mHeight = LevelCamera::kHeight / 2;
        entry.mPixels = HalfSize(pixels, LevelCamera::kWidth, LevelCamera::kHeight);
        entries.push_back(std::move(entry));
    }
    // A stage a row, the hidden levels in the last.
    if (!Content::WriteContactSheet(entries, sheetPath, kSheetCell, kLevelsPerStage))
    {
        *error = "cannot write " + sheetPath;
        return false;
    }
    return true;
}

} // namespace Veze::Levels
