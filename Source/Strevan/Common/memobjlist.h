#pragma once
// Doubly linked list whose nodes live in a MemObjPoolFixed and are linked by index.
// Removed nodes go to a free list and are reused last-in first-out.
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/sidebyside.h"

#include <cstdint>

template <class T>
class MemObjList {
public:
    struct Node {
        T value;
        std::int32_t prev; // -1: none; -2 marks a free node
        std::int32_t next; // -1: none
    };

    MemObjPoolFixed<Node> nodes; // count = live nodes
    std::int32_t head = -1;
    std::int32_t tail = -1;
    std::int32_t freeHead = -1;

    explicit MemObjList(std::int32_t n = 0, std::int32_t growStep = 0) : nodes(growStep)
    {
        nodes.Resize(n);
        for (std::int32_t i = 0; i < n; ++i)
            PushBack(T());
    }

    // The copy is compacted into list order, with no free nodes.
    MemObjList(const MemObjList& other) : nodes(0)
    {
        nodes.Resize(other.nodes.count);
        for (std::int32_t i = other.head; i != -1; i = other.node(i).next)
            PushBack(other.node(i).value);
    }

    MemObjList& operator=(const MemObjList&) = delete;

    ~MemObjList()
    {
        Clear();
        nodes.FreeBlocks();
    }

    std::int32_t Count() const { return nodes.count; }
    bool IsEmpty() const { return head == -1; }
    Node& node(std::int32_t i) { return nodes.element(i); }
    const Node& node(std::int32_t i) const { return nodes.element(i); }
    T& operator[](std::int32_t i) { return node(i).value; }
    const T& operator[](std::int32_t i) const { return node(i).value; }

    std::int32_t PushBack(const T& value)
    {
        const std::int32_t i = InsertBefore(-1);
        node(i).value = value;
        return i;
    }

    std::int32_t PushFront(const T& value)
    {
        const std::int32_t i = InsertAfter(-1);
        node(i).value = value;
        return i;
    }

    // A new default value before node i; i = -1 appends at the tail.
    std::int32_t InsertBefore(std::int32_t i)
    {
        const std::int32_t n = AllocNode();
        Node& fresh = node(n);
        if (i == -1) {
            fresh.prev = tail;
            (tail == -1 ? head : node(tail).next) = n;
            tail = n;
        } else {
            Node& at = node(i);
            fresh.prev = at.prev;
            fresh.next = i;
            (at.prev == -1 ? head : node(at.prev).next) = n;
            at.prev = n;
        }
        return n;
    }

    // A new default value after node i; i = -1 puts it in front of the head.
    std::int32_t InsertAfter(std::int32_t i)
    {
        const std::int32_t n = AllocNode();
        Node& fresh = node(n);
        if (i == -1) {
            fresh.next = head;
            (head == -1 ? tail : node(head).prev) = n;
            head = n;
        } else {
            Node& at = node(i);
            fresh.next = at.next;
            fresh.prev = i;
            (at.next == -1 ? tail : node(at.next).prev) = n;
            at.next = n;
        }
        return n;
    }

    // Unlinks node i and frees it; returns the index that followed it (-1 at the end).
    std::int32_t Remove(std::int32_t i)
    {
        Node& gone = node(i);
        const std::int32_t following = gone.next;
        (gone.prev == -1 ? head : node(gone.prev).next) = gone.next;
        (gone.next == -1 ? tail : node(gone.next).prev) = gone.prev;
        Release(i);
        return following;
    }

    // True for a live node whose neighbours point back at it.
    bool IsValidNode(std::int32_t i) const
    {
        if (i < 0 || i >= usedSlots_ || head == -1)
            return false;
        const Node& n = node(i);
        if (n.prev == -2)
            return false;
        const bool prevOk = n.prev == -1 ? head == i : node(n.prev).next == i;
        const bool nextOk = n.next == -1 ? tail == i : node(n.next).prev == i;
        return prevOk && nextOk;
    }

    // Frees every node in list order (the former tail is reused first); keeps storage.
    void Clear()
    {
        for (std::int32_t i = head; i != -1;)
            i = ReleaseAndFollow(i);
        head = tail = -1;
    }

    // Clear of every list of the pool, several lists side by side.
    static void ClearEach(MemObjPoolFixed<MemObjList>& lists) { ClearEach(lists, 0, lists.count); }

    // Clear of the lists [first, end) of the pool, several side by side.
    static void ClearEach(MemObjPoolFixed<MemObjList>& lists, std::int32_t first, std::int32_t end)
    {
        struct Cursor {
            MemObjList* list;
            std::int32_t node;
        };
        WalkSideBySide<8, Cursor>(
            end - first,
            [&lists, first](std::int32_t i, Cursor& cursor) {
                MemObjList& list = lists[first + i];
                cursor = {&list, list.head};
                list.head = list.tail = -1;
                return cursor.node != -1;
            },
            [](Cursor& cursor) {
                cursor.node = cursor.list->ReleaseAndFollow(cursor.node);
                return cursor.node != -1;
            });
    }

private:
    std::int32_t usedSlots_ = 0; // slots ever handed out: live or free

    std::int32_t AllocNode()
    {
        std::int32_t i = freeHead;
        if (i != -1) {
            freeHead = node(i).next;
        } else {
            i = nodes.MakeRoom();
            ++usedSlots_;
        }
        ++nodes.count;
        Node& n = *nodes.slots[i].item;
        ::new (static_cast<void*>(&n.value)) T();
        n.prev = -1;
        n.next = -1;
        return i;
    }

    // Releases node i and returns the node that followed it.
    std::int32_t ReleaseAndFollow(std::int32_t i)
    {
        const std::int32_t next = node(i).next;
        Release(i);
        return next;
    }

    void Release(std::int32_t i)
    {
        Node& n = node(i);
        std::destroy_at(&n.value);
        n.prev = -2;
        n.next = freeHead;
        freeHead = i;
        --nodes.count;
    }
};
