// The characters catalogue on headless Mesa: the generated catalogue with its strips and masks,
// small catalogues of our own for the reader's rules and errors, the cut-out of a strip through
// its mask, the lookups and the saved-game record.
#include "game/rules/CharacterMgr.h"

#include "framework/app/ImageLoading.h"
#include "framework/app/VezeAppBase.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "game/kit/ImageMgr.h"
#include "tests/support/ConfigFile.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include "tests/support/SourceRoot.h"

namespace Veze::Test
{
namespace
{

// Pixels as the decoder gives them: bytes R, G, B, A.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // Red ends up in the lowest byte, so Rgba(10, 20, 30, 255) is 0xFF1E140A. Each argument has to
    // lie in 0 to 255; a larger one would spill into the next channel.
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Undoes the packing of Rgba: each pixel is split lowest byte first, which gives R, G, B, A
// whatever the byte order of the machine. The caller passes w * h pixels; nothing here compares
// the count with the size.
void WriteRgbaPng(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels)
{
    PngSpec spec;
    spec.mWidth = w;
    spec.mHeight = h;
    for (uint32_t p : pixels)
        for (int shift = 0; shift < 32; shift += 8)
            spec.mPixels.push_back(static_cast<uint8_t>(p >> shift));
    WritePNG(path, spec);
}

// The application's image loader, without an application.
class FileImageMgr : public ImageMgr
{
public:
    Image* GetImage(const std::string& name, bool* wasCached, bool load) override
    {
        // The entry is taken by reference, so a loaded image goes straight into the map and the
        // next request for the name returns the same pointer. A name asked for with load off gets
        // a null entry, which a later request with load on still fills.
        MemoryImage*& entry = mImageMap[name];
        if (entry == nullptr && load)
            entry = GetImageFromFile(name, PixelFormat_Default);
        return entry;
    }
};

// Gives each test a bundle folder of its own and a manager without an application. The bundle path
// and the resource prefix are shared by the whole process, so SetUp saves them and TearDown puts
// them back.
class CharacterMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp at once, but TearDown still runs. mSavedBundle is then empty,
        // which TearDown takes as the sign that there is nothing to restore.
        if (!mContext.Create())
            GTEST_SKIP() << "no EGL surfaceless GLES 1.1 context";
        mSavedBundle = GetHostServices().mBundleDir;
        mSavedPrefix = VezeAppBase::mResPathPrefix;
        VezeAppBase::mResPathPrefix = "1024x768/";
        GetHostServices().mBundleDir = mBundle.Path() + "/";
        std::filesystem::create_directories(mBundle.Path() + "/characters/1024x768");
        mMgr = std::make_unique<CharacterMgr>(nullptr);
        // The loader is swapped before the first Load, so no image of the old one can be in use
        // when it is deleted.
        delete mMgr->mImageMgr;
        mMgr->mImageMgr = new FileImageMgr();
    }
    void TearDown() override
    {
        // The manager goes first, while the GL context and the test's paths are still in place.
        mMgr.reset();
        if (!mSavedBundle.has_value())
            return;
        GetHostServices().mBundleDir = *mSavedBundle;
        VezeAppBase::mResPathPrefix = mSavedPrefix;
    }

    std::string CharDir() const { return mBundle.Path() + "/characters/1024x768/"; }

    // A strip of FRAMES frames of 4 x 4 opaque pixels whose masks leave a 2 x 2 hole in each frame.
    void WriteStrip(const std::string& name, int frames, int maskHeight = -1)
    {
        const int h = 4 * frames;
        WriteRgbaPng(CharDir() + name + ".png", 4, h,
                     std::vector<uint32_t>(static_cast<size_t>(4 * h), Rgba(10, 20, 30, 255)));
        // A negative maskHeight means a mask as tall as the strip. WriteStrip("short", 2, 4) gives
        // an 8-row strip with a 4-row mask, the mismatch the error test needs.
        const int mh = maskHeight < 0 ? h : maskHeight;
        std::vector<uint32_t> mask(static_cast<size_t>(4 * mh), Rgba(0, 0, 0, 255));
        // The hole is rows and columns 1 and 2 of each frame, told apart by alpha 200 instead of
        // 255. In frame 1 it starts at index (4 + 1) * 4 + 1 = 21, which is row 5, column 1 of the
        // strip.
        for (int f = 0; f < mh / 4; ++f)
            for (int y = 1; y < 3; ++y)
                for (int x = 1; x < 3; ++x)
                    mask[static_cast<size_t>((f * 4 + y) * 4 + x)] = Rgba(0, 0, 0, 200);
        WriteRgbaPng(CharDir() + name + "mask.png", 4, mh, mask);
    }

    // Replaces characters.cfg and loads it. What Load prints is kept in mOutput, both for the
    // checks on error texts and to explain a failed size check.
    void Read(const std::wstring& text)
    {
        WriteConfigFile(CharDir() + "characters.cfg", text);
        testing::internal::CaptureStdout();
        mMgr->Load();
        mOutput = testing::internal::GetCapturedStdout();
    }

    // The fallback stands at 320, 40 itself, without the shift of 400, 70 that characters read
    // from a group get. The size is asserted first because element 0 is read next.
    void ExpectDefault()
    {
        ASSERT_EQ(mMgr->mCharacters.size(), 1u) << mOutput;
        const CharacterInfo& info = mMgr->mCharacters[0];
        EXPECT_EQ(info.mName, L"Name");
        EXPECT_EQ(info.mPowerupType, POWERUP_GUIDE);
        EXPECT_TRUE(info.mImages.empty());
        EXPECT_EQ(info.mPos[0], 320);
        EXPECT_EQ(info.mPos[1], 40);
    }

    HeadlessGLContext mContext;
    TempDir mBundle{"characters"};
    std::optional<std::string> mSavedBundle;
    std::string mSavedPrefix;
    std::unique_ptr<CharacterMgr> mMgr;
    std::string mOutput;
};

TEST_F(CharacterMgrTest, ReadsTheGeneratedCatalogueWithItsCutOuts)
{
    // Replaces the temporary folder chosen in SetUp; TearDown still restores the path from before
    // the test.
    GetHostServices().mBundleDir = Veze::Test::BundleDir() + "/";
    testing::internal::CaptureStdout();
    mMgr->Load();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("Character error"), std::string::npos) << output;
    ASSERT_EQ(mMgr->mCharacters.size(), 11u);
    EXPECT_EQ(mMgr->GetCharacterIdByName(L"drosk"), 0);
    EXPECT_EQ(mMgr->GetCharacterIdByName(L"PELKO"), 1);
    EXPECT_EQ(mMgr->GetCharacterInfo(1)->mPowerupType, POWERUP_MULTIBALL);
    for (const CharacterInfo& info : mMgr->mCharacters)
    {
        SCOPED_TRACE(WStringToString(info.mName));
        EXPECT_FALSE(info.mDesc.empty());
        EXPECT_FALSE(info.mTips.empty());
        EXPECT_NE(info.mEyeImage, nullptr);
        EXPECT_EQ(info.mEyeImage, info.mEyeImage2);
        // Without this an empty frame list would skip the loop below and pass unnoticed.
        ASSERT_FALSE(info.mImages.empty());
        for (const CharacterImage& frame : info.mImages)
        {
            EXPECT_NE(frame.mImage, nullptr);
            ASSERT_NE(frame.mCutoutImage, nullptr);
            ASSERT_NE(frame.mEyeArea, nullptr);
            EXPECT_GT(frame.mCutoutRect.mWidth, 0);
            EXPECT_GT(frame.mEyeAreaRect.mWidth, 0);
            // The eye centres lie inside their own frame.
            EXPECT_GE(frame.mEyePos[0].y, 0);
            // The upper bound holds only if y counts from the top of the frame. Counted from the
            // top of the strip, the eyes of later frames would fall beyond their own height.
            EXPECT_LT(frame.mEyePos[0].y, static_cast<float>(frame.mSrcRect.mHeight));
        }
    }
}

TEST_F(CharacterMgrTest, CutsTheFramesOutThroughTheMaskAndPremultiplies)
{
    ImageLib::Image src;
    src.mWidth = 3;
    src.mHeight = 1;
    src.mBits = {Rgba(200, 100, 50, 255), Rgba(200, 100, 50, 128), Rgba(200, 100, 50, 255)};
    ImageLib::Image mask = src;
    mask.mBits = {Rgba(0, 0, 0, 200), Rgba(0, 0, 0, 200), Rgba(0, 0, 0, 0)};
    ImageLib::Image dst = src;
    // The target starts with a colour of its own, so the last pixel shows that a masked-out pixel
    // is overwritten with zero and not just skipped.
    dst.mBits.assign(3, Rgba(1, 2, 3, 255));
    CutoutImageRectFromAlpha(src, mask, TRect<int>(0, 0, 3, 1), dst, 0, 0, 0, 0);
    // Alpha is 255 * 200 / 255 = 200, and each colour is scaled by it and rounded down: 200 * 200
    // / 255 = 156.
    EXPECT_EQ(dst.mBits[0], Rgba(156, 78, 39, 200));
    // Both alphas multiply: 128 * 200 / 255 = 100, and then red is 200 * 100 / 255 = 78.
    EXPECT_EQ(dst.mBits[1], Rgba(78, 39, 19, 100));
    EXPECT_EQ(dst.mBits[2], 0u);

    // Read through the catalogue: each frame's border is its mask's hole; each frame's texture
    // is the cut-out buffer after its own cut.
    WriteStrip("two", 2);
    Read(L"Character \"A\"\n{\n image: two, 2;\n}\n");
    ASSERT_EQ(mMgr->mCharacters.size(), 1u) << mOutput;
    const CharacterInfo& info = mMgr->mCharacters[0];
    ASSERT_EQ(info.mImages.size(), 2u);
    const CharacterImage& second = info.mImages[1];
    EXPECT_EQ(second.mSrcRect.mY, 4);
    EXPECT_EQ(second.mMaskBorder.mX, 1);
    // The border counts from the top of the strip, 4 + 1 = 5, while the offset below counts from
    // the top of the frame, 5 - 4 = 1.
    EXPECT_EQ(second.mMaskBorder.mY, 5);
    EXPECT_EQ(second.mMaskBorder.mWidth, 2);
    EXPECT_EQ(second.mMaskBorder.mHeight, 2);
    EXPECT_EQ(second.mCutoutOffset.mX, 1);
    EXPECT_EQ(second.mCutoutOffset.mY, 1);
    // Expanded by one pixel on each side: 4 x 4, so frame 1 sits 4 rows down in the buffer.
    EXPECT_EQ(second.mCutoutRect.mX, 1);
    EXPECT_EQ(second.mCutoutRect.mY, 5);
    EXPECT_EQ(second.mCutoutImage->GetWidth(), 4);
    EXPECT_EQ(second.mCutoutImage->GetHeight(), 8);
    EXPECT_NE(info.mImages[0].mCutoutImage, second.mCutoutImage);
}

TEST_F(CharacterMgrTest, FramesEyesPositionsAndDeletedFrames)
{
    WriteStrip("three", 3);
    WriteStrip("one", 1);
    Read(L"Character \"A\"\n{\n image: three, 3;\n"
         L" eyes: 100, 100, 200, 100;\n eyes: 100, 100, 200, 100;\n eyes: 100, 100, -1, 100;\n"
         L" eyes: 10, 20, 30, 40;\n charoff: 3, 4;\n tip: one;\n tip: two;\n tip: three;\n}\n"
         L"Character \"B\"\n{\n pos: 0, 0;\n image: one;\n image: three, 3;\n deleteframe: 4;\n deleteframe: "
         L"1;\n"
         L" Powerup: luckyspin;\n}\n");
    ASSERT_EQ(mMgr->mCharacters.size(), 2u) << mOutput;
    const CharacterInfo& a = mMgr->mCharacters[0];
    ASSERT_EQ(a.mImages.size(), 3u);
    const float scaled = static_cast<float>(100 * 0.63);
    EXPECT_FLOAT_EQ(a.mImages[0].mEyePos[0].y, scaled);
    // The eye is scaled first and then reduced by the frame's place in the strip: 63 - 4 = 59.
    // Scaling the difference instead would give 60.48.
    EXPECT_FLOAT_EQ(a.mImages[1].mEyePos[0].y, scaled - 4);
    EXPECT_FLOAT_EQ(a.mImages[1].mEyePos[1].x, static_cast<float>(200 * 0.63));
    // The fourth line overwrites the last frame unreduced, and charoff goes with it.
    EXPECT_FLOAT_EQ(a.mImages[2].mEyePos[0].x, static_cast<float>(10 * 0.63));
    EXPECT_FLOAT_EQ(a.mImages[2].mEyePos[1].y, static_cast<float>(40 * 0.63));
    EXPECT_EQ(a.mImages[2].mCharOffX, 3);
    EXPECT_EQ(a.mImages[2].mCharOffY, 4);
    EXPECT_EQ(a.mPos[0], 400);
    EXPECT_EQ(a.mPos[1], 70);

    const CharacterInfo& b = mMgr->mCharacters[1];
    EXPECT_EQ(b.mPos[0], 400);
    EXPECT_EQ(b.mPos[1], 70);
    EXPECT_EQ(b.mPowerupType, POWERUP_LUCKYSPIN);
    // Four frames; frame 4 does not exist, frame 1 (the strip's first) goes.
    ASSERT_EQ(b.mImages.size(), 3u);
    EXPECT_EQ(b.mImages[0].mSrcRect.mHeight, 4);
    EXPECT_EQ(b.mImages[1].mSrcRect.mY, 4);
    EXPECT_EQ(b.mImages[2].mSrcRect.mY, 8);

    // The tip number wraps round the list: 7 modulo 3 is 1, the second tip. A character without
    // tips or an id out of range gives an empty string.
    EXPECT_EQ(mMgr->GetCharacterTip(0, 7), L"two");
    EXPECT_EQ(mMgr->GetCharacterTip(1, 7), L"");
    EXPECT_EQ(mMgr->GetCharacterTip(5, 0), L"");
    EXPECT_EQ(mMgr->GetCharacterInfoSafe(-1), &mMgr->mCharacters[1]);
    EXPECT_EQ(mMgr->GetCharacterInfo(-1), nullptr);
    EXPECT_EQ(mMgr->GetCharacterInfo(2), nullptr);
    EXPECT_EQ(mMgr->GetCharacterIdByName(L"a"), 0);
    EXPECT_EQ(mMgr->GetCharacterIdByName(L"C"), -1);
    EXPECT_EQ(mMgr->GetCharacterName(9), L"");
}

TEST_F(CharacterMgrTest, DefaultsBeforeTheFirstGroupAreCopiedAndMovedTwice)
{
    Read(L"pos: 1, 2;\ntip: shared;\nCharacter \"A\"\n{\n}\nCharacter \"B\"\n{\n tip: own;\n}\n");
    ASSERT_EQ(mMgr->mCharacters.size(), 2u) << mOutput;
    // The shift of 400, 70 is applied to the shared default and again to the character: 1 + 400 +
    // 400 = 801 and 2 + 70 + 70 = 142.
    EXPECT_EQ(mMgr->mCharacters[1].mPos[0], 801);
    EXPECT_EQ(mMgr->mCharacters[1].mPos[1], 142);
    EXPECT_EQ(mMgr->mCharacters[1].mTips, (std::vector<std::wstring>{L"shared", L"own"}));
}

TEST_F(CharacterMgrTest, ErrorsGiveTheSingleDefaultCharacter)
{
    WriteStrip("good", 1);
    WriteStrip("short", 2, 4);
    // This image and its mask exist one folder up, so the error for "../outside" comes from the
    // path and not from a missing file.
    WriteRgbaPng(mBundle.Path() + "/characters/outside.png", 4, 4,
                 std::vector<uint32_t>(16, Rgba(1, 1, 1, 255)));
    WriteRgbaPng(mBundle.Path() + "/characters/outsidemask.png", 4, 4,
                 std::vector<uint32_t>(16, Rgba(1, 1, 1, 0)));
    struct Case
    {
        const wchar_t* mText;
        const char* mError;
    };
    const Case cases[] = {
        {L"Character \"\"\n{\n}\n", "Need name for character"},
        {L"Character \"A\"\n{\n image: missing;\n}\n", "Image not found: characters/1024x768/missing"},
        {L"Character \"A\"\n{\n image: short, 2;\n}\n", "Mask size must be the same as image size"},
        {L"Character \"A\"\n{\n image: good, 3;\n}\n", "Image height not divisble by number of frames"},
        {L"Character \"A\"\n{\n image: good, 0;\n}\n", "Invalid number of frames"},
        {L"Character \"A\"\n{\n eyes: 1, 2, 3, 4;\n}\n", "You need to specify an image first."},
        {L"Character \"A\"\n{\n Powerup: Laser;\n}\n", "Unknown powerup type"},
        {L"Character \"A\"\n{\n colour: red;\n}\n", "Unexpected Key"},
        {L"Stage \"A\"\n{\n}\n", "Unexpected Group"},
        {L"Character \"A\"\n{\n image: ../outside;\n}\n", "Image not found"},
        {L"Character \"A\"\n{\n eyeimage: nopupil;\n}\n", "Image not found"},
        {L"tip: no group;\n", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToString(c.mText));
        // Leaves an extra character behind, so the size check in ExpectDefault also proves that a
        // failed load drops the old list.
        mMgr->mCharacters.emplace_back();
        Read(c.mText);
        ExpectDefault();
        if (c.mError != nullptr)
        {
            EXPECT_EQ(mOutput.rfind("Character error: ", 0), 0u) << mOutput;
            EXPECT_NE(mOutput.find(c.mError), std::string::npos) << mOutput;
        }
    }
    // An unreadable file is an error as well.
    std::filesystem::remove(CharDir() + "characters.cfg");
    testing::internal::CaptureStdout();
    mMgr->Load();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Character error: "), std::string::npos);
    ExpectDefault();
}

TEST_F(CharacterMgrTest, SavedGameRecord)
{
    Read(L"Character \"A\"\n{\n}\nCharacter \"B\"\n{\n}\nCharacter \"C\"\n{\n}\n");
    ASSERT_EQ(mMgr->mCharacters.size(), 3u) << mOutput;
    // The three versions lie on both sides of the limits checked below: the blink times are stored
    // from 39 on and the eye from 48 on.
    for (int version : {38, 48, 86})
    {
        SCOPED_TRACE(version);
        mMgr->mCurCharacter = 2;
        mMgr->mPowerBlinkTime = 7;
        mMgr->mCountBlinkTime = 9;
        mMgr->mYinYangEye = true;
        DataWriter writer;
        writer.OpenMemory(64);
        DataSync out(writer);
        out.SetVersion(version);
        mMgr->SyncState(out);

        CharacterMgr loaded(nullptr);
        loaded.mCharacters = mMgr->mCharacters;
        // Values unlike the saved ones show that loading an old record resets what the record does
        // not hold.
        loaded.mPowerBlinkTime = 5;
        loaded.mTicks = 12;
        DataReader reader;
        reader.OpenMemory(writer.GetDataPtr(), writer.GetDataLen(), false);
        DataSync in(reader);
        in.SetVersion(version);
        loaded.SyncState(in);
        EXPECT_EQ(loaded.mCurCharacter, 2);
        EXPECT_EQ(loaded.mTicks, 0);
        EXPECT_EQ(loaded.mShownCount[1], -2);
        EXPECT_EQ(loaded.mPowerBlinkTime, version >= 39 ? 7 : 0);
        EXPECT_EQ(loaded.mCountBlinkTime, version >= 39 ? 9 : 0);
        EXPECT_EQ(loaded.mYinYangEye, version >= 48);
        EXPECT_EQ(loaded.mYinYangFade, version >= 48 ? 1.0f : 0.0f);
        if (version == 38)
        {
            // The oldest record is the current character alone, one 4-byte integer.
            EXPECT_EQ(writer.GetDataLen(), 4u);
        }
    }
}

} // namespace
} // namespace Veze::Test
