// The title's camera keys ("title.cinematic") flown by the title's animated background:
// from the intro the whole flight in frames of a second and a half, from elsewhere one
// frame that lands on the last key.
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
    TitleIntro intro; // made and gone with each input, so that it leaves nothing allocated behind
    // The reader ignores a part record at the end: it chooses here where the title was
    // entered from.
    intro.Setup(input.size() % TitleIntro::keyBytes == 0);
    // The title-screen snow reads none of the keys and would cost most of the run.
    intro.snow.Stop();
    for (int frame = 0; frame < 8 && intro.phase != TitleIntro::phaseDone; ++frame)
        host.Frame({&intro}, {}, 1.5f);
    host.Frame({&intro});
    fuzz::Require(intro.phase == TitleIntro::phaseDone, "the flight ends within its eight seconds");
}
