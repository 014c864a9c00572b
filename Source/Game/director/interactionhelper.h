#pragma once
// One act of an action: an interaction of the game state with its hit zone, its
// highlight, its help texts, its reject texts (general ones and ones for given items)
// and the sound played once when the interaction is done.
#include "Engine/renderlayer.h"
#include "Game/director/zonehelper.h"
#include "Game/effects/actionhl.h"
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

struct InteractionInfo;
struct SceneInfo;
class SoundSample;

using TextList = MemObjPoolFixed<WideString>;

class InteractionHelper : public RenderLayer, public ZoneHelper {
public:
    static constexpr std::int32_t itemRejectBuckets = 64;
    static constexpr float highlightFade = 0.3f;

    InteractionInfo* interaction = nullptr;
    SceneInfo* scene = nullptr;
    SoundSample* pickupSound = nullptr; // until played
    ActionHL highlight;
    TextList helpTexts;
    TextList rejectTexts; // for any item
    HashMap<WideString, TextList> itemRejects{itemRejectBuckets};

    void Init(SceneInfo* ownerScene, InteractionInfo* info);
    // The expansions of "String_DefaultReject1", 2 and on, up to the first empty one.
    void AddDefaultRejects();
    void Update(float seconds);
    // The highlight.
    void Render() override;

    // Neither done nor locked: takes part in hovering, clicking, dropping, highlighting.
    bool IsPlayable() const;
    // A drop interaction for exactly this item, with enough of it held.
    bool AcceptsItem(const WideString& itemName) const;
    // A random text of each kind; null when there is none.
    const WideString* PickHelpText() const;
    const WideString* PickItemReject(const WideString& itemName) const;
    const WideString* PickGeneralReject() const;
    // The zone moved by the origin: the rectangle, or the mask's opaque box.
    FRect GetScreenBox() const;

private:
    void AddItemReject(const WideString& itemName, const WideString& text);
};

// A random element; null for an empty list.
const WideString* PickRandomText(const TextList& texts);
