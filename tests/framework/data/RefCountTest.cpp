#include "framework/data/RefCount.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace Veze
{
namespace
{

struct Counted : RefCount
{
    explicit Counted(int* deleted) : mDeleted(deleted) {}
    ~Counted() override { ++*mDeleted; }
    int* mDeleted;
};

TEST(RefCountTest, ObjectLivesAsLongAsItsHolders)
{
    int deleted = 0;
    auto* obj = new Counted(&deleted);
    EXPECT_EQ(obj->GetRefCount(), 0);
    {
        SmartPtr<Counted> a(obj);
        {
            SmartPtr<Counted> b(a);
            EXPECT_EQ(obj->GetRefCount(), 2);
        }
        EXPECT_EQ(obj->GetRefCount(), 1);
        EXPECT_EQ(deleted, 0);
        SmartPtr<Counted>& same = a;
        a = same; // self-assignment keeps the count
        a = obj;
        EXPECT_EQ(obj->GetRefCount(), 1);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(RefCountTest, AssigningNoneToTheOnlyHolderDeletesAtOnce)
{
    int deleted = 0;
    SmartPtr<Counted> a(new Counted(&deleted));
    a = static_cast<Counted*>(nullptr);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(a.get(), nullptr);
    SmartPtr<Counted> none(nullptr); // holds and releases nothing
}

TEST(RefCountTest, OrderedSetsFollowObjectAddresses)
{
    int deleted = 0;
    std::set<ConstSmartPtr<Counted>> set;
    for (int i = 0; i < 8; ++i)
        set.insert(ConstSmartPtr<Counted>(new Counted(&deleted)));
    const Counted* prev = nullptr;
    for (const auto& p : set)
    {
        EXPECT_LT(reinterpret_cast<uintptr_t>(prev),
                  reinterpret_cast<uintptr_t>(static_cast<const Counted*>(p)));
        prev = p;
    }
    set.clear();
    EXPECT_EQ(deleted, 8);
}

TEST(RefCountTest, HoldersOnManyThreadsKeepTheCountExact)
{
    int deleted = 0;
    SmartPtr<Counted> shared(new Counted(&deleted));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&shared]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    SmartPtr<Counted> copy(shared);
                    ConstSmartPtr<Counted> constant(copy.get());
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(deleted, 0);
    shared = static_cast<Counted*>(nullptr);
    EXPECT_EQ(deleted, 1);
}

} // namespace
} // namespace Veze
