/*
 * Exercises a linked list whose nodes are named by index, with -1 meaning none. Walk follows next
 * from head, so comparing its result checks the links as well as the values. Removed nodes wait on
 * a free list and are handed out again, and the tests pin which index comes back first.
 */
#include "Strevan/Common/memobjlist.h"

#include "support/allocationhook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class T>
std::vector<T> Walk(const MemObjList<T>& list)
{
    std::vector<T> values;
    for (int i = list.head; i != -1; i = list.node(i).next)
        values.push_back(list[i]);
    return values;
}

TEST(MemObjList, RemovedNodeIsInvalidUntilReused)
{
    MemObjList<int> list;
    const int a = list.PushBack(1);
    const int b = list.PushBack(2);
    const int c = list.PushBack(3);
    EXPECT_TRUE(list.IsValidNode(b));
    // Remove returns the index of the following node, so a loop can go on from there.
    EXPECT_EQ(list.Remove(b), c);
    EXPECT_FALSE(list.IsValidNode(b));
    EXPECT_TRUE(list.IsValidNode(a));
    EXPECT_TRUE(list.IsValidNode(c));
    const int d = list.PushBack(4);
    EXPECT_EQ(d, b);
    EXPECT_TRUE(list.IsValidNode(d));
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3, 4}));
}

TEST(MemObjList, LastFreeNodeAndUnusedSlotsAreInvalid)
{
    MemObjList<int> list;
    const int a = list.PushBack(1);
    const int b = list.PushBack(2);
    list.PushBack(3); // grows the node pool to 4 slots; slot 3 is never used
    // b is now the only free node, so no other free node follows it; it must still not pass for a
    // live tail, which has no successor either.
    list.Remove(b);
    EXPECT_FALSE(list.IsValidNode(b));
    EXPECT_FALSE(list.IsValidNode(3));
    EXPECT_FALSE(list.IsValidNode(-1));
    list.Remove(a);
    EXPECT_FALSE(list.IsValidNode(a));
}

TEST(MemObjList, ClearReusesTheFormerTailFirstAndAllocatesNothing)
{
    MemObjList<std::string> list;
    list.PushBack("a");
    list.PushBack("b");
    const int tail = list.PushBack("c");
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Count(), 0);
    ScopedAllocationHook hook;
    // One-letter strings usually fit inside the string object, so a counted call would point to
    // the list itself.
    EXPECT_EQ(list.PushBack("x"), tail);
    list.PushBack("y");
    list.PushBack("z");
    EXPECT_EQ(hook.Calls(), 0);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(MemObjList, InsertAtTheEnds)
{
    MemObjList<int> list;
    const int only = list.InsertBefore(-1);
    EXPECT_EQ(list.head, only);
    EXPECT_EQ(list.tail, only);
    list[only] = 2;
    list[list.InsertAfter(-1)] = 1;
    // The 1 went to the front through InsertAfter(-1); this 3 goes to the end, and the 9 below
    // lands between 1 and 2.
    list[list.InsertAfter(only)] = 3;
    list[list.InsertBefore(only)] = 9;
    list.PushFront(0);
    EXPECT_EQ(Walk(list), (std::vector<int>{0, 1, 9, 2, 3}));
}

TEST(MemObjList, CopyIsCompactInListOrder)
{
    MemObjList<std::string> list;
    list.PushBack("a");
    const int b = list.PushBack("b");
    list.PushBack("c");
    list.Remove(b);
    list.PushFront("z");
    MemObjList<std::string> copy(list);
    EXPECT_EQ(Walk(copy), (std::vector<std::string>{"z", "a", "c"}));
    // List order and node order differ in the source, where z was added last but comes first; the
    // copy numbers its nodes 0 to 2 in list order.
    EXPECT_EQ(copy.head, 0);
    EXPECT_EQ(copy.tail, 2);
    EXPECT_EQ(copy.freeHead, -1);
}

TEST(MemObjList, ConstructionLinksDefaultNodes)
{
    MemObjList<int> list(3);
    EXPECT_EQ(Walk(list), (std::vector<int>{0, 0, 0}));
}

} // namespace
