// The stand-in resource bundle.
#include "tests/support/StandInBundle.h"

#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"
#include "tools/resources/ResourceMapWriter.h"

#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Veze::Test
{
namespace
{

// Relative to the bundle folder. Describe puts these paths in the map records and WriteMedia
// creates the files under them, so both must go on using the same constants.
constexpr const char* kPicture = "images/standin.png";
constexpr const char* kFont = "fonts/standin.txt";
constexpr const char* kSound = "sounds/standin.wav";
// WriteMedia creates no file of this name, which is what makes the records of a broken group fail
// to load.
constexpr const char* kMissing = "images/missing.png";

// The music files in track order 0, 2, 3 ... 14.
constexpr const char* kMusicFiles[] = {"feveranthem", "opening", "01", "02", "03", "04", "05",
                                       "06",          "07",      "08", "09", "10", "11", "12"};

// One writer for each resource kind. AddMember picks the writer by the member's kind, and
// WriteMaps pairs each with its own file.
struct MapWriters
{
    ResourceMapWriter mImages;
    ResourceMapWriter mSounds;
    ResourceMapWriter mFonts;
    ResourceMapWriter mAtlases;
};

// A record of the member: its id and group, and the shared file of its kind (or a missing one).
template <typename Record>
void Describe(Record& record, const ResourceGroupInfo& group, const ResourceGroupMember& member,
              const char* path, bool broken)
{
    // The record carries the string id, while the group table holds the numeric one.
    record.mId = GetStringIdById(member.mId);
    record.mResGroup = group.mName;
    record.mPath = broken ? kMissing : path;
}

// Builds the record type that fits the member's kind and hands it to that kind's writer. There is
// no default case, so a new kind needs one here or its members are left out of the maps without an
// error.
void AddMember(MapWriters& maps, const ResourceGroupInfo& group, const ResourceGroupMember& member,
               bool broken)
{
    switch (member.mKind)
    {
    case ResourceKind::Image:
    {
        ImageRes record;
        Describe(record, group, member, kPicture, broken);
        // One row and one column make the whole picture a single cel.
        record.mRows = 1;
        record.mCols = 1;
        maps.mImages.AddImage(record);
        break;
    }
    case ResourceKind::Atlas:
    {
        AtlasRes record;
        Describe(record, group, member, kPicture, broken);
        record.mRows = 1;
        record.mCols = 1;
        maps.mAtlases.AddAtlas(record);
        break;
    }
    case ResourceKind::Font:
    {
        FontRes record;
        Describe(record, group, member, kFont, broken);
        maps.mFonts.AddFont(record);
        break;
    }
    case ResourceKind::Sound:
    {
        SoundRes record;
        Describe(record, group, member, kSound, broken);
        maps.mSounds.AddSound(record);
        break;
    }
    }
}

// Walks the whole group table first, so that every writer is complete before the first file is
// written. Only the group whose name equals brokenGroup gets the missing path; the others keep the
// shared files.
void WriteMaps(const std::string& dir, const std::string& brokenGroup)
{
    MapWriters maps;
    for (const ResourceGroupInfo& group : gResourceGroups)
        for (const ResourceGroupMember& member : group.mMembers)
            AddMember(maps, group, member, brokenGroup == group.mName);
    const std::string folder = dir + "/data_res/1024x768/";
    std::filesystem::create_directories(folder);
    // No sub-image records are made for the atlases, yet atlasImageMap.dat is still written, from
    // this empty writer.
    const ResourceMapWriter none;
    const std::pair<const char*, const ResourceMapWriter*> files[] = {{"imageMap.dat", &maps.mImages},
                                                                      {"soundMap.dat", &maps.mSounds},
                                                                      {"fontMap.dat", &maps.mFonts},
                                                                      {"atlasMap.dat", &maps.mAtlases},
                                                                      {"atlasImageMap.dat", &none}};
    // The first file that fails ends the loop with an exception, which leaves the earlier ones in
    // place.
    for (const auto& [name, writer] : files)
        if (!writer->WriteFile(folder + name))
            throw std::runtime_error(std::string("cannot write ") + folder + name);
}

// Creates the few files that all the records share, then one file for each music name.
void WriteMedia(const std::string& dir)
{
    PngSpec picture;
    picture.mWidth = 4;
    picture.mHeight = 4;
    // 64 bytes: four for each of the 4 by 4 pixels, all at full value.
    picture.mPixels.assign(4 * 4 * 4, 0xFF);
    std::filesystem::create_directories(dir + "/images");
    WritePNG(dir + "/" + kPicture, picture);
    WriteFile(dir + "/" + kFont, "CreateLayer Main;");
    // libsndfile creates the file but not its folder, so the folder has to exist first. The font
    // needs no such step, as WriteFile makes its own parent folders.
    std::filesystem::create_directories(dir + "/sounds");
    // 441 samples at 44100 a second last 10 ms. The format word joins the container with the
    // sample encoding.
    WriteSoundFile(dir + "/" + kSound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Sine(441, 0.25f));
    std::filesystem::create_directories(dir + "/music");
    // The 22050 samples are taken as interleaved stereo, so each track has 11025 frames, a quarter
    // of a second at 44100.
    for (const char* name : kMusicFiles)
        WriteSoundFile(dir + "/music/" + name + ".caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 44100, 2,
                       Sine(2 * 11025, 0.5f));
}

} // namespace

// Existing files of the same names are replaced, but nothing else in the folder is removed: a
// default.xml from an earlier call stays when this call's text is empty.
void WriteStandInBundle(const std::string& dir, const StandInBundleOptions& options)
{
    std::filesystem::create_directories(dir);
    WriteMaps(dir, options.mBrokenGroup);
    WriteMedia(dir);
    if (options.mContentProperties)
        WriteFile(dir + "/properties/content.xml",
                  "<Properties>\n"
                  "<String id=\"ContentUpdateSitePrefix\">http://localhost/content/</String>\n"
                  "<String id=\"ContentCurrentVersion\">1</String>\n"
                  "</Properties>\n");
    // The stock downloadable content, which the content update copies and patches.
    WriteFile(dir + "/net_content/1024x768/more_games.xml", "<moreGames>\n</moreGames>\n");
    if (!options.mDefaultProperties.empty())
        WriteFile(dir + "/properties/default.xml", options.mDefaultProperties);
}

// The first two choices return an existing folder and leave fallbackDir untouched; only the last
// one writes, with default options, so no group is broken on request.
std::string EndToEndBundle(const std::string& fallbackDir)
{
    const char* generated = std::getenv("DARADUVOV_TEST_BUNDLE");
    // With an error code, is_directory answers false for a path it cannot examine instead of
    // throwing, and the search goes on to the next choice.
    std::error_code ec;
    if (generated != nullptr && std::filesystem::is_directory(generated, ec))
        return generated;
    // Looks for data_res inside the folder, so a bundle folder that exists without its maps is
    // passed over. The path is joined by literal concatenation, so the macro has to be a string
    // literal.
    if (std::filesystem::is_directory(DARADUVOV_BUNDLE_DIR "/data_res", ec))
        return DARADUVOV_BUNDLE_DIR;
    WriteStandInBundle(fallbackDir);
    return fallbackDir;
}

} // namespace Veze::Test
