// The place of an interface's operations in its table of virtual functions, for the tests that
// hold an interface to its slot order. Read from a pointer to member as GCC and Clang lay it out
// (MinGW included): one plus the byte offset of the slot, and an adjustment word.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace Vorn {
namespace Testing {

// A virtual destructor takes two slots here: the one that destroys and the one that also deletes.
constexpr std::size_t kDestructorSlots = 2;

// The slot of a virtual operation; -1 for anything else.
template <typename Member>
long VirtualSlot(Member member)
{
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t), "a pointer to member is two words");
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof(words));
    if ((words[0] & 1) == 0)
        return -1;
    return long(std::size_t(words[0] - 1) / sizeof(void*));
}

struct SlotRow
{
    const char* name;
    long slot;
};

// The rows name the operations in their order, counting the destructor, which has no row, as
// one place at destructorPlace.
inline void ExpectSlotOrder(const std::vector<SlotRow>& rows, long destructorPlace)
{
    for (std::size_t place = 0, row = 0; row < rows.size(); ++place) {
        if (long(place) == destructorPlace)
            continue;
        const long expected = long(place) < destructorPlace ? long(place) : long(place + kDestructorSlots - 1);
        EXPECT_EQ(rows[row].slot, expected) << rows[row].name;
        ++row;
    }
}

} // namespace Testing
} // namespace Vorn

// One row: the operation's name and its slot.
#define VORN_SLOT_ROW(Interface, Operation) \
    ::Vorn::Testing::SlotRow { #Operation, ::Vorn::Testing::VirtualSlot(&Interface::Operation) }
