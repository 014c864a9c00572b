#pragma once
// The enchantress battles in a test: the pictures they draw, the voice sets they ask
// for (logged by name), the rooftop and the lair with their action scenes, the saved
// bytes of an action scene, and frames run as the navigation scene runs its actions
// (input, update, drawing, overlay), the draws of the last one kept with each picture
// known by its name and handed to a draw record when one is set.
#include "Game/battles/support/screenview.h"
#include "Game/core/voices.h"
#include "Game/director/actioninscene.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "Strevan/Common/memorystream.h"
#include "support/drawcourse.h"
#include "support/drawnpictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

class EnchantressFixture : public SetPieceFixture {
protected:
    std::vector<std::u16string> voices; // sets asked for, in order
    float step = frameSeconds;          // of the frames that give no length
    Draws drawn;                        // of the last frame
    DrawCourse* course = nullptr; // handed every frame's draws when set

    EnchantressFixture()
    {
        for (const char* name : {"nav.lightmap", "nav.damage", "enchantress_stone", "nav.wand", "lightningorb",
                                 "lightningorb128", "star5", "star6", "snow", "cloud4", "cloud6", "hint_slash",
                                 "nav.orb", "barrier0", "barrier1", "nav.portal", "nav.portal_empty",
                                 "nav.portal_dark", "flare7", "lightning3"})
            AddGrid(name, 64, 64);
        AddGrid("enchantress_anim", 1024, 1024);
        AddGrid("nav.spell_symbols", 512, 512);
        for (const char16_t* set : {u"VO_EnchantressBattle_Taunt", u"VO_EnchantressBattle_Start",
                                    u"VO_EnchantressBattle_Cast", u"VO_EnchantressBattle_Hit",
                                    u"VO_EnchantressBattle_Laugh", u"VO_EnchantressBattle_End"}) {
            VoiceSet voiceSet;
            voiceSet.name.Assign(set);
            voiceSet.lines.AddCopy(WideString(set));
            voiceSet.lines.AddCopy(WideString(set));
            Voices::Instance()->sets.AddCopy(voiceSet);
        }
        LoadWithFlags("<rooftop type=\"nav\" path=\"Bonus/Nav/Rooftop\">"
                      "<rooftop_battle type=\"action\" class=\"Action_EnchantressRooftop\">"
                      "<zone x=\"300\" y=\"120\" width=\"680\" height=\"440\"/>"
                      "<interaction name=\"Watch\" type=\"event\" event=\"EnchantressRooftopStart\"/>"
                      "<interaction name=\"Battle\" type=\"custom\"><award event=\"EnchantressDefeated2\"/>"
                      "</interaction></rooftop_battle>"
                      "<lair type=\"nav\" path=\"Bonus/Nav/Lair\">"
                      "<lair_battle type=\"action\" class=\"Action_EnchantressLair\">"
                      "<zone x=\"300\" y=\"120\" width=\"680\" height=\"440\"/>"
                      "<interaction name=\"Watch\" type=\"event\" event=\"EnchantressLairStart\"/>"
                      "<interaction name=\"Battle\" type=\"custom\"/>"
                      "<interaction name=\"Study\" type=\"event\" event=\"EchantressRooftopEscape\"/>"
                      "<interaction name=\"Portal\" type=\"event\" event=\"LairPortalOpen\"/>"
                      "</lair_battle></lair></rooftop>"
                      "<bonusgate type=\"nav\" path=\"Bonus/Nav/Gate\"/>",
                      {"EnchantressRooftopStart", "EnchantressDefeated2", "EnchantressLairStart",
                       "EchantressRooftopEscape", "LairPortalOpen"});
        state.NextLocation(WideString(u"rooftop"));
        state.CommitNavigation();
    }

    void StoreBytes(const char16_t* scene, const std::vector<std::uint8_t>& bytes)
    {
        MemoryStream stream(FilePath(""), 0, 0, streamReadable | streamWritable);
        if (!bytes.empty())
            stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        stream.Seek(0, seekFromStart);
        state.StoreSceneData(WideString(scene), stream);
    }
    std::vector<std::uint8_t> SavedBytes(const char16_t* scene)
    {
        MemoryStream stream(FilePath(""), 0, 0, streamReadable | streamWritable);
        state.LoadSceneData(WideString(scene), stream);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.Bytes());
        return {bytes, bytes + stream.GetSize()};
    }

    // One frame of the battle as the navigation scene runs its actions, after the frame
    // loop has put the plain screen transform back.
    void Frame(Action_InScene& battle, float x, float y, bool press = false)
    {
        shader.SetScreenTransform(0, 0, 1, 1);
        Point(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), press);
        if (battle.IsActive())
            battle.HandleInput();
        shader.LockVertexBuffers();
        battle.Update(step);
        shader.UnlockVertexBuffers();
        if (battle.IsActive()) {
            RenderKeepingTransforms(shader, battle);
            battle.RenderOverlay();
            battle.RenderHelpText();
        }
        drawn = shader.draws;
        if (course)
            course->Frame(drawn, step);
        shader.Flush();
        sound.Step(step);
        LogVoices();
    }
    void Wait(Action_InScene& battle, float seconds)
    {
        for (float t = 0; t < seconds; t += step)
            Frame(battle, 0, 0);
    }
    // The named pictures of the last frame in the order drawn, a run of one counted once.
    std::vector<std::string> Drawn(const std::vector<std::string>& wanted) const
    {
        return DrawnPictures(drawn, wanted);
    }
    float DrawnAlpha(const std::string& name) const { return FirstAlpha(shader, drawn, name); }

    // Whole frames for the time, the pointer off everything.
    void WaitFor(Action_InScene& battle, float seconds)
    {
        for (long i = std::lround(seconds / step); i > 0; --i)
            Frame(battle, 0, 0);
    }
    // The farthest the point is drawn from its place over the time.
    float Sway(Action_InScene& battle, const Vector3& p, float seconds)
    {
        float most = 0;
        for (long i = std::lround(seconds / step); i > 0; --i) {
            Frame(battle, 0, 0);
            const Vector3 drawn = DisplayPoint(shader, p);
            most = std::max(most, std::hypot(drawn.x - p.x, drawn.y - p.y));
        }
        return most;
    }

    std::int32_t Heard(const char16_t* set) const
    {
        return static_cast<std::int32_t>(std::count(voices.begin(), voices.end(), std::u16string(set)));
    }
    bool Done(const char16_t* scene, const char16_t* interaction)
    {
        return Interaction(scene, interaction).done;
    }

private:
    void LogVoices()
    {
        Voices& all = *Voices::Instance();
        for (std::int32_t i = all.queue.head; i != -1; i = all.queue.node(i).next)
            voices.push_back(Text(all.sets[all.queue.node(i).value.set].name));
        all.queue.Clear();
    }
};
