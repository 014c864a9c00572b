// Reading a game mode's definition document into the game state's records.
#include "Game/core/gamestate.h"

#include "Game/core/sceneref.h"
#include "Game/core/xmlattributes.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/sha1.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/tokenizer.h"
#include "Strevan/Common/widenumber.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

bool IsEmpty(const char16_t* text)
{
    return text[0] == 0;
}

// Compares the text itself, not the pointers, and case counts: "Nav" is not "nav".
bool Is(const char16_t* text, const char16_t* word)
{
    return std::u16string_view(text) == word;
}

// The type of the items listed under an "items" element.
std::int32_t ItemTypeFromName(const char16_t* name)
{
    if (LowerCaseIs(name, u"evidence"))
        return itemEvidence;
    if (LowerCaseIs(name, u"element"))
        return itemElement;
    // Any other text, the empty one included, counts as inventory, so a misspelt type raises no
    // error.
    return itemInventory;
}

// What a scene's type attribute stands for. kind and directorScene are separate because they do
// not go in step: "cutscene" and "effects" share sceneKindCutscene, but "effects" has
// sceneNavigation as its director scene.
struct SceneType {
    const char16_t* name;
    std::int32_t kind;
    std::int32_t directorScene;
};

constexpr SceneType sceneTypes[] = {
    {u"nav", sceneKindNavigation, sceneNavigation},
    {u"link", sceneKindNavigation, sceneNavigation},
    {u"cutscene", sceneKindCutscene, sceneCutscene},
    {u"action", sceneKindAction, sceneNavigation},
    {u"zoom", sceneKindZoom, sceneNavigation},
    {u"effects", sceneKindCutscene, sceneNavigation},
    {u"hob", sceneKindHiddenObject, sceneHiddenObject},
    {u"puzzle", sceneKindPuzzle, scenePuzzle},
};

// ReadInteraction stores the index found here as the interaction's type, so the order must match
// the interaction type constants.
constexpr const char16_t* interactionTypes[] = {u"none", u"show", u"hover", u"click", u"drop", u"event", u"custom"};

// By number: "" and "default" are 0, 1 has no name, 17 is invalid.
constexpr const char16_t* cursorNames[] = {u"default", nullptr, u"arrow", u"interact", u"hover", u"search",
                                           u"pickup", u"nav_n", u"nav_ne", u"nav_e", u"nav_se", u"nav_s",
                                           u"nav_sw", u"nav_w", u"nav_nw", u"quest", u"attack"};

// The cursor of a link into a scene of this kind, when the scene names none.
std::int32_t DefaultLinkCursor(std::int32_t kind)
{
    switch (kind) {
    case sceneKindNavigation: return cursorNavNorth;
    case sceneKindHiddenObject: return cursorSearch;
    case sceneKindPuzzle:
    case sceneKindAction:
    case sceneKindZoom: return cursorInteract;
    default: return cursorArrow;
    }
}

// count means something different for each kind: the chapter number, the number of items, 1 for a
// required event, and 0 for an awarded event or navigation.
void AddCondition(MemObjPoolFixed<Condition>& list, std::int32_t kind, const char16_t* name, std::int32_t count,
                  bool lock)
{
    Condition& condition = *list.Add();
    condition.kind = kind;
    condition.name.Assign(name);
    condition.count = count;
    condition.lock = lock;
}

bool HasLock(const XmlNode* requirement)
{
    return Is(AttributeText(requirement, u"lock"), u"true");
}

std::int32_t CountNavigations(const MemObjPoolFixed<Condition>& awards)
{
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < awards.count; ++i)
        if (awards[i].kind == conditionNavigate)
            ++count;
    return count;
}

// low <= value <= high.
bool InClosedRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

void InteractionOwner(const WideString& scene, const WideString& interaction, WideString& owner)
{
    owner.Format(u"<%ls> <interaction name=\"%ls\">", scene.data, interaction.data);
}

} // namespace

// Drops records of the previous mode, finds the document as "xml_game_" plus mode, and parses it
// in an order that the lookups depend on. Without a document it returns after the clearing, so the
// old scenes and items are gone by then. An invalid definition ends in a thrown error, with the
// records read so far still in place.
void GameState::LoadDefinition(const char* mode)
{
    for (std::int32_t i = 0; i < hobSearches.count; ++i)
        hobSearches[i].Clear();
    scenes.DestroyAll();
    events.Clear();
    items.Clear();
    inventory.count = 0;
    journal.Clear();
    sceneMap.Clear();
    hobSearchMap.Clear();
    eventMap.Clear();
    itemMap.Clear();
    chapter = 0;
    currentScene.Assign(u"");
    pendingTarget.Assign(u"");
    location.Assign(u"");

    NarrowString name;
    name.Format("xml_game_%s", mode);
    // Anything but raw bytes under the name counts as missing.
    auto* document = dynamic_cast<RawResource*>(ResourceLoader::Instance()->Find(name.data));
    if (!document)
        return;
    NarrowToWide(name, definitionName);

    // Taken over the raw bytes before parsing, so a change of a single space already gives another
    // digest.
    SHA1 sha;
    sha.Update(document->Data(), static_cast<std::uint32_t>(document->size));
    sha.Final();
    sha.GetDigest(digest);

    MemoryStream bytes(document->Data(), document->size, streamReadable | streamWritable);
    definition.Load(bytes);

    // Items and objectives come before the scenes: ReadAwards and drop interactions look items up,
    // and scenes and interactions resolve their objectives by name. Read later, these lookups
    // would fail.
    ReadItems();
    ReadChapters();
    if (XmlNode* objectives = definition.FindPath(u"game/objectives")) {
        for (std::int32_t i = 0; i < objectives->GetChildCount(); ++i) {
            const XmlNode* objective = objectives->GetChild(i);
            // An objective's value is its place in the list, so the third one is stored as 2.
            objectiveMap.Set(WideString(objective->GetName()), i);
            for (const char16_t* attribute : {u"event", u"disable"}) {
                const char16_t* event = AttributeText(objective, attribute);
                if (!IsEmpty(event))
                    AddEvent(WideString(event));
            }
        }
    }
    // Journal entries get no record here; they are read just for the events their requirements
    // name, so that each has a flag.
    if (XmlNode* entries = definition.FindPath(u"game/journal")) {
        MemPodPool<XmlNode*> requirements;
        for (std::int32_t i = 0; i < entries->GetChildCount(); ++i) {
            entries->GetChild(i)->FindChildren(u"requires", requirements);
            for (std::int32_t j = 0; j < requirements.count; ++j) {
                const char16_t* event = AttributeText(requirements[j], u"event");
                if (!IsEmpty(event))
                    AddEvent(WideString(event));
            }
        }
    }
    if (XmlNode* sceneList = definition.FindPath(u"game/scenes")) {
        for (std::int32_t i = 0; i < sceneList->GetChildCount(); ++i)
            ParseScene(nullptr, sceneList->GetChild(i));
        // Reached only when the whole scene list was read without a throw.
        loaded = true;
    }
}

// Reads the items lists directly under the root; a document may have several, each giving its type
// to the items in it.
void GameState::ReadItems()
{
    const XmlNode* root = definition.GetRoot();
    if (!root)
        return;
    for (std::int32_t i = 0; i < root->GetChildCount(); ++i) {
        const XmlNode* list = root->GetChild(i);
        if (!list->name.Equals(u"items"))
            continue;
        const std::int32_t type = ItemTypeFromName(AttributeText(list, u"type"));
        for (std::int32_t j = 0; j < list->GetChildCount(); ++j) {
            const XmlNode* element = list->GetChild(j);
            ItemInfo& item = *items.Add();
            item.name.Assign(element->GetName());
            item.key.Assign(element->GetName());
            item.maskName.Format(u"mask.%ls", element->name.data);
            ReadDisplayNames(element, item.singular, item.plural);
            item.usesPerItem = AttributeInt(element, u"uses", 1);
            if (!InClosedRange(item.usesPerItem, 0, maxItemCount))
                ThrowFormattedW(u"Parse Error > Uses <%d> out of range for item <%ls> in <%ls>", item.usesPerItem,
                                item.name.data, definitionName.data);
            item.maxCount = AttributeInt(element, u"maxCount", 1);
            item.type = type;
            // The map holds the record's address, so the record must stay where it is in the pool
            // for as long as the map is used.
            itemMap.Set(item.name, &item);

            const char16_t* combination = AttributeText(element, u"combination");
            if (IsEmpty(combination))
                continue;
            Combination& pair = *combinations.Add();
            // The item was just added, so it is the last one. The text "rope, hook" gives first
            // "rope" and second "hook"; a single name leaves second empty, and a third is ignored.
            pair.itemIndex = items.count - 1;
            Tokenizer tokens(combination, u",");
            for (WideString* part : {&pair.first, &pair.second}) {
                if (!tokens.Next())
                    break;
                part->AssignRange(tokens.tokenStart, static_cast<std::int32_t>(tokens.cursor - tokens.tokenStart));
                part->TrimLeft();
                part->TrimRight();
            }
        }
    }
}

// Builds the names chapter1, chapter2 and so on from the number of children, not from the
// children's own names. Each number gets a record even if its lists are absent, which keeps the
// records in chapter order.
void GameState::ReadChapters()
{
    const XmlNode* list = definition.FindPath(u"game/chapters");
    if (!list)
        return;
    WideString path;
    for (std::int32_t j = 1; j <= list->GetChildCount(); ++j) {
        Chapter& record = *chapters.Add();
        for (auto [folder, names] : {std::pair{u"evidence", &record.evidence}, std::pair{u"locations", &record.locations}}) {
            path.Format(u"chapter%d/%ls", j, folder);
            if (const XmlNode* element = list->FindChild(path.data))
                for (std::int32_t i = 0; i < element->GetChildCount(); ++i)
                    names->AddCopy(WideString(element->GetChild(i)->GetName()));
        }
    }
}

// Events are declared by being mentioned: the readers call this for the names they meet, and a
// known name is left alone. A misspelt name therefore becomes a new event instead of an error.
void GameState::AddEvent(const WideString& name)
{
    if (eventMap.Find(name) != -1)
        return;
    EventFlag& event = *events.Add();
    event.name.Assign(name);
    eventMap.Set(name, &event);
}

// The result is the position in cursorNames, so "nav_n" gives 7. The nameless entry 1 is stepped
// over, and an unknown name gives cursorInvalid, which ReadInteraction turns into an error.
std::int32_t GameState::CursorFromName(const WideString& name)
{
    if (name.count == 0)
        return cursorDefault;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(cursorNames)); ++i)
        if (cursorNames[i] && name.Equals(cursorNames[i]))
            return i;
    return cursorInvalid;
}

// An edge takes precedence over a size: x 10 with right 50 gives width 40, whatever width says. x
// and y are read first because the sizes are derived from them.
void GameState::ReadRect(XmlNode* element, Rect& out)
{
    out.x = WideTextToInt(element->GetAttribute(u"x"));
    out.y = WideTextToInt(element->GetAttribute(u"y"));
    const char16_t* right = element->GetAttribute(u"right");
    out.width = right ? WideTextToInt(right) - out.x : WideTextToInt(element->GetAttribute(u"width"));
    const char16_t* bottom = element->GetAttribute(u"bottom");
    out.height = bottom ? WideTextToInt(bottom) - out.y : WideTextToInt(element->GetAttribute(u"height"));
}

// Turns one element into a link in its parent, when there is one, and then into a scene of its
// own, calling itself for nested scenes. The parent's link and the new scene share zone and mask;
// in a top-level scene these keep their initial values.
void GameState::ParseScene(SceneInfo* parent, XmlNode* element)
{
    if (!element)
        RaiseError("GameState::ParseScene() > null parameter", gameDataSource, 1847);

    const WideString name(element->GetName());
    const char16_t* typeName = AttributeText(element, u"type");
    const SceneType* type = nullptr;
    for (const SceneType& candidate : sceneTypes)
        if (Is(typeName, candidate.name))
            type = &candidate;
    if (!type)
        ThrowFormattedW(u"Parse Error > Invalid scene type for <%ls>", name.data);

    WideString mask;
    Rect zone;
    if (parent) {
        SceneLink& link = *parent->links.Add();
        link.name.Assign(name);
        link.kind = type->kind;
        link.directorScene = type->directorScene;
        WideToNarrow(WideString(AttributeText(element, u"travelSound")), link.travelSound);
        XmlNode* zoneElement = element->FindChild(u"zone");
        if (!zoneElement)
            zoneElement = element;
        mask.Assign(AttributeText(zoneElement, u"mask"));
        ReadRect(zoneElement, zone);
        link.mask.Assign(mask);
        link.zone = zone;
        const WideString cursor(AttributeText(element, u"cursor"));
        // A named cursor wins; otherwise the kind decides, so a hidden-object scene gets
        // cursorSearch.
        link.cursor = cursor.count > 0 ? CursorFromName(cursor) : DefaultLinkCursor(type->kind);
    }
    // A link element yields the record in its parent and no scene. It leaves before the duplicate
    // check, so several links may carry the same name.
    if (Is(typeName, u"link"))
        return;

    if (sceneMap.Find(name) != -1)
        ThrowFormattedW(u"Parse Error > Duplicate scene name <%ls>", name.data);
    // The map, the interactions and this reference keep the scene's address while nested calls add
    // further scenes, so the pool must not move its entries.
    SceneInfo& scene = *scenes.Add();
    scene.name.Assign(name);
    sceneMap.Set(scene.name, &scene);
    if (type->kind == sceneKindHiddenObject)
        hobSearchMap.Set(scene.name, hobSearches.Add());

    scene.directorScene = type->directorScene;
    scene.kind = type->kind;
    scene.zone = zone;
    scene.mask.Assign(mask);
    scene.depth = AttributeFloat(element, u"depth", 0.0f);
    // Written from 1 but stored from 0: chapter 3 becomes 2, and a missing attribute gives 0.
    scene.chapter = AttributeInt(element, u"chapter", 1) - 1;
    scene.glintLevel = AttributeInt(element, u"glintLevel", 1);
    scene.hiddenObject = type->kind == sceneKindHiddenObject;
    // Points into definition, so that document must not be reloaded or destroyed while the scene
    // is in use.
    scene.element = element;
    scene.path.Assign(AttributeText(element, u"path"));
    scene.ambience.Assign(AttributeText(element, u"ambience"));

    const WideString objective(AttributeText(element, u"obj"));
    if (objective.count > 0) {
        const std::int32_t entry = objectiveMap.Find(objective);
        if (entry == -1)
            ThrowFormattedW(u"Parse Error > Invalid objective for <%ls>", name.data);
        scene.objective = objectiveMap.Entry(entry).value;
    }

    WideString owner;
    owner.Format(u"<%ls>", name.data);
    // Several requires or award elements add to the same list. A child whose name is not excluded
    // below is taken for a nested scene, so a new kind of child must be handled here or it is
    // parsed as one.
    for (std::int32_t i = 0; i < element->GetChildCount(); ++i) {
        XmlNode* child = element->GetChild(i);
        const WideString childName(child->GetName());
        if (childName.Equals(u"requires")) {
            if (HasLock(child))
                scene.locked = true;
            ReadConditions(child, scene.requirements);
        } else if (childName.Equals(u"award")) {
            ReadAwards(child, scene.awards, owner);
        } else if (childName.Equals(u"interaction")) {
            ReadInteraction(scene, child);
        } else if (!childName.Equals(u"data") && !childName.Equals(u"zone") && !childName.Equals(u"layers")) {
            ParseScene(&scene, child);
        }
    }
    // A navigation under way cannot take a second target: completing the last
    // interaction completes the scene, so the two must not both navigate.
    if (CountNavigations(scene.awards) > 0)
        for (std::int32_t i = 0; i < scene.interactions.count; ++i)
            if (CountNavigations(scene.interactions[i].awards) > 0) {
                // Checked after the loop over the children because a scene's award may stand
                // before or after its interactions.
                InteractionOwner(scene.name, scene.interactions[i].name, owner);
                ThrowFormattedW(u"Parse Error > Navigate award in %ls and in its scene, in <%ls>", owner.data,
                                definitionName.data);
            }
}

// One element can add up to three conditions, which share its lock. Chapter 2, event "door" and
// inventory "key" with count 3 give counts 2, 1 and 3. The chapter is stored as written, without
// the step down by one that the scene's own chapter gets.
void GameState::ReadConditions(XmlNode* element, MemObjPoolFixed<Condition>& list)
{
    const bool lock = HasLock(element);
    const char16_t* chapterText = AttributeText(element, u"chapter");
    if (!IsEmpty(chapterText))
        AddCondition(list, conditionChapter, chapterText, WideTextToInt(chapterText), lock);
    const char16_t* event = AttributeText(element, u"event");
    if (!IsEmpty(event)) {
        AddCondition(list, conditionEvent, event, 1, lock);
        AddEvent(WideString(event));
    }
    const char16_t* item = AttributeText(element, u"inventory");
    if (!IsEmpty(item))
        AddCondition(list, conditionItem, item, AttributeInt(element, u"count", 1), lock);
}

// Reads up to three awards from one element. An awarded item must exist in the item list, whereas
// an event is created when it is new.
void GameState::ReadAwards(XmlNode* element, MemObjPoolFixed<Condition>& list, const WideString& owner)
{
    const char16_t* event = AttributeText(element, u"event");
    if (!IsEmpty(event)) {
        AddCondition(list, conditionEvent, event, 0, false);
        AddEvent(WideString(event));
    }
    const char16_t* item = AttributeText(element, u"inventory");
    if (!IsEmpty(item)) {
        const std::int32_t count = AttributeInt(element, u"count", 1);
        // A count of 0 or less drops the award without looking the item up.
        if (count > 0) {
            AddCondition(list, conditionItem, item, count, false);
            ItemInfo* info = FindItem(WideString(item));
            if (!info)
                ThrowFormattedW(u"Parse Error > Invalid inventory item <%ls>", item);
            // awardable adds up the awards of this item across the whole definition. Subtracting
            // from the limit avoids an overflow in the sum: with a limit of 10 and 8 so far, 2
            // more pass and 3 throw.
            if (count > maxItemCount - info->awardable)
                ThrowFormattedW(u"Parse Error > Award of <%ls> in %ls passes %d in all, in <%ls>", item, owner.data,
                                maxItemCount, definitionName.data);
            info->awardable += count;
        }
    }
    const char16_t* target = AttributeText(element, u"navigate");
    if (!IsEmpty(target)) {
        // The list may already hold awards from an earlier award element of the same owner, and
        // those count too.
        if (CountNavigations(list) > 0)
            ThrowFormattedW(u"Parse Error > Second navigate award in %ls, in <%ls>", owner.data, definitionName.data);
        AddCondition(list, conditionNavigate, target, 0, false);
    }
}

// Order matters here. The type comes first because the glint level, the event or item name and the
// default cursor depend on it, and the default cursor comes last because it also looks at the
// awards and help strings read from the children.
void GameState::ReadInteraction(SceneInfo& scene, XmlNode* element)
{
    InteractionInfo& interaction = *scene.interactions.Add();
    interaction.scene = &scene;
    interaction.element = element;
    interaction.name.Assign(AttributeText(element, u"name"));
    const char16_t* sceneName = scene.name.data;
    const char16_t* name = interaction.name.data;

    const char16_t* typeName = AttributeText(element, u"type");
    if (!IsEmpty(typeName)) {
        std::int32_t type = -1;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(interactionTypes)); ++i)
            if (Is(typeName, interactionTypes[i]))
                type = i;
        if (type == -1)
            ThrowFormattedW(u"Parse Error > Invalid interaction type in <%ls> <interaction name=\"%ls\">", sceneName,
                            name);
        interaction.type = type;
    }

    const WideString objective(AttributeText(element, u"obj"));
    if (objective.count > 0) {
        const std::int32_t entry = objectiveMap.Find(objective);
        if (entry == -1)
            ThrowFormattedW(u"Parse Error > Invalid objective in <%ls> <interaction name=\"%ls\">", sceneName, name);
        interaction.objective = objectiveMap.Entry(entry).value;
    }

    const WideString cursorName(AttributeText(element, u"cursor"));
    interaction.cursor = CursorFromName(cursorName);
    if (interaction.cursor == cursorInvalid)
        ThrowFormattedW(u"Parse Error > Invalid cursor type in <%ls> <interaction name=\"%ls\">", sceneName, name);

    interaction.focusEvent.Assign(AttributeText(element, u"focusEvent"));
    if (interaction.focusEvent.count > 0)
        AddEvent(interaction.focusEvent);
    interaction.sound.Assign(AttributeText(element, u"sound"));
    interaction.count = AttributeInt(element, u"count", 1);
    WideString owner;
    InteractionOwner(scene.name, interaction.name, owner);
    if (!InClosedRange(interaction.count, 0, maxItemCount))
        ThrowFormattedW(u"Parse Error > Count <%d> out of range in %ls, in <%ls>", interaction.count, owner.data,
                        definitionName.data);
    interaction.level = AttributeInt(element, u"level", -1);
    // Hover, click and drop take over the scene's glint level, which ParseScene has set before it
    // reads the children; the other types get 0. An explicit attribute overrides both.
    const bool glintsLikeScene = interaction.type == interactionHover || interaction.type == interactionClick
        || interaction.type == interactionDrop;
    interaction.glintLevel = AttributeInt(element, u"glintLevel", glintsLikeScene ? scene.glintLevel : 0);
    const char16_t* release = AttributeText(element, u"release");
    // Absent means true; any text other than "true" means false.
    interaction.release = IsEmpty(release) || LowerCaseIs(release, u"true");

    const bool isEvent = interaction.type == interactionEvent;
    // One field serves two purposes: an event name for event interactions, an item name for the
    // rest. Event and drop interactions cannot do without it.
    interaction.eventOrItem.Assign(AttributeText(element, isEvent ? u"event" : u"item"));
    if ((isEvent || interaction.type == interactionDrop) && interaction.eventOrItem.count == 0)
        ThrowFormattedW(u"Parse Error > Missing paramter (event/item) in <%ls> <interaction name=\"%ls\">", sceneName,
                        name);
    if (isEvent)
        AddEvent(interaction.eventOrItem);
    if (interaction.type == interactionDrop && !FindItem(interaction.eventOrItem))
        ThrowFormattedW(u"Parse Error > Drop of an unknown item <%ls> in %ls, in <%ls>", interaction.eventOrItem.data,
                        owner.data, definitionName.data);

    interaction.zone = Rect{-1, -1, 1, 1};
    bool hasHelp = false;
    for (std::int32_t i = 0; i < element->GetChildCount(); ++i) {
        XmlNode* child = element->GetChild(i);
        const WideString childName(child->GetName());
        if (childName.Equals(u"zone")) {
            interaction.mask.Assign(AttributeText(child, u"mask"));
            ReadRect(child, interaction.zone);
        } else if (childName.Equals(u"requires")) {
            if (HasLock(child))
                interaction.locked = true;
            ReadConditions(child, interaction.requirements);
        } else if (childName.Equals(u"award")) {
            ReadAwards(child, interaction.awards, owner);
        } else if (childName.Equals(u"string") && child->GetAttribute(u"help")) {
            hasHelp = true;
        }
    }

    // A cursor given by name is kept, even "default"; a missing or empty attribute lets the type
    // decide below.
    if (interaction.cursor != cursorDefault || cursorName.count > 0)
        return;
    switch (interaction.type) {
    case interactionNone:
    case interactionEvent:
        if (hasHelp)
            interaction.cursor = cursorQuest;
        break;
    case interactionClick:
        interaction.cursor = cursorInteract;
        // One item among the awards is enough to show cursorPickup instead of cursorInteract.
        for (std::int32_t i = 0; i < interaction.awards.count; ++i)
            if (interaction.awards[i].kind == conditionItem)
                interaction.cursor = cursorPickup;
        break;
    case interactionDrop: interaction.cursor = cursorInteract; break;
    default: break;
    }
}
