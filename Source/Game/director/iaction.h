#pragma once
// The clickable object made of one scene of the game definition: one act per
// interaction of the scene, whose zones the player points at, clicks and drops
// inventory items on. Completed interactions are reported to the game state.
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/ieffect.h"
#include "Game/director/actionimage.h"
#include "Game/director/helditem.h"
#include "Game/director/interactionhelper.h"
#include "Game/effects/helptext.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class LayerManager;
class UIPanel;
class XmlNode;
struct SceneInfo;

class IAction : public IEffect {
public:
    static constexpr std::int32_t idle = -1;
    static constexpr std::int32_t busyText = 1000;  // a help or reject text was shown this frame
    static constexpr std::int32_t busyClick = 1001; // a click completed an interaction this frame

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    SceneInfo* scene = nullptr; // null when the game state has no scene of that name
    MemObjPoolFixed<InteractionHelper> acts;
    UIPanel* owner = nullptr;
    float cursorPriority = 0;
    std::int32_t busyState = idle;
    HelpText helpText;
    WideString typeName;
    WideString sceneName;
    MemPodPool<InteractionHelper*> hitList; // scratch of DropItemOnZones

    IAction();
    ~IAction() override;
    IAction(const IAction&) = delete;
    IAction& operator=(const IAction&) = delete;

    void Stop() override;
    // Builds one act per interaction of the scene and of its linked scenes. Returns 0.
    virtual std::int32_t Load(const WideString& name, UIPanel* ownerPanel);
    // Whether some act would take the held item.
    virtual bool CanUseItem(const HeldItem& item);
    virtual std::int32_t UseItem(const HeldItem& item) = 0;
    virtual void HandleInput() = 0;
    virtual void RenderHighlights() {}
    virtual void RenderOverlay() {}
    // The act's help box, drawn after the panel so that no effect covers its text.
    virtual void RenderHelpText() {}
    virtual bool IsBusy() = 0;
    virtual void StopHelpText() = 0;

    // Pointer over the acts: cursor, hover and click completion, help texts.
    void HandleHover();
    // dropNotTaken, dropRejected, dropAccepted or dropKeptInHand.
    std::int32_t DropItemOnZones(const HeldItem& item);
    void UpdateImageFade(ActionImage& image, float seconds) const;
    // Sets the image up from an image element of the scene's data.
    static void LoadImage(const XmlNode* element, ActionImage& image);

    const WideString& GetTypeName() const { return typeName; }
    void SetTypeName(const char16_t* name) { typeName.Assign(name); }
    const WideString& GetSceneName() const { return sceneName; }

protected:
    // Reads every "<path>" child of the scene's element into a new image of the pool,
    // tied to its act, and adds it to the layer; moved by (dx, dy).
    void LoadImages(const char16_t* path, MemObjPoolFixed<ActionImage>& images, LayerManager& layer, float dx,
                    float dy);
    // Fades the image and lays its sprite out, at its alpha times the factor. True
    // once a fade tied to an act has settled (or the image has no act).
    bool UpdateImage(ActionImage& image, float seconds, float alphaFactor);
    // The busy state of a text or click falls back to idle.
    void EndBusyFrame();
    // Whether the scene record is missing, locked or complete.
    bool SceneClosed() const;

private:
    // The first playable act whose zone holds the point; null for none.
    InteractionHelper* FindHoveredAct(float x, float y);
};
