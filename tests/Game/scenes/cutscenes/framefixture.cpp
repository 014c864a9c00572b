/*
 * Holds the table of frames that the tests loop over or search by name, each entry pairing a name
 * with a function that makes a new frame.
 */
#include "framefixture.h"

#include "Game/scenes/cutscenes/bonusintroframe1.h"
#include "Game/scenes/cutscenes/canopyframe1.h"
#include "Game/scenes/cutscenes/canopyframe2.h"
#include "Game/scenes/cutscenes/canopyframe3.h"
#include "Game/scenes/cutscenes/canopyframe4.h"
#include "Game/scenes/cutscenes/canopyframe5.h"
#include "Game/scenes/cutscenes/canopyframe6.h"
#include "Game/scenes/cutscenes/canopyframe7.h"
#include "Game/scenes/cutscenes/canopyframe8.h"
#include "Game/scenes/cutscenes/gameintroframe1.h"
#include "Game/scenes/cutscenes/gameintroframe2.h"
#include "Game/scenes/cutscenes/gameintroframe3.h"

namespace {

template <class Frame> FrameMaker Maker(const char* name)
{
    // The lambda captures nothing and knows its type from the template argument, so each call
    // gives the caller a fresh frame to own. It is deleted through ICutsceneFrame, which therefore
    // needs a virtual destructor.
    return {name, [] { return std::unique_ptr<ICutsceneFrame>(new Frame()); }};
}

} // namespace

const std::vector<FrameMaker>& AllFrames()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Tests find frames by these exact strings.
    static const std::vector<FrameMaker> frames = {
        Maker<GameIntroFrame1>("GameIntroFrame1"), Maker<GameIntroFrame2>("GameIntroFrame2"),
        Maker<GameIntroFrame3>("GameIntroFrame3"), Maker<BonusIntroFrame1>("BonusIntroFrame1"),
        Maker<CanopyFrame1>("CanopyFrame1"),       Maker<CanopyFrame2>("CanopyFrame2"),
        Maker<CanopyFrame3>("CanopyFrame3"),       Maker<CanopyFrame4>("CanopyFrame4"),
        Maker<CanopyFrame5>("CanopyFrame5"),       Maker<CanopyFrame6>("CanopyFrame6"),
        Maker<CanopyFrame7>("CanopyFrame7"),       Maker<CanopyFrame8>("CanopyFrame8"),
    };
    return frames;
}
