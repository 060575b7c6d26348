// Resource groups of a bundle loaded through an application's real resource manager and bound to
// the game's handles with the game's binders, for the lifetime of the object: the host's bundle
// folder and path prefix point at the bundle meanwhile, and the groups' handles are cleared and
// their resources deleted again afterwards.
//
//     Veze::Test::BundleGroups groups(app, Veze::Test::EndToEndBundle(dir.Path()), {"Dialog"});
//     ASSERT_TRUE(groups.Loaded()) << groups.Error();
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{

class Image;
class VezeAppBase;

namespace Test
{

class BundleGroups
{
public:
    // Reads the bundle's maps into the application's resource manager, then loads and binds the
    // groups in order; the sounds go to the application's sound manager as it is now.
    BundleGroups(VezeAppBase& app, const std::string& bundleDir, std::initializer_list<const char*> groups);
    ~BundleGroups();
    BundleGroups(const BundleGroups&) = delete;
    BundleGroups& operator=(const BundleGroups&) = delete;

    // Every group loaded and bound.
    bool Loaded() const { return mError.empty(); }
    // What failed first; empty when nothing did.
    const std::string& Error() const { return mError; }

private:
    VezeAppBase& mApp;
    std::vector<std::string> mGroups;
    std::string mSavedBundle;
    std::string mSavedPrefix;
    std::string mError;
};

} // namespace Test
} // namespace Veze
