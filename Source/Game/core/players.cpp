/*
 * Holds the options, the high scores and the player profiles, and moves them between memory and
 * the save store. Load reads the entries, checks them and notes damage for TakeSaveDamage to
 * report; SetPlayerIndex then unpacks the chosen profile's progress into the game states, which
 * are shared by all profiles. Save goes the other way: it packs the live states into the current
 * profile, then writes every entry. Between the two, a profile's progress bytes can be older than
 * the live states, so save before changing the player if the running game is to be kept.
 */
#include "Game/core/players.h"

#include "Engine/gamesave.h"
#include "Game/core/gamestate.h"
#include "Game/core/globalobjects.h"
#include "Game/core/playerrecords.h"
#include "Port/w32/messagebox.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Win32/identity.h"

#include <algorithm>
#include <cstring>
#include <limits>

bool ProfileDamaged = false;
std::uint32_t SaveDamageFound = 0;

// kind is a bit, so several sorts of damage can wait side by side and the same sort noted twice is
// reported once.
void NoteSaveDamage(std::uint32_t kind)
{
    SaveDamageFound |= kind;
    ProfileDamaged = true;
}

// Hands out one sort of damage per call and 0 when none is left. With 6 noted, the calls return 2,
// then 4, then 0; ProfileDamaged drops when the last one is taken.
std::uint32_t TakeSaveDamage()
{
    const std::uint32_t kind = SaveDamageFound & (~SaveDamageFound + 1); // the lowest bit
    SaveDamageFound &= ~kind;
    if (SaveDamageFound == 0)
        ProfileDamaged = false;
    return kind;
}

namespace {

const char* const modeNames[gameModeCount] = {"standard", "bonus", "extras"};

constexpr const char* saveFailureText =
    "Your progress could not be saved. Please make sure the disk is not full and that the game's data folder "
    "can be written to.";

const char16_t* const defaultHighScoreNames[Players::highScoreCount] = {
    u"Orvendel", u"Mirabel", u"Tobias", u"Ysolde", u"Corwin",
    u"Elspeth", u"Halvard", u"Rosalind", u"Fenwick", u"Bramble",
};

// Load accepts a stored table only at exactly this size, so a changed row count or row size brings
// back the default scores.
constexpr std::int32_t highScoresSize = Players::highScoreCount * HighScoreRow::storedSize;
constexpr std::int32_t statsSize = gameModeCount * ProfileStats::storedSize;

// Not a number gives silence.
float ClampVolume(float volume)
{
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

bool IsVolume(float volume)
{
    // Not a number fails both comparisons, so options holding one are refused as implausible.
    return volume >= 0.0f && volume <= 1.0f;
}

// Options as the game stores them: volumes clamped, a count of launches.
bool IsPlausible(const PlayerOptions& options)
{
    return options.launchCount >= 0 && IsVolume(options.musicVolume) && IsVolume(options.soundVolume)
        && IsVolume(options.ambientVolume) && IsVolume(options.voiceVolume);
}

bool IsSlot(std::int32_t index)
{
    return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(Players::maxPlayers);
}

// Refers to the global array itself, so a change made here is seen by everyone who uses the game
// states.
GameState (&gameStates)[gameModeCount] = globalObjects.gameStates;

void ResetGameStates()
{
    for (GameState& state : gameStates)
        state.Reset();
}

// Reads one save-store entry into the stream, from position 0; a shorter entry never
// keeps bytes of the one read before.
bool LoadEntry(const char* name, MemoryStream& entry, bool& corrupt)
{
    entry.SetSize(0);
    return GameSave::Instance()->LoadProfile(name, entry, &corrupt);
}

void ProfileEntryName(NarrowString& name, std::int32_t slot)
{
    // Slots count from 0 and entry names from 1: slot 0 is stored as profile1.
    name.Format("profile%d", slot + 1);
}

} // namespace

Players::Players()
{
    ResetHighScores();
}

bool Players::Initialize(bool fullScreen, bool wideScreen)
{
    // The defaults must be complete before Load, which falls back on them when the stored options
    // are absent or refused.
    defaultOptions = PlayerOptions{};
    defaultOptions.musicVolume = 1.0f;
    defaultOptions.soundVolume = 1.0f;
    defaultOptions.ambientVolume = 1.0f;
    defaultOptions.voiceVolume = 1.0f;
    defaultOptions.wideScreen = wideScreen;
    defaultOptions.fullScreen = fullScreen;
    defaultOptions.cursorOption = 1;
    defaultOptions.optionFlag5 = 1;
    Load();
    // Stops at the largest value instead of wrapping: a negative count would make IsPlausible
    // throw away all options at the next start.
    if (options.launchCount < std::numeric_limits<std::int32_t>::max())
        ++options.launchCount;
    return true;
}

void Players::Load()
{
    // A definition already loaded is left alone, so Load can be called again during a run.
    for (std::int32_t mode = 0; mode < gameModeCount; ++mode)
        if (!gameStates[mode].IsLoaded())
            gameStates[mode].LoadDefinition(modeNames[mode]);

    MemoryStream entry(FilePath(""), 0, 0, streamReadable | streamWritable);
    // The address is asked for anew at each use, since filling the stream with another entry may
    // move its buffer.
    auto bytes = [&entry] { return reinterpret_cast<const std::uint8_t*>(entry.Bytes()); };
    bool corrupt = false;

    if (LoadEntry("game", entry, corrupt) && entry.GetSize() == PlayerOptions::storedSize) {
        ReadRecord(bytes(), options);
        // The size alone does not prove the content. An implausible record is copied aside before
        // the defaults take its place, because the next Save writes over the entry.
        if (!IsPlausible(options)) {
            options = defaultOptions;
            GameSave::Instance()->KeepDamagedCopy("game");
            NoteSaveDamage(saveDamageOptions);
        }
    } else {
        options = defaultOptions;
        if (corrupt)
            NoteSaveDamage(saveDamageOptions);
    }

    if (LoadEntry("highscores", entry, corrupt) && entry.GetSize() == highScoresSize) {
        for (std::int32_t row = 0; row < highScoreCount; ++row)
            ReadRecord(bytes() + row * HighScoreRow::storedSize, highScores[row]);
    } else {
        ResetHighScores();
        if (corrupt)
            NoteSaveDamage(saveDamageHighScores);
    }

    // Comes after the options: a profile with a completed game sets extrasUnlocked in them, which
    // reading the options later would undo.
    for (std::int32_t slot = 0; slot < maxPlayers; ++slot) {
        NarrowString name;
        ProfileEntryName(name, slot);
        if (LoadEntry(name.data, entry, corrupt)) {
            LoadProfileEntry(slot, entry);
        } else {
            profiles[slot].Clear();
            if (corrupt)
                NoteSaveDamage(saveDamageProfile);
        }
    }

    if (GameSave::Instance()->TakeDirectoryDamage())
        NoteSaveDamage(saveDamagePlayerList);

    // Has to be last, because selecting a player unpacks progress that the loop above has just
    // read.
    if (HasCurrentProfile()) {
        SetPlayerIndex(options.profileIndex);
    } else {
        // No slot is current until one is chosen.
        ResetGameStates();
        NoteSaveDamage(saveDamageOptions);
    }
}

// An entry is the statistics of all modes, then one progress size per mode, then the progress
// bytes end to end. Each part is checked against the entry's size before it is read; a refused
// entry is copied aside and leaves the slot empty.
void Players::LoadProfileEntry(std::int32_t slot, MemoryStream& entry)
{
    PlayerProfile& profile = profiles[slot];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry.Bytes());
    const std::int32_t size = entry.GetSize();
    auto damaged = [this, slot, &profile] {
        RefuseProfileEntry(slot);
        profile.Clear();
    };

    if (size < statsSize)
        return damaged();
    ProfileStats blocks[gameModeCount];
    for (std::int32_t mode = 0; mode < gameModeCount; ++mode)
        ReadRecord(bytes + mode * ProfileStats::storedSize, blocks[mode]);
    // Done before the remaining checks, so a completed game still unlocks the extras when the
    // progress behind it is damaged.
    if (blocks[0].completedGames > 0)
        options.extrasUnlocked = 1;

    if (size < profileHeaderSize)
        return damaged();
    std::int32_t sizes[gameModeCount];
    // Summed in 64 bits, since a few damaged sizes near the 32-bit limit would overflow and could
    // look small.
    std::int64_t total = 0;
    bool negative = false;
    for (std::int32_t mode = 0; mode < gameModeCount; ++mode) {
        sizes[mode] = LoadInt32(bytes + statsSize + mode * 4);
        // Negative sizes need their own check: 100 and -50 add up to a harmless-looking 50, yet
        // would send later offsets astray.
        negative |= sizes[mode] < 0;
        total += sizes[mode];
    }
    // Only the blocks are copied, in place, so the profile's current pointer stays valid.
    std::copy(std::begin(blocks), std::end(blocks), profile.stats);
    std::copy(std::begin(sizes), std::end(sizes), profile.progressSizes);

    if (negative || total > size - profileHeaderSize)
        return damaged();
    // The total fits in 32 bits, as it was just found to be no larger than the entry.
    const auto progressSize = static_cast<std::int32_t>(total);
    profile.progress.Reserve(progressSize);
    // Skipped for empty progress, because memcpy must not be given a null pointer even for 0
    // bytes.
    if (progressSize > 0)
        std::memcpy(profile.progress.data, bytes + profileHeaderSize, static_cast<std::size_t>(progressSize));
    profile.progress.count = progressSize;
}

// The copy is made under the slot's entry name, before the next Save writes that entry again.
void Players::RefuseProfileEntry(std::int32_t slot)
{
    NarrowString name;
    ProfileEntryName(name, slot);
    GameSave::Instance()->KeepDamagedCopy(name.data);
    NoteSaveDamage(saveDamageProfile);
}

// Every entry is tried even after a failure, so one that cannot be written does not cost the
// others; the result is true only if all were stored.
bool Players::Save()
{
    GameSave* store = GameSave::Instance();
    std::uint8_t optionBytes[PlayerOptions::storedSize];
    WriteRecord(options, optionBytes);
    bool saved = store->SaveProfileBuffer("game", reinterpret_cast<const char*>(optionBytes), PlayerOptions::storedSize);

    std::uint8_t rowBytes[highScoresSize];
    for (std::int32_t row = 0; row < highScoreCount; ++row)
        WriteRecord(highScores[row], rowBytes + row * HighScoreRow::storedSize);
    saved &= store->SaveProfileBuffer("highscores", reinterpret_cast<const char*>(rowBytes), highScoresSize);

    PlayerProfile& profile = GetCurrentProfile();
    // Must come before the slots are written, as they are written from the profile's bytes and not
    // from the live states. Only the current profile needs it, because the states hold no other
    // player's game.
    if (profile.IsActive())
        StoreProgress(profile);

    // Empty slots are written too; otherwise a removed player would be back at the next Load.
    for (std::int32_t slot = 0; slot < maxPlayers; ++slot)
        saved &= SaveProfileEntry(slot);
    if (!saved)
        TellSaveFailure();
    return saved;
}

// Once a run: a store that cannot be written fails again at every scene change.
void Players::TellSaveFailure()
{
    if (saveFailureTold_)
        return;
    saveFailureTold_ = true;
    DebugPrint("Players::Save > %s\n", saveFailureText);
    MessageBoxA(nullptr, saveFailureText, GetApplicationName(), MB_ICONWARNING);
}

// Rebuilds the progress mode by mode: a loaded game state writes its progress anew, any
// other mode keeps the bytes it had, so the sizes always match the bytes.
void Players::StoreProgress(PlayerProfile& profile)
{
    MemoryStream stream(FilePath(""), 0, 0, streamReadable | streamWritable);
    std::int32_t oldOffset = 0;
    for (std::int32_t mode = 0; mode < gameModeCount; ++mode) {
        // Read before it is replaced below, since the old size is still needed to find the next
        // mode's old bytes. With old sizes 100, 40 and 60, if only the first mode is loaded and
        // now writes 120, the second is still copied from offset 100 and the sizes become 120, 40
        // and 60.
        const std::int32_t oldSize = profile.progressSizes[mode];
        const std::int32_t start = stream.GetSize();
        if (gameStates[mode].IsLoaded())
            gameStates[mode].Save(stream);
        else
            stream.Write(profile.progress.data + oldOffset, oldSize);
        profile.progressSizes[mode] = stream.GetSize() - start;
        oldOffset += oldSize;
    }
    const std::int32_t size = stream.GetSize();
    if (size == 0)
        return;
    profile.progress.Reserve(size);
    // The old bytes are replaced only now, after the loop has finished copying from them.
    std::memcpy(profile.progress.data, stream.Bytes(), static_cast<std::size_t>(size));
    profile.progress.count = size;
}

// Writes the layout that LoadProfileEntry reads; the two must change together.
bool Players::SaveProfileEntry(std::int32_t slot)
{
    const PlayerProfile& profile = profiles[slot];
    MemoryStream stream(FilePath(""), 0, 0, streamReadable | streamWritable);
    std::uint8_t header[profileHeaderSize];
    for (std::int32_t mode = 0; mode < gameModeCount; ++mode) {
        WriteRecord(profile.stats[mode], header + mode * ProfileStats::storedSize);
        StoreInt32(header + statsSize + mode * 4, profile.progressSizes[mode]);
    }
    stream.Write(header, profileHeaderSize);
    stream.Write(profile.progress.data, profile.progress.count);
    // Writing left the position at the end; the store is given the stream from its first byte.
    stream.Seek(0, seekFromStart);

    NarrowString name;
    ProfileEntryName(name, slot);
    return GameSave::Instance()->SaveProfile(name.data, stream);
}

PlayerProfile& Players::GetPlayer(std::int32_t index)
{
    if (!IsSlot(index))
        RaiseError("Players::GetPlayer() > Invalid profile index", playersSource, 714);
    return profiles[index];
}

PlayerProfile& Players::GetPlayerConst(std::int32_t index)
{
    if (!IsSlot(index))
        RaiseError("Players::GetPlayer() > Invalid profile index", playersSource, 706);
    return profiles[index];
}

// Without a valid index this gives a spare profile, so callers need no check. Save's slot loop
// does not write it, so what is counted there is not kept.
PlayerProfile& Players::GetCurrentProfile()
{
    return HasCurrentProfile() ? profiles[options.profileIndex] : noProfile_;
}

bool Players::HasCurrentProfile() const
{
    return IsSlot(options.profileIndex);
}

bool Players::IsActive(std::int32_t index)
{
    if (!IsSlot(index))
        RaiseError("Players::IsActive() > Invalid profile index", playersSource, 655);
    return profiles[index].IsActive();
}

std::int32_t Players::GetActiveCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(std::begin(profiles), std::end(profiles), [](const PlayerProfile& p) { return p.IsActive(); }));
}

// Looks at the name in each profile's current mode, which is enough because Create gives all modes
// the same one. Returns the first match, or -1.
std::int32_t Players::FindPlayer(const char16_t* name) const
{
    for (std::int32_t slot = 0; slot < maxPlayers; ++slot)
        if (PlayerNameEquals(profiles[slot].current->name, name))
            return slot;
    return -1;
}

// An invalid index is ignored here, where the other slot methods raise. The new player does not
// become current until SetPlayerIndex.
void Players::CreatePlayer(std::int32_t index, const char16_t* name)
{
    if (IsSlot(index))
        GetPlayerConst(index).Create(name);
}

void Players::RemovePlayer(std::int32_t index)
{
    if (!IsSlot(index))
        RaiseError("Players::RemovePlayer() > Invalid profile index", playersSource, 664);
    profiles[index].Clear();
    // The live states still hold the removed player's game and must go with it. The index stays,
    // so the emptied slot remains current.
    if (index == options.profileIndex)
        ResetGameStates();
}

// Makes a player current and replaces the live states of all modes by that player's progress. The
// previous player's states are not stored first.
void Players::SetPlayerIndex(std::int32_t index)
{
    if (!IsSlot(index))
        RaiseError("Players::SetPlayerIndex > Invalid profile index", playersSource, 722);
    options.profileIndex = index;
    PlayerProfile& profile = profiles[index];
    std::int32_t offset = 0;
    bool refused = false;
    // Sizes 100, 0 and 60 give the first mode bytes 0 to 99, reset the second and start the third
    // at 100. The reset keeps the previous player's game from showing through in a mode without
    // progress.
    for (std::int32_t mode = 0; mode < gameModeCount; ++mode) {
        const std::int32_t size = profile.progressSizes[mode];
        if (profile.IsActive() && size > 0) {
            MemoryStream progress(profile.progress.data + offset, size, streamReadable | streamWritable);
            refused |= !gameStates[mode].Load(progress);
        } else {
            gameStates[mode].Reset();
        }
        offset += size;
    }
    // Runs once after the loop, so one refused mode does not stop the others from loading. The
    // profile itself is kept, unlike in LoadProfileEntry.
    if (refused)
        RefuseProfileEntry(index);
}

void Players::SetMusicVolume(float volume)
{
    options.musicVolume = ClampVolume(volume);
}

void Players::SetSoundVolume(float volume)
{
    options.soundVolume = ClampVolume(volume);
}

void Players::SetAmbientVolume(float volume)
{
    options.ambientVolume = ClampVolume(volume);
}

void Players::SetVoiceVolume(float volume)
{
    options.voiceVolume = ClampVolume(volume);
}

const char16_t* Players::GetHighScoreName(std::uint32_t row) const
{
    // row is unsigned, so a negative number passed in becomes a huge one and is refused by this
    // one comparison.
    return row < highScoreCount ? highScores[row].name : nullptr;
}

std::int32_t Players::GetHighScore(std::uint32_t row) const
{
    return row < highScoreCount ? highScores[row].score : 0;
}

std::int32_t Players::GetHighScorePercent(std::uint32_t row) const
{
    return row < highScoreCount ? highScores[row].percent : 0;
}

// The rank of a result, where a smaller key is better. The factor falls from 2 at 0 percent to 1
// at 100, so a higher percent improves the rank: 10000 at 50 percent gives 1.75 * 10000 = 17500,
// at 100 percent 10000.
std::int64_t Players::HighScoreKey(std::int32_t score, std::int32_t percent)
{
    const double fraction = std::clamp(percent, 0, 100) / 100.0;
    const auto factor = static_cast<float>(2.0 - fraction * fraction);
    return static_cast<std::int64_t>(factor * static_cast<float>(score));
}

// Keeps the table sorted by ascending key, best first. A result that beats no row is dropped.
void Players::InsertHighScore(const char16_t* name, std::int32_t score, std::int32_t percent)
{
    percent = std::clamp(percent, 0, 100);
    const std::int64_t key = HighScoreKey(score, percent);
    std::int32_t place = 0;
    for (; place < highScoreCount; ++place) {
        const HighScoreRow& row = highScores[place];
        const std::int64_t rowKey = HighScoreKey(row.score, row.percent);
        // On equal keys the lower score goes first; a complete tie is placed behind the row
        // already there.
        if (rowKey > key || (rowKey == key && row.score > score))
            break;
    }
    if (place == highScoreCount)
        return;
    // Moves the rows from place down by one and loses the last. It copies from the end because the
    // ranges overlap.
    std::copy_backward(highScores + place, highScores + highScoreCount - 1, highScores + highScoreCount);
    HighScoreRow& row = highScores[place];
    CopyPlayerName(row.name, name);
    row.score = score;
    row.percent = percent;
}

void Players::ResetHighScores()
{
    // Filler rows with a key of about 99980, worse than any default below. Rows of zeros would
    // have the best key, and InsertHighScore would turn every default away.
    for (std::int32_t i = 0; i < highScoreCount; ++i) {
        CopyPlayerName(highScores[i].name, defaultHighScoreNames[i]);
        highScores[i].score = 50000;
        highScores[i].percent = 2;
    }
    // Scores rise while percents fall, so the keys grow from about 24480 and each name lands
    // behind the one before, pushing out one filler.
    for (std::int32_t k = 0; k < highScoreCount; ++k)
        InsertHighScore(defaultHighScoreNames[k], 18000 + 1380 * k, 80 - 6 * k);
}

PlayerProfile* GetCurrentProfile()
{
    return &Players::Instance()->GetCurrentProfile();
}

// The result does not tell of damage; that is collected through TakeSaveDamage.
bool LoadPlayers()
{
    Players::Instance()->Load();
    return true;
}

bool SavePlayers()
{
    return Players::Instance()->Save();
}

// The wait in seconds that UseHint puts on the hint timer.
float GetHintRechargeSeconds()
{
    return 60.0f;
}

float GetSkipRechargeSeconds()
{
    return 120.0f;
}

bool IsLowDetail()
{
    return Players::Instance()->IsLowDetail();
}

// mode is not checked and must be below gameModeCount.
GameState& GetGameStateOfMode(std::int32_t mode)
{
    return gameStates[mode];
}

GameState* GetGameState()
{
    Players* players = Players::Instance();
    // Without a current profile the first mode's state is used, so the result is not null.
    return &gameStates[players->HasCurrentProfile() ? players->GetCurrentProfile().GetMode() : 0];
}
