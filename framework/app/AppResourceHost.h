// The application object as the resource manager's host: the bundle folder and lookups, the
// resolution folder, the shared image cache, image loading, the sound manager and the input
// time-stamp flag, each answered by the application object it was made for.
#pragma once

#include "framework/resources/ResourceHost.h"

namespace Veze
{

class VezeAppBase;

class AppResourceHost : public ResourceHost
{
public:
    // The application is not owned and must outlive the host.
    explicit AppResourceHost(VezeAppBase* app) : mApp(app) {}

    std::string GetResourceDir() override;
    std::string GetResourceDir(const std::string& path) override;
    std::string GetResPathPrefix() override;
    bool FileExists(const std::string& path) override;
    SharedImageRef GetSharedImage(const std::string& name, PixelFormat format, const std::string& variant,
                                  bool* isNew) override;
    Image* GetImage(const std::string& path, bool flag) override;
    SoundManager* GetSoundManager() override;
    bool Is3DAccelerated() override;
    void SetUpdateAllowInputTimeStamp() override;

private:
    VezeAppBase* mApp;
};

} // namespace Veze
