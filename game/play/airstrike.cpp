// The airstrike's part of the player processor: a salvo of sixteen rockets from the launcher in
// all directions, one every 0.05 s, each tinted by a colour wheel.
#include <algorithm>
#include <cmath>

#include "foundation/math.h"
#include "game/game_state.h"
#include "game/play/level_data.h"
#include "game/play/play_field.h"
#include "game/play/player_processor.h"
#include "game/sound_container.h"

namespace Vorn {
namespace App {

namespace {

constexpr UInt32 kSoundAirstrike = 58;
constexpr Float kRunningTail = -0.1f;

Float Wrap(Float angle)
{
    return Math::WrapAngle(angle);
}

// The values of a course's key frame that give its ellipse: centre x and y, radius a and b.
enum EllipseValue { CentreX, CentreY, RadiusA, RadiusB, EllipseValues };

// Whether a box of half-size h around the place has a point between the two distances from
// the centre.
Bool BoxMeetsRing(const Math::Vector<Float>& place, Float h, Float cx, Float cy, Float inner, Float outer)
{
    const Float dx = std::fabs(place.x - cx);
    const Float dy = std::fabs(place.y - cy);
    const Float nearX = std::max(dx - h, 0.0f);
    const Float nearY = std::max(dy - h, 0.0f);
    const Float nearest = std::sqrt(nearX * nearX + nearY * nearY);
    const Float farthest = std::sqrt((dx + h) * (dx + h) + (dy + h) * (dy + h));
    return nearest <= outer && farthest >= inner;
}

} // namespace

Float PlayerProcessor::GetRocketAngle(UInt32 n, Float base)
{
    // The first eight rockets take the even sixteenths of a turn, the last eight the odd ones.
    UInt32 f = 2 * n + 1;
    if (f > RocketsPerSalvo)
        f = 2 * n;
    return Wrap(Float(f) / Float(RocketsPerSalvo) * Float(Math::TwoPi) - Float(Math::Pi) / 2.0f + base);
}

Math::Vector<Float> PlayerProcessor::GetRocketColour(UInt32 n, Float base)
{
    const Float h = Wrap(Float(n) / Float(RocketsPerSalvo) * Float(Math::TwoPi) + 1.0f + base);
    const Float w = Float(Math::TwoPi) / 6.0f;
    Float red = h < 2.0f * w ? (2.0f * w - h) / w : (h > 4.0f * w ? (h - 4.0f * w) / w : 0.0f);
    Float green = h < 2.0f * w ? h / w : (h < 4.0f * w ? (4.0f * w - h) / w : 0.0f);
    const Float blue = h > 2.0f * w && h <= 4.0f * w ? (h - 2.0f * w) / w : (h > 4.0f * w ? (6.0f * w - h) / w : 0.0f);
    red = red < 0.2f ? 0.2f : red;
    green = green < 0.2f ? 0.2f : green;
    return Math::Vector<Float>(red, green, blue, 1.0f);
}

Bool PlayerProcessor::AirstrikeBoxReaches(const Math::Vector<Float>& place, const CourseRecord& course)
{
    // A turning ellipse sweeps the ring between its two radii, so the ring is what the box must
    // keep clear of, whether or not the course turns.
    Float values[EllipseValues] = {0.0f, 0.0f, 1.0f, 1.0f};
    const SInt32 pieces = course.mPathPieces.GetCount();
    for (SInt32 k = 0; k < std::max(pieces, 1); ++k) {
        if (k < pieces) {
            for (UInt32 v = 0; v < EllipseValues; ++v) {
                if (course.mPathPieces[k].mValues[v].mSet)
                    values[v] = course.mPathPieces[k].mValues[v].GetFloat();
            }
        }
        const Float a = std::fabs(values[RadiusA]);
        const Float b = std::fabs(values[RadiusB]);
        const Float inner = std::min(a, b) - CourseAnimalReach;
        const Float outer = std::max(a, b) + CourseAnimalReach;
        if (BoxMeetsRing(place, AirstrikeButtonReach, values[CentreX], values[CentreY], inner, outer))
            return true;
    }
    return false;
}

UInt32 PlayerProcessor::PickAirstrikePlace(const Array<Math::Vector<Float>>& places,
                                           const Array<const CourseRecord*>& courses)
{
    for (SInt32 p = 0; p < places.GetCount(); ++p) {
        Bool reached = false;
        for (SInt32 c = 0; c < courses.GetCount() && !reached; ++c)
            reached = courses[c] != nullptr && AirstrikeBoxReaches(places[p], *courses[c]);
        if (!reached)
            return UInt32(p);
    }
    return 0;
}

Bool PlayerProcessor::FireAirstrike()
{
    if (IsAirstrikeRunning() || !StartAirstrike())
        return false;
    mAttemptSalvoFired = true;
    return true;
}

Bool PlayerProcessor::IsAirstrikeRunning() const
{
    return mRocketsLeft > 0 || mRocketTimer >= kRunningTail;
}

Bool PlayerProcessor::StartAirstrike()
{
    if (mRocketsLeft != 0)
        return false;
    mRocketTimer = 0.0f;
    mRocketsLeft = RocketsPerSalvo;
    mRocketAngle = mRng.RandReal(0.0f, Float(Math::TwoPi));
    if (SoundContainer* sounds = mPlayfield->GetSoundContainer())
        sounds->Play(kSoundAirstrike);
    return true;
}

void PlayerProcessor::StepAirstrike(Float dt)
{
    if (!IsAirstrikeRunning())
        return;
    mRocketTimer -= dt;
    if (mRocketTimer > 0.0f || mRocketsLeft == 0)
        return;
    const UInt32 n = --mRocketsLeft;
    if (n > 0)
        mRocketTimer = RocketInterval;
    FireRocket(n);
}

} // namespace App
} // namespace Vorn
