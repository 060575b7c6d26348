// The bundle writer: walks the game's group and atlas tables, draws or synthesises every
// member and files it in the resource maps under its exact string id and group.
#include "tools/content/Bundle.h"
#include "framework/util/StringUtil.h"

#include "tools/content/AtlasPacker.h"
#include "tools/content/Audio.h"
#include "tools/content/Canvas.h"
#include "tools/content/Characters.h"
#include "tools/content/FontSet.h"
#include "tools/content/ImageArt.h"
#include "tools/content/ImageRecipes.h"
#include "tools/content/LaunchArt.h"
#include "tools/content/LevelContent.h"
#include "tools/content/Texts.h"

#include "framework/graphics/PngWriter.h"
#include "game/board/Hole.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"
#include "tools/resources/ResourceMapWriter.h"
#include "tools/resources/TextureFileWriter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace Veze::Content
{
namespace
{

namespace fs = std::filesystem;

// Every file the writer makes goes through here: a relative path with no way out of root.
std::string Confined(const std::string& root, const std::string& relative)
{
    // Joining an absolute path to root with / would drop root altogether, so absolute paths are
    // refused before the join.
    const fs::path rel(relative);
    if (relative.empty() || rel.is_absolute())
        throw std::runtime_error("refusing to write outside the bundle: " + relative);
    // The test is on whole path components: "a/../b" is refused, while a file called "a..b"
    // passes.
    for (const fs::path& part : rel)
        if (part == "..")
            throw std::runtime_error("refusing to write outside the bundle: " + relative);
    const fs::path full = fs::path(root) / rel;
    // The folders above the file are made here, so callers can open the returned path straight
    // away. It throws if they cannot be made.
    fs::create_directories(full.parent_path());
    return full.string();
}

// Turns an id into a file stem: "IMAGE_FOO" with the prefix "IMAGE_" gives "foo". An id that lacks
// the prefix is kept whole and only lowercased.
std::string ShortName(const std::string& id, const char* prefix)
{
    const size_t n = std::char_traits<char>::length(prefix);
    return StringToLower(id.compare(0, n, prefix) == 0 ? id.substr(n) : id);
}

// Looks up the picture's recipe and refuses one whose cels would not have whole pixel sizes.
// AddAtlas, AddImage and AddAtlasEntries all come through here, so the rows and columns they
// record fit the picture.
const ImageSpec& SpecOf(const std::string& id)
{
    const ImageSpec& spec = ImageSpecOf(id);
    // The tests for at least one row and column come first and short-circuit, so the remainders
    // below cannot divide by zero. A width of 100 in 3 columns leaves 1 over and is refused.
    if (spec.mWidth <= 0 || spec.mHeight <= 0 || spec.mRows < 1 || spec.mCols < 1 ||
        spec.mWidth % spec.mCols != 0 || spec.mHeight % spec.mRows != 0)
        throw std::runtime_error("the cel grid of " + id + " does not divide its picture");
    return spec;
}

// Carries one generation run. The Add methods write files and fill the resource maps in memory,
// Run saves the maps afterwards, and failures travel as exceptions up to WriteBundle. An object is
// good for one Run: a second would meet the ids already in mWritten and throw.
class Writer
{
public:
    Writer(const std::string& root, std::vector<SheetEntry>* sheet) : mRoot(root), mSheet(sheet) {}

    void Run()
    {
        // The groups must be walked before the atlas tables: AddAtlas packs the sub-images and
        // leaves their places in mPlaced, which AddAtlasEntries then reads.
        for (const ResourceGroupInfo& group : gResourceGroups)
            for (const ResourceGroupMember& member : group.mMembers)
                AddMember(group.mName, member);
        for (const AtlasInfo& atlas : gAtlases)
            AddAtlasEntries(atlas);
        // Checked before any map is saved, so a set of maps with an id left out is not written.
        CheckCoverage();
        Save("imageMap.dat", mImages);
        Save("soundMap.dat", mSounds);
        Save("fontMap.dat", mFonts);
        Save("atlasMap.dat", mAtlases);
        Save("atlasImageMap.dat", mEntries);
        WriteMusic();
        WriteInfo();
        WriteHalvedPlanks();
        if (!WriteLaunchPicture(Confined(mRoot, "Default-Portrait~ipad.png")))
            throw std::runtime_error("cannot write Default-Portrait~ipad.png");
        std::string error;
        // WriteTexts takes the button margins that Keep gathered while the pictures were drawn, so
        // it has to follow the group walk. The || stops at the first failure, and error then holds
        // that writer's reason.
        if (!WriteCharacters(mRoot, kResPrefix, &error) ||
            !WriteTexts(mRoot, kResPrefix, mIntegers, &error) || !WriteLevelContent(mRoot, &error))
            throw std::runtime_error(error);
    }

private:
    // Marks an id as filed. Fonts, pictures, atlases, their sub-images and sounds share one set,
    // so a picture listed both alone and inside an atlas stops the run.
    void Done(const std::string& id)
    {
        if (!mWritten.insert(id).second)
            throw std::runtime_error("resource written twice: " + id);
    }

    void AddMember(const std::string& group, const ResourceGroupMember& member)
    {
        // The string id is the key for the recipe, the file name and the map record alike; the
        // numeric id is passed on only for atlases, whose table is searched by number.
        const std::string id = GetStringIdById(member.mId);
        switch (member.mKind)
        {
        case ResourceKind::Font:
            AddFont(group, id);
            break;
        case ResourceKind::Image:
            AddImage(group, id);
            break;
        case ResourceKind::Atlas:
            AddAtlas(group, member.mId);
            break;
        case ResourceKind::Sound:
            AddSound(group, id);
            break;
        }
    }

    void AddFont(const std::string& group, const std::string& id)
    {
        const std::vector<FontSpec>& specs = AllFontSpecs();
        auto spec =
            std::find_if(specs.begin(), specs.end(), [&id](const FontSpec& s) { return s.mId == id; });
        if (spec == specs.end())
            throw std::runtime_error("no font recipe for " + id);
        // Called only for its side effect of making the fonts folder before WriteFont runs; no
        // file named x is written.
        Confined(mRoot, "fonts/x");
        std::string path, error;
        // WriteFont chooses the file's path and hands it back, and the record below stores that
        // path as it came.
        if (!WriteFont(*spec, mRoot, &path, &error))
            throw std::runtime_error(id + ": " + error);
        FontRes record;
        record.mId = id;
        record.mResGroup = group;
        record.mPath = path;
        record.mSize = spec->mPixelSize;
        record.mBold = spec->mBold;
        mFonts.AddFont(record);
        Done(id);
    }

    // Takes each picture of the resource tables once, whether it stands alone or goes into an
    // atlas, for what is needed beyond its texture: button margins and the contact sheet.
    void Keep(const ImageSpec& spec, const std::vector<uint32_t>& pixels)
    {
        // A button picture says how much of its sides it leaves clear: the screen checks fit
        // each caption to the face between them.
        if (spec.mPaint == Paint::Button)
        {
            const ClearSides sides = MeasureClearSides(pixels, spec.mWidth, spec.mHeight);
            // A margin of zero adds no property, so a missing property stands for a side without
            // clear space. The flag passed to ButtonClearSideProperty is false for the left side
            // and true for the right.
            if (sides.mLeft > 0)
                mIntegers.emplace_back(ButtonClearSideProperty(spec.mId, false), sides.mLeft);
            if (sides.mRight > 0)
                mIntegers.emplace_back(ButtonClearSideProperty(spec.mId, true), sides.mRight);
        }
        if (mSheet != nullptr)
            mSheet->push_back(
                SheetEntry{spec.mId, spec.mWidth, spec.mHeight, spec.mRows, spec.mCols, pixels});
    }

    // The planks of the scores a duel halves the bonus holes to that have no plank in the
    // resource table: picture files the board loads by name.
    void WriteHalvedPlanks()
    {
        for (const int score : kHalvedBonusHoleScores)
            for (const bool lit : {false, true})
            {
                // These planks have no id in the tables, so they skip Keep and Done: they appear
                // neither on the contact sheet nor in a resource map.
                const ImageSpec spec = BonusPlankSpec("", score, lit);
                const std::vector<uint32_t> pixels = PaintImage(spec);
                PngSpec png;
                png.mWidth = spec.mWidth;
                png.mHeight = spec.mHeight;
                // Four bytes for each 32-bit pixel, so the copy below fills the buffer exactly and
                // passes the channel bytes on in their memory order.
                png.mPixels.resize(pixels.size() * 4);
                std::memcpy(png.mPixels.data(), pixels.data(), png.mPixels.size());
                // Here the images folder comes before the resolution prefix, the reverse of the
                // texture paths in AddImage.
                const std::string path =
                    Confined(mRoot, "images/" + std::string(kResPrefix) + HalvedPlankFile(score, lit));
                fs::create_directories(fs::path(path).parent_path());
                WritePNG(path, png);
            }
    }

    // Shared by single pictures and atlases, so both are stored in the same 32-bit format. The
    // path is relative to the bundle and is checked by Confined.
    void WriteTexture(const std::string& relative, const std::vector<uint32_t>& pixels, int w, int h)
    {
        if (!WriteTextureFile(Confined(mRoot, relative), PackTexture(pixels, w, h, PixelFormat_RGBA8888),
                              true))
            throw std::runtime_error("cannot write " + relative);
    }

    void AddImage(const std::string& group, const std::string& id)
    {
        const ImageSpec& spec = SpecOf(id);
        const std::vector<uint32_t> pixels = PaintImage(spec);
        Keep(spec, pixels);
        // The record gets this path without mRoot, so the maps stay valid when the finished bundle
        // is moved from its working folder.
        const std::string path = std::string(kResPrefix) + "images/" + ShortName(id, "IMAGE_") + ".txz";
        WriteTexture(path, pixels, spec.mWidth, spec.mHeight);
        ImageRes record;
        record.mId = id;
        record.mResGroup = group;
        record.mPath = path;
        record.mA8R8G8B8 = true;
        record.mRows = spec.mRows;
        record.mCols = spec.mCols;
        mImages.AddImage(record);
        Done(id);
    }

    // Finds the table entry by numeric id and returns a reference into gAtlases itself, not a
    // copy.
    const AtlasInfo& AtlasFor(int atlasId)
    {
        for (const AtlasInfo& atlas : gAtlases)
            if (atlas.mAtlasId == atlasId)
                return atlas;
        throw std::runtime_error(std::string("no atlas table entry for ") + GetStringIdById(atlasId));
    }

    // Draws the sub-images, packs them and writes the atlas texture.
    void AddAtlas(const std::string& group, int atlasId)
    {
        const std::string id = GetStringIdById(atlasId);
        const AtlasInfo& atlas = AtlasFor(atlasId);
        // The atlas is filed under the group passed in, but AddAtlasEntries files the sub-images
        // under the table's group. Requiring the two to agree keeps an atlas and its entries
        // together.
        if (group != atlas.mGroup)
            throw std::runtime_error(id + " is in group " + group + " but its atlas table says " +
                                     atlas.mGroup);
        std::vector<const ImageSpec*> specs;
        std::vector<std::vector<uint32_t>> pictures;
        std::vector<PackedRect> rects;
        // The pictures and rects are built in the order of mSubImages, and that order must hold:
        // the copy below and AddAtlasEntries both match them by index.
        for (ResourceId sub : atlas.mSubImages)
        {
            const ImageSpec& spec = SpecOf(GetStringIdById(sub));
            specs.push_back(&spec);
            pictures.push_back(PaintImage(spec));
            Keep(spec, pictures.back());
            rects.push_back(PackedRect{spec.mWidth, spec.mHeight, 0, 0});
        }
        int width = 0, height = 0;
        if (!PackRects(rects, 2, 4096, &width, &height))
            throw std::runtime_error("the pictures of " + id + " do not fit one texture");
        // Zero is fully transparent, so the space between the packed pictures stays clear.
        std::vector<uint32_t> sheet(size_t(width) * size_t(height), 0);
        // Copies row by row, because a picture's rows lie apart in the wider sheet. For a picture
        // placed at (10, 4) in a sheet 64 wide, row 2 starts at (4 + 2) * 64 + 10 = 394.
        for (size_t i = 0; i < rects.size(); ++i)
            for (int y = 0; y < rects[i].mHeight; ++y)
                std::copy_n(pictures[i].begin() + long(y) * rects[i].mWidth, rects[i].mWidth,
                            sheet.begin() + long(rects[i].mY + y) * width + rects[i].mX);
        const std::string path = std::string(kResPrefix) + "atlases/" + ShortName(id, "IMAGE_") + ".txz";
        WriteTexture(path, sheet, width, height);
        AtlasRes record;
        record.mId = id;
        record.mResGroup = group;
        record.mPath = path;
        record.mA8R8G8B8 = true;
        record.mRows = record.mCols = 1;
        mAtlases.AddAtlas(record);
        Done(id);
        // Kept for AddAtlasEntries, which runs once all the groups are done.
        mPlaced[atlasId] = rects;
    }

    // Records where each sub-image lies in its atlas. The sub-images are marked as written here,
    // not in AddAtlas, so an atlas without this second pass would fail CheckCoverage.
    void AddAtlasEntries(const AtlasInfo& atlas)
    {
        auto placed = mPlaced.find(atlas.mAtlasId);
        // AddAtlas runs only for atlases that some group lists, so a table entry with no placement
        // belongs to no group.
        if (placed == mPlaced.end())
            throw std::runtime_error(std::string("atlas not in any group: ") +
                                     GetStringIdById(atlas.mAtlasId));
        for (size_t i = 0; i < atlas.mSubImages.size(); ++i)
        {
            const std::string id = GetStringIdById(atlas.mSubImages[i]);
            const ImageSpec& spec = SpecOf(id);
            const PackedRect& r = placed->second[i];
            AtlasImageRes entry;
            entry.mId = id;
            entry.mResGroup = atlas.mGroup;
            entry.mX = r.mX;
            entry.mY = r.mY;
            entry.mWidth = r.mWidth;
            entry.mHeight = r.mHeight;
            // The cel grid comes from the recipe; the rectangle above covers the whole picture
            // with all its cels.
            entry.mRows = spec.mRows;
            entry.mCols = spec.mCols;
            mEntries.AddAtlasEntry(entry, GetStringIdById(atlas.mAtlasId));
            Done(id);
        }
    }

    void AddSound(const std::string& group, const std::string& id)
    {
        const Sound sound = SynthesiseEffect(id);
        if (sound.mSamples.empty())
            throw std::runtime_error("no sound recipe for " + id);
        // Sounds carry no resolution prefix, unlike pictures and atlases, since they do not depend
        // on the screen's layout.
        const std::string path = "sounds/" + ShortName(id, "SOUND_") + ".caf";
        if (!WriteCaf(Confined(mRoot, path), sound))
            throw std::runtime_error("cannot write " + path);
        SoundRes record;
        record.mId = id;
        record.mResGroup = group;
        record.mPath = path;
        mSounds.AddSound(record);
        Done(id);
    }

    // The position in the name list is also the index given to ComposeTrack, so the two must keep
    // the same order. Tracks are written as plain files, with no map record and no call to Done.
    void WriteMusic()
    {
        const std::vector<std::string> names = MusicTrackNames();
        for (size_t i = 0; i < names.size(); ++i)
        {
            const std::string path = "music/" + names[i] + ".caf";
            if (!WriteCaf(Confined(mRoot, path), ComposeTrack(int(i))))
                throw std::runtime_error("cannot write " + path);
        }
    }

    // Every id of the game has exactly one resource.
    // The application's information list, read by the services SDK: who the application is
    // and which version of it runs, under the SDK's default (live) configuration.
    void WriteInfo()
    {
        const std::string path = Confined(mRoot, "Info.json");
        std::ofstream out(path, std::ios::binary);
        out << "{\n"
            << "  \"CFBundleIdentifier\": \"org.daraduvov.game\",\n"
            << "  \"CFBundleDisplayName\": \"Daraduvov\",\n"
            << "  \"CFBundleShortVersionString\": \"" << DARADUVOV_VERSION << "\",\n"
            << "  \"CFBundleVersion\": \"" << DARADUVOV_VERSION << "\",\n"
            << "  \"DudezaConfiguration\": \"live\"\n"
            << "}\n";
        // Flushing before the test brings out errors still held in the buffer, such as a full
        // disk. A file that failed to open is caught here as well.
        if (!out.flush())
            throw std::runtime_error("cannot write " + path);
    }

    void CheckCoverage()
    {
        // Walks the numeric ids from the first font to the last sound, both included, to catch an
        // id that no group or atlas table mentions. Numbers with an empty string id are gaps and
        // are passed over.
        for (int n = FIRST_FONT_ID; n <= LAST_SOUND_ID; ++n)
        {
            const std::string id = GetStringIdById(n);
            if (!id.empty() && mWritten.count(id) == 0)
                throw std::runtime_error("no generator wrote " + id);
        }
    }

    void Save(const char* name, const ResourceMapWriter& map)
    {
        const std::string path = std::string("data_res/") + kResPrefix + name;
        if (!map.WriteFile(Confined(mRoot, path)))
            throw std::runtime_error("cannot write " + path);
    }

    std::string mRoot;
    // Not owned, and null when no contact sheet is wanted.
    std::vector<SheetEntry>* mSheet;
    ResourceMapWriter mImages, mSounds, mFonts, mAtlases, mEntries;
    // Packed places by atlas id, each list in the order of that atlas's mSubImages.
    std::map<int, std::vector<PackedRect>> mPlaced;
    std::set<std::string> mWritten;
    // Integer properties of the pictures, by name.
    std::vector<std::pair<std::string, int>> mIntegers;
};

} // namespace

// Turns the exceptions of a run into false and a message. A failed run leaves the files written so
// far in root, and its pictures in sheet; clearing up is the caller's part. The error pointer must
// not be null.
bool WriteBundle(const std::string& root, std::vector<SheetEntry>* sheet, std::string* error)
{
    try
    {
        Writer(root, sheet).Run();
        return true;
    }
    catch (const std::exception& e)
    {
        *error = e.what();
        return false;
    }
}

bool GenerateBundleInPlace(const std::string& outDir, std::vector<SheetEntry>* sheet, std::string* error)
{
    std::error_code ec;
    fs::path target = fs::path(outDir);
    // A path ending in a slash has an empty file name. Without this step "out/" would give
    // "out/.new", a folder inside the bundle, instead of "out.new" beside it.
    if (target.filename().empty())
        target = target.parent_path();
    const fs::path fresh = target.string() + ".new";
    const fs::path old = target.string() + ".old";
    // Clears what an interrupted run may have left under either name.
    fs::remove_all(fresh, ec);
    fs::remove_all(old, ec);
    // create_directories also returns false when the folder already exists, so a leftover that
    // could not be removed stops the run instead of being mixed into the new bundle.
    if (!fs::create_directories(fresh, ec) || ec)
    {
        *error = "cannot make " + fresh.string();
        return false;
    }
    if (!WriteBundle(fresh.string() + "/", sheet, error))
    {
        fs::remove_all(fresh, ec);
        return false;
    }
    // The old bundle has to move away first, since a folder cannot be renamed onto one that still
    // has files in it. On a first run there is nothing to move.
    if (fs::exists(target, ec))
        fs::rename(target, old, ec);
    if (ec)
    {
        *error = "cannot move the old bundle aside: " + ec.message();
        return false;
    }
    fs::rename(fresh, target, ec);
    if (ec)
    {
        *error = "cannot put the new bundle in place: " + ec.message();
        return false;
    }
    // A failure here is ignored, because the new bundle is already in place; the next run tries
    // again to remove the folder.
    fs::remove_all(old, ec);
    return true;
}

} // namespace Veze::Content
