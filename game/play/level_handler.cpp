/*
 * Level descriptions are read from the level file at start-up, and any level whose background
 * package is not registered is cut off, together with every level after it. Loading a level resets
 * the play objects, then either reuses the current background package or unloads it and requests
 * the level's own. Once the requested package reports that it is loaded, the background is bound
 * and ApplyLevel feeds the level's data to the launcher, weapons, animals, courses, score, weather
 * and obstacles. Up to two packages are tracked: the current one and one being unloaded.
 * Backgrounds should be registered before Init, because the trimming needs their names.
 */
#include "game/play/level_handler.h"

#include "foundation/debug.h"
#include "foundation/file_interface.h"
#include "core/loader.h"
#include "core/package.h"
#include "game/game_state.h"
#include "game/graph_position_object.h"
#include "game/helpers.h"
#include "game/app_processor.h"
#include "game/play/animal_selector.h"
#include "game/play/animals_processor.h"
#include "game/play/course_animator.h"
#include "game/play/course_handler.h"
#include "game/play/course_processor.h"
#include "game/play/play_field.h"
#include "game/play/player_processor.h"
#include "game/play/score_processor.h"

#include <cmath>

namespace Vorn {
namespace App {

const char* const LevelHandler::kLevelFileName = "SkarvelLevels";
const char* const LevelHandler::kLevelFileExtension = "vorn";

LevelHandler::LevelHandler(Playfield* playfield, AnimalsProcessor* animals, CourseProcessor* courses,
                           PlayerProcessor* player, ScoreProcessor* score)
    : mPlayfield(playfield),
      mAnimals(animals),
      mCourses(courses),
      mPlayer(player),
      mScore(score),
      mFileInterface(nullptr),
      mCategory(Enums::FileCategory::RESOURCE),
      mCurrentPackage(nullptr),
      mLevelIndex(0),
      mUnloadingPackage(nullptr),
      mAppliedBackground(-1),
      mGraphRoot(nullptr)
{
}

// The result is false only for a missing file interface. At least two slots exist before the file
// is read: slot 0 is the zen level (type 1) on bg_zen, and slot 1 takes the first registered
// background name when there is one.
Bool LevelHandler::Init(IFileInterface* fileInterface, Enums::FileCategory category)
{
    mFileInterface = fileInterface;
    mCategory = category;
    if (fileInterface == nullptr)
        return false;
    while (mLevels.GetCount() < 2)
        mLevels.Add(LevelData());
    mLevels[0].mType = 1;
    mLevels[0].mAssetResourceId = String("bg_zen");
    if (mBackgroundNames.GetCount() > 0)
        mLevels[1].mAssetResourceId = mBackgroundNames[0];
    const UInt32 read = LevelData::LoadAllLevels(*fileInterface, mLevels, String(kLevelFileName));
    // Without a level file no count is reported: the game state then neither reads nor writes the
    // player data, whose level records a count of 0 would cut off at the next save.
    if (read == 0) {
        Debug::Trace("App::LevelHandler::Init(): No level file, the player data is left alone");
        return true;
    }
    mPlayfield->GetGameState()->SetLevelCount(fileInterface, KeepPlayableLevels(read));
    return true;
}

// The scan starts at level 1 and stops at the first level whose background has no registered
// package. For example, with 5 levels and level 3 missing, 3 slots stay and 3 is returned. With
// level 1 missing, the list keeps its two slots but 1 is returned.
UInt32 LevelHandler::KeepPlayableLevels(UInt32 count)
{
    // Before the packages are registered no level can be judged; without a file there is none.
    if (mBackgroundNames.GetCount() == 0 || count < 2)
        return count;
    UInt32 playable = 1;
    while (playable < count && GetBackgroundPackage(mLevels[SInt32(playable)].mAssetResourceId) != nullptr)
        ++playable;
    if (playable == count)
        return count;
    // A damaged level file can name a background that never loads, or none: the stage would wait
    // for it for ever. That level and the ones after it go, as after a level that does not read.
    Debug::Trace("App::LevelHandler::Init(): Level %u has no background package '%s', %u levels kept", playable,
                 mLevels[SInt32(playable)].mAssetResourceId.GetText(), playable);
    // The two prepared slots stay; the count keeps the game from the unplayable one.
    mLevels.SetCount(SInt32(playable < 2 ? 2 : playable));
    return playable;
}

// Names and packages are kept in parallel arrays, so a name's index is its package's index. The
// package is created to load only when requested.
Bool LevelHandler::RegisterBackgroundPackage(ILoader* loader, const String& baseName, const String& suffix)
{
    IPackage* package = loader->CreatePackage(baseName + suffix, ILoader::kLoadOnRequest, nullptr);
    if (package == nullptr)
        return false;
    mBackgroundNames.Add(baseName);
    mBackgroundPackages.Add(package);
    return true;
}

// Linear search by name; with duplicate names the first registration wins.
IPackage* LevelHandler::GetBackgroundPackage(const String& baseName) const
{
    for (SInt32 i = 0; i < mBackgroundNames.GetCount(); ++i) {
        if (mBackgroundNames[i] == baseName)
            return mBackgroundPackages[i];
    }
    return nullptr;
}

// Only the pointers are dropped; neither package is told to unload.
void LevelHandler::ClearPackages()
{
    mCurrentPackage = nullptr;
    mUnloadingPackage = nullptr;
}

// bg_zen shares index 2 with bg_grass. The index selects the weapon variant, the course strip
// colours and the score background, and -1 for any other name leaves the score background
// unchanged.
SInt32 LevelHandler::GetBackgroundIndex(const String& assetResourceId)
{
    static const char* const kNames[] = {"bg_autumn", "bg_beach", "bg_grass", "bg_ice"};
    if (assetResourceId == String("bg_zen"))
        return 2;
    for (SInt32 i = 0; i < 4; ++i) {
        if (assetResourceId == String(kNames[i]))
            return i;
    }
    return -1;
}

Bool LevelHandler::IsBusy() const
{
    return mCurrentPackage != nullptr && mCurrentPackage->IsBusy();
}

// Refused while the current package is busy, for a level past the list, or for a background
// without a package. The reset runs before the request, so a level on the same package also starts
// from cleared objects.
Bool LevelHandler::LoadResource(UInt32 level)
{
    if (IsBusy() || level >= UInt32(mLevels.GetCount()))
        return false;
    IPackage* package = GetBackgroundPackage(mLevels[SInt32(level)].mAssetResourceId);
    if (package == nullptr)
        return false;
    PrepareLevel();
    RequestPackage(package, level);
    return true;
}

void LevelHandler::PrepareLevel()
{
    mPlayfield->Reset();
    if (mAnimals != nullptr)
        mAnimals->Reset();
    if (mCourses != nullptr)
        mCourses->ResetWarnings();
    if (mPlayer != nullptr)
        mPlayer->Reset();
    if (mScore != nullptr)
        mScore->ResetShownValues();
}

// With the same package already current, the level is applied at once. Otherwise the old package
// is unloaded and ApplyLevel waits for OnPackageLoaded.
void LevelHandler::RequestPackage(IPackage* package, UInt32 level)
{
    mLevelIndex = level;
    if (package == mCurrentPackage) {
        ApplyLevel(level);
        return;
    }
    UnloadCurrentPackage();
    mCurrentPackage = package;
    package->Load();
}

// Only one unload is tracked at a time. The package moves to the unloading slot before Unload is
// called, so OnPackageUnloaded can match it however soon that report comes.
Bool LevelHandler::UnloadCurrentPackage()
{
    if (mCurrentPackage == nullptr || mCurrentPackage->IsBusy() || mUnloadingPackage != nullptr)
        return false;
    mUnloadingPackage = mCurrentPackage;
    mCurrentPackage = nullptr;
    return mUnloadingPackage->Unload();
}

// A package other than the one last requested is ignored. For example, one that finishes after a
// newer request is never applied.
Bool LevelHandler::OnPackageLoaded(IPackage* package)
{
    if (package == nullptr || package != mCurrentPackage)
        return false;
    if (mLevelIndex < UInt32(mLevels.GetCount())) {
        const LevelData& data = mLevels[SInt32(mLevelIndex)];
        AssetContainer* assets = mPlayfield->GetAssetContainer();
        // A background that does not bind leaves the level without its picture; it plays on.
        if (data.mType == 1)
            assets->InitZenBackground(mGraphRoot, data.mAssetResourceId);
        else
            assets->InitBackground(mGraphRoot, data.mAssetResourceId);
    }
    return ApplyLevel(mLevelIndex);
}

// A package that is neither unloading nor current is ignored. Otherwise the assets are torn down
// first, and then whichever slot held that package is cleared.
Bool LevelHandler::OnPackageUnloaded(IPackage* package)
{
    if (package == nullptr)
        return false;
    if (package != mUnloadingPackage && package != mCurrentPackage)
        return false;
    // The decorations and the screens are nodes of the package that goes.
    mPlayfield->GetAssetContainer()->DeInit();
    if (package == mUnloadingPackage)
        mUnloadingPackage = nullptr;
    else
        mCurrentPackage = nullptr;
    return true;
}

// !(time > 0) also turns down a NaN run time. The time is recorded only for a level still in the
// list.
Bool LevelHandler::OnLevelFinished()
{
    GameState* gameState = mPlayfield->GetGameState();
    const UInt32 level = gameState->GetLevel();
    const Float time = gameState->GetRunTime();
    if (!(time > 0.0f) || level >= UInt32(mLevels.GetCount()))
        return false;
    mLevels[SInt32(level)].AddPlayerStatistic(time);
    return true;
}

// The background index is stored in mAppliedBackground and then shared by the weapons, the courses
// and the score.
Bool LevelHandler::ApplyLevel(UInt32 level)
{
    if (level >= UInt32(mLevels.GetCount()))
        return false;
    const LevelData& data = mLevels[SInt32(level)];
    GameState* gameState = mPlayfield->GetGameState();
    const SInt32 background = GetBackgroundIndex(data.mAssetResourceId);
    mAppliedBackground = background;
    // The first four level properties become the star times.
    gameState->SetStarTimes(data.mLevelProps[0], data.mLevelProps[1], data.mLevelProps[2], data.mLevelProps[3]);
    ApplyAssets(data);
    ApplyLauncher(data);
    ApplyWeapons(data, background);
    ApplyAnimals(data);
    ApplyCourses(data, background);
    if (mScore != nullptr && background >= 0)
        mScore->SetBackground(UInt32(background));
    ApplyWeather(data);
    ApplyObstacles(data);
    return true;
}

// The app's value is used when it is positive, and the global value otherwise, including when
// there is no app processor.
Float LevelHandler::GetUnitsPerPixel() const
{
    const AppProcessor* app = mPlayfield->GetAppProcessor();
    return app != nullptr && app->GetUnitsPerPixel() > 0.0f ? app->GetUnitsPerPixel() : App::GetUnitsPerPixel();
}

void LevelHandler::ApplyAssets(const LevelData& data)
{
    AssetContainer* assets = mPlayfield->GetAssetContainer();
    assets->SetUnitsPerPixel(GetUnitsPerPixel());
    if (!data.mAssets.IsEmpty())
        assets->PlaceAssets(&data.mAssets[0], UInt32(data.mAssets.GetCount()));
    const GameState* gameState = mPlayfield->GetGameState();
    // The zen level has no score bar: its view takes the bar's height as well.
    assets->SetBackgroundScale(gameState->GetViewWidth(), gameState->GetPlayHeight());
    assets->SelectBackgroundFrame(data.mBackgroundFrame);
}

// Both coordinates are snapped to the pixel grid with offset 0, and the same snapped point goes to
// the player processor and to the game state.
void LevelHandler::ApplyLauncher(const LevelData& data)
{
    const Float x = AlignToPixelGrid(data.mLauncherX, 0.0f, GetUnitsPerPixel());
    const Float y = AlignToPixelGrid(data.mLauncherY, 0.0f, GetUnitsPerPixel());
    if (mPlayer != nullptr) {
        mPlayer->SetLauncherPosition(x, y);
        mPlayer->PoseLauncher(data.mLauncherAngle);
        mPlayer->SetLaunchSpeed(data.mLaunchSpeed);
    }
    mPlayfield->GetGameState()->SetPosition(x, y);
}

// Placements become points with w set to 1. The variant gets the raw background index, -1
// included.
void LevelHandler::ApplyWeapons(const LevelData& data, SInt32 background)
{
    WeaponContainer* weapons = mPlayfield->GetWeaponContainer();
    for (SInt32 i = 0; i < data.mWeaponPlacements.GetCount(); ++i) {
        const WeaponPlace& place = data.mWeaponPlacements[i];
        weapons->AddWeaponPlace(place.mWeight, Math::Vector<Float>(place.mX, place.mY, 0.0f, 1.0f));
    }
    for (SInt32 i = 0; i < data.mCarrots.GetCount(); ++i) {
        const CarrotPlace& place = data.mCarrots[i];
        weapons->AddCarrotPlace(place.mWeight, Math::Vector<Float>(place.mX, place.mY, 0.0f, 1.0f), place.mRotation,
                                place.mScale);
    }
    for (SInt32 i = 0; i < data.mWeaponSupplies.GetCount(); ++i) {
        const TimetableEntry& entry = data.mWeaponSupplies[i];
        weapons->AddTimetableEntry(entry.mKind, entry.mShortest, entry.mLongest);
    }
    weapons->SetDurations(data.mWeaponDuration, data.mCarrotValue);
    weapons->SetCycle(data.mCycleDuration, UInt32(data.mCycleCount));
    weapons->SetVariant(background);
}

// Kind weight i belongs to kind i + 5, so the first weight sets kind 5. The weights reach the
// selector even when there is no animals processor.
void LevelHandler::ApplyAnimals(const LevelData& data)
{
    AnimalSelector* selector = mPlayfield->GetAnimalSelector();
    for (UInt32 i = 0; i < LevelData::NumberOfKindWeights; ++i)
        selector->Set(SInt32(i + 5), data.mKindWeights[i]);
    if (mAnimals == nullptr)
        return;
    mAnimals->SetNormalBudget(data.mNormalBudget);
    mAnimals->SetSpecialBudget(data.mSpecialBudget);
    mAnimals->SetSpeedBounds(data.mLowerFlightSpeed, data.mUpperFlightSpeed);
    for (SInt32 i = 0; i < data.mAnimals.GetCount(); ++i) {
        const AnimalKey& key = data.mAnimals[i];
        mAnimals->AddKeys(key.mTime, key.mValues[0], key.mValues[1], key.mValues[2], key.mValues[3]);
    }
    mAnimals->SetPeriod(data.mTrackPeriod, data.mTrackWrap);
}

// Course ids start at 1 and follow the data index. A course that cannot be appended is skipped
// without shifting the ids of the ones after it.
void LevelHandler::ApplyCourses(const LevelData& data, SInt32 background)
{
    CourseHandler* courses = mPlayfield->GetCourseHandler();
    for (SInt32 i = 0; i < data.mCourses.GetCount(); ++i) {
        CourseAnimator* course = courses->AppendCourse();
        if (course == nullptr)
            continue;
        // The zen level's courses repeat as they finish; the strip takes the background's colours.
        course->Setup(&data.mCourses[i], UInt32(i + 1), data.mType == 1);
        course->SetStripColourIndex(background);
    }
}

// Entries of kind 0 are cloud presets; any other kind adds snow. For snow, the start and end times
// become the start delay and cycle length, and mValue the cycle limit, where -1 means no end.
void LevelHandler::ApplyWeather(const LevelData& data)
{
    for (SInt32 i = 0; i < data.mClouds.GetCount(); ++i) {
        const WeatherEntry& entry = data.mClouds[i];
        if (entry.mKind == 0)
            mPlayfield->GetCloudsContainer()->AddCloudPreset(entry.mPreset, entry.mCount, UInt32(entry.mValue),
                                                             entry.mLowerBound, entry.mUpperBound, entry.mStartTime,
                                                             entry.mEndTime);
        else
            Setup(mPlayfield->GetSnowHandler(), entry.mStartTime, entry.mEndTime, entry.mValue,
                  SInt32(entry.mSnowIntensity));
    }
}

// Kinds 0 to 2 move with a velocity taken from speed and angle: speed 10 at angle 0 gives (10, 0).
// Kinds 3 and 4 are rocks placed by position only, and any other kind adds nothing.
void LevelHandler::ApplyObstacles(const LevelData& data)
{
    ObstacleContainer* obstacles = mPlayfield->GetObstacleContainer();
    for (SInt32 i = 0; i < data.mObstacles.GetCount(); ++i) {
        const ObstacleEntry& entry = data.mObstacles[i];
        if (entry.mKind <= 2)
            obstacles->AddObstacle(SInt32(entry.mKind), entry.mX, entry.mY, entry.mSpeed * std::cos(entry.mAngle),
                                   entry.mSpeed * std::sin(entry.mAngle), entry.mDelay, entry.mLife);
        else if (entry.mKind <= 4)
            obstacles->AddRock(entry.mX, entry.mY);
    }
}

} // namespace App
} // namespace Vorn
