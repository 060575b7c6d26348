// The play field over the generated bundle: the board of the play-field tests with its
// resources folder pointed at the bundle the build wrote.
#pragma once

#include "tests/game/rules/BoardFixture.h"

#include <string>
#include "tests/support/SourceRoot.h"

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

    // The bundle's level file of NAME.
    static std::string LevelFile(const std::string& name)
    {
        return kGeneratedBundle + "levels/" + name + ".dat";
    }
};

} // namespace Veze::Test
