#pragma once
// The Enchantress showing herself through her portal: in the cottage interior once
// "CottageEnchantressShown" is set, and in the bonus witch hut on arrival. Each takes the
// scene over for a while: the panel goes, the view zooms toward her, tilts and shakes,
// her bust is revealed from its centre in a coloured glow while she speaks, then all
// recedes and a flag records that she has gone. The hut's portal stays open afterwards.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/battles/portal.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class IResource;
class UIPanel;
class WideString;

// What both appearances share: the portal, the sparks, the bust, their 3-D view and the
// way the whole picture zooms, tilts and shakes toward her.
class EnchantressAppearance : public IEffect {
public:
    static constexpr float focalLength = 640;
    static constexpr float farPlane = 200000;
    static constexpr float speakingSubtitles = 670;
    static constexpr float normalSubtitles = 78;

    UIPanel* hud = nullptr; // not owned
    Portal portal;
    ParticleEmitter emitter;
    ParticleShader0 snowShader;
    ParticleShader0 starShader;
    LayerManager layers; // drawn in the 3-D view
    Sprite lightmap;
    Sprite bust;
    Camera camera;
    Vector3 anchor;
    Vector2 focus; // the screen point the zoom pans toward
    float appear = 0;
    float zoomStrength = 1;
    float glow = 0; // the bust's reveal
    std::int32_t state = -1;
    float timer = 0;
    float clock = 0; // for the shake

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Stop() override;

protected:
    // Stops, keeps the panel and starts the view afresh.
    void Begin(UIPanel* panel);
    // The world point of a screen point at a depth; returns its size of a pixel.
    float WorldPoint(float x, float y, float depth, Vector3& out) const;
    void SetUpLightmap();
    void SetUpBust(const Vector3& at, float scale);
    void AddPortal(float depth);
    // One 32 x 32 frame of the picture, drawn additively, starting at a random turn.
    static void SetUpSpark(ParticleShader0& shader, const char* image);
    // The violet drift rising from c: spawn and size scaled by their own factors.
    void SetUpSnow(const Vector3& c, float spawnScale, float sizeScale);
    // The stars from below c, thrown sideways and drawn toward the viewer.
    void SetUpStars(const Vector3& c, float spawnScale, float sizeScale, float speed, float dragX, float dragY);
    // Zoom toward the focus with a shake that calm stills.
    void Sway(float calm, float shake) const;
    // Fully shown bust colours, from violet to red as f falls.
    void TintBust(float f);
    // Commits the bust and opens its quad from the centre by the glow, one diagonal first.
    void CommitBust();
    void FadeLightmap(float seconds);
    // Her speech over: the bust and both drifts gone, the sparks stop; the given state next.
    void EndSpeech(std::int32_t snowGroup, std::int32_t starGroup, std::int32_t nextState);
    void SetPanelVisible(bool shown);
    // Music and ambience of the named sound scene.
    static void SwitchAmbience(const WideString& scene);
};

class EnchantressCottage : public EnchantressAppearance {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateSummoning = 1;
    static constexpr std::int32_t statePortalOpens = 2;
    static constexpr std::int32_t stateSpeaking = 3;
    static constexpr std::int32_t stateReceding = 4;
    static constexpr std::int32_t statePortalCloses = 5;
    static constexpr std::int32_t slashGroup = 0;
    static constexpr std::int32_t glowGroup = 1;
    static constexpr std::int32_t snowGroup = 2;
    static constexpr std::int32_t starGroup = 3;
    static constexpr float anchorDepth = 20000;

    IResource* portalPicture = nullptr;
    IResource* emptyPortalPicture = nullptr;
    ParticleShader0 slashShader;
    ParticleShader0 glowShader;
    bool voicePending = false; // the second line

    void Setup(UIPanel* panel);
    void Update(float seconds) override;
    bool IsRunning() const { return state >= stateSummoning; }

private:
    void SetUpEmitter(const Vector3& c, float k);
    void Start();
    // The state's step; returns calm.
    float Step();
    void Summon(float t);
    void Speak(float t);
    void Finish();
};

class EnchantressHut : public EnchantressAppearance {
public:
    static constexpr std::int32_t stateSetUp = 0;
    static constexpr std::int32_t statePrelude = 2;
    static constexpr std::int32_t stateSpeaking = 3;
    static constexpr std::int32_t stateReceding = 4;
    static constexpr std::int32_t stateSettling = 5;
    static constexpr std::int32_t stateGreyPortal = 6;
    static constexpr std::int32_t stateOpenPortal = 7;
    static constexpr std::int32_t snowGroup = 0;
    static constexpr std::int32_t starGroup = 1;

    IResource* pictures[3] = {}; // "nav.portal0" to "nav.portal2"
    Sprite figure;
    Vector3 bustAnchor;

    void Setup(UIPanel* panel);
    void Update(float seconds) override;
    bool IsShowing() const { return state >= 1 && state <= stateReceding; }

private:
    static constexpr float bustDepth = 36000;
    static constexpr float speakSeconds = 9;
    static constexpr float recedeSeconds = 3;
    static constexpr float shake = 8;

    void SetUpEmitter(const Vector3& c, float k);
    float Step();
    void Speak(float t);
    void KeepPortal();
};
