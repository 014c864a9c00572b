/*
 * Plays a short scene in the cottage: sparks drift together, a portal opens, the enchantress's
 * bust speaks two lines, and the portal closes. Setup builds the pictures and particles once, and
 * Update then idles until an event flag starts the scene. From there Step picks the phase, and
 * each phase resets timer as it hands over to the next. The phases write appear, glow and focus,
 * which Update turns into camera and particle settings after Step has run. Another flag, set as
 * she leaves, keeps a later Setup from building the scene again.
 */
#include "Game/battles/enchantressappearances.h"

#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/menusystem.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float leadSeconds = 2.5f;
constexpr float summonSeconds = 5;
constexpr float portalSeconds = 3;
constexpr float speakSeconds = 12;
constexpr float recedeSeconds = 3;
constexpr float shake = 14;
constexpr float bustDepth = 18000;
constexpr float voicePause = 0.5f; // s of silence before the second line
constexpr const char16_t* voiceSet = u"VO_Enchantress_Cottage";

} // namespace

void EnchantressCottage::Setup(UIPanel* panel)
{
    Begin(panel);
    if (IsFlagSet(u"CottageEnchantressVanish"))
        return;
    anchor.Set(640, 384, anchorDepth);
    SetUpLightmap();
    Vector3 centre;
    // The factor returned for this depth scales the bust and the particles, so their sizes can be
    // given as they should look on the screen.
    const float k = WorldPoint(640, 384, bustDepth, centre);
    Vector3 bustPoint;
    WorldPoint(596, 384, bustDepth, bustPoint);
    SetUpBust(bustPoint, 0.31f * k);
    ResourceLoader* loader = ResourceLoader::Instance();
    portalPicture = loader->FindPicture("nav.portal");
    emptyPortalPicture = loader->FindPicture("nav.portal_empty");
    AddPortal(-anchorDepth);
    SetUpEmitter(centre, k);
    timer = 0;
    state = stateWaiting;
    clock = 0;
    voicePending = false;
    glow = 0;
    appear = 0;
    zoomStrength = 1.2f;
    focus = Vector2{0, 0};
}

void EnchantressCottage::SetUpEmitter(const Vector3& c, float k)
{
    const float p = anchorDepth / focalLength;
    SetUpSpark(slashShader, "hint_slash");
    slashShader.SetLife(0.5f, 0.7f);
    slashShader.SetRectangle(1, 1, true);
    slashShader.SetCenter(0, 0, 0);
    slashShader.SetRotationSpeed(0, 0, 0, 0, 0.1f * pi, 0.3f * pi);
    slashShader.SetSize(0.5f * p, 0.8f * p);
    slashShader.SetColors(0xFFE4E55B, 0xFF81DA20);
    AddKeys(slashShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.6f}, {0.7f, 0.6f}, {1, 0}});
    AddKeys(slashShader, &ParticleShader0::AddSizeKey, {{0, 0.2f}, {0.5f, 1}, {1, 1}});

    SetUpSpark(glowShader, "lampglow");
    glowShader.SetLife(1, 1.2f);
    glowShader.SetEllipse(64 * p, 64 * p, true);
    glowShader.SetCenter(-32 * p, -32 * p, 0);
    glowShader.SetRotationSpeed(0, 0, 0, 0, -0.05f * pi, 0.05f * pi);
    glowShader.SetSize(1.7f * p, 2.2f * p);
    glowShader.SetColors(0xFFE4E55B, 0xFF81DA20);
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.5f, 0.95f}, {1, 0}});
    AddKeys(glowShader, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 2}});

    SetUpSnow(c, k, p);
    SetUpStars(c, k, p, 128, 1.5f, 4.5f);

    emitter.Reset();
    // The index is the group number, so this order and that of rates must agree with slashGroup,
    // glowGroup, snowGroup and starGroup.
    ParticleShader0* shaders[] = {&slashShader, &glowShader, &snowShader, &starShader};
    const Vector2 rates[] = {{30, 40}, {4, 6}, {7, 9}, {10, 14}};
    const Vector2 noDelay{0, 0};
    for (std::int32_t group = 0; group < 4; ++group)
        emitter.SetShader(group, shaders[group]);
    emitter.SetDepth(-anchorDepth);
    for (std::int32_t group = 0; group < 4; ++group) {
        // The sources run from the start with their groups at alpha 0, so the lead before the
        // sparks show already fills the emitter and they do not begin from nothing.
        emitter.AddSource(group, &rates[group], &noDelay);
        emitter.SetGroupAlpha(group, 0);
    }
    layers.Add(&emitter);
}

void EnchantressCottage::Start()
{
    // Timer counts up from -2.5 and Step does nothing until it passes 0; the same lead is given to
    // the sound.
    timer = -leadSeconds;
    state = stateSummoning;
    if (IsFlagSet(u"CottageGardenOpen"))
        GetGameState()->SetEvent(WideString(u"CottageGardenOpen"), false);
    PlaySfx("sfx.enchantressenter", leadSeconds);
    SetSubtitleAnchor(speakingSubtitles);
    SwitchAmbience(WideString(u"Witch"));
}

void EnchantressCottage::Update(float seconds)
{
    if (!IsActive())
        return;
    if (state == stateWaiting) {
        if (!IsFlagSet(u"CottageEnchantressShown"))
            return;
        Start();
    }
    BlockInput();
    clock += seconds;
    timer += seconds;
    // Read before Step, which puts timer back to 0 when a phase ends; tested afterwards, the sway
    // would drop out for that one frame. Step can also end the whole scene, hence the second
    // IsActive test.
    const bool swaying = timer > 0;
    const float calm = Step();
    if (!IsActive())
        return;
    if (swaying)
        Sway(calm, shake);
    camera.view.m41 = 0;
    camera.view.m42 = 0;
    camera.view.m43 = 0.75f * anchorDepth * appear;
    emitter.SetGroupAlpha(snowGroup, glow);
    emitter.SetGroupAlpha(starGroup, glow);
    bust.SetAlpha(0, 1);
    CommitBust();
    FadeLightmap(seconds);
    portal.camera = camera;
    portal.Update(seconds);
    emitter.Update(seconds);
}

// Advances the current phase and returns the factor for Sway. In the speech it rises over the
// first 0.8 s and falls over the last: at 11.6 s it is 0.5.
float EnchantressCottage::Step()
{
    const float t = timer;
    if (t <= 0)
        return 1;
    float calm = 1;
    switch (state) {
    case stateSummoning:
        Summon(t);
        break;
    case statePortalOpens: {
        const float u = std::min(t / 0.6f, 1.0f);
        calm = u;
        // Falls from 1, where Summon ends, to 0.5, where Speak begins. Speak then climbs to 0.7
        // and the receding phase starts from there, so the view does not jump between phases; a
        // change to one end needs the other changed too.
        appear = 0.5f + 0.5f * (1 - u) * (1 - u);
        if (t >= portalSeconds) {
            timer = 0;
            state = stateSpeaking;
            portal.SetTexture(emptyPortalPicture);
            Voices::Instance()->Queue(WideString(voiceSet), 0, true, 0);
            voicePending = true;
        }
        break;
    }
    case stateSpeaking:
        calm = t < speakSeconds - 0.8f ? Clamped01(t / 0.8f) : Clamped01((speakSeconds - t) / 0.8f);
        Speak(t);
        break;
    case stateReceding: {
        const float v = 1 - std::min(t / 0.4f, 1.0f);
        appear = 0.7f * v * v;
        if (t >= recedeSeconds) {
            SetPanelVisible(true);
            GetGameState()->SetEvent(WideString(u"CottageEnchantressVanish"), true);
            portal.Close();
            timer = 0;
            state = statePortalCloses;
        }
        break;
    }
    case statePortalCloses:
        calm = std::min(t, 1.0f);
        // Both are needed: the second lets calm come back to 1, and the portal may take longer to
        // close.
        if (t >= 1 && !portal.IsActive())
            Finish();
        break;
    default:
        break;
    }
    return calm;
}

// Sparks gather at her side of the room and drift to where she will appear; the view
// follows them in.
void EnchantressCottage::Summon(float t)
{
    SetPanelVisible(false);
    const float u = std::min(t / summonSeconds, 1.0f);
    Vector3 a;
    const float ka = WorldPoint(814, 390, anchorDepth, a);
    Vector3 w;
    WorldPoint(anchor.x, anchor.y, anchor.z, w);
    const float c = EaseInOut(u);
    const Vector3 spark = a + (w - a) * c;
    // Uses appear from the frame before, as it is renewed further down; the slashes grow from a
    // fifth of their size to the whole.
    const float s = (0.8f * appear + 0.2f) * ka;
    slashShader.SetSize(0.5f * s, 0.8f * s);
    for (std::int32_t group : {slashGroup, glowGroup}) {
        emitter.SetGroupOffset(group, spark.x, spark.y, spark.z);
        emitter.SetGroupAlpha(group, Clamped01(10 * u));
    }
    appear = EaseOut(u);
    Vector3 onScreen = spark;
    // The view still holds the last frame's pose here, because Update moves it after Step.
    camera.view.InverseTransformPoint(onScreen);
    camera.ProjectToScreen(onScreen);
    focus = Vector2{onScreen.x, onScreen.y};
    if (t < summonSeconds)
        return;
    timer = 0;
    state = statePortalOpens;
    portal.Setup(true);
    portal.centre.Set(0, 0, 40000);
    portal.SetColors(PortalItem::endColour, PortalItem::middleColour);
    portal.SetTexture(portalPicture);
    portal.Open(true);
    emitter.RemoveSources(slashGroup);
    emitter.RemoveSources(glowGroup);
}

// Her bust glows open, speaks its two lines and closes again.
void EnchantressCottage::Speak(float t)
{
    const float u = std::min(t / speakSeconds, 1.0f);
    appear = 0.5f + 0.2f * EaseInOut(u);
    const bool opening = u < 0.5f;
    glow = Clamped01(opening ? t / 0.3f : (speakSeconds - t) / 0.2f);
    TintBust(Clamped01(opening ? t / 1.2f : (speakSeconds - t) / 0.6f));
    if (t >= 11.8f)
        portal.SetTexture(portalPicture);
    Voices* voices = Voices::Instance();
    // Before the first line starts there is silence too, so the 2 s keep that from setting off the
    // second line early.
    if (voicePending && t > 2 && voices->GetSilenceTime() > voicePause) {
        voices->Queue(WideString(voiceSet), 1, true, 0);
        voicePending = false;
    }
    if (t < speakSeconds)
        return;
    EndSpeech(snowGroup, starGroup, stateReceding);
}

void EnchantressCottage::Finish()
{
    SetSubtitleAnchor(normalSubtitles);
    Stop();
    if (const SceneInfo* here = GetGameState()->GetCurrentSceneInfo())
        SwitchAmbience(here->ambience);
}
