// End to end on the headless host with the generated bundle: a page of thumbnails opens a details
// panel out of a tapped thumbnail and closes it again through "BACK"; a speech bubble composed
// from the bundle's pieces and stage font points its arrow at a spot. Frames are read back.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SpeechBubble.h"
#include "game/kit/ThumbnailDialog.h"
#include "game/kit/ZozuvaButton.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "tests/support/SourceRoot.h"

namespace Veze
{
namespace
{

using Test::Coords;
using Test::GameDriver;

// Pixels as read back, 0xAABBGGRR.
constexpr uint32_t kPage = 0xFF204010;
constexpr uint32_t kThumb = 0xFF00C8F0;
constexpr uint32_t kPanel = 0xFF321814;

// A resource group loaded (when the start did not) and bound with its atlases unpacked, as a page
// does; the unpacked sub-images are the binder's to free, so they go with the group's handles
// while the game still runs.
class UnpackedGroup
{
public:
    UnpackedGroup(GameDriver& game, const char* group) : mGroup(group)
    {
        ResourceManager* resources = game.App().mResourceManager.get();
        mLoaded = (resources->IsGroupLoaded(group) || resources->LoadResources(group)) &&
                  ExtractResourcesByName(resources, group, true);
    }
    ~UnpackedGroup()
    {
        // Unbinding deletes the sub-images that unpacking made.
        UnbindResourcesByName(mGroup);
    }
    UnpackedGroup(const UnpackedGroup&) = delete;
    UnpackedGroup& operator=(const UnpackedGroup&) = delete;
    bool mLoaded = false;

private:
    const char* mGroup;
};

// A page on the game's screen for the length of a test; taken off and deleted while the game runs.
template <typename Page> class OnScreen
{
public:
    explicit OnScreen(GameDriver& game) : mManager(game.App().mWidgetManager.get())
    {
        mPage.Resize(0, 0, 1024, 768);
        mManager->AddWidget(&mPage);
    }
    ~OnScreen() { mManager->RemoveWidget(&mPage); }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;
    Page* operator->() { return &mPage; }

private:
    WidgetManager* mManager;
    Page mPage;
};

// A page that lists thumbnails and opens the details panel of the one tapped.
class ThumbPage : public Widget, public ThumbnailDialogListener
{
public:
    ThumbPage() : mPixels(size_t(kThumbW * kThumbH), kThumb)
    {
        mThumb = std::make_unique<DDImage>(PixelFormat_RGBA8888, kThumbW, kThumbH, mPixels.data());
    }

    void Draw(Graphics* g) override
    {
        g->SetColor(Color(0x10, 0x40, 0x20));
        g->FillRect(0, 0, mWidth, mHeight);
        for (const TRect<int>& r : mRects)
            g->DrawImage(mThumb.get(), r.mX, r.mY);
    }
    void MouseDown(int x, int y, int button, int clickCount) override
    {
        for (size_t i = 0; i < mRects.size(); ++i)
            if (mRects[i].Contains(x, y) && mDialog == nullptr)
                Open(i);
    }
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override
    {
        *image = mThumb.get();
        *rect = mRects[mSelected];
    }
    void Closed() override
    {
        gVezeAppBase->mWidgetManager->RemoveWidget(mDialog);
        gVezeAppBase->SafeDeleteWidget(mDialog);
        mDialog = nullptr;
        ++mCloses;
    }

    static constexpr int kThumbW = 200;
    static constexpr int kThumbH = 150;
    std::vector<uint32_t> mPixels;
    std::unique_ptr<DDImage> mThumb;
    std::vector<TRect<int>> mRects{{100, 100, kThumbW, kThumbH}, {100, 400, kThumbW, kThumbH}};
    size_t mSelected = 0;
    ThumbnailDialog* mDialog = nullptr;
    int mCloses = 0;

private:
    void Open(size_t index)
    {
        mSelected = index;
        mDialog = new ThumbnailDialog(gVezeAppBase, 39, this);
        mDialog->Resize(0, 0, mWidth, mHeight);
        mDialog->SetCaption(L"Stage 1");
        gVezeAppBase->mWidgetManager->AddWidget(mDialog);
        mDialog->Show();
    }
};

class ThumbnailBubbleEndToEndTest : public testing::Test
{
protected:
    void StartAndLoad(GameDriver& game)
    {
        ASSERT_TRUE(game.Start()) << "no headless display";
        game.WaitForLoadingThread();
        ASSERT_TRUE(game.RunUntil([&] { return game.App().GetLoadingThreadProgress() >= 1.0; }, 5));
        game.Ticks(1);
        // These pages stand alone: the loading screen, and the certificate that a fresh home's
        // missing player brings up, go.
        game.App().KillDialog(DialogId::kCreateUser);
        game.App().CleanupScreens(true, true);
        game.Ticks(1);
    }

    Veze::Test::GameDriverOptions Options() const
    {
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle;
        options.mHome = mHome.Path();
        return options;
    }

    Veze::Test::TempDir mHome{"e2e-home"};
    // The generated bundle: its pieces are atlas sub-images and its fonts are real.
    std::string mBundle = Veze::Test::BundleDir();
};

TEST_F(ThumbnailBubbleEndToEndTest, ATappedThumbnailFlipsOpenIntoThePanelAndBackOnBack)
{
    GameDriver game(Options());
    StartAndLoad(game);
    UnpackedGroup dialogs(game, "Dialog");
    UnpackedGroup levels(game, "LevelSelect");
    ASSERT_TRUE(dialogs.mLoaded && levels.mLoaded);
    ASSERT_NE(IMAGE_MM_BUTTON_BLUE, nullptr);
    OnScreen<ThumbPage> page(game);
    game.Frame();
    EXPECT_EQ(game.Pixel(Coords::Landscape, 200, 175), kThumb);

    game.Tap(Coords::Landscape, 200, 175);
    ASSERT_NE(page->mDialog, nullptr);
    ThumbnailDialog* dialog = page->mDialog;
    EXPECT_EQ(dialog->mPicture->mPixelFormat, PixelFormat_RGBA8888);
    // Tick 0 and the first tick: the card has barely turned and moved off the thumbnail.
    game.Frame();
    EXPECT_EQ(game.Pixel(Coords::Landscape, 200, 175), kThumb);
    game.Ticks(1);
    EXPECT_EQ(game.Pixel(Coords::Landscape, 200, 175), kThumb);
    // "BACK" is hidden while the panel opens: a tap on its place does nothing.
    const ZozuvaButton* back = dialog->mBackButton;
    game.Tap(Coords::Landscape, back->mX + back->mWidth / 2, back->mY + back->mHeight / 2);
    EXPECT_EQ(dialog->mFlipper.mDirection, ImageFlipper::FLIP_FORWARD);
    game.Ticks(24);
    EXPECT_FALSE(dialog->IsAnimating());
    const TRect<int>& frame = dialog->mFrameRect;
    // The middle of the panel, clear of the frame's lines, the caption and the buttons.
    EXPECT_EQ(game.Pixel(Coords::Landscape, frame.mX + frame.mWidth / 2, frame.mY + frame.mHeight / 2),
              kPanel);
    ASSERT_TRUE(dialog->mBackButton->mVisible);

    game.Tap(Coords::Landscape, back->mX + back->mWidth / 2, back->mY + back->mHeight / 2);
    EXPECT_TRUE(dialog->IsAnimating());
    game.Ticks(25);
    EXPECT_EQ(page->mCloses, 1);
    EXPECT_EQ(page->mDialog, nullptr);
    game.Ticks(1);
    EXPECT_EQ(game.Pixel(Coords::Landscape, 200, 175), kThumb);
    EXPECT_EQ(game.Pixel(Coords::Landscape, 700, 384), kPage);
}

// A bubble drawn over the page at full scale once shown.
class BubblePage : public Widget
{
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(0x10, 0x40, 0x20));
        g->FillRect(0, 0, mWidth, mHeight);
        mBubble.Draw(g, 0, 0);
    }
    void Update() override
    {
        mBubble.Update();
        MarkDirty();
    }
    SpeechBubble mBubble;
};

TEST_F(ThumbnailBubbleEndToEndTest, ABubbleOfTheBundlesPiecesPointsItsArrowAtTheSpot)
{
    GameDriver game(Options());
    StartAndLoad(game);
    UnpackedGroup trophies(game, "TrophyRoomVovoze");
    ASSERT_TRUE(trophies.mLoaded);
    ASSERT_NE(FONT_STAGE, nullptr);

    OnScreen<BubblePage> page(game);
    SpeechBubble& bubble = page->mBubble;
    bubble.SetText(L"Well played!", *FONT_STAGE, Color(0, 0, 0));
    // The bottom arrow's piece has its tip in the middle of its lower edge.
    const int tipX = 400;
    const int tipY = 500;
    const int half = IMAGE_TR_VOVOZE_SPEECH_BP->GetWidth() / 2;
    bubble.Move(tipX - half, tipY, SpeechBubble::ARROW_BOTTOM_LEFT, 0, 0);
    bubble.Show(0);
    game.Ticks(20);
    ASSERT_EQ(bubble.GetState(), SpeechBubble::STATE_SHOWN);
    EXPECT_EQ(double(bubble.mShowScale), 1.0) << "drawn at full scale";
    ASSERT_NE(bubble.mImage, nullptr);
    EXPECT_EQ(bubble.mImage->mPixelFormat, PixelFormat_RGBA8888);
    // The tip's last pixel row lies just above the spot; the spot itself and beyond are the page.
    EXPECT_NE(game.Pixel(Coords::Landscape, tipX, tipY - 2), kPage);
    EXPECT_EQ(game.Pixel(Coords::Landscape, tipX, tipY - 10), 0xFFFFFFFFu) << "inside the white arrow";
    EXPECT_EQ(game.Pixel(Coords::Landscape, tipX, tipY + 1), kPage);
    EXPECT_EQ(game.Pixel(Coords::Landscape, tipX - half - 3, tipY - 2), kPage) << "the tip is narrow";
}

} // namespace
} // namespace Veze
