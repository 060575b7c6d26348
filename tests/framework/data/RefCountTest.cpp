/*
 * Checks that a counted object is deleted exactly when its last holder lets go. DeleteCounted
 * raises an outside counter from its destructor, so a test can see the deletion without touching
 * the dead object. The cases cover copies, reassignment, ordering in a set and holders on several
 * threads.
 */
#include "framework/data/RefCount.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace Veze
{
namespace
{

struct DeleteCounted : RefCount
{
    explicit DeleteCounted(int* deleted) : mDeleted(deleted) {}
    ~DeleteCounted() override { ++*mDeleted; }
    // The counter belongs to the test and has to outlive the object, since the destructor writes
    // to it.
    int* mDeleted;
};

TEST(RefCountTest, ObjectLivesAsLongAsItsHolders)
{
    int deleted = 0;
    auto* obj = new DeleteCounted(&deleted);
    // A new object starts at 0; the first SmartPtr raises the count to 1.
    EXPECT_EQ(obj->GetRefCount(), 0);
    {
        SmartPtr<DeleteCounted> a(obj);
        {
            SmartPtr<DeleteCounted> b(a);
            EXPECT_EQ(obj->GetRefCount(), 2);
        }
        EXPECT_EQ(obj->GetRefCount(), 1);
        EXPECT_EQ(deleted, 0);
        SmartPtr<DeleteCounted>& same = a;
        a = same; // self-assignment keeps the count
        // Here a is the only holder, so releasing the old pointer before counting the new one
        // would delete the very object being assigned.
        a = obj;
        EXPECT_EQ(obj->GetRefCount(), 1);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(RefCountTest, AssigningNoneToTheOnlyHolderDeletesAtOnce)
{
    int deleted = 0;
    SmartPtr<DeleteCounted> a(new DeleteCounted(&deleted));
    a = static_cast<DeleteCounted*>(nullptr);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(a.get(), nullptr);
    SmartPtr<DeleteCounted> none(nullptr); // holds and releases nothing
}

TEST(RefCountTest, OrderedSetsFollowObjectAddresses)
{
    int deleted = 0;
    std::set<ConstSmartPtr<DeleteCounted>> set;
    for (int i = 0; i < 8; ++i)
        set.insert(ConstSmartPtr<DeleteCounted>(new DeleteCounted(&deleted)));
    // Null compares below each real address, so the first element passes the check.
    const DeleteCounted* prev = nullptr;
    for (const auto& p : set)
    {
        EXPECT_LT(reinterpret_cast<uintptr_t>(prev),
                  reinterpret_cast<uintptr_t>(static_cast<const DeleteCounted*>(p)));
        prev = p;
    }
    set.clear();
    EXPECT_EQ(deleted, 8);
}

TEST(RefCountTest, HoldersOnManyThreadsKeepTheCountExact)
{
    int deleted = 0;
    SmartPtr<DeleteCounted> shared(new DeleteCounted(&deleted));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&shared]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    // Eight threads make 20000 passes each, adding and dropping two holders per
                    // pass; a lost update would leave the count off 1 or delete the object early.
                    SmartPtr<DeleteCounted> copy(shared);
                    ConstSmartPtr<DeleteCounted> constant(copy.get());
                }
            });
    // Joining comes first so that no holder is left when the count is read.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(deleted, 0);
    shared = static_cast<DeleteCounted*>(nullptr);
    EXPECT_EQ(deleted, 1);
}

} // namespace
} // namespace Veze
