#pragma once
// The world map: a modal picture over the darkened screen with a marker for every
// location of the settings' map list (here, something to do, not visited yet) and a
// glowing outline running round the regions that matter; pointing at a region names it.
// The map only informs: clicks on it lead nowhere. The close button, Escape or a click
// off the picture close it.
#include "Engine/ieffect.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Game/effects/helptext.h"
#include "Game/effects/ribbon.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

// One location of the map.
struct MapItem {
    Vector3 centre{0, 0, 0}; // mean of the outline samples, in map-picture pixels
    Path outline;            // closed, in map-picture pixels; empty without a region
    Ribbon ribbon;
    WideString name;  // the location's scene
    WideString label; // its display name
    std::int32_t visits = 0;
    std::int32_t openCount = 0;
};

class Map : public IEffect {
public:
    static constexpr std::int32_t stateClosed = -1;
    static constexpr std::int32_t stateOpening = 0;
    static constexpr std::int32_t stateOpen = 1;
    static constexpr std::int32_t stateClosing = 10;
    static constexpr std::int32_t stateEnding = 11; // closed at the next update
    static constexpr float openSeconds = 0.28f;
    static constexpr float closeSeconds = 0.26f;
    static constexpr float pictureWidth = 1024;
    static constexpr float pictureHeight = 608;
    // Marker cells.
    static constexpr std::int32_t markerHere = 0;
    static constexpr std::int32_t markerToDo = 1;
    static constexpr std::int32_t markerUnvisited = 2;
    static constexpr float bobPhaseStep = 0.12566371f;

    MemObjPoolFixed<MapItem> items; // in the order of the settings' list
    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    HelpText helpText;
    Sprite backdrop;
    Sprite mapImage;
    Sprite marker; // instance i belongs to location i
    ButtonView closeButton;
    std::int32_t state = stateClosed;
    float timer = 0;
    float totalTime = 0;
    std::int32_t currentIndex = -1;
    std::int32_t hoverIndex = -1;

    Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    void Open();
    // Acts only while open.
    void HandleInput();
    // Interactions the player can take up now in the location's scene and the scenes
    // nested in it.
    static std::int32_t CountOpenInteractions(const WideString& name);
    // The top-left corner of the picture, to which the outlines and markers are added.
    Vector2 Origin() const;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void LayOut();
    void AddLocation(const char16_t* name, std::int32_t index);
    void StepStates(float seconds);
    void PlaceLocations();
    void BuildRibbon(MapItem& item, float alphaByte, bool highlighted);
};
