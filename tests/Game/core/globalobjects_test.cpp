/*
 * Starts the test program afresh in child processes to check the global objects at both ends of
 * their life: the values they hold when main begins, and whether they still work in an exit
 * handler. Each child writes what it found to stderr and exits. The parent judges the first child
 * by its exit code and the second also by the printed line.
 */
#include "Game/core/globalobjects.h"

#include "Game/core/gamestate.h"
#include "Strevan/Resources/codecpool.h"
#include "Strevan/Resources/codecs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Follows the next links from head to the -1 that ends the list, so the result has the list's
// order, whatever indices the nodes have.
std::vector<ICodec*> ListedCodecs()
{
    std::vector<ICodec*> listed;
    const auto& codecs = CodecPool::Instance()->codecs;
    for (std::int32_t i = codecs.head; i != -1; i = codecs.node(i).next)
        listed.push_back(codecs[i]);
    return listed;
}

// Narrows each path unit to one char, which suits ASCII paths only. Scene 1 with its path gives
// {1, "Resources/Startup"}.
std::string Describe(const SceneRef& ref)
{
    std::string text = std::string("{").append(std::to_string(ref.scene)).append(", \"");
    for (std::int32_t i = 0; i < ref.path.count; ++i)
        text += static_cast<char>(ref.path.data[i]);
    return text + "\"}";
}

// What differs from the state the objects must have when main begins.
std::string StartStateProblems()
{
    std::string problems;
    // Gathers every failed check instead of stopping at the first, so one run of the child names
    // them all.
    auto check = [&problems](bool ok, const std::string& what) {
        if (!ok)
            problems += what + "\n";
    };

    struct Expected {
        const char* name;
        const SceneRef& ref;
        const char* text;
    };
    const Expected refs[] = {
        {"SceneRefNone", SceneRefNone, "{0, \"\"}"},
        {"SceneRefStartup", SceneRefStartup, "{1, \"Resources/Startup\"}"},
        {"SceneRefTitle", SceneRefTitle, "{2, \"Resources/Title\"}"},
        {"SceneRefUpsell", SceneRefUpsell, "{6, \"Resources/Upsell\"}"},
        {"SceneRefExtras", SceneRefExtras, "{10, \"Resources/Extras\"}"},
        {"SceneRefConclude", SceneRefConclude, "{9, \"Resources/Conclude\"}"},
        {"requested scene", GetRequestedSceneRef(), "{0, \"\"}"},
        {"current scene", GetCurrentSceneRef(), "{0, \"\"}"},
        {"previous scene", GetPreviousSceneRef(), "{0, \"\"}"},
    };
    for (const Expected& e : refs)
        check(Describe(e.ref) == e.text, std::string(e.name) + " is " + Describe(e.ref));

    check(globalObjects.editorText.count == 0, "editor text not empty");
    check(!globalObjects.settings.root && !globalObjects.resourceIndex.root, "a document is not empty");
    check(globalObjects.dynamicResourceNames.IsEmpty() && globalObjects.dynamicResources.buckets.count == 256,
          "the dynamic resources are not empty with 256 buckets");
    for (const GameState& state : globalObjects.gameStates)
        check(!state.IsLoaded(), "a game state is loaded");

    Codecs& codecs = gameCodecs;
    // Compared by address: the pool must list these very members of gameCodecs, not equal copies.
    const std::vector<ICodec*> order = {&codecs.gif, &codecs.jpeg, &codecs.mask, &codecs.ogg, &codecs.raw, &codecs.tga};
    check(ListedCodecs() == order, "the codec pool does not list the six codecs in order");

    check(StringVarTable::instance != nullptr, "no table of string variables");
    return problems;
}

TEST(GlobalObjects, HoldTheirStartValuesWhenMainBegins)
{
    // A fresh copy of the program: other tests of this run change the objects.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code decides. When it is 1, gtest prints the child's stderr, which lists the
    // problems.
    EXPECT_EXIT(
        {
            const std::string problems = StartStateProblems();
            std::fputs(problems.c_str(), stderr);
            std::exit(problems.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Registered before the players' store is made, so it runs after the store is deleted at
// exit and before the global objects go.
void CheckTeardownOrder()
{
    // A store made during the run had this volume: a fresh one means that one is gone.
    const bool playersGone = Players::Instance()->GetMusicVolume() != 0.5f;
    // The test assigned this text just before exit, so reading it back shows that the state's
    // string has not been destroyed.
    const bool statesAlive = GetGameStateOfMode(2).currentScene.Equals(u"alive");
    Codecs& codecs = gameCodecs;
    const std::vector<ICodec*> order = {&codecs.gif, &codecs.jpeg, &codecs.mask, &codecs.ogg, &codecs.raw, &codecs.tga};
    const bool codecsListed = ListedCodecs() == order;
    std::fprintf(stderr, "players %s, game states %s, codecs %s\n", playersGone ? "gone" : "alive",
                 statesAlive ? "alive" : "gone", codecsListed ? "listed" : "not listed");
    std::fflush(stderr);
}

TEST(GlobalObjects, OutliveTheSingletonsMadeDuringTheRun)
{
    // A fresh process matters here too: had an earlier test already made the players' store, the
    // handler would be registered after it and run before its deletion.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit handlers run in reverse order of registration, so atexit must stay ahead of the first
    // Players::Instance call. The other way round, the handler would still find the volume 0.5 and
    // print "players alive".
    EXPECT_EXIT(
        {
            std::atexit(CheckTeardownOrder);
            Players::Instance()->SetMusicVolume(0.5f);
            GetGameStateOfMode(2).currentScene.Assign(u"alive");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "players gone, game states alive, codecs listed");
}

} // namespace
