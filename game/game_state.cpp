/*
 * Keeps the session's play state and the players' saved data, and writes that data to a private
 * file. The file is an IFF form made of a settings chunk (a version plus a 76-byte block of global
 * settings) and then each player's chunks in slot order, followed by an MD5 digest salted with a
 * fixed pattern. Saving writes a scratch file, reads it back and renames it over the old one; a
 * file that loaded badly is first copied aside under rotating numbered names. SetLevelCount
 * supplies the file interface and loads, so every save before it returns false. Most setting and
 * player changes save at once.
 */
#include "game/game_state.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "foundation/byte_order.h"
#include "foundation/debug.h"
#include "foundation/file.h"
#include "foundation/iff_stream.h"
#include "foundation/md5.h"
#include "foundation/random.h"
#include "foundation/text.h"
#include "game/halvex_highscores.h"
#include "game/helpers.h"
#include "logic/device_handler.h"
#include "logic/state.h"

namespace Vorn {
namespace App {

// The scratch name is used both for each new save and for the copy of a damaged file before it is
// renamed to a kept name.
const char* const GameState::PlayerDataFileName = "SkarvelPlayerData.vorn";
const char* const GameState::SetAsideFileName = "SkarvelPlayerData.vorn.bad";
const char* const GameState::NewFileName = "SkarvelPlayerData.vorn.new";

namespace {

constexpr UInt32 kForm = MakeTag("DRPD");
constexpr UInt32 kSettingsTag = MakeTag("PLGS");
// The settings payload: the 4-byte version and the 76-byte block from WritePersistentBlock; on
// load the chunk's size word at offset 4 must equal it.
constexpr UInt32 kSettingsSize = 80;
// A file with an older version loads without a digest check and with the rocket counter cleared; a
// newer version is not loaded.
constexpr UInt32 kSettingsVersion = MakeVersion("1.02");
constexpr UInt32 kDigestSize = Util::Md5::DigestSize;

// The digest covers the file and this pattern, so that a file edited and re-hashed by hand
// without it fails the check.
void MakeDigest(const UInt8* bytes, UInt32 size, UInt8 digest[kDigestSize])
{
    // The pattern depends only on the index, so every save and every check hash the same bytes
    // after the body.
    UInt8 pattern[kDigestSize];
    for (UInt32 i = 0; i < kDigestSize; ++i)
        pattern[i] = UInt8((i * 73 + 41) ^ 0x5A);
    Util::Md5 md5;
    md5.Update(bytes, size);
    md5.Update(pattern, kDigestSize);
    md5.Final(digest);
}

// Writes the file and reads it back: a full disk can take bytes that were reported written and
// lose them when the file is closed.
Bool WriteWholeFile(IFileInterface* fileInterface, const char* name, const ConstData& data)
{
    IFile* file = nullptr;
    if (!fileInterface->OpenFile(name, Enums::FileCategory::PRIVATE, Enums::FileAccessMode::WRITE_ONLY, true, file) ||
        file == nullptr)
        return false;
    // The write result is kept so the file is closed even when the write came up short.
    const Bool written = file->Write(data) == data.GetSize();
    if (!fileInterface->CloseFile(file) || !written)
        return false;
    ConstData check;
    if (!fileInterface->LoadFile(name, Enums::FileCategory::PRIVATE, &check))
        return false;
    // The byte compare is skipped for an empty file, where there are no bytes to compare.
    const Bool same = check.GetSize() == data.GetSize() &&
                      (data.GetSize() == 0 || std::memcmp(check.GetData(), data.GetData(), data.GetSize()) == 0);
    fileInterface->UnloadFile(&check);
    return same;
}

} // namespace

// The 600 delay holds only until Init replaces it with a random one.
GameState::GameState()
    : mLevel(0), mLevelChosen(0), mStarTimes{0.0f, 0.0f, 0.0f, 0.0f}, mPlayState(0), mNewRun(0),
      mCampaignComplete(0), mScoreServiceState(0), mHighscores(nullptr), mViewFloats{0.0f, 0.0f, 0.0f},
      mSmallScreen(0), mPosition(0.0f, 0.0f, 0.0f, 1.0f), mTimeFactor(1.0f), mTranqTime(0.0f),
      mBigTranqTime(0.0f), mPoseFlag(0), mComboCounter(0), mChainCounter(0), mComboAnimals(0),
      mRandomDelay(600.0f), mDeviceHandler(nullptr), mCurrentPlayer(0), mMuted(0), mSettingFloat(1.0f),
      mCounter(0), mPlayTime(0.0f), mLinkPromptDone(0), mRockets(0), mOnlineAsked(0), mOnlineOptIn(0),
      mStoredWords{}, mStoredWord18(0), mFileInterface(nullptr), mSetAsideBeforeSave(false),
      mPlayerDataUnreadable(false)
{
}

GameState::~GameState() {}

Bool GameState::Init(HalvexHighscores* highscores, Logic::IState* state)
{
    mHighscores = highscores;
    mPlayers.SetCount(NumberOfPlayers);
    mCurrentPlayer = 0;
    Util::TT800 random;
    // Rand() divided by 4294967295 gives a fraction from 0 to 1, so a result of 0 gives 840 and
    // 4294967295 gives 1080.
    mRandomDelay = Float(840.0 + 240.0 * Double(random.Rand()) / 4294967295.0);
    mDeviceHandler = state != nullptr ? state->GetDeviceHandler() : nullptr;
    return true;
}

// Every player gets the level count before the file is loaded. If the loaded current player is not
// in use (including an index read from the file that is out of range), the first used slot is
// chosen, or slot 0 when none is used.
void GameState::SetLevelCount(IFileInterface* fileInterface, UInt32 count)
{
    mFileInterface = fileInterface;
    for (PlayerData& player : mPlayers)
        player.SetLevelCount(count);
    LoadPlayerData();
    if (IsPlayerUsed(mCurrentPlayer))
        return;
    mCurrentPlayer = 0;
    for (UInt32 i = 0; i < NumberOfPlayers; ++i) {
        if (IsPlayerUsed(i)) {
            mCurrentPlayer = i;
            return;
        }
    }
}

// The block is 76 bytes: the player index at 0, mute at 4, the float at 8, the counter at 12, play
// time at 16, the link flag at 20, rockets at 24 and the online flags at 28 and 29. The stored
// words start at 32, and mStoredWord18 takes the last four bytes at 72. The memset zeroes the gaps
// between the fields.
void GameState::WritePersistentBlock(UInt8* words) const
{
    std::memset(words, 0, 76);
    Util::WriteLittleEndian32(words, mCurrentPlayer);
    words[4] = mMuted;
    Util::WriteFloat(words + 8, mSettingFloat);
    Util::WriteLittleEndian32(words + 12, mCounter);
    Util::WriteFloat(words + 16, mPlayTime);
    words[20] = mLinkPromptDone;
    Util::WriteLittleEndian32(words + 24, mRockets);
    words[28] = mOnlineAsked;
    words[29] = mOnlineOptIn;
    for (UInt32 i = 0; i < NumberOfStoredWords; ++i)
        Util::WriteLittleEndian32(words + 32 + 4 * i, mStoredWords[i]);
    Util::WriteLittleEndian32(words + 72, mStoredWord18);
}

// Mirrors WritePersistentBlock offset for offset, with no range checks on what it reads.
void GameState::ReadPersistentBlock(const UInt8* words)
{
    mCurrentPlayer = Util::ReadLittleEndian32(words);
    mMuted = words[4];
    mSettingFloat = Util::ReadFloat(words + 8);
    mCounter = Util::ReadLittleEndian32(words + 12);
    mPlayTime = Util::ReadFloat(words + 16);
    mLinkPromptDone = words[20];
    mRockets = Util::ReadLittleEndian32(words + 24);
    mOnlineAsked = words[28];
    mOnlineOptIn = words[29];
    for (UInt32 i = 0; i < NumberOfStoredWords; ++i)
        mStoredWords[i] = Util::ReadLittleEndian32(words + 32 + 4 * i);
    mStoredWord18 = Util::ReadLittleEndian32(words + 72);
}

String GameState::GetSetAsideFileName(UInt32 index)
{
    // Index 0 is the bare name; index 1 appends "2", index 2 appends "3", and so on.
    return index == 0 ? String(SetAsideFileName) : String(SetAsideFileName) + Util::UInt32ToString(index + 1);
}

// The copies move down a name to close the gaps, oldest first, so that the next name is free;
// with every name taken the oldest is replaced by the one after it. A move that fails leaves the
// copies where they are and the free name found so far, or the oldest, to be replaced.
String GameState::FreeSetAsideName()
{
    const auto exists = [this](UInt32 index) {
        return mFileInterface->FileExists(GetSetAsideFileName(index), Enums::FileCategory::PRIVATE);
    };
    // Finds the first free name. For example, with copies at 0 and 2 and 1 free, free is 1; the
    // loop then moves 2 to 1 and returns name 2.
    UInt32 free = 0;
    while (free < NumberOfSetAsideFiles && exists(free))
        ++free;
    // With every name taken, free restarts at 0, so each copy moves down one name onto the one
    // before it, and the last name is returned.
    if (free == NumberOfSetAsideFiles)
        free = 0;
    for (UInt32 i = free + 1; i < NumberOfSetAsideFiles; ++i) {
        if (!exists(i))
            continue;
        if (!mFileInterface->RenameFile(GetSetAsideFileName(i), GetSetAsideFileName(free),
                                        Enums::FileCategory::PRIVATE)) {
            Debug::Trace("App::GameState::SavePlayerData(): Failed to move the kept file '%s' to '%s'",
                         GetSetAsideFileName(i).GetText(), GetSetAsideFileName(free).GetText());
            break;
        }
        ++free;
    }
    return GetSetAsideFileName(free);
}

Bool GameState::SetPlayerDataAside()
{
    if (!mFileInterface->FileExists(PlayerDataFileName, Enums::FileCategory::PRIVATE)) {
        mSetAsideBeforeSave = false; // the file is gone: nothing left to keep
        return true;
    }
    // The copy is written under the scratch name and only then renamed to a kept name: a copy cut
    // short takes no name, and the rename puts its bytes on the disk before the new file replaces
    // the old one.
    ConstData old;
    // A failure here makes SavePlayerData stop, so the damaged file is never overwritten before a
    // copy of it exists.
    if (!mFileInterface->LoadFile(PlayerDataFileName, Enums::FileCategory::PRIVATE, &old)) {
        Debug::Trace("App::GameState::SavePlayerData(): Failed to read the damaged file '%s' to keep it",
                     PlayerDataFileName);
        return false;
    }
    const Bool copied = WriteWholeFile(mFileInterface, NewFileName, old);
    mFileInterface->UnloadFile(&old);
    // FreeSetAsideName is called only when the copy was written, so names are shuffled only for a
    // copy that is whole.
    if (!copied || !mFileInterface->RenameFile(NewFileName, FreeSetAsideName(), Enums::FileCategory::PRIVATE)) {
        Debug::Trace("App::GameState::SavePlayerData(): Failed to keep the damaged file '%s'", PlayerDataFileName);
        return false;
    }
    // Cleared so that later saves in this session do not copy the file again.
    mSetAsideBeforeSave = false;
    return true;
}

Bool GameState::SavePlayerData()
{
    // The file that could not be read holds the player's game; this session's would replace it.
    if (mFileInterface == nullptr || mPlayerDataUnreadable)
        return false;
    Util::IffData writer(kForm);
    // The chunk size is the 8-byte header plus the payload; the version goes at offset 8 and the
    // block at 12.
    UInt8* settings = writer.CreateChunk(kSettingsTag, 8 + kSettingsSize, 0);
    if (settings == nullptr)
        return false;
    Util::WriteLittleEndian32(settings + 8, kSettingsVersion);
    WritePersistentBlock(settings + 12);
    if (!writer.AddChunk(settings))
        return false;
    // Players are written in slot order, the same order in which LoadPlayerData imports them; any
    // player that fails aborts the save.
    for (const PlayerData& player : mPlayers) {
        if (!player.ExportIffChunk(writer))
            return false;
    }
    Data body;
    Data file;
    if (!writer.GetData(body))
        return false;
    AppendDigest(body, file);
    // AppendDigest leaves the file empty only when the body is too large for a 32-bit size.
    if (file.IsEmpty())
        return false;
    // The old file is set aside only when the last load flagged it; if that fails, nothing is
    // written.
    if (mSetAsideBeforeSave && !SetPlayerDataAside())
        return false;
    // The new file is written beside the old one and takes its place in one step: a save cut
    // short anywhere leaves the old file whole.
    if (!WriteWholeFile(mFileInterface, NewFileName, file)) {
        Debug::Trace("App::GameState::SavePlayerData(): Failed to write to file '%s'", NewFileName);
        return false;
    }
    if (!mFileInterface->RenameFile(NewFileName, PlayerDataFileName, Enums::FileCategory::PRIVATE)) {
        Debug::Trace("App::GameState::SavePlayerData(): Failed to replace file '%s' by '%s'", PlayerDataFileName,
                     NewFileName);
        return false;
    }
    return true;
}

void GameState::AppendDigest(const ConstData& body, Data& file)
{
    // Released first so that the overflow return leaves the file empty, which SavePlayerData
    // treats as failure.
    file.Release();
    const UInt32 size = body.GetSize();
    // Guards size + kDigestSize against 32-bit overflow.
    if (size > 0xFFFFFFFFu - kDigestSize)
        return;
    file.Resize(size + kDigestSize);
    if (size > 0)
        std::memcpy(file.GetBuffer(), body.GetData(), size);
    MakeDigest(body.GetData(), size, file.GetBuffer() + size);
}

// Retries only while the file still exists; a missing file returns false at once. There is no
// sleep after the last attempt, so the longest wait is (NumberOfReadAttempts - 1) *
// ReadRetryMilliseconds.
Bool GameState::LoadWithRetries(ConstData& file)
{
    for (UInt32 attempt = 0; attempt < NumberOfReadAttempts; ++attempt) {
        if (mFileInterface->LoadFile(PlayerDataFileName, Enums::FileCategory::PRIVATE, &file))
            return true;
        if (!mFileInterface->FileExists(PlayerDataFileName, Enums::FileCategory::PRIVATE))
            return false;
        if (attempt + 1 < NumberOfReadAttempts)
            std::this_thread::sleep_for(std::chrono::milliseconds(ReadRetryMilliseconds));
    }
    return false;
}

Bool GameState::LoadPlayerData()
{
    if (mFileInterface == nullptr)
        return false;
    ConstData file;
    // Reset on every load, so a file that becomes readable again turns saving back on.
    mPlayerDataUnreadable = false;
    if (!LoadWithRetries(file)) {
        // Not damaged, only held or barred: an empty game must not take its place.
        if (mFileInterface->FileExists(PlayerDataFileName, Enums::FileCategory::PRIVATE)) {
            mPlayerDataUnreadable = true;
            Debug::Trace("App::GameState::LoadPlayerData(): File '%s' cannot be read, this session does not save",
                         PlayerDataFileName);
        }
        return false;
    }
    // Whatever goes wrong from here on, the file is kept aside before it is overwritten; an empty
    // one holds nothing to keep.
    const UInt32 size = file.GetSize();
    // Any non-empty file counts as damaged until it has loaded in full, which clears this again.
    mSetAsideBeforeSave = size > 0;
    Bool loaded = false;
    // A file shorter than the digest gets a body size of 0, so the digested stream cannot open and
    // the whole-file stream is tried.
    const UInt32 bodySize = size >= kDigestSize ? size - kDigestSize : 0;
    Util::IffStream withDigest(file.GetData(), bodySize, kForm);
    Util::IffStream withoutDigest(file.GetData(), size, kForm);
    // The body without its last kDigestSize bytes is tried first, as a current file has them.
    // Older files carry no digest, so the whole file is the fallback.
    Util::IffStream* stream = withDigest.Open() ? &withDigest : (withoutDigest.Open() ? &withoutDigest : nullptr);
    const UInt8* chunk = stream != nullptr ? stream->GetChunk(kSettingsTag) : nullptr;
    // Checks the chunk's size word and accepts only versions up to the current one.
    if (chunk != nullptr && Util::ReadLittleEndian32(chunk + 4) == kSettingsSize &&
        Util::ReadLittleEndian32(chunk + 8) <= kSettingsVersion) {
        const UInt32 version = Util::ReadLittleEndian32(chunk + 8);
        // The settings are applied here and stay applied even when the digest check or a player
        // import below fails.
        ReadPersistentBlock(chunk + 12);
        Bool trusted = true;
        if (version < kSettingsVersion) {
            mRockets = 0; // older files had no rocket counter
        } else {
            UInt8 digest[kDigestSize];
            MakeDigest(file.GetData(), bodySize, digest);
            // For a current version the stored digest must match the salted hash of the body; a
            // file too short to hold one is not trusted.
            trusted = size >= kDigestSize && std::memcmp(digest, file.GetData() + bodySize, kDigestSize) == 0;
        }
        // NextChunk moves past the settings chunk to the first player's chunks, and each player
        // imports in slot order; the first failure stops the rest.
        loaded = trusted && stream->NextChunk();
        for (UInt32 i = 0; loaded && i < NumberOfPlayers; ++i)
            loaded = mPlayers[SInt32(i)].ImportIffChunks(*stream);
    }
    mFileInterface->UnloadFile(&file);
    if (loaded)
        mSetAsideBeforeSave = false;
    else if (size == 0)
        Debug::Trace("App::GameState::LoadPlayerData(): File '%s' is empty and is replaced at the next save",
                     PlayerDataFileName);
    else
        Debug::Trace("App::GameState::LoadPlayerData(): File '%s' is damaged and is kept aside at the next save",
                     PlayerDataFileName);
    return loaded;
}

void GameState::Reset()
{
    mPosition.x = 0.0f;
    mPosition.y = 0.0f;
    mTimeFactor = 1.0f;
    mTranqTime = 0.0f;
    mBigTranqTime = 0.0f;
    mPoseFlag = 0;
    mComboCounter = 0;
    // The chain counter restarts at 1, not 0. The run is kept in zen (level 0), so a zen run
    // carries across a reset.
    mChainCounter = 1;
    mComboAnimals = 0;
    if (mLevel != 0)
        mRun.Reset();
}

void GameState::Step(Double dt)
{
    // Play time grows on every step, running or not, and is saved in the settings block.
    mPlayTime = Float(Double(mPlayTime) + dt);
    mScoreServiceState = GetScoreServiceState();
    // While a submission is busy, its reply is drained every step.
    if (mHighscores != nullptr && mHighscores->IsBusy()) {
        String reply;
        mHighscores->GetResponse(reply); // a submission's reply text is not used
    }
    if (IsRunning()) {
        // Level time is counted only for campaign levels; the run's time is counted in zen too.
        if (mLevel != 0) {
            if (PlayerData* player = GetCurrentPlayer())
                player->AddLevelTime(dt);
        }
        mRun.AddTime(dt);
    }
}

void GameState::StartZen()
{
    mLevel = 0;
    mNewRun = 1;
    mPlayState = 0;
    mLevelChosen = 0;
    // The zen run continues from the current player's saved zen run, or starts fresh without a
    // player.
    if (const PlayerData* player = GetCurrentPlayer())
        mRun = player->GetSavedZenRun();
    else
        mRun.Reset();
    // A run with no stars, whether fresh or closed by CloseZenRun, starts with one.
    if (mRun.GetStars() == 0)
        mRun.SetStars(1);
}

void GameState::StartLevel(UInt32 level)
{
    // Level 0 means zen, and unlike StartZen it marks the level as chosen.
    if (level == 0) {
        StartZen();
        mLevelChosen = 1;
        return;
    }
    // Levels past the last loaded one are ignored, leaving the state unchanged.
    if (level > GetLastLevel())
        return;
    mLevel = level;
    mNewRun = 1;
    mPlayState = 0;
    if (PlayerData* player = GetCurrentPlayer())
        player->SetLevelTime(0.0f);
    mLevelChosen = 1;
}

void GameState::SetLevel(UInt32 level, Bool newRun)
{
    // A frontier kept from a longer level file lies past the last level loaded: that one is
    // played, for a level that is not there would never start.
    const UInt32 last = GetLastLevel();
    // For example, with last 10 a request for 12 plays 10. With no levels loaded (last 0) the
    // level is kept as asked.
    mLevel = last > 0 && level > last ? last : level;
    mPlayState = 0;
    mLevelChosen = 0;
    mNewRun = newRun ? 1 : 0;
}

UInt32 GameState::NextLevel()
{
    // Stops at the last level, so at the end of the campaign the same level is returned again.
    if (mLevel < GetLastLevel())
        ++mLevel;
    return mLevel;
}

UInt32 GameState::GetLastLevel() const
{
    // Player 0's count stands for all, as SetLevelCount gives every player the same one; a count
    // of 11 makes 10 the last level.
    const UInt32 count = mPlayers.IsEmpty() ? 0 : mPlayers[0].GetLevelCount();
    return count > 0 ? count - 1 : 0;
}

// mStarTimes[0] is the three-star limit, then two, then one, and a time must be strictly below a
// limit. With limits 60, 90, 120: 50 gives 3, 60 gives 2, 100 gives 1 and 130 gives 0. The fourth
// time is not used here.
UInt32 GameState::StarsForTime(Float time) const
{
    for (UInt32 i = 0; i < 3; ++i) {
        if (mStarTimes[i] > time)
            return 3 - i;
    }
    return 0;
}

void GameState::CloseZenRun()
{
    // The run is stored with the player and submitted before its stars are cleared, so the next
    // StartZen starts it at one star.
    if (PlayerData* player = GetCurrentPlayer())
        player->CloseZenRun(mRun);
    SubmitZenScore();
    mRun.SetStars(0);
}

void GameState::FinishZenRun(UInt32 stages)
{
    mRun.AddStars(stages);
    if (PlayerData* player = GetCurrentPlayer())
        player->UpdateBestResult(mRun);
    SubmitZenScore();
}

void GameState::SubmitOnline()
{
    const PlayerData* player = GetCurrentPlayer();
    // Nothing is sent unless the player opted in to online scores.
    if (mHighscores == nullptr || mOnlineOptIn == 0 || player == nullptr)
        return;
    // Zen figures come from the player's level 0, or are sent as zeros when there is none.
    const PlayerLevelData* zen = player->GetLevel(0);
    mHighscores->SubmitScore(player->GetName(), player->GetPass(), player->GetFrontier(), player->ComputeTotalScore(),
                             player->SumLevelWord2(), UInt32(player->GetLevelTime()), zen ? zen->GetScore() : 0,
                             zen ? zen->GetStars() : 0, zen ? UInt32(zen->GetTime()) : 0);
}

void GameState::SubmitZenScore()
{
    SavePlayerData();
    SubmitOnline();
}

void GameState::SubmitCampaignScore()
{
    PlayerData* player = GetCurrentPlayer();
    // Records whether RecordLevelResult reported the campaign complete; without a player it is 0.
    mCampaignComplete = player != nullptr && player->RecordLevelResult(mRun, mLevel) ? 1 : 0;
    SavePlayerData();
    SubmitOnline();
}

PlayerData* GameState::GetPlayer(UInt32 index)
{
    return index < UInt32(mPlayers.GetCount()) ? &mPlayers[SInt32(index)] : nullptr;
}

const PlayerData* GameState::GetPlayer(UInt32 index) const
{
    return index < UInt32(mPlayers.GetCount()) ? &mPlayers[SInt32(index)] : nullptr;
}

SInt32 GameState::GetFreeSlot() const
{
    // Returns -1 when every slot is in use.
    for (UInt32 i = 0; i < NumberOfPlayers; ++i) {
        if (!IsPlayerUsed(i))
            return SInt32(i);
    }
    return -1;
}

Bool GameState::IsCurrentPlayer(UInt32 index) const
{
    return index < NumberOfPlayers && index == mCurrentPlayer;
}

Bool GameState::IsPlayerUsed(UInt32 index) const
{
    const PlayerData* player = GetPlayer(index);
    return player != nullptr && player->IsUsed();
}

Bool GameState::HasNoPlayers() const
{
    // True when slot 0 is free and slots 1 and 2 are unused.
    return GetFreeSlot() == 0 && !IsPlayerUsed(1) && !IsPlayerUsed(2);
}

Bool GameState::CreatePlayer(UInt32 slot, const String& name, const String& playerId)
{
    PlayerData* player = GetPlayer(slot);
    // An empty player id never counts as taken. The new player becomes current, and the save's
    // result is not checked.
    if (player == nullptr || IsPlayerIdTaken(playerId) || !player->Claim(name, playerId))
        return false;
    mCurrentPlayer = slot;
    SavePlayerData();
    return true;
}

void GameState::DeletePlayer(UInt32 slot)
{
    if (PlayerData* player = GetPlayer(slot)) {
        player->Clear();
        SavePlayerData();
    }
}

Bool GameState::IsPlayerIdTaken(const String& playerId) const
{
    if (playerId.IsEmpty())
        return false;
    for (const PlayerData& player : mPlayers) {
        if (player.GetPlayerId() == playerId)
            return true;
    }
    return false;
}

Bool GameState::SelectPlayerByServiceId()
{
    String id;
    if (mDeviceHandler == nullptr || !mDeviceHandler->IsScoreServiceAvailable() ||
        !mDeviceHandler->GetScoreServicePlayerId(id) || id.IsEmpty())
        return false;
    for (UInt32 i = 0; i < NumberOfPlayers; ++i) {
        // The first slot whose stored id equals the service's player id is selected and saved.
        if (mPlayers[SInt32(i)].GetPlayerId() == id) {
            mCurrentPlayer = i;
            SavePlayerData();
            return true;
        }
    }
    return false;
}

Bool GameState::IsScorePlayerLinked() const
{
    String id;
    const PlayerData* player = GetPlayer(mCurrentPlayer);
    // Linked only when the service reports a non-empty id equal to the current player's id.
    return mDeviceHandler != nullptr && player != nullptr && mDeviceHandler->IsScoreServiceAvailable() &&
           mDeviceHandler->GetScoreServicePlayerId(id) && !id.IsEmpty() && id == player->GetPlayerId();
}

Bool GameState::SelectPlayer(UInt32 index)
{
    if (!IsPlayerUsed(index))
        return false;
    mCurrentPlayer = index;
    // Returns the save's result, so false also means the choice was not written.
    return SavePlayerData();
}

PlayerData* GameState::GetCurrentPlayer()
{
    return GetPlayer(mCurrentPlayer);
}

PlayerLevelData* GameState::GetCurrentLevelData(UInt32 level)
{
    PlayerData* player = GetCurrentPlayer();
    return player != nullptr ? player->GetLevel(level) : nullptr;
}

PlayerLevelData* GameState::GetCurrentLevelData()
{
    return GetCurrentLevelData(mLevel);
}

Bool GameState::ToggleMuted()
{
    // Each toggle saves at once and returns the new muted state.
    mMuted = mMuted != 0 ? 0 : 1;
    SavePlayerData();
    return mMuted != 0;
}

Bool GameState::SetOnlineScoresChoice(Bool optIn)
{
    mOnlineAsked = 1;
    mOnlineOptIn = optIn ? 1 : 0;
    return SavePlayerData();
}

Bool GameState::AddRockets(UInt32 count)
{
    mRockets += count;
    return SavePlayerData();
}

Bool GameState::UseRocket()
{
    // Without rockets nothing changes and nothing is saved.
    if (mRockets == 0)
        return false;
    --mRockets;
    return SavePlayerData();
}

Bool GameState::SetLinkPromptDone()
{
    mLinkPromptDone = 1;
    return SavePlayerData();
}

UInt32 GameState::CountEvent()
{
    ++mCounter;
    // Returns the new count whether or not the save succeeded.
    SavePlayerData();
    return mCounter;
}

UInt32 GameState::GetScoreServiceState() const
{
    return mDeviceHandler != nullptr && mDeviceHandler->IsScoreServiceAvailable()
               ? mDeviceHandler->GetScoreServiceState()
               : 0;
}

ScoreEvent& GameState::AddScoreEvent()
{
    mScoreEvents.Add(ScoreEvent());
    return mScoreEvents.GetLast();
}

void GameState::SetStarTimes(Float three, Float two, Float one, Float fourth)
{
    // The thresholds are stored in order of falling stars, as StarsForTime reads them.
    mStarTimes[0] = three;
    mStarTimes[1] = two;
    mStarTimes[2] = one;
    mStarTimes[3] = fourth;
}

void GameState::SetViewFloats(Float width, Float height, Float barHeight)
{
    mViewFloats[0] = width;
    mViewFloats[1] = height;
    mViewFloats[2] = barHeight;
}

void GameState::SetPosition(Float x, Float y)
{
    mPosition.x = x;
    mPosition.y = y;
}

void GameState::IncrementComboCounter()
{
    ++mComboCounter;
    // Each combo also increments the run's counter 2, and each chain its counter 3.
    mRun.IncrementCounter(2);
}

void GameState::IncrementChainCounter()
{
    ++mChainCounter;
    mRun.IncrementCounter(3);
}

} // namespace App
} // namespace Vorn
