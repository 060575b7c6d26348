// Writes the level content into the bundle.
#include "tools/content/LevelContent.h"

#include "tools/content/Bundle.h"
#include "tools/content/Canvas.h"
#include "tools/content/LevelBackground.h"
#include "tools/levels/BaseLevel.h"
#include "tools/levels/LevelCatalogues.h"
#include "tools/levels/LevelDesigner.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelPlan.h"
#include "tools/writers/ConfigFileWriter.h"
#include "tools/writers/ImageFileWriters.h"

#include <filesystem>
#include <stdexcept>

namespace Veze::Content
{

using Levels::AllLevelPlans;
using Levels::BuildBaseLevel;
using Levels::ChallengeCatalogueText;
using Levels::DesignLevel;
using Levels::LevelFileBytes;
using Levels::LevelPlan;
using Levels::ObjectVec;
using Levels::StageCatalogueText;
using Levels::WriteFileBytes;

namespace
{

// The catalogues are written as the configuration reader takes them (the text is plain ASCII).
void WriteText(const std::string& path, const std::string& text)
{
    // Each byte becomes one wide character with no decoding, so a byte outside ASCII would come
    // out as a wrong character.
    if (!WriteConfigFile(path, std::wstring(text.begin(), text.end())))
        throw std::runtime_error("cannot write " + path);
}

// Turns the objects into the file's bytes in memory, then writes them in one go; a failed write
// becomes an exception that ends the whole run in WriteLevelContent.
void WriteLevel(const std::string& path, const ObjectVec& objects)
{
    if (!WriteFileBytes(path, LevelFileBytes(objects)))
        throw std::runtime_error("cannot write " + path);
}

// The particle of the levels' sparkle emitters: a soft white glow that the emitters tint.
void WriteSparkle(const std::string& path)
{
    Canvas canvas(32, 32);
    Glow(canvas.Cr(), 16, 16, 16, Rgb{1, 1, 1}, 1.0);
    // The first glow's radius of 16 just reaches the edges of the 32-pixel picture; this smaller
    // one on top brightens the core.
    Glow(canvas.Cr(), 16, 16, 6, Rgb{1, 1, 1}, 1.0);
    if (!canvas.WritePng(path))
        throw std::runtime_error("cannot write " + path);
}

} // namespace

bool WriteLevelContent(const std::string& root, std::string* error)
{
    namespace fs = std::filesystem;
    // The helpers throw and create_directories throws too, so the first failure skips all later
    // steps and its text goes to error, which must not be null. Files already written stay.
    try
    {
        const std::string folder = root + "levels/";
        const std::string pictures = folder + kResPrefix;
        // Creates missing parents as well, so the levels folder exists before the base level goes
        // into it; an existing folder is no error.
        fs::create_directories(pictures);
        WriteLevel(folder + "_base.dat", BuildBaseLevel());
        const std::string emitters = root + "images/" + kResPrefix + "emitters/";
        fs::create_directories(emitters);
        WriteSparkle(emitters + "sparkle.png");
        for (const LevelPlan& plan : AllLevelPlans())
        {
            WriteLevel(folder + plan.mName + ".dat", DesignLevel(plan));
            // The level and its picture share the plan's name, so names must be unique or a later
            // plan overwrites an earlier one. JPEG holds no alpha, so RgbBytes cuts the 827 x 696
            // pixels from 2,302,368 bytes to 1,726,776.
            WriteJPEG(pictures + plan.mName + ".jpg", kBackgroundWidth, kBackgroundHeight,
                      RgbBytes(PaintLevelBackground(plan)), 88);
        }
        // Reached only once every level is written, so a run that fails on a level leaves the
        // catalogues untouched.
        WriteText(folder + "stages.cfg", StageCatalogueText());
        WriteText(folder + "trophy.cfg", ChallengeCatalogueText());
        return true;
    }
    catch (const std::exception& e)
    {
        *error = e.what();
        return false;
    }
}

} // namespace Veze::Content
