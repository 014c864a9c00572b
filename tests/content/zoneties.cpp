/*
 * Finds which picture names stand for the thing a clickable zone shows, from two sources: the
 * image elements in a scene's definition and the hand-kept tables below, looked up by zone name.
 * TieOfInteraction and TieOfWay first gather images with ImagesOf, then pass them to TieByName,
 * which adds the tables' pictures and sets the backdrop flag. BackdropPictures answers a separate
 * question: which pictures the backdrop itself is made of. The tables are constant and results are
 * returned by value, so the calls need no particular order.
 */
#include "content/zoneties.h"

#include "Game/core/gamestate.h"
#include "Strevan/Common/xmlnode.h"
#include "support/narrowtext.h"

#include <algorithm>
#include <string_view>

namespace {

// Pictures a scene's code draws for zones, by the zones' names ("<scene>.<interaction>", a
// name ending in '*' standing for every one that begins so), and what they are.
struct DrawnFor {
    // Zones in one row share its whole picture list, as the three TakeShard zones share
    // nav.soulshard.
    std::vector<std::string> zones;
    std::vector<std::string> pictures;
    // A note for whoever reads the table; TieByName looks at the zones and pictures alone.
    const char* what;
};
// Rows don't exclude each other: a zone that matches two of them gets the pictures of both, in
// table order. A name that matches no zone adds nothing and raises no error, so a renamed scene or
// interaction needs its row renamed too.
const DrawnFor drawnFor[] = {
    {{"castle_jewels.TakeShard", "castle_armory.TakeShard", "willow_tree.TakeShard"},
     {"nav.soulshard"},
     "the soul shard the prince's spirit leaves behind"},
    {{"willow_tree.CutVines"}, {"nav.vines2", "vine"}, "the curtain of vines over the willow's roots"},
    {{"castle_armory.TakeSword"}, {"nav.sword"}, "the sword risen with the stone"},
    {{"castle_armory.ShowShard"}, {"nav.stone"}, "the book on the stone the sword rose with"},
    {{"castle_foyer.TakePurpleEgg"}, {"nav.phoenixegg1"}, "the purple phoenix egg in its crest"},
    {{"castle_foyer.TakeWhiteEgg"}, {"nav.phoenixegg2"}, "the white phoenix egg in its crest"},
    {{"castle_yard.TakeGreenEgg"}, {"nav.egg1"}, "the green phoenix egg in its crest"},
    {{"castle_yard.TakeBlackEgg"}, {"nav.egg2"}, "the black phoenix egg over its slab"},
    {{"castle_yard.TakeRedEgg"}, {"nav.egg3"}, "the red phoenix egg in its crest"},
    {{"castle_mirror.TakeKey"}, {"nav.key"}, "the key the prince's ghost leaves in the mirror"},
    {{"castle_jewels.TakeOrangeEgg"}, {"nav.egg"}, "the orange phoenix egg over its stand"},
    {{"guardian_stone.SetStone"}, {"nav.demon"}, "the guardian demon, whose eye takes the moonstone"},
    {{"cliff_zeppelin.Launch"}, {"nav.zeppelin2"}, "the zeppelin moored at the cliff"},
    {{"tavern_heads.RestoreBear"}, {"nav.plaque", "nav.bear"}, "the bear's empty mount among the tavern's heads"},
    {{"townsquare_fountain.SolveFountain"}, {"nav.well"}, "the fountain's basin the fairies rise from"},
    {{"townsquare_fountain.RestoreWands"}, {"nav.fairies"}, "the stone fairies holding up their wands"},
    {{"townsquare_fountain.ShowShard"}, {"nav.demon", "nav.angel"}, "the statue the shard shows over"},
    {{"rooftop_start.Begin", "lair_start.Begin"}, {"enchantress_anim"}, "the enchantress waiting for the battle"},
    {{"lair_start.OpenPortal"}, {"nav.portal_dark"}, "the dark portal she fled through"},
    {{"puzzle_birds.TakeKey", "puzzle_spidercave.TakeKey"}, {"puzzle.key"}, "the key the puzzle gives up"},
    {{"puzzle_cauldron.Element*"},
     {"puzzle.water", "puzzle.blob", "puzzle.bubble", "puzzle.ripple"},
     "the brew in the cauldron the elements go into"},
    {{"puzzle_cauldron.TakeRunes"}, {"puzzle.elements"}, "the runes risen from the brew"},
    {{"puzzle_distillery.TakeAle"}, {"puzzle.mug"}, "the mug of ale under the tap"},
    {{"puzzle_fountain.PlaceStones"}, {"puzzle.tiles", "puzzle.stone", "puzzle.empty"}, "the fountain's ring of stones"},
    {{"puzzle_icedoor.MeltIce0"}, {"puzzle.sheet0"}, "the door's top sheet of ice"},
    {{"puzzle_icedoor.MeltIce1"}, {"puzzle.sheet1"}, "the door's middle sheet of ice"},
    {{"puzzle_icedoor.MeltIce2"}, {"puzzle.sheet2"}, "the door's bottom sheet of ice"},
    {{"puzzle_keys.TakeKey", "puzzle_thread.TakeThread"}, {"puzzle.items"}, "the one object left on the board"},
    {{"puzzle_painting.MovePainting"}, {"puzzle.painting0"}, "the painting over the plate"},
    {{"puzzle_painting.TakePlate"}, {"puzzle.plates"}, "the plate behind the painting"},
    {{"puzzle_pinocchio.Card1"}, {"puzzle.card1"}, "the first card"},
    {{"puzzle_pinocchio.Card2"}, {"puzzle.card2"}, "the second card"},
    {{"puzzle_pinocchio.Card3"}, {"puzzle.card3"}, "the third card"},
    {{"puzzle_pinocchio.Card4"}, {"puzzle.card4"}, "the fourth card"},
    {{"puzzle_pinocchio.Finish"}, {"puzzle.mouth"}, "the puppet's mouth"},
    {{"puzzle_rabbithole.LoosenLid"}, {"puzzle.lid"}, "the lid over the rabbit hole"},
    {{"puzzle_robotdog.RemoveTile"}, {"puzzle.tile"}, "the tile over the dog's compartment"},
    {{"puzzle_robotdogparts.WakeDog"},
     {"puzzle.fixed0", "puzzle.fixed1", "puzzle.fixed2", "puzzle.fixed3", "puzzle.fixed4", "puzzle.fixed5",
      "puzzle.fixed6", "puzzle.fixed7", "puzzle.fixed8", "puzzle.fixed9"},
     "the tin dog put together"},
    {{"puzzle_toymaker.OpenCover"}, {"puzzle.cover"}, "the cover over the blocks"},
    {{"puzzle_toyshelf.TakeWand"}, {"puzzle.wand"}, "the wand behind the opened glass"},
    {{"puzzle_wand.TakeWand"}, {"puzzle.wand", "puzzle.charr"}, "the wand on the scorch the ritual left"},
};

// Zones whose thing is painted into the picture of their place, close-up or puzzle, and
// what it is.
struct PaintedIn {
    // Same patterns as in DrawnFor. There is no picture list here, because a match only sets the
    // tie's backdrop flag.
    std::vector<std::string> zones;
    const char* what;
};
// The dot in a pattern such as "throne_hall.*" keeps it to the interactions of that one scene;
// without it, scenes whose names merely begin the same way would match as well. A zone may be
// listed here and in drawnFor, and then has both its own pictures and the backdrop.
const PaintedIn paintedIn[] = {
    {{"castle_foyer.PurpleEgg", "castle_foyer.WhiteEgg"}, "the crests the foyer's eggs are made in"},
    {{"castle_dining.LightFire"}, "the logs in the dining room's fireplace"},
    {{"castle_jewels.OrangeEgg"}, "the stand the orange egg is made on"},
    {{"courtyard_spirit.Shard"}, "the stone the prince's spirit is bound to"},
    {{"castle_yard.GreenEgg", "castle_yard.BlackEgg", "castle_yard.RedEgg"},
     "the crests on the courtyard's wall and the slab in its lawn the eggs are made on"},
    {{"throne_shard.Shard"}, "the seal on the throne's carpet"},
    {{"village_yard.OpenGate"}, "the closed gate"},
    {{"village_yard.Lantern"}, "the sun over the roofs"},
    {{"canopy_fox.DropMeat"}, "the fox's spot on the branch"},
    {{"hayfield_dog.DropDog"}, "the trodden spot in the field"},
    {{"throne_spider.DropSword"}, "the throne the spider waits over"},
    {{"throne_hall.*"}, "the hall's airship and rose"},
    {{"leprechaun.Call"}, "the ring of toadstools"},
    {{"leprechaun.Honey"}, "the beehive"},
    {{"leprechaun.Thanks"}, "the pot of gold"},
    {{"cottage_hall.CallEnchantress", "cottage_hall.OpenWindow"}, "the cottage's hall and window"},
    {{"cottage_cellar.SolveCellar"}, "the cellar's hatch"},
    {{"garden_statue.BurnRoots"}, "the statue in its roots"},
    {{"guardian_stone.Shard*"}, "the moon stones the shards are laid on"},
    {{"forge_gauge.*", "forge_pedestal.*"}, "the close-up's valve, lever and rose holders"},
    {{"puzzle_darts.TakeDarts"}, "the darts on their shelf"},
    {{"puzzle_distillery.PlaceGauge"}, "the gauge's socket"},
    {{"puzzle_phoenix.PlaceEggs", "puzzle_phoenix.PlaceScepter"}, "the niches for the eggs and the sceptre"},
    {{"puzzle_spiderlings.LoadGun"}, "the gun on its shelf"},
    {{"puzzle_toyshelf.PlaceHalf*"}, "the empty compartments"},
    {{"puzzle_wand.PlaceAsh", "puzzle_wand.PlaceTwig", "puzzle_wand.PlaceFeather", "puzzle_wand.PlaceElements"},
     "the marked places on the table"},
    {{"puzzle_zeppelin.*"}, "the crate of parts and the robot's alcove"},
    {{"puzzle_chest.OpenLid"}, "the chest's lid"},
    {{"puzzle_robotdog.PlaceBones"}, "the dog's open compartment"},
};

// The pictures a place's code draws over its background as a backdrop of their own.
struct LaterBackdrop {
    // Compared with the scene's path, not its name, in BackdropPictures.
    const char16_t* path;
    const char* picture;
    const char* what;
};
const LaterBackdrop laterBackdrops[] = {
    {u"Game/Nav/Cliff", "nav.mountain", "the cliff's mountains, drawn whole over the background"},
};

// The star counts only as the last character and stands for any ending, even none:
// "puzzle_cauldron.Element*" takes "puzzle_cauldron.Element" and "puzzle_cauldron.Element3" but
// not "puzzle_cauldron.TakeRunes". Anywhere else it is compared as an ordinary character, and
// letter case matters.
bool NameMatches(std::string_view pattern, const std::string& zone)
{
    return pattern.ends_with('*') ? zone.starts_with(pattern.substr(0, pattern.size() - 1)) : zone == pattern;
}

// Built from the stored length rather than up to a terminator, as a string that ImagesOf can
// compare with an "act" attribute.
std::u16string ActName(const InteractionInfo& act)
{
    return {act.name.data, static_cast<std::size_t>(act.name.count)};
}

// One matching pattern is enough; an empty list matches nothing.
bool AnyMatches(const std::vector<std::string>& patterns, const std::string& zone)
{
    return std::any_of(patterns.begin(), patterns.end(), [&zone](const std::string& pattern) {
        return NameMatches(pattern, zone);
    });
}

// Whether the interaction awards an event the way waits for.
bool OpensTheWay(const InteractionInfo& act, const SceneInfo& way)
{
    // Compares each requirement with each award and stops at the first event they share. That one
    // event is enough even if the way also waits for others, so several interactions can count as
    // opening the same way. Conditions of other kinds are passed over, and a way without
    // requirements is opened by nothing.
    for (std::int32_t r = 0; r < way.requirements.count; ++r)
        for (std::int32_t w = 0; w < act.awards.count; ++w)
            if (way.requirements[r].kind == conditionEvent && act.awards[w].kind == conditionEvent &&
                act.awards[w].name.Equals(way.requirements[r].name.data))
                return true;
    return false;
}

// Takes the list by value so callers can move theirs in. Pictures from the definitions stay in
// front and those from drawnFor follow; a name found in both is kept twice.
ZoneTie TieByName(const std::string& zone, std::vector<std::string> pictures)
{
    ZoneTie tie;
    tie.pictures = std::move(pictures);
    // Goes on after a match, so that later rows can add their pictures too.
    for (const DrawnFor& drawn : drawnFor)
        if (AnyMatches(drawn.zones, zone))
            tie.pictures.insert(tie.pictures.end(), drawn.pictures.begin(), drawn.pictures.end());
    // The flag is carried through the loop, so a later row that doesn't match can't clear what an
    // earlier one set.
    for (const PaintedIn& painted : paintedIn)
        tie.backdrop = tie.backdrop || AnyMatches(painted.zones, zone);
    return tie;
}

// The pictures of the scene's images ("data/image" or "data/zoom") tied to the interaction
// of that name, or, for an empty name, tied to none.
std::vector<std::string> ImagesOf(const SceneInfo& scene, const char16_t* kind, const std::u16string& act)
{
    // Stays empty when the scene has no element to search or none of its images fits, so callers
    // needn't tell the two apart.
    std::vector<std::string> pictures;
    if (!scene.element)
        return pictures;
    MemPodPool<XmlNode*> images;
    // The kind completes the path: u"zoom" searches "data/zoom", u"image" searches "data/image".
    scene.element->FindChildren((std::u16string(u"data/") + kind).c_str(), images);
    for (std::int32_t i = 0; i < images.count; ++i) {
        const char16_t* tied = images[i]->GetAttribute(u"act");
        const char16_t* name = images[i]->GetAttribute(u"name");
        // An image without an "act" attribute is treated as having an empty one, which is how an
        // empty name picks the untied images. Asked for "TakeSword", it takes just the images
        // whose "act" is exactly that. An image without a name is left out, as there would be
        // nothing to look its draws up by.
        if (name && act == (tied ? tied : u""))
            pictures.push_back(Narrow(WideString(name)));
    }
    return pictures;
}

} // namespace

// The interaction must point to its scene, which supplies the images and the first half of the
// zone's name.
ZoneTie TieOfInteraction(const InteractionInfo& act)
{
    const SceneInfo& scene = *act.scene;
    // A close-up keeps its pictures under "data/zoom"; other kinds of scene are searched under
    // "data/image".
    std::vector<std::string> pictures = ImagesOf(scene, scene.kind == sceneKindZoom ? u"zoom" : u"image", ActName(act));
    // Only an action also claims its untied images. In a close-up the untied pictures are the
    // backdrop, as BackdropPictures returns them, and counting them here would make the whole
    // window pass for the zone's own thing.
    if (scene.kind == sceneKindAction) {
        const std::vector<std::string> untied = ImagesOf(scene, u"image", u"");
        pictures.insert(pictures.end(), untied.begin(), untied.end());
    }
    // The joined name must have the form the tables use: scene "castle_yard" with interaction
    // "TakeGreenEgg" gives "castle_yard.TakeGreenEgg", which adds nav.egg1.
    return TieByName(Narrow(scene.name) + "." + Narrow(act.name), std::move(pictures));
}

ZoneTie TieOfWay(const GameState& game, const SceneInfo& place, const SceneInfo& way)
{
    // A close-up's own mark on the place, and what opens the way: the images of the place's
    // interactions that award what it waits for.
    std::vector<std::string> pictures = ImagesOf(way, u"image", u"");
    // The interactions that open a way belong to the actions the place links to, so those are
    // reached through its links. A link whose scene isn't found, or is of another kind, is
    // skipped.
    for (std::int32_t k = 0; k < place.links.count; ++k) {
        const SceneInfo* action = game.FindScene(place.links[k].name);
        if (!action || action->kind != sceneKindAction)
            continue;
        for (std::int32_t a = 0; a < action->interactions.count; ++a) {
            const InteractionInfo& act = action->interactions[a];
            if (OpensTheWay(act, way)) {
                // Takes the images tied to this interaction by name. The action's untied images
                // are left out, unlike in TieOfInteraction, since they don't belong to this way in
                // particular.
                const std::vector<std::string> images = ImagesOf(*action, u"image", ActName(act));
                pictures.insert(pictures.end(), images.begin(), images.end());
            }
        }
    }
    // No pattern in the tables begins like this, so as they stand the tables add nothing to a way;
    // a row written in this form would.
    ZoneTie tie = TieByName("the way to " + Narrow(way.name), std::move(pictures));
    // Replaces whatever TieByName set and must come after it, because pictures from the tables
    // count too. A way with even one picture of its own is judged by that picture; a way with none
    // is taken to be painted into the place.
    tie.backdrop = tie.pictures.empty();
    return tie;
}

std::vector<std::string> BackdropPictures(const SceneInfo& scene)
{
    // A close-up returns here, so the fixed names below and the later backdrops don't apply to it.
    if (scene.kind == sceneKindZoom)
        return ImagesOf(scene, u"zoom", u"");
    // The scene's kind isn't checked: a place, a search and a puzzle all get the same four names,
    // whether or not the scene has a picture under each.
    std::vector<std::string> pictures{"nav.background", "nav.background2", "hob.background", "puzzle.background"};
    // A scene whose path is Game/Nav/Cliff gets nav.mountain as a fifth name.
    for (const LaterBackdrop& later : laterBackdrops)
        if (scene.path.Equals(later.path))
            pictures.emplace_back(later.picture);
    return pictures;
}
