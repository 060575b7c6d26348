// The registered maker of the application's content updater.
#include "framework/util/ContentUpdater.h"

#include <atomic>

namespace Veze
{
namespace
{
std::atomic<ContentUpdaterFactory> gFactory{nullptr};
} // namespace

void SetContentUpdaterFactory(ContentUpdaterFactory factory)
{
    gFactory.store(factory);
}

std::unique_ptr<ContentUpdater> CreateContentUpdater()
{
    const ContentUpdaterFactory factory = gFactory.load();
    return factory != nullptr ? factory() : nullptr;
}

} // namespace Veze
