/*
 * Checks the event queue and the events it holds. Kept events come out in the order they were
 * queued, and a copied event owns its command text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/IMGUI/Events/GUIEventManager.h"

namespace
{
InputEvent EventOfType(int type, int button = 0)
{
    InputEvent event;
    event.type = type;
    event.button = button;
    return event;
}
}  // namespace

TEST(GUIEventManager, DropsIgnoreAndContextClickAndKeepsTheRestInOrder)
{
    GUIEventManager queue;
    // 11 is kIgnore and 16 is kContextClick, so of these five only 0, 3 and 1 are stored.
    for (int type : {0, 11, 3, 16, 1})
        queue.QueueEvent(EventOfType(type));
    ASSERT_EQ(queue.GetEventCount(), 3);
    EXPECT_EQ(queue.GetEventAtIndex(0).type, 0);
    EXPECT_EQ(queue.GetEventAtIndex(1).type, 3);
    queue.RemoveEventAtIndex(1);
    // Two events are left, so index 7 is out of range and must change nothing.
    queue.RemoveEventAtIndex(7);
    InputEvent out;
    ASSERT_TRUE(queue.PopEvent(out));
    EXPECT_EQ(out.type, 0);
    ASSERT_TRUE(queue.PopEvent(out));
    EXPECT_EQ(out.type, 1);
    EXPECT_FALSE(queue.PopEvent(out));
}

TEST(InputEvent, CopiesOwnTheirCommandText)
{
    InputEvent event = EventOfType(InputEvent::kExecuteCommand);
    event.SetCommandName("Copy");
    InputEvent copy = event;
    // A text buffer shared with the copy would now read "Paste" there too.
    event.SetCommandName("Paste");
    ASSERT_NE(copy.GetCommandName(), nullptr);
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    copy.Init();
    EXPECT_EQ(copy.type, InputEvent::kIgnore);
    EXPECT_EQ(copy.GetCommandName(), nullptr);
}
