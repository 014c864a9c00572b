#pragma once
// The spider battle in a test: its action scene with the sword drop and the fight, a
// gem to drop as any item, the pictures and rope masks it cuts and hits, and frames run
// as the navigation scene runs its actions (input, update, drawing, overlay). The voice
// sets asked for are logged by name; the draws of the last frame are kept, each picture
// known by its name, and handed to a draw record when one is set.
#include "Game/battles/spiderbattle.h"
#include "Game/core/voices.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "Strevan/Common/memorystream.h"
#include "support/drawcourse.h"
#include "support/drawnpictures.h"

#include <algorithm>
#include <string>
#include <vector>

class SpiderBattleFixture : public SetPieceFixture {
protected:
    static constexpr int ropeMaskWidth = 40;
    static constexpr int ropeMaskHeight = 300;
    static constexpr float ropeCorners[SpiderBattle::ropeCount][2] = {{645, 0}, {379, 0}, {643, 0}, {391, 0}};

    SpiderBattle battle;
    float step = frameSeconds; // of the frames that give no length
    std::vector<std::u16string> voices; // sets asked for, in order
    MaskResource* gemMask = nullptr;
    std::vector<RecordingShaderManager::Draw> drawn; // of the last frame
    DrawCourse* course = nullptr; // handed every frame's draws when set

    SpiderBattleFixture()
    {
        AddGrid("nav.giantspider", 1024, 1024);
        AddGrid("nav.spiderslash", 64, 64);
        AddGrid("nav.varrokzoom", 1280, 768);
        AddGrid("nav.spidershadow", 64, 64);
        AddGrid("nav.sword", 256, 512);
        AddGrid("nav.swordslash", 256, 256);
        AddGrid("spiderling", 1024, 512);
        AddGrid("splatter", 1024, 512);
        AddGrid("clouds", 1024, 512);
        AddGrid("flare4", 64, 64);
        AddGrid("snow", 32, 32);
        AddGrid("rain", 16, 16);
        for (int i = 1; i <= SpiderBattle::ropeCount; ++i) {
            const std::string n = std::to_string(i);
            AddGrid(("nav.rope" + n).c_str(), 256, 512);
            AddMask(("nav.mask.rope" + n).c_str(), ropeMaskWidth, ropeMaskHeight,
                    std::vector<std::uint8_t>(ropeMaskWidth * ropeMaskHeight, 255));
        }
        gemMask = AddMask("inv_gem", 8, 8, std::vector<std::uint8_t>(64, 255));
        for (const char16_t* set : {u"VO_Spider_Start", u"VO_Spider_Hit", u"VO_Spider_Jump", u"VO_Spider_Laugh",
                                    u"VO_Spider_Death", u"VO_Spider_Children", u"VO_Spider_Random",
                                    u"VO_Spider_RoundEnd"}) {
            VoiceSet voiceSet;
            voiceSet.name.Assign(set);
            voiceSet.lines.AddCopy(WideString(set));
            Voices::Instance()->sets.AddCopy(voiceSet);
        }
        Voices::Instance()->silenceTime = 1;
    }

    // The throne room with its battle, entered, and a gem in the inventory; locked makes the battle wait for "Locked".
    void LoadBattle(bool locked = false)
    {
        LoadScenes(std::string("<throne type=\"nav\" path=\"Game/Nav/Throne\" ambience=\"throne\">"
                               "<throne_spider type=\"action\" class=\"Action_ThroneSpider\">")
                   + (locked ? "<requires event=\"Locked\" lock=\"true\"/>" : "")
                   + "<zone x=\"460\" y=\"120\" width=\"360\" height=\"300\"/>"
                     "<interaction name=\"DropSword\" type=\"drop\" item=\"gem\">"
                     "<zone x=\"460\" y=\"120\" width=\"360\" height=\"300\"/>"
                     "<award event=\"ExcaliburDropped\"/></interaction>"
                     "<interaction name=\"Battle\" type=\"custom\">"
                     "<requires lock=\"true\" event=\"ExcaliburDropped\"/>"
                     "<award event=\"GiantSpiderDefeated\"/></interaction>"
                     "</throne_spider></throne>"
                     "<Flags type=\"action\"><interaction name=\"All\" type=\"click\">"
                     "<award event=\"Locked\"/></interaction></Flags>");
        state.NextLocation(WideString(u"throne"));
        state.CommitNavigation();
        Buy(u"Gem");
    }

    // The saved bytes, then a fresh Load.
    void LoadWithBytes(const std::vector<std::uint8_t>& bytes)
    {
        MemoryStream stream(FilePath(""), 0, 0, streamReadable | streamWritable);
        if (!bytes.empty())
            stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        stream.Seek(0, seekFromStart);
        state.StoreSceneData(WideString(u"throne_spider"), stream);
        battle.Load(WideString(u"throne_spider"), nullptr);
    }

    std::vector<std::uint8_t> SavedBytes()
    {
        MemoryStream stream(FilePath(""), 0, 0, streamReadable | streamWritable);
        state.LoadSceneData(WideString(u"throne_spider"), stream);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.Bytes());
        return {bytes, bytes + stream.GetSize()};
    }

    // One frame as the navigation scene runs its actions.
    void Frame(float x, float y, bool press = false) { Frame(x, y, press, step); }
    void Frame(float x, float y, bool press, float seconds)
    {
        Point(static_cast<int>(x), static_cast<int>(y), press);
        if (battle.IsActive())
            battle.HandleInput();
        shader.LockVertexBuffers();
        battle.Update(seconds);
        shader.UnlockVertexBuffers();
        if (battle.IsActive()) {
            RenderKeepingTransforms(shader, battle);
            battle.RenderOverlay();
            battle.RenderHelpText();
        }
        drawn = shader.draws;
        if (course)
            course->Frame(drawn, seconds);
        shader.Flush();
        sound.Step(seconds);
        LogVoices();
    }
    void Wait(float seconds)
    {
        for (float t = 0; t < seconds; t += step)
            Frame(0, 0);
    }
    // Frames with the pointer off everything until the battle is in that state.
    bool WaitForState(std::int32_t wanted, float limit)
    {
        for (float t = 0; t < limit && battle.state != wanted; t += step)
            Frame(0, 0);
        return battle.state == wanted;
    }

    HeldItem Gem(float x, float y) const { return HeldItem{WideString(u"gem"), gemMask, x, y}; }

    // The middle of the spider's head box, from the body's span and facing.
    Vector3 HeadCentre() const
    {
        Vector3 body;
        battle.spider.GetBodyPosition(&body);
        const float dir = body.x > 300 ? -1.0f : 1.0f;
        const float edge = body.x > 300 ? body.x + 512 : body.x;
        return Vector3{edge + dir * 210, body.y + 125, 0};
    }
    Vector3 RopeCentre(std::int32_t rope) const
    {
        return Vector3{ropeCorners[rope][0] + ropeMaskWidth / 2.0f, ropeCorners[rope][1] + ropeMaskHeight / 2.0f, 0};
    }
    // Where the first running spiderling is; false when none runs.
    bool FirstRunning(Vector3* at) const
    {
        for (std::int32_t i = 0; i < battle.groups.count; ++i) {
            const Spiderling& s = battle.groups[i].spiderling;
            if (s.IsRunning()) {
                s.GetPosition(at);
                return true;
            }
        }
        return false;
    }
    // Slashes the first running spiderling; false when none runs.
    bool SlashOne()
    {
        Vector3 at;
        if (!FirstRunning(&at))
            return false;
        Frame(at.x, at.y, true);
        return true;
    }
    std::int32_t Running() const
    {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < battle.groups.count; ++i)
            n += battle.groups[i].spiderling.IsRunning() ? 1 : 0;
        return n;
    }
    // The named pictures of the last frame in the order drawn, a run of one counted once.
    std::vector<std::string> Drawn(const std::vector<std::string>& wanted) const
    {
        return DrawnPictures(drawn, wanted);
    }
    float DrawnAlpha(const std::string& name) const { return FirstAlpha(shader, drawn, name); }

    std::int32_t Heard(const char16_t* set) const
    {
        return static_cast<std::int32_t>(std::count(voices.begin(), voices.end(), std::u16string(set)));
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
