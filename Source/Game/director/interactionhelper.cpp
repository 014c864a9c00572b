/*
 * Ties one interaction of the game state to its zone, sound, texts and highlight. Init stores the
 * pointers, resolves mask and sound, and gathers the texts from numbered string variables and the
 * interaction's XML element. Update then polls the interaction for its flags, origin and glint
 * level, and starts or stops the highlight to match. Init has to run before Update, IsPlayable and
 * AcceptsItem, because it sets the pointers they read.
 */
#include "Game/director/interactionhelper.h"

#include "Game/core/gamerecords.h"
#include "Game/core/gamestate.h"
#include "Game/core/objectivestate.h"
#include "Game/core/soundeffects.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/soundsample.h"

const WideString* PickRandomText(const TextList& texts)
{
    // Leaves before the draw, since a modulo by zero is undefined.
    if (texts.count == 0)
        return nullptr;
    // The unsigned modulo keeps the index between 0 and count - 1: a draw of 11 with 4 texts gives
    // 3.
    return &texts[static_cast<std::int32_t>(globalRng.NextUInt32() % static_cast<std::uint32_t>(texts.count))];
}

void InteractionHelper::Init(SceneInfo* ownerScene, InteractionInfo* info)
{
    scene = ownerScene;
    interaction = info;
    // The zone is kept as a pointer into info, so info has to outlive this helper.
    Set(&info->zone, info->mask.data);
    originX = info->origin[0];
    originY = info->origin[1];
    pickupSound = nullptr;
    // An interaction already done at setup gets no sound; otherwise the first Update would play
    // it.
    if (!info->done && info->sound.count > 0)
        pickupSound = dynamic_cast<SoundSample*>(ResourceLoader::Instance()->FindByWideName(info->sound.data));
    helpTexts.Clear();
    rejectTexts.Clear();
    itemRejects.Clear();
    // The defaults share one list with the element's own general rejects, so a draw can return
    // either kind.
    AddDefaultRejects();
    if (info->element) {
        MemPodPool<XmlNode*> strings;
        info->element->FindChildren(u"string", strings);
        for (std::int32_t i = 0; i < strings.count; ++i) {
            const XmlNode* element = strings[i];
            WideString text;
            if (const char16_t* help = element->GetAttribute(u"help")) {
                ExpandStringVar(help, text);
                helpTexts.Add(text);
            }
            if (const char16_t* reject = element->GetAttribute(u"reject")) {
                ExpandStringVar(reject, text);
                if (const char16_t* item = element->GetAttribute(u"drop"))
                    AddItemReject(WideString(item), text);
                else
                    rejectTexts.Add(text);
            }
        }
    }
    highlight.Stop();
}

void InteractionHelper::AddDefaultRejects()
{
    // The loop has no upper bound and ends only at an empty expansion, so the numbers must run
    // without a gap.
    for (std::int32_t n = 1;; ++n) {
        WideString name;
        name.Format(u"String_DefaultReject%d", n);
        WideString text;
        ExpandStringVar(name.data, text);
        if (text.count == 0)
            return;
        rejectTexts.Add(text);
    }
}

void InteractionHelper::AddItemReject(const WideString& itemName, const WideString& text)
{
    std::int32_t handle = itemRejects.Find(itemName);
    // The first text for an item creates its list; later ones join it.
    if (handle == -1)
        handle = itemRejects.Set(itemName, TextList());
    itemRejects.Entry(handle).value.Add(text);
}

bool InteractionHelper::IsPlayable() const
{
    return !interaction->done && !interaction->locked;
}

bool InteractionHelper::AcceptsItem(const WideString& itemName) const
{
    return interaction->type == interactionDrop && interaction->eventOrItem.Equals(itemName)
        && GetGameState()->GetItemCount(itemName) >= interaction->count;
}

const WideString* InteractionHelper::PickHelpText() const
{
    return PickRandomText(helpTexts);
}

const WideString* InteractionHelper::PickItemReject(const WideString& itemName) const
{
    const std::int32_t handle = itemRejects.Find(itemName);
    // An item without texts of its own gives null, not a general reject; that fallback is left to
    // the caller.
    return handle == -1 ? nullptr : PickRandomText(itemRejects.Entry(handle).value);
}

const WideString* InteractionHelper::PickGeneralReject() const
{
    return PickRandomText(rejectTexts);
}

FRect InteractionHelper::GetScreenBox() const
{
    FRect box = GetBox();
    box.x += originX;
    box.y += originY;
    return box;
}

void InteractionHelper::Update(float seconds)
{
    // Clearing the pointer makes this a one-time event, although done stays set in later frames.
    if (interaction->done && pickupSound) {
        PlaySampleOnGroup(pickupSound, soundGroupEffects, 1.0f, centrePan, 0);
        pickupSound = nullptr;
    }
    originX = interaction->origin[0];
    originY = interaction->origin[1];
    const bool wanted = !scene->complete && !scene->locked && IsPlayable() && interaction->type != interactionNone
        && interaction->glintLevel > 0;
    if (!wanted) {
        highlight.Stop();
    } else if (!highlight.IsActive()) {
        // Both shapes are given without the origin, which SetOffset passes separately below each
        // frame.
        if (mask)
            highlight.SetImage(mask, static_cast<float>(rect->x), static_cast<float>(rect->y), 1.0f, highlightFade);
        else
            highlight.SetRect(GetBox(), highlightFade);
        if (interaction->glintLevel == 1)
            highlight.StartIdleSparkle(IsObjectiveStateSet(scene->objective));
    }
    highlight.SetOffset(interaction->origin);
    highlight.Update(seconds);
}

void InteractionHelper::Render()
{
    if (scene && interaction)
        highlight.Render();
}
