#pragma once
// The extras screen and its pages in a test: the scene fixture with the screen's fonts
// (monospace, "font_dialogbody" 20 pixels a character, the others 10; each on a picture of
// its own, "test.<font>"), pictures, sounds and texts, and the bonus chapter's scenes in
// the definition of game mode 1.
#include "Engine/spritevertex.h"
#include "Game/scenes/menuelement.h"
#include "Strevan/Common/stringvar.h"
#include "scenefontfixture.h"
#include "support/drawcourse.h"

#include <string>
#include <vector>

class ExtrasFixture : public SceneFontFixture {
protected:
    static constexpr float bodyCharacterWidth = 20;

    ExtrasFixture()
    {
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
        ScreenSizes::Set(1280, 768, 1280, 768); // the display the snow's projection is made for
        for (const char* name : {"font_titlebutton", "font_dialogheader", "font_talking", "font_subtitle2"})
            AddFont(name, ("test." + std::string(name)).c_str());
        AddFont("font_dialogbody", "test.font_dialogbody", bodyCharacterWidth);
        AddTexture("background", 1280, 768);
        AddTexture("book", 512, 256);
        AddTexture("bookicons", 480, 96);
        AddTexture("ribbon", 256, 64);
        AddTexture("varrokhead", 256, 256);
        AddTexture("cloud7", 128, 128);
        for (const char* name : {"sfx.mouseover", "sfx.mouseclick", "sfx.buttonover", "sfx.buttonclick"})
            AddSound(name);
        for (const auto& [name, value] : std::vector<std::pair<const char16_t*, const char16_t*>>{
                 {u"ExtraMenu_Main", u"Extras"},
                 {u"ExtraMenu_Scores", u"High scores"},
                 {u"ExtraMenu_Bonus", u"Bonus chapter"},
                 {u"ExtraMenu_Novel", u"The novel"},
                 {u"ExtraLocked", u"Finish the game first."},
                 {u"Button_Back", u"Back"},
                 {u"HourFormat", u"$(SVHours) h"},
                 {u"MinuteFormat", u"$(SVMinutes) min"},
                 {u"AccuracyFormat", u"$(SVAccuracy)%"},
                 {u"SV_PrevExtrasMenu", u""},
             })
            DefineStringVar(name, value);
        for (int column = 1; column <= 5; ++column) {
            WideString name;
            name.Format(u"ScoresHeader%d", column);
            const std::u16string value = u"Head" + std::u16string(1, static_cast<char16_t>(u'0' + column));
            DefineStringVar(name.data, value.c_str());
        }
        LoadScenes("");
        host.Load(GetGameStateOfMode(1),
                  Definition("<storyscene3 type=\"cutscene\" path=\"Cutscenes/Story3\"/>"
                             "<bonusgate type=\"nav\" path=\"Bonus/Nav/Gate\"/>"),
                  "bonus");
        GetGameStateOfMode(1).Reset();
    }

    // The previous scene, then the extras as the current one.
    static void CameFrom(std::int32_t scene)
    {
        ShiftSceneRefs(SceneRef(scene, u"Resources/Somewhere"));
        ShiftSceneRefs(SceneRefExtras);
    }

    // The key goes down in the next frame, which runs.
    void PressAndRun(IScene& scene, int key)
    {
        Press(key);
        RunFrame(scene);
    }

    // Frames of a page for the seconds as the extras screen runs them while it is open:
    // its input, its update with the vertex buffers open, its drawing handed to the course;
    // a key pressed before is held after the first.
    void RunPage(MenuElement& page, DrawCourse& pageCourse, float seconds)
    {
        for (float left = seconds; left > frameSeconds / 2; left -= frameSeconds) {
            page.HandleInput();
            shader.LockVertexBuffers();
            page.Update(frameSeconds);
            shader.UnlockVertexBuffers();
            page.Render();
            pageCourse.Frame(shader.draws, frameSeconds);
            shader.Flush();
            keyboard.NextFrame();
        }
    }

    static std::u16string Expanded(const char16_t* variable)
    {
        WideString text;
        ExpandStringVar(variable, text);
        return std::u16string(text.data, text.count);
    }
};
