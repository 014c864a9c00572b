#pragma once
// Steps every game scene with the in-game panel takes each frame.
#include "Game/core/gamerecords.h"
#include "Game/core/players.h"
#include "Strevan/Common/memobjpoolfixed.h"

class UIPanel;

// Takes the items the current scene awarded and not yet taken into the inventory; each
// known item flies into the bar from the middle of its zone (the zone's image, or else
// its rectangle). The list is the scratch the awards are collected in.
void TakePendingPickups(UIPanel& panel, MemObjPoolFixed<ItemPickup>& pickups);

// Journal entries unlocked since the profile last looked become known and the journal
// button writes its note, once the scene has shown for more than journalNoteDelay.
inline constexpr float journalNoteDelay = 0.2f;
void NoteNewJournalEntries(UIPanel& panel, float secondsInScene);

// Back to where the scene was opened from: the extras scene when it came from there,
// otherwise the current location, unless a travel is already under way (a search's or
// a puzzle's own award).
void TravelBack();

// Goes on with the current profile's game mode from its saved location, or from its first
// scene; a mode played to its end (its completed byte 1) starts over with the profile's
// statistics and the mode's game state cleared.
void ResumeOrStartOver(std::uint8_t ProfileStats::*completed, const char16_t* firstScene);
