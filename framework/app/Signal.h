// Small synchronisation records over POSIX objects: a mutex, a condition variable, and the pair
// of them that every detached thread carries.
#pragma once

#include <pthread.h>

namespace Veze
{

class CMutex
{
public:
    explicit CMutex(bool flag);
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

private:
    pthread_mutex_t mMutex;
    [[maybe_unused]] bool mFlag;
};

class CCondition
{
public:
    explicit CCondition(bool flag);
    ~CCondition();
    CCondition(const CCondition&) = delete;
    CCondition& operator=(const CCondition&) = delete;

private:
    pthread_cond_t mCondition;
    [[maybe_unused]] bool mFlag;
};

// The second flag also goes to the mutex and the condition.
class CSignal
{
public:
    CSignal(bool first, bool second);
    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;

private:
    CMutex mMutex;
    CCondition mCondition;
    [[maybe_unused]] bool mFirst;
    [[maybe_unused]] bool mSecond;
};

} // namespace Veze
