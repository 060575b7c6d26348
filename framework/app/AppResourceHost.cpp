// The resource manager's host over the application object and the native bundle services.
#include "framework/app/AppResourceHost.h"

#include "framework/app/VezeAppBase.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/sound/CoreAudioSoundManager.h"

namespace Veze
{

std::string AppResourceHost::GetResourceDir()
{
    // The Veze:: qualifier selects the free function; unqualified, the name would find this member
    // and call itself without end.
    return Veze::GetResourceDir();
}

std::string AppResourceHost::GetResourceDir(const std::string& path)
{
    return Veze::GetResourceDir(path);
}

std::string AppResourceHost::GetResPathPrefix()
{
    return VezeAppBase::mResPathPrefix;
}

bool AppResourceHost::FileExists(const std::string& path)
{
    return VezeAppBase::FileExists(path);
}

SharedImageRef AppResourceHost::GetSharedImage(const std::string& name, PixelFormat format,
                                               const std::string& variant, bool* isNew)
{
    return mApp->GetSharedImage(name, format, variant, isNew);
}

Image* AppResourceHost::GetImage(const std::string& path, bool flag)
{
    return mApp->GetImage(path, flag);
}

SoundManager* AppResourceHost::GetSoundManager()
{
    // The application keeps ownership; the caller gets a borrowed pointer, null while the
    // application holds no sound manager.
    return mApp->mSoundManager.get();
}

bool AppResourceHost::Is3DAccelerated()
{
    return mApp->Is3DAccelerated();
}

void AppResourceHost::SetUpdateAllowInputTimeStamp()
{
    // The flag is a static member, so it is set for the whole class, not just for mApp. This call
    // can only turn it on; repeating it changes nothing.
    VezeAppBase::mUpdateAllowInputTimeStamp = true;
}

} // namespace Veze
