#include "audio/renderer.h"

#include <gtest/gtest.h>

#include "tests/support/virtual_slot.h"

namespace Vorn {
namespace Audio {
namespace {

// The playable's operations keep their places, the destructor last of them; what came later
// follows the destructor.
TEST(PlayableInterfaceTest, OperationsKeepTheirSlots)
{
    Testing::ExpectSlotOrder({VORN_SLOT_ROW(IPlayable, SetSampleFormat), VORN_SLOT_ROW(IPlayable, RemoveAllBuffers),
                              VORN_SLOT_ROW(IPlayable, AddBuffer), VORN_SLOT_ROW(IPlayable, GetNumberOfBuffers),
                              VORN_SLOT_ROW(IPlayable, GetBuffer), VORN_SLOT_ROW(IPlayable, GetBufferStartTime),
                              VORN_SLOT_ROW(IPlayable, SetVolume), VORN_SLOT_ROW(IPlayable, SetReferenceDistance),
                              VORN_SLOT_ROW(IPlayable, SetRolloffFactor), VORN_SLOT_ROW(IPlayable, SetMaxDistance),
                              VORN_SLOT_ROW(IPlayable, GetDuration), VORN_SLOT_ROW(IPlayable, SetLooping)},
                             10);
}

} // namespace
} // namespace Audio
} // namespace Vorn
