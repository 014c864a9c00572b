// The title's camera keys ("title.cinematic") flown by the title's animated background:
// once from the intro, the whole flight in half-second frames, and once from elsewhere,
// where one frame lands on the last key.
#include "effecthost.h"

#include "Game/scenes/titleintro.h"

namespace {

fuzz::EffectHost& TitleHost()
{
    fuzz::EffectHost& host = fuzz::EffectHost::Instance();
    host.AddGrid("title.panel0", 1280, 512);
    host.AddGrid("title.panel1", 1280, 512);
    host.AddGrid("title.panel2", 1792, 960);
    host.AddGrid("title.logo", 256, 300);
    host.AddGrid("snow", 32, 32);
    host.AddGrid("snowflakes", 256, 256);
    host.AddGrid("lightbeam", 64, 256);
    return host;
}

} // namespace

FUZZ_TARGET(titlecamera)
{
    fuzz::EffectHost& host = TitleHost();
    host.Begin();
    host.SetRaw("title.cinematic", input);
    static TitleIntro intro;
    for (const bool fromIntro : {true, false}) {
        intro.Setup(fromIntro);
        for (int frame = 0; frame < 24 && intro.phase != TitleIntro::phaseDone; ++frame)
            host.Frame({&intro}, {}, 0.5f);
        host.Frame({&intro});
        fuzz::Require(intro.phase == TitleIntro::phaseDone, "the flight ends within its eight seconds");
    }
}
