// Keeps the application-wide units per pixel for one scope: a test that sets it, or runs the
// application processor at another display size, leaves it to the tests after it as it found it,
// even when it stops at a failed assertion.
#pragma once

#include "foundation/types.h"
#include "game/helpers.h"

namespace Vorn {
namespace Testing {

class ScopedUnitsPerPixel
{
public:
    ScopedUnitsPerPixel() : mSaved(App::GetUnitsPerPixel()) {}
    // Sets the value for the scope.
    explicit ScopedUnitsPerPixel(Float unitsPerPixel) : ScopedUnitsPerPixel() { App::SetUnitsPerPixel(unitsPerPixel); }
    ~ScopedUnitsPerPixel() { App::SetUnitsPerPixel(mSaved); }

    ScopedUnitsPerPixel(const ScopedUnitsPerPixel&) = delete;
    ScopedUnitsPerPixel& operator=(const ScopedUnitsPerPixel&) = delete;

private:
    Float mSaved;
};

} // namespace Testing
} // namespace Vorn
