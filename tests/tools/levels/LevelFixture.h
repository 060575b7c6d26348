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

class GeneratedLevelFixture : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        GetHostServices().mBundleDir = kGeneratedBundle;
    }

    // The bundle's level file of NAME.
    static std::string LevelFile(const std::string& name)
    {
        return kGeneratedBundle + "levels/" + name + ".dat";
    }
};

// The generated levels with PICTURES as the image manager while a test runs.
template <class Pictures> class PicturedLevelFixture : public GeneratedLevelFixture
{
protected:
    void SetUp() override
    {
        GeneratedLevelFixture::SetUp();
        SetImageMgr(&mPictures);
    }
    void TearDown() override
    {
        SetImageMgr(nullptr);
        GeneratedLevelFixture::TearDown();
    }
    Pictures mPictures;
};

// The generated levels without their pictures.
using PicturelessLevelFixture = PicturedLevelFixture<NoPictures>;

} // namespace Veze::Test
