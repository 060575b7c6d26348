// Intrusive reference counting: the base of every object whose lifetime several holders share
// (board objects with their zid and mover records, catalogue records), and the smart pointers
// that hold one reference each.
#pragma once

#include <atomic>
#include <cstdint>

namespace Veze
{

class RefCount
{
public:
    RefCount() = default;
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;
    virtual ~RefCount() = default;

    // Adds one holder and returns the object itself.
    const RefCount* CreateRef() const
    {
        mRefCount.fetch_add(1, std::memory_order_relaxed);
        return this;
    }

    // Drops one holder; the release that leaves the count below 1 deletes the object.
    // Acquire-release ordering so that the deleting thread sees every write of the others.
    void Release() const
    {
        if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1 < 1)
            delete this;
    }

    int32_t GetRefCount() const { return mRefCount.load(std::memory_order_relaxed); }

    // Lets go of the shared objects this one holds. A reader calls it on the objects it made
    // when their record is refused, so that objects that hold each other, or themselves, go
    // with the rest.
    virtual void DropHeldObjects() {}

private:
    mutable std::atomic<int32_t> mRefCount{0};
};

template <class T> class ConstSmartPtr
{
public:
    ConstSmartPtr() = default;
    ConstSmartPtr(const T* p) : mPtr(p) { Acquire(); }
    ConstSmartPtr(const ConstSmartPtr& other) : mPtr(other.mPtr) { Acquire(); }
    ~ConstSmartPtr() { Drop(); }

    ConstSmartPtr& operator=(const ConstSmartPtr& other)
    {
        Assign(other.mPtr);
        return *this;
    }
    const T* operator=(const T* p)
    {
        Assign(p);
        return p;
    }

    bool operator==(const T* p) const { return mPtr == p; }
    bool operator!=(const T* p) const { return mPtr != p; }
    bool operator<(const T* p) const
    {
        return reinterpret_cast<uintptr_t>(mPtr) < reinterpret_cast<uintptr_t>(p);
    }
    bool operator<(const ConstSmartPtr& other) const { return *this < other.mPtr; }
    operator const T*() const { return mPtr; }
    const T* operator->() const { return mPtr; }

protected:
    void Assign(const T* p)
    {
        if (p == mPtr)
            return;
        if (p != nullptr)
            p->CreateRef();
        Drop();
        mPtr = p;
    }

    const T* mPtr = nullptr;

private:
    void Acquire()
    {
        if (mPtr != nullptr)
            mPtr->CreateRef();
    }
    void Drop()
    {
        if (mPtr != nullptr)
            mPtr->Release();
        mPtr = nullptr;
    }
};

template <class T> class SmartPtr : public ConstSmartPtr<T>
{
public:
    SmartPtr() = default;
    SmartPtr(T* p) : ConstSmartPtr<T>(p) {}
    SmartPtr(const SmartPtr& other) : ConstSmartPtr<T>(other) {}

    SmartPtr& operator=(const SmartPtr& other)
    {
        this->Assign(other.mPtr);
        return *this;
    }
    T* operator=(T* p)
    {
        this->Assign(p);
        return p;
    }

    T* get() const { return const_cast<T*>(this->mPtr); }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
};

} // namespace Veze
