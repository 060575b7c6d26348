// The photo picker: the shell resigns the application while the host's chooser is up and makes it
// active again after its answer, reporting a rotation made meanwhile first; the picked file is
// read, turned upright by its orientation, cut and sized for each destination and stored as JPEG.
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/JpegWriter.h"
#include "framework/platform/GameViewController.h"
#include "framework/platform/PhotoPickerManager.h"
#include "tests/framework/platform/ShellFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// A photo whose every pixel tells where it lies: x in red, y in green.
PhotoImage CoordinatePhoto(int width, int height, int orientation = PHOTO_UP)
{
    PhotoImage photo;
    photo.mWidth = width;
    photo.mHeight = height;
    photo.mOrientation = orientation;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            photo.mBits.push_back(0xFF000000u | uint32_t(y) << 8 | uint32_t(x));
    return photo;
}

uint32_t Pixel(const ImageLib::Image& image, int x, int y)
{
    return image.mBits[size_t(y) * size_t(image.mWidth) + size_t(x)];
}

// Flat quadrants that survive JPEG: red top left, green top right, blue bottom left, white
// bottom right, as RGB rows.
std::vector<uint8_t> QuadrantRGB(int width, int height)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            if (!bottom)
                rgb.insert(rgb.end(), {uint8_t(right ? 0 : 255), uint8_t(right ? 255 : 0), 0});
            else
                rgb.insert(rgb.end(), {uint8_t(right ? 255 : 0), uint8_t(right ? 255 : 0), 255});
        }
    return rgb;
}

// Which quadrant colour a pixel shows, within JPEG's error: "red", "green", "blue", "white".
std::string ColourName(uint32_t pixel)
{
    const auto on = [pixel](int shift) { return ((pixel >> shift) & 0xFF) > 128; };
    if (on(0) && on(8) && on(16))
        return "white";
    if (on(0))
        return "red";
    if (on(8))
        return "green";
    return on(16) ? "blue" : "other";
}

// A JPEG file of the quadrants with an EXIF block giving the orientation (none for 0), its TIFF
// data little-endian or big-endian.
void WriteJpegWithExif(const std::string& path, int width, int height, int exif, bool bigEndian = false)
{
    std::vector<uint8_t> jpeg = EncodeJPEG(width, height, QuadrantRGB(width, height), 100);
    ASSERT_FALSE(jpeg.empty());
    if (exif != 0)
    {
        const auto b16 = [bigEndian](int v) -> std::vector<uint8_t>
        {
            return bigEndian ? std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)}
                             : std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)};
        };
        std::vector<uint8_t> tiff =
            bigEndian ? std::vector<uint8_t>{'M', 'M'} : std::vector<uint8_t>{'I', 'I'};
        const auto append = [&tiff](const std::vector<uint8_t>& bytes)
        { tiff.insert(tiff.end(), bytes.begin(), bytes.end()); };
        append(b16(42));
        append(bigEndian ? std::vector<uint8_t>{0, 0, 0, 8} : std::vector<uint8_t>{8, 0, 0, 0});
        // Two entries: an image width first, then the orientation.
        append(b16(2));
        append(b16(0x0100));
        append(b16(3));
        append(bigEndian ? std::vector<uint8_t>{0, 0, 0, 1} : std::vector<uint8_t>{1, 0, 0, 0});
        append(b16(width));
        append({0, 0});
        append(b16(0x0112));
        append(b16(3));
        append(bigEndian ? std::vector<uint8_t>{0, 0, 0, 1} : std::vector<uint8_t>{1, 0, 0, 0});
        append(b16(exif));
        append({0, 0});
        append({0, 0, 0, 0});
        std::vector<uint8_t> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
        segment.insert(segment.end(), tiff.begin(), tiff.end());
        segment[2] = uint8_t((segment.size() - 2) >> 8);
        segment[3] = uint8_t(segment.size() - 2);
        jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
}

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

    // The picker shown and answered with the file (empty: a cancel), and the answer heard. The
    // answer may also be given before the picker comes up, as a script does.
    void PickAndAnswer(const std::string& path, bool answerFirst = false)
    {
        mApp->mLog.clear();
        if (answerFirst)
            mHost.AnswerPicturePicker(path);
        mShell.showImagePicker();
        EXPECT_EQ(mHost.IsPicturePickerUp(), !answerFirst);
        EXPECT_FALSE(mShell.mIsAnimating);
        if (!answerFirst)
            mHost.AnswerPicturePicker(path);
        mShell.RunOnce();
        EXPECT_TRUE(mShell.mIsAnimating);
    }

    std::unique_ptr<ImageLib::Image> ReadStored(const std::string& name)
    {
        return std::unique_ptr<ImageLib::Image>(ImageLib::GetJPEGImage(mDir.File(name)));
    }

    Veze::Test::TempDir mDir{"picker"};
};

TEST_F(PhotoPickerTest, ACancelReportsARotationMadeWhileThePickerWasUpBeforeTheReturn)
{
    Start();
    mApp->mLog.clear();
    mShell.showImagePicker();
    // The display turns while the picker is up; the window's focus goes to the picker's window
    // and back, and a click lands on the game's window: the application hears none of it.
    mShell.mViewController->mToOrientation = UI_ORIENTATION_LANDSCAPE_RIGHT;
    mHost.PushEvent(HostEvent::ResignedActive);
    mHost.PushEvent(HostEvent::BecameActive);
    mHost.Tap(500, 400);
    mShell.RunOnce();
    EXPECT_EQ(mApp->mLog, (std::vector<std::string>{"LostFocus"})) << "the picker waits for its answer";
    EXPECT_FALSE(mShell.mIsAnimating);
    mHost.AnswerPicturePicker("");
    mShell.RunOnce();
    EXPECT_EQ(mApp->mLog,
              (std::vector<std::string>{"LostFocus", "Orientation 4", "GotFocus", "ImagePickerCancelled"}));
    EXPECT_TRUE(mShell.mIsAnimating);
}

TEST_F(PhotoPickerTest, APickedPhotoIsStoredUprightForEachDestinationThenThePickingEnds)
{
    Start();
    // 64 x 32 as stored, to be turned a quarter turn clockwise (EXIF 6): upright it stands
    // 32 x 64, blue top left, red top right, white bottom left, green bottom right.
    WriteJpegWithExif(mDir.File("photo.jpg"), 64, 32, 6);
    PhotoPickerManager& manager = PhotoPickerManager::GetManager();
    manager.mDestinations.push_back({mDir.File("wide"), 32, 16});
    manager.mDestinations.push_back({mDir.File("tall"), 16, 48});
    PickAndAnswer(mDir.File("photo.jpg"));
    EXPECT_EQ(mApp->mLog, (std::vector<std::string>{"LostFocus", "GotFocus", "ImagePickerDone"}));

    // The wide one: the photo's middle 32 x 16, which straddles the four quadrants.
    const auto wide = ReadStored("wide.jpg");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->mWidth, 32);
    EXPECT_EQ(wide->mHeight, 16);
    EXPECT_EQ(ColourName(Pixel(*wide, 2, 2)), "blue");
    EXPECT_EQ(ColourName(Pixel(*wide, 29, 2)), "red");
    EXPECT_EQ(ColourName(Pixel(*wide, 2, 13)), "white");
    EXPECT_EQ(ColourName(Pixel(*wide, 29, 13)), "green");
    // The tall one: 16 x 48 from the middle, unscaled.
    const auto tall = ReadStored("tall.jpg");
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->mWidth, 16);
    EXPECT_EQ(tall->mHeight, 48);
    EXPECT_EQ(ColourName(Pixel(*tall, 2, 2)), "blue");
    EXPECT_EQ(ColourName(Pixel(*tall, 13, 45)), "green");
    // Written whole: no temporary file was left beside them.
    for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
    {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "photo.jpg" || name == "wide.jpg" || name == "tall.jpg" ||
                    name.starts_with("prefs"))
            << name;
    }
}

TEST_F(PhotoPickerTest, AFileThatIsNotAPictureWritesNothingAndCountsAsACancel)
{
    Start();
    std::ofstream(mDir.File("notes.jpg")) << "not a picture at all\n";
    std::string error;
    EXPECT_EQ(ReadPickedPhoto(mDir.File("notes.jpg"), &error), nullptr);
    EXPECT_NE(error.find("is not a picture"), std::string::npos) << error;

    PhotoPickerManager::GetManager().mDestinations.push_back({mDir.File("avatar"), 16, 16});
    PickAndAnswer(mDir.File("notes.jpg"), true);
    EXPECT_EQ(mApp->mLog, (std::vector<std::string>{"LostFocus", "GotFocus", "ImagePickerCancelled"}));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("avatar.jpg")));
}

TEST_F(PhotoPickerTest, APhotoThatCannotBeMadeWritesNoFileAndThePickingStillEnds)
{
    Start();
    mApp->mLog.clear();
    PhotoPickerManager& manager = PhotoPickerManager::GetManager();
    manager.SelectionDone(nullptr, nullptr);
    const PhotoImage unknown = CoordinatePhoto(4, 4, 8);
    manager.mDestinations.push_back({mDir.File("avatar"), 100, 100});
    manager.mDestinations.push_back({mDir.File("thumb"), 32, 32});
    manager.SelectionDone(const_cast<PhotoImage*>(&unknown), nullptr);
    EXPECT_FALSE(std::filesystem::exists(mDir.File("avatar.jpg")));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("thumb.jpg")));
    manager.SelectionCancelled();
    EXPECT_EQ(mApp->mLog,
              (std::vector<std::string>{"ImagePickerDone", "ImagePickerDone", "ImagePickerCancelled"}));
}

// One orientation: its EXIF value, and which stored pixel (x, y of a 3 x 2 bitmap) lands in each
// corner of the upright picture, top left, top right, bottom left, bottom right.
struct OrientationCase
{
    int mOrientation;
    int mExif;
    int mCorners[4][2];
};

class PhotoOrientationTest : public testing::TestWithParam<OrientationCase>
{
};

TEST_P(PhotoOrientationTest, TheUprightPictureHasTheRightPixelInEachCorner)
{
    const OrientationCase& c = GetParam();
    const PhotoImage photo = CoordinatePhoto(3, 2, c.mOrientation);
    const bool quarterTurn = c.mOrientation == PHOTO_LEFT || c.mOrientation == PHOTO_RIGHT ||
                             c.mOrientation == PHOTO_LEFT_MIRRORED || c.mOrientation == PHOTO_RIGHT_MIRRORED;
    const int width = quarterTurn ? 2 : 3;
    const int height = quarterTurn ? 3 : 2;
    // A destination of the upright size: neither cut nor scaled.
    const auto upright = GetImageForDestination(photo, {"", width, height});
    ASSERT_NE(upright, nullptr);
    ASSERT_EQ(upright->mWidth, width);
    ASSERT_EQ(upright->mHeight, height);
    const int corners[4][2] = {{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Pixel(*upright, corners[i][0], corners[i][1]),
                  Pixel(photo, c.mCorners[i][0], c.mCorners[i][1]))
            << "corner " << i;
}

TEST_P(PhotoOrientationTest, AJpegsExifOrientationGivesThePhotosOrientation)
{
    const OrientationCase& c = GetParam();
    Veze::Test::TempDir dir("exif");
    for (const bool bigEndian : {false, true})
    {
        WriteJpegWithExif(dir.File("photo.jpg"), 16, 8, c.mExif, bigEndian);
        std::string error;
        const auto photo = ReadPickedPhoto(dir.File("photo.jpg"), &error);
        ASSERT_NE(photo, nullptr) << error;
        EXPECT_EQ(photo->mOrientation, c.mOrientation) << (bigEndian ? "big-endian" : "little-endian");
        EXPECT_EQ(photo->mWidth, 16);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllEight, PhotoOrientationTest,
    testing::Values(OrientationCase{PHOTO_UP, 1, {{0, 0}, {2, 0}, {0, 1}, {2, 1}}},
                    OrientationCase{PHOTO_DOWN, 3, {{2, 1}, {0, 1}, {2, 0}, {0, 0}}},
                    OrientationCase{PHOTO_LEFT, 8, {{2, 0}, {2, 1}, {0, 0}, {0, 1}}},
                    OrientationCase{PHOTO_RIGHT, 6, {{0, 1}, {0, 0}, {2, 1}, {2, 0}}},
                    OrientationCase{PHOTO_UP_MIRRORED, 2, {{2, 0}, {0, 0}, {2, 1}, {0, 1}}},
                    OrientationCase{PHOTO_DOWN_MIRRORED, 4, {{0, 1}, {2, 1}, {0, 0}, {2, 0}}},
                    OrientationCase{PHOTO_LEFT_MIRRORED, 5, {{0, 0}, {0, 1}, {2, 0}, {2, 1}}},
                    OrientationCase{PHOTO_RIGHT_MIRRORED, 7, {{2, 1}, {2, 0}, {0, 1}, {0, 0}}}));

TEST(PhotoDestinationTest, TheCutIsAtMostTheDestinationsSizeFromThePhotosCentre)
{
    // 160 x 120 for a square of 100: the middle 100 x 100, unscaled.
    const auto square = GetImageForDestination(CoordinatePhoto(160, 120), {"", 100, 100});
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->mWidth, 100);
    EXPECT_EQ(Pixel(*square, 0, 0), Pixel(CoordinatePhoto(160, 120), 30, 10));
    EXPECT_EQ(Pixel(*square, 99, 99), Pixel(CoordinatePhoto(160, 120), 129, 109));

    // Wide: 40 x 20 of the middle; tall: 20 x 40 of the middle.
    const PhotoImage photo = CoordinatePhoto(100, 80);
    const auto wide = GetImageForDestination(photo, {"", 40, 20});
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(Pixel(*wide, 0, 0), Pixel(photo, 30, 30));
    EXPECT_EQ(Pixel(*wide, 39, 19), Pixel(photo, 69, 49));
    const auto tall = GetImageForDestination(photo, {"", 20, 40});
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(Pixel(*tall, 0, 0), Pixel(photo, 40, 20));
    EXPECT_EQ(Pixel(*tall, 19, 39), Pixel(photo, 59, 59));

    // Wider than the photo in one side only: the cut keeps to the photo and is stretched.
    const auto stretched = GetImageForDestination(CoordinatePhoto(100, 20), {"", 50, 40});
    ASSERT_NE(stretched, nullptr);
    EXPECT_EQ(stretched->mWidth, 50);
    EXPECT_EQ(stretched->mHeight, 40);
    EXPECT_EQ(GetImageForDestination(photo, {"", 0, 10}), nullptr);
}

TEST(PhotoDestinationTest, APhotoSmallerThanItsDestinationIsEnlargedWhole)
{
    // 60 x 40 of four flat quadrants for 120 x 80: the whole photo at twice its size.
    PhotoImage photo;
    photo.mWidth = 60;
    photo.mHeight = 40;
    const std::vector<uint8_t> rgb = QuadrantRGB(60, 40);
    for (size_t i = 0; i < rgb.size(); i += 3)
        photo.mBits.push_back(0xFF000000u | uint32_t(rgb[i + 2]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i]);
    const auto big = GetImageForDestination(photo, {"", 120, 80});
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->mWidth, 120);
    EXPECT_EQ(big->mHeight, 80);
    EXPECT_EQ(Pixel(*big, 0, 0), Pixel(photo, 0, 0));
    EXPECT_EQ(Pixel(*big, 57, 37), Pixel(photo, 28, 18));
    EXPECT_EQ(Pixel(*big, 119, 0), Pixel(photo, 59, 0));
    EXPECT_EQ(Pixel(*big, 0, 79), Pixel(photo, 0, 39));
    EXPECT_EQ(Pixel(*big, 119, 79), Pixel(photo, 59, 39));

    // Already of the size: the image itself.
    auto same = std::make_unique<PhotoImage>(photo);
    const PhotoImage* before = same.get();
    EXPECT_EQ(ResizeImage(std::move(same), 60, 40).get(), before);
}

} // namespace
} // namespace Veze
