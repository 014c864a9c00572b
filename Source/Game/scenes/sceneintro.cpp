/*
 * Plays the opening pictures one after another while the title's resources load. Update steps
 * through the vendor picture, the animated logo, the splash picture and a closing cover, with one
 * timer that is reset between them. The loader reports to OnProgress, and the title is requested
 * only when the cover has fully faded in and loading has reached 100 percent. A missing vendor
 * picture is skipped, and a missing splash picture is replaced by a plain backdrop.
 */
#include "Game/scenes/sceneintro.h"

#include "Engine/Win32/timescale.h"
#include "Game/core/ambientsound.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/startupconfig.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/clock.h"

#include <algorithm>

namespace {

constexpr const char16_t* titleGroup = u"Resources/Title";

// The picture over the whole screen; without one, a black screen.
void FillScreen(Sprite& sprite, ITexture* picture)
{
    // Has to come before the scaling, which reads the frame size of the image set here: a frame
    // 512 wide on a screen 1024 wide is scaled by 2.
    SetWholeImage(sprite, picture);
    sprite.SetBlend(0, alphaBlend);
    sprite.SetColor(0xFFFFFFFF);
    sprite.SetScale(ScreenWidthF() / static_cast<float>(sprite.image.frameWidth),
                    ScreenHeightF() / static_cast<float>(sprite.image.frameHeight));
    // Starts fully transparent; Update fades the picture in when its turn comes.
    sprite.SetAlpha(0, 0);
}

} // namespace

void SceneIntro::SceneEnter()
{
    if (ITexture* picture = FindTexture("splashscreen"))
        FillScreen(splash, picture);
    else
        SetupBackdrop(splash);

    ITexture* vendorPicture = FindTexture("vendor_logo");
    if (vendorPicture)
        FillScreen(vendorLogo, vendorPicture);
    vendorLogo.SetVisible(vendorPicture != nullptr);

    SetupBackdrop(cover);

    logo.Stop();
    timer = 0;
    state = stateVendorLogo;
    loadPercent = 0;

    // Comes after loadPercent is cleared, because a missing group sets it to 100 at once. Clearing
    // it afterwards would leave the cover waiting forever.
    LoadTitleGroup();
    LoadStartupConfiguration();
    LoadPlayers();

    AmbientSound& sound = *AmbientSound::Instance();
    sound.Stop();
    sound.SetScene(WideString(u"Intro"));
}

void SceneIntro::LoadTitleGroup()
{
    XmlNode* group = GetResourceIndex().FindPath(titleGroup);
    if (!group) {
        // Nothing would ever report progress: the title's own change then reports the
        // missing group.
        DebugPrint("SceneIntro: no resource group \"Resources/Title\"\n");
        loadPercent = 100;
        return;
    }
    ResourceLoader::Instance()->LoadGroup(group, true, this);
}

void SceneIntro::Update(const Timer& frame)
{
    const float seconds = FrameSeconds(frame);
    timer += seconds;

    if (state == stateVendorLogo && timer > 0) {
        // Without a vendor picture the logo starts in this same frame, as the next test follows
        // directly.
        if (!vendorLogo.IsVisible()) {
            state = stateStartLogo;
        } else {
            vendorLogo.SetAlpha(0, std::min(1.0f, timer / vendorFadeSeconds));
            if (timer >= vendorSeconds) {
                state = stateStartLogo;
                timer = 0;
            }
        }
    }
    if (state == stateStartLogo) {
        logo.Start();
        timer = 0;
        state = stateLogo;
    }
    // The logo's own phase ends this step, not a fixed time.
    if (state == stateLogo && timer > 0 && logo.phase == LumenwayLogo::phaseText) {
        state = stateSplash;
        // A negative start makes the wait: the splash stays transparent until the timer has
        // climbed past 0.
        timer = -splashWait;
    }
    if (state == stateSplash && timer > 0) {
        splash.SetAlpha(0, std::min(1.0f, timer / splashFadeSeconds));
        if (timer >= splashSeconds) {
            state = stateCover;
            timer = 0;
        }
    }
    if (state == stateCover && timer > 0) {
        cover.SetAlpha(0, std::min(1.0f, timer / coverFadeSeconds));
        // With loading still under way the finished cover simply stays. The change to done keeps
        // the request from being posted again.
        if (timer >= coverFadeSeconds && loadPercent >= 100) {
            state = stateDone;
            PostSceneRequest(SceneRefTitle);
        }
    }

    logo.Update(seconds);
    cover.Commit();
    splash.Commit();
    if (vendorLogo.IsVisible())
        vendorLogo.Commit();
}

void SceneIntro::Render()
{
    if (vendorLogo.IsVisible())
        vendorLogo.Render();
    // Each later picture covers the ones before it as it fades in, so none of them has to fade
    // out.
    logo.Render();
    splash.Render();
    cover.Render();
}

// Only stores the figure; the scene change is left to Update, which also checks the fade.
void SceneIntro::OnProgress(int percent, const char*)
{
    loadPercent = percent;
}
