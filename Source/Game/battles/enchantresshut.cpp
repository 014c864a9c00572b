/*
 * Shows the enchantress by her portal in the hut, lets her speak and leave, and then keeps the
 * portal there for later visits. Setup builds the pictures and chooses the starting state from the
 * event flags, so a visit after her speech goes straight to the portal she left. Update calls
 * Step, which runs the timed phases and then KeepPortal, and afterwards applies the shared appear
 * and glow to the camera and the particles. The bust's alpha, set in Speak, also decides how much
 * of the standing figure is seen.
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

constexpr float portalDepth = 40000;
constexpr float preludeSeconds = 2;
constexpr std::uint32_t greyEnds = 0xFFB2B27C;
constexpr std::uint32_t greyMiddle = 0xFF668743;

} // namespace

void EnchantressHut::Setup(UIPanel* panel)
{
    Begin(panel);
    WorldPoint(640, 384, portalDepth, anchor);
    SetUpLightmap();
    const float k2 = WorldPoint(640, 384, bustDepth, bustAnchor);
    Vector3 bustPoint;
    WorldPoint(576, 384, bustDepth, bustPoint);
    SetUpBust(bustPoint, 0.32f * k2);

    figure.ResetDefaults();
    SetWholeImage(figure, FindTexture("nav.enchantress"));
    Vector3 standing;
    const float scale = WorldPoint(451, 251, portalDepth, standing);
    figure.SetPositionV3(&standing);
    figure.SetScale(scale, scale);
    figure.SetDepth(-1);
    layers.Add(&figure);

    ResourceLoader* loader = ResourceLoader::Instance();
    const char* names[] = {"nav.portal0", "nav.portal1", "nav.portal2"};
    for (std::int32_t i = 0; i < 3; ++i)
        pictures[i] = loader->FindPicture(names[i]);
    AddPortal(-portalDepth);
    SetUpEmitter(bustAnchor, 1.4f * k2);

    timer = 0;
    clock = 0;
    state = stateSetUp;
    glow = 0;
    appear = 0;
    zoomStrength = 1;
    focus = Vector2{640, 384};
    if (IsFlagSet(u"HutEnchantressVanish"))
        state = stateGreyPortal;
    // Comes after the test above so that it wins when both flags are set: the portal is then open
    // and no longer grey.
    if (IsFlagSet(u"LairPortalOpen"))
        state = stateOpenPortal;
    portal.Setup(state == stateOpenPortal);
    portal.Open(false);
}

void EnchantressHut::SetUpEmitter(const Vector3& c, float k)
{
    SetUpSnow(c, k, k);
    SetUpStars(c, k, k, 80, 1, 4);
    emitter.Reset();
    emitter.SetShader(snowGroup, &snowShader);
    emitter.SetShader(starGroup, &starShader);
    emitter.SetDepth(-c.z - 1000);
    const Vector2 noDelay{0, 0};
    const Vector2 snowRate{7, 9};
    const Vector2 starRate{10, 14};
    emitter.AddSource(snowGroup, &snowRate, &noDelay);
    emitter.AddSource(starGroup, &starRate, &noDelay);
    emitter.SetGroupAlpha(snowGroup, 0);
    emitter.SetGroupAlpha(starGroup, 0);
    layers.Add(&emitter);
}

void EnchantressHut::Update(float seconds)
{
    if (!IsActive())
        return;
    // Taken just when Setup found neither flag; the two portal states skip the speech.
    if (state == stateSetUp) {
        state = statePrelude;
        timer = 0;
    }
    if (IsShowing())
        BlockInput();
    clock += seconds;
    timer += seconds;
    // Read before Step, which may reset timer or change the state. The comparison rests on the
    // order of the states: those after stateSettling do not sway.
    const bool swaying = timer > 0 && state <= stateSettling;
    const float calm = Step();
    if (swaying)
        Sway(calm, shake);
    camera.view.m41 = bustAnchor.x;
    camera.view.m42 = bustAnchor.y;
    camera.view.m43 = 0.75f * bustAnchor.z * appear;
    emitter.SetGroupAlpha(snowGroup, glow);
    emitter.SetGroupAlpha(starGroup, glow);
    // The figure gives way as the bust comes: at a bust alpha of 0.25 it is still at 0.75. From
    // stateReceding on it stays hidden, which also covers the portal states chosen in Setup. It
    // has to follow Step, where the bust's alpha is set.
    figure.SetAlpha(0, state < stateReceding ? 1 - bust.GetAlpha(0) : 0);
    figure.Commit();
    CommitBust();
    FadeLightmap(seconds);
    portal.camera = camera;
    portal.centre = anchor;
    portal.Update(seconds);
    emitter.Update(seconds);
}

// The tests are chained, so one phase runs in a frame, and a phase that has just been entered
// waits for the next one. KeepPortal follows in every state but acts only from stateSettling on.
float EnchantressHut::Step()
{
    const float t = timer;
    float calm = 1;
    if (state == statePrelude && t > 0) {
        SetPanelVisible(false);
        if (t >= preludeSeconds) {
            timer = 0;
            state = stateSpeaking;
            portal.SetTexture(pictures[1]);
            portal.fullyOpen = false;
            SetSubtitleAnchor(speakingSubtitles);
            Voices::Instance()->Queue(WideString(u"VO_Enchantress_Hut"), 0, true, 0);
            PlaySfx("sfx.enchantresshut", 0);
        }
    } else if (state == stateSpeaking && t > 0) {
        calm = t < speakSeconds - 0.8f ? 1 : Clamped01((speakSeconds - t) / 0.8f);
        Speak(t);
    } else if (state == stateReceding && t > 0) {
        const float v = 1 - std::min(t / 0.4f, 1.0f);
        appear = 0.7f * v * v;
        if (t >= recedeSeconds) {
            SetPanelVisible(true);
            GetGameState()->SetEvent(WideString(u"HutEnchantressVanish"), true);
            SetSubtitleAnchor(normalSubtitles);
            timer = 0;
            state = stateSettling;
        }
    } else if (state == stateSettling && t > 0) {
        calm = std::min(t, 1.0f);
        if (t >= 1) {
            timer = 0;
            state = stateGreyPortal;
        }
    }
    KeepPortal();
    return calm;
}

// Her bust comes at once and fades at the end of her speech; the portal brightens as she
// goes.
void EnchantressHut::Speak(float t)
{
    const float u = std::min(t / speakSeconds, 1.0f);
    const float a0 = Clamped01(t / 0.2f);
    // The first part brings the view in within 0.2 s and the second creeps on over the whole
    // speech, ending at 0.7, where the receding phase takes over.
    appear = 0.5f * EaseOut(a0) + 0.2f * EaseInOut(u);
    const bool opening = u < 0.5f;
    TintBust(opening ? 1 : Clamped01((speakSeconds - t) / 0.6f));
    // Stays at 1 after the first 0.2 s; the closing fade goes through TintBust instead, so the
    // standing figure does not come back as she goes.
    bust.SetAlpha(0, a0);
    glow = opening ? a0 : Clamped01((speakSeconds - t) / 0.2f);
    // The IsActive test makes this run once: after Open the portal is active, and a second Setup
    // in the next frame would start it over.
    if (t > 8 && !portal.IsActive()) {
        portal.Setup(true);
        portal.SetColors(PortalItem::endColour, PortalItem::middleColour);
        portal.SetTexture(pictures[1]);
        portal.Open(true);
    }
    if (t >= 8.8f)
        portal.SetTexture(pictures[0]);
    if (t < speakSeconds)
        return;
    EndSpeech(snowGroup, starGroup, stateReceding);
}

// After her speech the portal stays: grey and half open until the lair's opens it fully.
void EnchantressHut::KeepPortal()
{
    // Set again in each frame, so the look holds however the state was reached. When the lair's
    // flag appears, this frame still shows the grey portal and the branch below takes over in the
    // next.
    if (state == stateSettling || state == stateGreyPortal) {
        portal.fullyOpen = false;
        portal.SetTexture(pictures[2]);
        portal.SetColors(greyEnds, greyMiddle);
        if (IsFlagSet(u"LairPortalOpen")) {
            state = stateOpenPortal;
            timer = 0;
        }
    } else if (state == stateOpenPortal) {
        portal.fullyOpen = true;
        portal.SetTexture(pictures[IsFlagSet(u"EchantressRooftopEscape") ? 1 : 0]);
        portal.SetColors(PortalItem::endColour, PortalItem::middleColour);
    }
}
