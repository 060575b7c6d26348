// Creation and destruction of the POSIX synchronisation records.
#include "framework/app/Signal.h"

namespace Veze
{

CMutex::CMutex(bool flag) : mFlag(flag)
{
    pthread_mutex_init(&mMutex, nullptr);
}

CMutex::~CMutex()
{
    pthread_mutex_destroy(&mMutex);
}

CCondition::CCondition(bool flag) : mFlag(flag)
{
    pthread_cond_init(&mCondition, nullptr);
}

CCondition::~CCondition()
{
    pthread_cond_destroy(&mCondition);
}

// Members are destroyed in reverse order: the condition first, then the mutex.
CSignal::CSignal(bool first, bool second) : mMutex(second), mCondition(second), mFirst(first), mSecond(second)
{
}

} // namespace Veze
