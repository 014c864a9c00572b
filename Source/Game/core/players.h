#pragma once
// The players' store: the options, the table of ten high scores and three player
// profiles, each with one statistics block per game mode and the saved progress of the
// three game states. Kept in the save store as the entries "game", "highscores" and
// "profile1" to "profile3".
//
// The records below are stored field by field at fixed offsets, little-endian, names as
// 20 UTF-16 units; their sizes are the stored sizes.
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/singleton.h"

#include <cstdint>

class MemoryStream;

inline constexpr const char* playersSource = "Source/Game/players";

// Game modes: 0 standard, 1 bonus, 2 extras; each has its own game state.
inline constexpr std::int32_t gameModeCount = 3;
// Names hold at most 19 characters and their terminator.
inline constexpr std::int32_t playerNameUnits = 20;

// The "game" entry.
struct PlayerOptions {
    static constexpr std::int32_t storedSize = 116;

    std::int32_t reserved[3];
    std::int32_t launchCount;  // raised by one at every start-up
    std::int32_t profileIndex; // the current profile, 0..2
    float musicVolume;         // 0..1, each volume for its channel group
    float soundVolume;
    float ambientVolume;
    float voiceVolume;
    std::uint8_t wideScreen;
    std::uint8_t fullScreen;
    std::uint8_t cursorOption;   // which of the window's two cursor sets
    std::uint8_t optionFlag5;    // shown and changed by the options dialog only
    std::uint8_t extrasUnlocked; // the main game was completed at least once
    std::uint8_t lowDetail;
    std::uint8_t reservedTail[74];
};

// One row of the "highscores" entry, which holds the ten rows in order.
struct HighScoreRow {
    static constexpr std::int32_t storedSize = 48;

    char16_t name[playerNameUnits];
    std::int32_t score;   // scored play time in whole seconds; lower is better
    std::int32_t percent; // accuracy, 0..100
};

// A profile's statistics in one game mode.
struct ProfileStats {
    static constexpr std::int32_t storedSize = 724;
    static constexpr std::int32_t slotCount = 32;          // puzzle and hidden-object slots
    static constexpr std::int32_t tutorialFlagCount = 16;
    static constexpr std::int32_t objectiveCount = 128;
    static constexpr std::int32_t lastChapter = 6;

    // Objective states.
    static constexpr std::uint8_t objectiveHidden = 0;
    static constexpr std::uint8_t objectiveSeen = 1;
    static constexpr std::uint8_t objectiveDone = 2;

    char16_t name[playerNameUnits];
    std::uint8_t active; // the slot holds a profile
    std::uint8_t reserved41[3];
    std::int32_t playsStarted;
    float timeSincePlayStart;
    std::int32_t reserved52;
    std::int32_t completedGames; // positive in a standard block: the extras are unlocked
    std::int32_t difficulty;     // 0 Easy, 1 Normal, 2 Expert
    // Chapter counters.
    float chapterPlayTime;
    std::int32_t chapterHits;
    std::int32_t chapterClicks;
    std::int32_t chapterHintsUsed;
    std::int32_t chapterPuzzlesFinished;
    std::int32_t chapterPuzzlesSkipped;
    // Game counters.
    float scoredPlayTime; // play time plus penalties: the high-score score
    std::int32_t reserved92;
    std::int32_t gameHits;
    std::int32_t gameClicks;
    std::int32_t gameHintsUsed;
    std::int32_t gamePuzzlesFinished;
    std::int32_t gamePuzzlesSkipped;
    float hintTimer; // seconds until the hint is ready; ready at 0 or below, never below -1
    float lastHintTimerSetting;
    std::int32_t reserved124;
    std::int32_t chapter; // 0..6
    std::int32_t journalPage;
    std::int32_t journalEntriesKnown;
    std::int32_t journalEntriesRead;
    float extrasPosition;
    float puzzleValues[slotCount];     // by puzzle number
    float hobTimes[slotCount];         // by hidden-object scene number
    std::int32_t bestHobTimes[slotCount]; // whole seconds; 0 = none yet
    std::uint8_t reserved532[3];
    std::uint8_t tutorialAnswered;
    std::uint8_t reserved536;
    std::uint8_t gameCompleted;
    std::uint8_t bonusCompleted;
    std::uint8_t tutorialFlags[tutorialFlagCount];
    std::uint8_t objectiveStates[objectiveCount];
    std::uint8_t reservedTail[41];
};

// One profile slot. Every accessor works on the block of the current mode; indexed
// ones ignore an index outside their range, and their readers then give 0 or false.
class PlayerProfile {
public:
    ProfileStats stats[gameModeCount];
    ProfileStats* current = &stats[0];
    std::int32_t mode = 0;
    std::int32_t progressSizes[gameModeCount] = {};
    MemPodPool<std::uint8_t> progress; // the modes' saved progress one after the other; count = the sum of the sizes

    PlayerProfile();
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // Three zero blocks, mode 0, sizes 0; the progress buffer keeps its memory.
    void Clear();
    // Zeroes the blocks and names all three, active; sizes and progress stay.
    void Create(const char16_t* name);

    ProfileStats* GetStats() { return current; }
    // mode must be 0, 1 or 2.
    void SetMode(std::int32_t newMode);
    std::int32_t GetMode() const { return mode; }
    bool IsNotExtrasMode() const { return mode != 2; }
    bool IsActive() const { return current->active != 0; }
    void SetDifficulty(std::int32_t difficulty);
    std::int32_t GetDifficulty() const;

    // Time.
    void AddTotalTime(float seconds);
    void CountPlayStart();
    void AddPlayTime(float seconds);
    void AddTimePenalty(float seconds);

    // Hints.
    void UseHint();
    bool IsHintReady() const;
    float GetHintTimer() const;
    void SetHintTimer(float seconds);

    // Counters.
    void CountHobClick(bool miss);
    void CountPuzzle(bool skipped);
    std::int32_t GetAccuracyPercent() const;

    // Per hidden-object scene and per puzzle.
    void SetHobValue(std::int32_t index, float seconds);
    float GetHobValue(std::int32_t index) const;
    // Keeps the smaller time; 0 counts as none.
    void SetBestTime(std::int32_t index, std::int32_t seconds);
    void SetPuzzleValue(std::int32_t index, float value);
    float GetPuzzleValue(std::int32_t index) const;

    // Journal, extras, chapter.
    void SetJournalPage(std::int32_t page);
    std::int32_t GetJournalPage() const;
    void SetJournalEntriesKnown(std::int32_t count);
    std::int32_t GetJournalEntriesKnown() const;
    void SetJournalEntriesRead(std::int32_t count);
    std::int32_t GetJournalEntriesRead() const;
    void SetExtrasPosition(float position);
    std::int32_t GetChapter() const;

    // Tutorial pages.
    void SetTutorialFlag(std::int32_t index, bool done);
    bool GetTutorialFlag(std::int32_t index) const;

    // Objectives: seen never goes back from done.
    void MarkStateSeen(std::int32_t index);
    void MarkStateDone(std::int32_t index);
    bool IsStateSeen(std::int32_t index) const;
    bool IsStateDone(std::int32_t index) const;

    // Restarts the chapter counters, and for chapter 0 the game counters too.
    void ResetStats(std::int32_t chapter);
};

class Players : public Singleton<Players> {
public:
    static constexpr std::int32_t maxPlayers = 3;
    static constexpr std::int32_t highScoreCount = 10;
    static constexpr std::int32_t profileHeaderSize = gameModeCount * ProfileStats::storedSize + gameModeCount * 4;

    PlayerOptions defaultOptions = {};
    PlayerOptions options = {};
    HighScoreRow highScores[highScoreCount] = {};
    PlayerProfile profiles[maxPlayers];

    // The default high-score table; the options stay zero until Initialize.
    Players();
    ~Players() override = default;

    // Fills the default options, loads, and counts the start-up.
    bool Initialize(bool fullScreen, bool wideScreen);
    // Missing, short or damaged entries fall back to defaults or cleared slots; each
    // kind of damage is noted (NoteSaveDamage), and a profile whose content is refused is
    // kept as "<file>.damaged" before a save replaces it. A stored profile index outside
    // 0..2 leaves no current profile.
    void Load();
    // False when an entry could not be stored; the player is told the first time.
    bool Save();

    std::int32_t GetMaxPlayers() const { return maxPlayers; }
    // index 0..2; anything else raises.
    PlayerProfile& GetPlayer(std::int32_t index);
    PlayerProfile& GetPlayerConst(std::int32_t index);
    // The profile at the current index; with none, an empty, inactive profile of no slot.
    PlayerProfile& GetCurrentProfile();
    bool HasCurrentProfile() const;
    // Raises for an index outside 0..2.
    bool IsActive(std::int32_t index);
    std::int32_t GetActiveCount() const;
    // The first slot whose name equals the text exactly, active or not; -1 for none.
    std::int32_t FindPlayer(const char16_t* name) const;
    // An index outside 0..2 does nothing.
    void CreatePlayer(std::int32_t index, const char16_t* name);
    // Clears the slot; the game states are reset when it is the current one. Raises
    // for an index outside 0..2.
    void RemovePlayer(std::int32_t index);
    // Makes the slot current and loads the game states from its progress; progress a
    // state refuses resets it and is kept aside. Raises for an index outside 0..2.
    void SetPlayerIndex(std::int32_t index);

    // Volumes are stored clamped to 0..1.
    float GetMusicVolume() const { return options.musicVolume; }
    float GetSoundVolume() const { return options.soundVolume; }
    float GetAmbientVolume() const { return options.ambientVolume; }
    float GetVoiceVolume() const { return options.voiceVolume; }
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    void SetAmbientVolume(float volume);
    void SetVoiceVolume(float volume);

    bool IsFullScreen() const { return options.fullScreen != 0; }
    void SetFullScreen(bool on) { options.fullScreen = on; }
    bool IsWideScreen() const { return options.wideScreen != 0; }
    void SetWideScreen(bool on) { options.wideScreen = on; }
    bool GetCursorOption() const { return options.cursorOption != 0; }
    void SetCursorOption(bool on) { options.cursorOption = on; }
    bool GetOptionFlag5() const { return options.optionFlag5 != 0; }
    void SetOptionFlag5(bool on) { options.optionFlag5 = on; }
    bool IsExtrasUnlocked() const { return options.extrasUnlocked != 0; }
    void SetExtrasUnlocked(bool on) { options.extrasUnlocked = on; }
    bool IsLowDetail() const { return options.lowDetail != 0; }
    void SetLowDetail(bool on) { options.lowDetail = on; }

    // Rows 0..9, best first; null or 0 for a row above 9.
    const char16_t* GetHighScoreName(std::uint32_t row) const;
    std::int32_t GetHighScore(std::uint32_t row) const;
    std::int32_t GetHighScorePercent(std::uint32_t row) const;
    // Places the entry by its key (a smaller key is better); a result no better than
    // the last row is not entered. The percent is clamped to 0..100.
    void InsertHighScore(const char16_t* name, std::int32_t score, std::int32_t percent);
    void ResetHighScores();

    // The ranking key of a score and percent: the factor 2 - (percent / 100)^2, rounded
    // to float, times the score, truncated. The percent counts as clamped to 0..100.
    static std::int64_t HighScoreKey(std::int32_t score, std::int32_t percent);

private:
    PlayerProfile noProfile_; // answered while no slot is current
    bool saveFailureTold_ = false;

    void LoadProfileEntry(std::int32_t slot, MemoryStream& entry);
    // The slot's stored entry is refused: kept aside, the player told.
    void RefuseProfileEntry(std::int32_t slot);
    void StoreProgress(PlayerProfile& profile);
    bool SaveProfileEntry(std::int32_t slot);
    void TellSaveFailure();
};

// What a load found damaged, one bit each; the title tells each kind once, in this order.
enum SaveDamage : std::uint32_t {
    saveDamageProfile = 1,    // a profile was reset
    saveDamagePlayerList = 2, // the list of stored files was lost and rebuilt
    saveDamageOptions = 4,    // the options were set back to the defaults
    saveDamageHighScores = 8, // the high scores were set back to the defaults
};

// Set when a stored entry proved damaged; cleared once every kind found is told.
extern bool ProfileDamaged;
// The kinds found and not yet told.
extern std::uint32_t SaveDamageFound;
// Notes a kind found and sets ProfileDamaged.
void NoteSaveDamage(std::uint32_t kind);
// The first kind not yet told, now counted as told (0 for none); ProfileDamaged clears
// with the last.
std::uint32_t TakeSaveDamage();

// The current profile of the store.
PlayerProfile* GetCurrentProfile();
// Players::Load, then true.
bool LoadPlayers();
// Players::Save: false when an entry could not be stored.
bool SavePlayers();
float GetHintRechargeSeconds(); // 60
float GetSkipRechargeSeconds(); // 120
// The player's low-detail option, read by the effects.
bool IsLowDetail();
