// Reads the characters catalogue: the groups and keys of "characters.cfg", and the portrait
// frames cut out of their strips through the masks while reading.
#include "framework/app/ImageLoading.h"
#include "framework/app/VezeAppBase.h"
#include "framework/data/ConfigParser.h"
#include "framework/data/ParserException.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/Log.h"
#include "framework/util/StringUtil.h"
#include "game/data/NameTables.h"
#include "game/kit/ImageMgr.h"
#include "game/rules/CharacterMgr.h"

#include <algorithm>
#include <cstdio>

namespace Veze
{

namespace
{

// Image names are plain file names inside the characters folder.
bool IsPlainImageName(const std::string& name)
{
    // Separators, the colon and the two dot names are refused, so joining the name behind the
    // characters folder cannot lead to another directory; a name like a/b fails here and ends up
    // reported like a missing image.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

// Takes the next value from the parser's value reader, so calls in a row read names in a row;
// ReadEyeImages relies on this for its second name.
std::string ReadImageName(ConfigParser& parser)
{
    std::string name;
    parser.GetValParser()->ReadString(name, true, true);
    return name;
}

// Pixels keep their alpha in the top eight bits, the layout that the masks, the cut-outs and the
// eye areas share.
uint8_t Alpha(uint32_t pixel)
{
    return static_cast<uint8_t>(pixel >> 24);
}

} // namespace

// Bounds the see-through part of a mask inside rect and returns it in coordinates of the whole
// image, not of rect. Rows are scanned from the top and only the first unbroken run of rows
// vertically counts: if rows 3 to 5 have such pixels, minY is 3, maxY is 5 and the height is 3.
// The rect must lie inside the image, as nothing here checks it.
TRect<int> FindAlphaBorder(ImageLib::Image& image, const TRect<int>& rect)
{
    int minX = rect.mWidth;
    int maxX = 0;
    int minY = rect.mHeight;
    int maxY = 0;
    bool inRun = false;
    for (int r = 0; r < rect.mHeight; ++r)
    {
        bool counted = false;
        const uint32_t* row =
            image.GetBits() + static_cast<size_t>(rect.mY + r) * static_cast<size_t>(image.mWidth);
        for (int c = 0; c < rect.mWidth; ++c)
        {
            // Full opacity is the background of a mask; even an alpha of 254 makes the pixel part
            // of the area.
            if (Alpha(row[rect.mX + c]) != 255)
            {
                counted = true;
                minX = std::min(minX, c);
                maxX = std::max(maxX, c);
            }
        }
        if (counted)
        {
            if (!inRun)
                minY = r;
            else
                maxY = r;
            inRun = true;
        }
        else if (inRun)
        {
            // The first solid row after the run ends the search, so a second opening further down
            // the same frame is not included.
            break;
        }
    }
    // A single row is its own last row.
    if (inRun && maxY < minY)
        maxY = minY;
    // With no pixel found, minX is still the full width and maxX is 0, which gives a width of 1 -
    // mWidth. That is below 1, and ReadImageItem tests for it to reject the mask.
    return TRect<int>(rect.mX + minX, rect.mY + minY, maxX - minX + 1, maxY - minY + 1);
}

// The returned image is allocated here and belongs to the caller. Rows are copied one at a time
// because the source rows are as long as the whole image while the copy's rows are only as long as
// rect.
ImageLib::Image* CopyImage(ImageLib::Image& image, const TRect<int>& rect)
{
    auto* copy = new ImageLib::Image();
    copy->mWidth = rect.mWidth;
    copy->mHeight = rect.mHeight;
    copy->mBits.resize(static_cast<size_t>(rect.mWidth) * static_cast<size_t>(rect.mHeight));
    for (int r = 0; r < rect.mHeight; ++r)
    {
        const uint32_t* from =
            image.GetBits() + static_cast<size_t>(rect.mY + r) * static_cast<size_t>(image.mWidth) + rect.mX;
        std::copy(from, from + rect.mWidth,
                  copy->GetBits() + static_cast<size_t>(r) * static_cast<size_t>(rect.mWidth));
    }
    return copy;
}

// Takes colour from src and opacity from mask, writes the result into dst, then multiplies the
// colour channels by alpha. The mask has its own start position, so it need not be read at the
// same place as src.
void CutoutImageRectFromAlpha(ImageLib::Image& src, ImageLib::Image& mask, const TRect<int>& rect,
                              ImageLib::Image& dst, int maskX, int maskY, int dstX, int dstY)
{
    const auto at = [](ImageLib::Image& image, int x, int y) -> uint32_t&
    {
        return image
            .GetBits()[static_cast<size_t>(y) * static_cast<size_t>(image.mWidth) + static_cast<size_t>(x)];
    };
    for (int r = 0; r < rect.mHeight; ++r)
    {
        for (int c = 0; c < rect.mWidth; ++c)
        {
            const uint32_t m = Alpha(at(mask, maskX + c, maskY + r));
            const uint32_t s = at(src, rect.mX + c, rect.mY + r);
            uint32_t& d = at(dst, dstX + c, dstY + r);
            const uint32_t sa = Alpha(s);
            // An opaque source pixel takes the mask's alpha directly, since 255 * 255 / 256 would
            // give 254 and lose full opacity. A half-transparent one is scaled: 128 under a mask
            // of 255 becomes 127. A fully transparent source under a non-zero mask leaves dst as
            // it was, so the caller must hand over a cleared buffer.
            if (m == 0)
                d = 0;
            else if (sa == 255)
                d = (s & 0x00FFFFFF) | (m << 24);
            else if (sa != 0)
                d = (s & 0x00FFFFFF) | ((sa * m / 256) << 24);
        }
    }
    // Turns straight alpha into premultiplied: a channel of 200 at alpha 128 becomes 200 * 128 /
    // 255 = 100.
    for (uint32_t& pixel : dst.mBits)
    {
        const uint32_t a = Alpha(pixel);
        const uint32_t r = (pixel & 0xFF) * a / 255;
        const uint32_t g = ((pixel >> 8) & 0xFF) * a / 255;
        const uint32_t b = ((pixel >> 16) & 0xFF) * a / 255;
        pixel = r | (g << 8) | (b << 16) | (a << 24);
    }
}

// Rebuilds the character list from the catalogue. Keys outside a group change the defaults, and
// each group starts as a copy of the defaults as they stand at that moment, so the order of the
// file matters. A parser exception is caught here and answered with the built-in default.
void CharacterMgr::ReadConfig(const std::string& path)
{
    Clear(true);
    CharacterInfo defaults = DefaultCharacter();
    ConfigParser parser(true);
    try
    {
        parser.Open(path, true);
        bool inGroup = false;
        while (parser.ReadNext())
        {
            switch (parser.GetType())
            {
            case ConfigParser::ITEM_GROUP_START:
            {
                if (!parser.GroupTypeIs(L"Character", 1))
                    parser.ErrorUnexpectedGroupType();
                // Drops any frame countdown left by the previous character; below 1,
                // GetCurCharFrame simply picks the last image.
                mFramesLeft = -1;
                inGroup = true;
                if (parser.GetGroupName().empty())
                    parser.Error(L"Need name for character", true, true);
                mCharacters.push_back(defaults);
                CharacterInfo& info = mCharacters.back();
                info.mName = parser.GetGroupName();
                // The copied position is moved by the manager's offset here; a pos key inside the
                // group replaces the sum with its own offset position.
                info.mPos[0] += static_cast<float>(mPosOffsetX);
                info.mPos[1] += static_cast<float>(mPosOffsetY);
                // Pupils are not inherited from the defaults, so a character without an eyeimage
                // key is drawn without ordinary pupils.
                info.mEyeImage = nullptr;
                info.mEyeImage2 = nullptr;
                break;
            }
            case ConfigParser::ITEM_KEY:
                ReaderCharacterConfig(parser, inGroup ? mCharacters.back() : defaults);
                break;
            default:
                inGroup = false;
                break;
            }
        }
    }
    catch (const ParserException& e)
    {
        // The parser's own message is preferred; the exception's text serves when the parser has
        // none.
        const std::wstring& text = parser.GetError().empty() ? e.mText : parser.GetError();
        LogFormat(LogLevel::Warning, "game", "Character error: %s", WStringToString(text).c_str());
        std::fflush(stdout);
        InitDefault();
    }
    // A readable file without a single character also falls back to the default.
    if (mCharacters.empty())
        InitDefault();
    // A current character beyond the new list moves to the last entry: index 8 with 3 characters
    // becomes 2. A negative index turns into a huge value in the cast and is caught by the same
    // test.
    if (static_cast<size_t>(mCurCharacter) >= mCharacters.size())
        mCurCharacter = static_cast<int>(mCharacters.size()) - 1;
    Resync();
}

// Applies one key to info, which is either the character being read or the defaults. The keys eyes
// and charoff work on a frame, so an image key must come before them; tip and TrophyIdle add to
// lists and may be repeated.
void CharacterMgr::ReaderCharacterConfig(ConfigParser& parser, CharacterInfo& info)
{
    StringParser* values = parser.GetValParser();
    const auto readText = [values](std::wstring& field) { values->ReadString(field, false, true); };

    if (parser.KeyIs(L"image"))
        ReadImageItem(parser, info);
    else if (parser.KeyIs(L"eyeimage"))
        ReadEyeImages(parser, info);
    else if (parser.KeyIs(L"eyes"))
    {
        int v[4];
        for (int i = 0; i < 4; ++i)
        {
            if (i > 0)
                values->EnsureNextChar(L',');
            v[i] = values->ReadInt();
        }
        // Each eyes line steps to the next frame of the strip before it is looked up; a charoff
        // line does not step, so it belongs to the frame of the eyes line above it.
        if (mFramesLeft > 0)
            --mFramesLeft;
        CharacterImage* frame = GetCurCharFrame(info);
        if (frame == nullptr)
            parser.Error(L"You need to specify an image first.", true, true);
        frame->mEyePos[0] = VezeVector2(static_cast<float>(v[0] * 0.63), static_cast<float>(v[1] * 0.63));
        frame->mEyePos[1] = VezeVector2(static_cast<float>(v[2] * 0.63), static_cast<float>(v[3] * 0.63));
        if (mFramesLeft > 0)
        {
            // In a strip of several frames the eye heights are given from the top of the whole
            // strip. The second of 3 frames has mFramesLeft at 2, so one frame height is taken off
            // to make them relative to the frame.
            const float shift = static_cast<float>(frame->mSrcRect.mHeight * (mFrameCount - mFramesLeft));
            frame->mEyePos[0].y -= shift;
            frame->mEyePos[1].y -= shift;
        }
    }
    else if (parser.KeyIs(L"pos"))
    {
        const int x = values->ReadInt();
        values->EnsureNextChar(L',');
        const int y = values->ReadInt();
        info.mPos[0] = static_cast<float>(x + mPosOffsetX);
        info.mPos[1] = static_cast<float>(y + mPosOffsetY);
    }
    else if (parser.KeyIs(L"charoff"))
    {
        const int x = values->ReadInt();
        values->EnsureNextChar(L',');
        const int y = values->ReadInt();
        CharacterImage* frame = GetCurCharFrame(info);
        if (frame == nullptr)
            parser.Error(L"You need to specify an image first.", true, true);
        frame->mCharOffX = x;
        frame->mCharOffY = y;
    }
    else if (parser.KeyIs(L"deleteframe"))
    {
        const int n = values->ReadInt();
        // An index outside the list is ignored without an error. Erasing moves later frames down
        // by one, which changes the numbers that following deleteframe keys must use.
        if (n >= 0 && static_cast<size_t>(n) < info.mImages.size())
            info.mImages.erase(info.mImages.begin() + n);
    }
    else if (parser.KeyIs(L"Powerup"))
    {
        std::wstring name;
        values->ReadString(name, true, true);
        info.mPowerupType = ReadPowerupType(parser, name);
    }
    else if (parser.KeyIs(L"tweenspeed"))
        info.mTweenSpeed = values->ReadInt();
    else if (parser.KeyIs(L"turnline"))
        info.mTurnLine = values->ReadInt();
    else if (parser.KeyIs(L"desc"))
        readText(info.mDesc);
    else if (parser.KeyIs(L"TrophyWin"))
        readText(info.mTrophyWin);
    else if (parser.KeyIs(L"TrophyIdle"))
        info.mTrophyIdle.push_back(values->ReadString(false, true));
    else if (parser.KeyIs(L"TrophyWinAdventure"))
        readText(info.mTrophyWinAdventure);
    else if (parser.KeyIs(L"TrophyWinAce"))
        readText(info.mTrophyWinAce);
    else if (parser.KeyIs(L"TrophyWinAllClear"))
        readText(info.mTrophyWinAllClear);
    else if (parser.KeyIs(L"TrophyWinChallenge"))
        readText(info.mTrophyWinChallenge);
    else if (parser.KeyIs(L"tip"))
        info.mTips.push_back(values->ReadString(false, true));
    else
        parser.ErrorUnexpectedKey();
}

// Matches the name against the table without regard to case, and the position in the table becomes
// the enum value, so both must keep the same order.
PowerupType CharacterMgr::ReadPowerupType(ConfigParser& parser, const std::wstring& name)
{
    for (int type = 0; type < NUM_POWERUPS; ++type)
    {
        if (wcsicmp(powerup_names[type], name.c_str()) == 0)
            return static_cast<PowerupType>(type);
    }
    parser.Error(L"Unknown powerup type", true, true);
    return POWERUP_NONE;
}

// Finds the frame that eyes and charoff refer to. Without a running countdown it is the last
// image; otherwise it is counted from the end, so that frames from an earlier image key are passed
// over: 5 images with 3 left give index 2.
CharacterImage* CharacterMgr::GetCurCharFrame(CharacterInfo& info)
{
    if (info.mImages.empty())
        return nullptr;
    if (mFramesLeft < 1)
        return &info.mImages.back();
    // Right after a strip of 3 is read as a character's first image, the countdown is 4 and the
    // index is -1, so a charoff before the first eyes line gets no frame and is reported.
    const long index = static_cast<long>(info.mImages.size()) - mFramesLeft;
    if (index < 0 || static_cast<size_t>(index) >= info.mImages.size())
        return nullptr;
    return &info.mImages[static_cast<size_t>(index)];
}

// Reads one or two pupil names; with a single name both eyes share it. A name refused by
// IsPlainImageName is treated as an image that was not found.
void CharacterMgr::ReadEyeImages(ConfigParser& parser, CharacterInfo& info)
{
    StringParser* values = parser.GetValParser();
    const std::string first = ReadImageName(parser);
    std::string second = first;
    if (values->CheckNextChar(L','))
        second = ReadImageName(parser);
    const std::string dir = GetResourceDir() + "characters/" + VezeAppBase::mResPathPrefix;
    const std::string firstPath = dir + first;
    const std::string secondPath = dir + second;
    info.mEyeImage = IsPlainImageName(first) ? mImageMgr->GetImage(firstPath, nullptr, true) : nullptr;
    info.mEyeImage2 = IsPlainImageName(second) ? mImageMgr->GetImage(secondPath, nullptr, true) : nullptr;
    if (info.mEyeImage == nullptr)
        parser.Error(StringToWString("Image not found: " + firstPath), true, true);
    if (info.mEyeImage2 == nullptr)
        parser.Error(StringToWString("Image not found: " + secondPath), true, true);
}

// Loads a portrait strip with its masks, splits it into frames stacked from top to bottom and adds
// them to the character. A first pass measures each frame through the masks, a second cuts the
// faces out into a common buffer. The mask is required, mask2 with the eye areas is optional.
void CharacterMgr::ReadImageItem(ConfigParser& parser, CharacterInfo& info)
{
    StringParser* values = parser.GetValParser();
    const std::string name = ReadImageName(parser);
    const std::string base = "characters/" + VezeAppBase::mResPathPrefix + name;
    const std::string dir = GetResourceDir();
    const bool plain = IsPlainImageName(name);

    // The decoded picture is kept beside the drawable strip because its pixels are needed for the
    // cut-outs below.
    std::unique_ptr<ImageLib::Image> picture(plain ? ImageLib::GetImage(dir + base, true) : nullptr);
    std::unique_ptr<Image> strip;
    if (plain && picture != nullptr)
        strip.reset(GetImageFromPicture(dir + base, PixelFormat_Default, *picture));
    std::unique_ptr<ImageLib::Image> mask(plain ? ImageLib::GetImage(dir + base + "mask", true) : nullptr);
    std::unique_ptr<ImageLib::Image> mask2(plain ? ImageLib::GetImage(dir + base + "mask2", true) : nullptr);

    if (strip == nullptr || picture == nullptr)
        parser.Error(StringToWString("Image not found: " + base), true, true);
    if (mask == nullptr)
        parser.Error(StringToWString("Image not found: " + base + "mask"), true, true);
    if (mask->mWidth != picture->mWidth || mask->mHeight != picture->mHeight)
        parser.Error(L"Mask size must be the same as image size", true, true);
    if (mask2 != nullptr && (mask2->mWidth != picture->mWidth || mask2->mHeight != picture->mHeight))
        parser.Error(L"Mask2 size must be the same as image size", true, true);
    int frames = 1;
    if (values->CheckNextChar(L','))
    {
        frames = values->ReadInt();
        if (frames < 1)
            parser.Error(L"Invalid number of frames", true, true);
        // Frames must have equal whole heights, since each one is found by multiplying its number
        // by h.
        if (picture->mHeight % frames != 0)
            parser.Error(L"Image height not divisble by number of frames", true, true);
    }
    if (frames < 2)
    {
        mFramesLeft = 0;
    }
    else
    {
        // One more than the number of frames, because the eyes key counts down before it looks up.
        // With 3 frames, the eyes lines see 3, 2 and 1, which pick the first, second and third of
        // the newly added images.
        mFramesLeft = frames + 1;
        mFrameCount = frames;
    }

    // Until here the unique_ptr frees the strip if one of the checks throws. From now on it is
    // registered with mImageMgr, and the frames share it by plain pointer.
    Image* stripImage = strip.release();
    mImageMgr->AddDeleteImage(stripImage);

    const int width = picture->mWidth;
    const int h = picture->mHeight / frames;
    // The character may already have frames from an earlier image key. An index is kept rather
    // than a pointer, since push_back can move the vector's elements.
    const size_t first = info.mImages.size();
    std::vector<TRect<int>> expanded;
    int maxW = 0;
    int maxH = 0;
    for (int i = 0; i < frames; ++i)
    {
        CharacterImage frame;
        frame.mImage = stripImage;
        frame.mSrcRect = TRect<int>(0, i * h, width, h);
        const TRect<int> border = FindAlphaBorder(*mask, frame.mSrcRect);
        if (border.mWidth < 1 || border.mHeight < 1)
            parser.Error(StringToWString(base + "mask" + " messed."), true, true);
        frame.mMaskBorder = border;
        TRect<int> grown = border;
        // Widens the border by one pixel on each side, but not past the frame. In a frame 100
        // wide, a border at x 10 and width 20 becomes 9 and 22; one at x 0 only grows on the
        // right, to 21.
        if (grown.mX > frame.mSrcRect.mX)
        {
            --grown.mX;
            ++grown.mWidth;
        }
        if (grown.mX + grown.mWidth < frame.mSrcRect.mX + frame.mSrcRect.mWidth)
            ++grown.mWidth;
        if (grown.mY > frame.mSrcRect.mY)
        {
            --grown.mY;
            ++grown.mHeight;
        }
        if (grown.mY + grown.mHeight < frame.mSrcRect.mY + frame.mSrcRect.mHeight)
            ++grown.mHeight;
        if (mask2 != nullptr)
        {
            const TRect<int> area = FindAlphaBorder(*mask2, frame.mSrcRect);
            if (area.mWidth < 1 || area.mHeight < 1)
                parser.Error(StringToWString(base + "mask2" + " messed."), true, true);
            // The copy is owned by mDeleteItems and the frame only points at it, so the list must
            // outlive the frames. Its offset is stored relative to the frame, not to the strip.
            mDeleteItems.emplace_back(CopyImage(*mask2, area));
            frame.mEyeArea = mDeleteItems.back().get();
            frame.mEyeAreaOffset = TPoint<int>(area.mX, area.mY - i * h);
            frame.mEyeAreaRect = TRect<int>(0, 0, area.mWidth, area.mHeight);
        }
        maxW = std::max(maxW, grown.mWidth);
        maxH = std::max(maxH, grown.mHeight);
        frame.mCutoutRect = grown;
        frame.mCutoutOffset = TPoint<int>(border.mX, border.mY - i * h);
        expanded.push_back(grown);
        info.mImages.push_back(frame);
    }

    // The size of a slot is known only once all frames are measured, hence the second loop. The
    // slots form one column: with 3 frames and maxH 40 the buffer is 120 high and the last frame
    // starts at 80.
    auto buffer = std::make_unique<ImageLib::Image>();
    buffer->mWidth = maxW;
    buffer->mHeight = frames * maxH;
    // Starts cleared because the cut-out skips pixels whose source is fully transparent.
    buffer->mBits.assign(static_cast<size_t>(maxW) * static_cast<size_t>(frames * maxH), 0);
    ImageLib::Image* cut = buffer.get();
    mDeleteItems.push_back(std::move(buffer));
    for (int i = 0; i < frames; ++i)
    {
        CharacterImage& frame = info.mImages[first + static_cast<size_t>(i)];
        const TRect<int>& grown = expanded[static_cast<size_t>(i)];
        CutoutImageRectFromAlpha(*picture, *mask, grown, *cut, grown.mX, grown.mY, 0, i * maxH);
        // Made right after this frame's slot is filled; its rectangle below refers to that slot
        // only.
        frame.mCutoutImage = new Image(PixelFormat_RGBA8888, maxW, frames * maxH, cut->GetBits());
        mImageMgr->AddDeleteImage(frame.mCutoutImage);
        const TRect<int>& border = frame.mMaskBorder;
        // Leaves out the extra pixel, so drawing matches mCutoutOffset, which is measured from the
        // border. With border y 30, grown y 29, i 1 and maxH 40, the top is 40 + 30 - 29 = 41.
        frame.mCutoutRect =
            TRect<int>(border.mX - grown.mX, i * maxH + border.mY - grown.mY, border.mWidth, border.mHeight);
    }
}

} // namespace Veze
