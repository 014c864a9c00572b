#pragma once
// The leprechaun in a test: his action scene (the call, the two hunts, the honey and the
// thanks, each locked until its turn), his pictures, five hiding-place masks with a small
// solid box each, and frames run as the navigation scene runs its actions. The voice
// lines asked for are logged as (set, line).
#include "Game/core/voices.h"
#include "Game/setpieces/leprechaun.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <string>
#include <utility>
#include <vector>

class LeprechaunFixture : public SetPieceFixture {
protected:
    // Every hiding-place mask is 20 x 20 with its pixels in this box, solid but for the
    // faint left column.
    static constexpr int maskSize = 20;
    static constexpr int boxLeft = 4;
    static constexpr int boxTop = 6;
    static constexpr int boxWidth = 7;
    static constexpr int boxHeight = 5;
    static constexpr std::uint8_t faintAlpha = 40;
    static constexpr float placeCorners[Leprechaun::placeCount][2] = {
        {110, 339}, {854, 341}, {1008, 411}, {253, 80}, {938, 80}};

    Leprechaun leprechaun;
    std::vector<std::pair<std::u16string, std::int32_t>> voices;
    float step = frameSeconds;
    bool clickTaken = false;
    DrawCourse* course = nullptr; // handed every frame's draws when set

    LeprechaunFixture()
    {
        AddTexture("nav.leprechaun", 512, 512);
        AddGrid("nav.rainbow", 256, 64);
        AddTexture("star9", 32, 32);
        AddTexture("ui_inventory", 1024, 1024);
        std::vector<std::uint8_t> alphas(maskSize * maskSize, 0);
        for (int y = boxTop; y < boxTop + boxHeight; ++y)
            for (int x = boxLeft; x < boxLeft + boxWidth; ++x)
                alphas[static_cast<std::size_t>(y * maskSize + x)] = x == boxLeft ? faintAlpha : 255;
        for (int k = 1; k <= Leprechaun::placeCount; ++k) {
            const std::string n = std::to_string(k);
            AddTexture(("nav.shadow" + n).c_str(), 128, 512);
            AddMask(("nav.mask.shadow" + n).c_str(), maskSize, maskSize, alphas);
        }
        for (const char16_t* set : {u"VO_Leprechaun_Help", u"VO_Leprechaun_Hide", u"VO_Leprechaun_Giggle",
                                    u"VO_Leprechaun_NoHoney"}) {
            VoiceSet voiceSet;
            voiceSet.name.Assign(set);
            for (int line = 0; line < 3; ++line)
                voiceSet.lines.AddCopy(WideString(set));
            Voices::Instance()->sets.AddCopy(voiceSet);
        }
        Voices::Instance()->silenceTime = 1;
    }

    // The glade with the leprechaun's scene; the honey comes from the flags, not from his
    // third interaction. sceneExtra goes inside the action scene's element.
    void LoadGlade(const std::string& sceneExtra = "")
    {
        LoadWithFlags("<glade type=\"nav\" path=\"Game/Nav/Glade\">"
                      "<leprechaun type=\"action\" class=\"Action_Leprechaun\">"
                      + sceneExtra
                      + "<interaction name=\"Call\" type=\"click\" level=\"0\">"
                        "<zone x=\"700\" y=\"540\" width=\"100\" height=\"60\"/></interaction>"
                        "<interaction name=\"Shadow1\" type=\"custom\" level=\"1\"/>"
                        "<interaction name=\"Wait\" type=\"click\" level=\"2\">"
                        "<zone x=\"700\" y=\"540\" width=\"100\" height=\"60\"/></interaction>"
                        "<interaction name=\"Shadow2\" type=\"custom\" level=\"3\"/>"
                        "<interaction name=\"Thanks\" type=\"click\" level=\"4\">"
                        "<zone x=\"700\" y=\"540\" width=\"100\" height=\"60\"/></interaction>"
                        "</leprechaun></glade>"
                        "<Window type=\"zoom\" class=\"Action_Zoom\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>",
                      {"LeprechaunHiding", "HoneyAcquired", "Locked"});
    }
    void Complete(const char16_t* interaction) { state.InteractionComplete(WideString(u"leprechaun"), WideString(interaction)); }
    bool Done(const char16_t* interaction) { return Interaction(u"leprechaun", interaction).done; }
    void Load() { leprechaun.Load(WideString(u"leprechaun"), nullptr); }

    // One frame as the navigation scene runs its actions; clickTaken tells whether the
    // action claimed the pointer after its input, as the scene asks it.
    void Frame(float x, float y, bool press = false)
    {
        Point(static_cast<int>(x), static_cast<int>(y), press);
        clickTaken = false;
        if (leprechaun.IsActive()) {
            leprechaun.HandleInput();
            clickTaken = leprechaun.IsBusy();
        }
        shader.LockVertexBuffers();
        leprechaun.Update(step);
        shader.UnlockVertexBuffers();
        if (leprechaun.IsActive()) {
            RenderKeepingTransforms(shader, leprechaun);
            leprechaun.RenderOverlay();
            leprechaun.RenderHelpText();
        }
        if (course)
            course->Frame(shader.draws, step);
        shader.Flush();
        sound.Step(step);
        LogVoices();
    }
    void Wait(float seconds)
    {
        for (float t = 0; t < seconds; t += step)
            Frame(0, 0);
    }
    bool WaitForState(std::int32_t wanted, float limit)
    {
        for (float t = 0; t < limit && leprechaun.state != wanted; t += step)
            Frame(0, 0);
        return leprechaun.state == wanted;
    }
    // The middle of the solid box of place i's mask.
    static Vector2 PlaceCentre(std::int32_t i)
    {
        return Vector2{placeCorners[i][0] + boxLeft + boxWidth / 2.0f, placeCorners[i][1] + boxTop + boxHeight / 2.0f};
    }
    // Clicks where he hides, noted in the recorded draws while draws are recorded; the place clicked.
    std::int32_t ClickHidingPlace()
    {
        const std::int32_t place = leprechaun.hidingPlace;
        const Vector2 at = PlaceCentre(place);
        if (course)
            course->Note("click at " + std::to_string(static_cast<int>(at.x)) + "," +
                         std::to_string(static_cast<int>(at.y)));
        Frame(at.x, at.y, true);
        return place;
    }
    // Waits until he hides, then finds him three times; the places found.
    std::vector<std::int32_t> PlayHunt()
    {
        std::vector<std::int32_t> found;
        for (int find = 0; find < Leprechaun::findsPerHunt; ++find) {
            for (float t = 0; t < 10 && !(leprechaun.IsHiding() && leprechaun.timer > 0.2f); t += step)
                Frame(0, 0);
            if (!leprechaun.IsHiding())
                break;
            found.push_back(ClickHidingPlace());
        }
        return found;
    }
    std::vector<std::int32_t> LinesOf(const char16_t* set) const
    {
        std::vector<std::int32_t> lines;
        for (const auto& [name, line] : voices)
            if (name == set)
                lines.push_back(line);
        return lines;
    }

private:
    void LogVoices()
    {
        Voices& all = *Voices::Instance();
        for (std::int32_t i = all.queue.head; i != -1; i = all.queue.node(i).next)
            voices.emplace_back(Text(all.sets[all.queue.node(i).value.set].name), all.queue.node(i).value.line);
        all.queue.Clear();
    }
};
