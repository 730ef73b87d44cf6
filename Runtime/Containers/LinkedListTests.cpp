/*
 * Exercises the intrusive list and the walk that tolerates removals, using small integer items
 * that carry their own node. Values reads a list back as plain integers, so one expectation covers
 * both order and membership. Nodes are moved, unlinked or left behind by a list or walk that ends,
 * and the links are checked afterwards.
 */
#include "Runtime/Containers/LinkedList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Item
{
    explicit Item(int v) : value(v), node(this) {}
    int value;
    ListNode<Item> node;
};

using ItemList = List<ListNode<Item>>;

std::vector<int> Values(ItemList& list)
{
    std::vector<int> values;
    for (ItemList::iterator it = list.begin(); it != list.end(); ++it)
        values.push_back(it->GetData()->value);
    return values;
}
}

TEST(List, PushMovesANodeBetweenLists)
{
    Item a(1), b(2), c(3);
    ItemList first, second;
    first.push_back(a.node);
    first.push_back(b.node);
    second.push_back(c.node);
    second.push_back(a.node);
    EXPECT_EQ(Values(first), std::vector<int>{2});
    EXPECT_EQ(Values(second), (std::vector<int>{3, 1}));

    // c is the first node, so push_front asks to insert it before itself, and InsertBefore returns
    // with the links untouched.
    second.push_front(c.node);  // already first
    EXPECT_EQ(Values(second), (std::vector<int>{3, 1}));
    second.push_front(a.node);
    EXPECT_EQ(Values(second), (std::vector<int>{1, 3}));
    second.push_back(a.node);
    EXPECT_EQ(Values(second), (std::vector<int>{3, 1}));

    b.node.RemoveFromList();
    EXPECT_TRUE(first.empty());
    EXPECT_FALSE(b.node.IsInList());
}

TEST(List, DestroyedListUnlinksItsNodes)
{
    // Declared outside the inner block so that the node outlives the list.
    Item a(1);
    {
        ItemList list;
        list.push_back(a.node);
    }
    EXPECT_FALSE(a.node.IsInList());
}

TEST(SafeIterator, NodesRemovedBeforeTheirTurnAreSkipped)
{
    Item a(1), b(2), c(3), d(4), late(5);
    ItemList list;
    for (Item* item : {&a, &b, &c, &d})
        list.push_back(item->node);

    std::vector<int> visited;
    {
        SafeIterator<ListNode<Item>> it(list);
        EXPECT_TRUE(list.empty());
        while (ListNode<Item>* node = it.Next())
        {
            const int value = node->GetData()->value;
            visited.push_back(value);
            if (value == 1)
            {
                c.node.RemoveFromList();     // not visited yet: skipped
                // Next has already returned node 1 to list, so late lands behind it: 1, 5. Node 2
                // comes and goes, then 4 is appended, giving 1, 5, 4.
                list.push_back(late.node);   // added during the walk: next walk
            }
            if (value == 2)
                b.node.RemoveFromList();     // the current node
        }
        EXPECT_EQ(it.GetCurrentNode(), nullptr);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 5, 4}));
}

TEST(SafeIterator, AWalkGivenUpEarlyRestoresTheList)
{
    Item a(1), b(2), c(3);
    ItemList list;
    for (Item* item : {&a, &b, &c})
        list.push_back(item->node);
    {
        SafeIterator<ListNode<Item>> it(list);
        // Puts 1 back in list; the iterator's destructor appends 2 and 3 at the closing brace.
        it.Next();
    }
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
}
