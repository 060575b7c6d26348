// The play field over the generated bundle: the board of the play-field tests with its
// resources folder pointed at the bundle the build wrote.
#pragma once

#include "framework/graphics/Image.h"
#include "game/kit/ImageMgr.h"
#include "tests/game/rules/BoardFixture.h"
#include "tests/support/SourceRoot.h"

#include <string>

namespace Veze::Test
{

inline const std::string kGeneratedBundle = Veze::Test::BundleDir() + "/";

class GeneratedLevelFixture : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        GetHostServices().mBundleDir = kGeneratedBundle;
    }

    // An image manager that hands out one empty picture for every name: where the pegs are does
    // not need the levels' pictures.
    class NoPictures : public ImageMgr
    {
    public:
        Image* GetImage(const std::string&, bool* wasCached, bool) override
        {
            if (wasCached != nullptr)
                *wasCached = false;
            return &mPicture;
        }
        Image mPicture;
    };

    // The bundle's level file of NAME.
    static std::string LevelFile(const std::string& name)
    {
        return kGeneratedBundle + "levels/" + name + ".dat";
    }
};

} // namespace Veze::Test
