// Intrusive reference counting: the base of every object whose lifetime several holders share
// (board objects with their zid and mover records, catalogue records), and the smart pointers
// that hold one reference each, and the walk that makes a web of such objects let go of each other.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Veze
{

class HeldObjects;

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

    // Lets go of the shared objects this one holds, handing each to HELD (HeldObjects::Take), which
    // keeps it until the walk ends so that it lets go of its own in turn. A reader calls it on the
    // objects it made when their record is refused, and the owner of a set of objects at its end,
    // so that objects that hold each other, or themselves, go with the rest.
    virtual void DropHeldObjects(HeldObjects& held) { (void)held; }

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

// A walk that makes objects let go of what they hold, then the objects they held, and so on to
// the end of the web: an object reached only through others (a hole's exit that is a new hole
// naming itself, a path under a path) lets go of its links as the objects it hangs from do. Each
// link is cleared as it is followed, so every link is followed once, a circle ends, and a long
// chain costs no recursion. The objects taken are released when the walk goes.
class HeldObjects
{
public:
    HeldObjects() = default;
    HeldObjects(const HeldObjects&) = delete;
    HeldObjects& operator=(const HeldObjects&) = delete;
    ~HeldObjects() = default;

    // OBJECT keeps its own links when the walk reaches it: it lives on after the walk (an object
    // others outside the walk still use). Whoever held it within the walk still lets it go.
    void Spare(const RefCount* object) { mSpared.push_back(object); }

    // Clears LINK; its object stays held by the walk until the walk ends.
    template <class T> void Take(SmartPtr<T>& link)
    {
        if (link == nullptr)
            return;
        mTaken.emplace_back(link.get());
        link = nullptr;
    }

    // OBJECT lets go of what it holds, and every object reached through it in turn.
    void DropFrom(RefCount& object)
    {
        size_t next = mTaken.size();
        object.DropHeldObjects(*this);
        while (next < mTaken.size())
        {
            // Held by the walk, so it stays alive while the list grows under it.
            RefCount* held = mTaken[next++].get();
            if (!IsSpared(held))
                held->DropHeldObjects(*this);
        }
    }

    // Every object of OBJECTS (a range of pointers or smart pointers; empty entries are skipped).
    template <class Range> void DropFromAll(const Range& objects)
    {
        for (const auto& entry : objects)
        {
            RefCount* object = entry;
            if (object != nullptr)
                DropFrom(*object);
        }
    }

private:
    bool IsSpared(const RefCount* object) const
    {
        for (const RefCount* spared : mSpared)
            if (spared == object)
                return true;
        return false;
    }

    std::vector<SmartPtr<RefCount>> mTaken;
    std::vector<const RefCount*> mSpared;
};

} // namespace Veze
