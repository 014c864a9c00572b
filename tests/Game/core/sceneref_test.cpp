/*
 * Checks the requested, current and previous scene references, which are shared by the whole
 * program and passed to no test. The first case holds only while nothing has been posted or
 * shifted in the process, so it stands before the others; the later ones post what they need
 * themselves.
 */
#include "Game/core/sceneref.h"

#include <gtest/gtest.h>

namespace {

void ExpectRef(const SceneRef& ref, std::int32_t scene, const char16_t* path)
{
    EXPECT_EQ(ref.scene, scene);
    EXPECT_TRUE(ref.path.Equals(path));
}

TEST(SceneRefTest, AllEmptyAtStart)
{
    ExpectRef(GetRequestedSceneRef(), 0, u"");
    ExpectRef(GetCurrentSceneRef(), 0, u"");
    ExpectRef(GetPreviousSceneRef(), 0, u"");
}

TEST(SceneRefTest, LaterRequestReplacesEarlier)
{
    PostSceneRequest(SceneRefTitle);
    PostSceneRequest(SceneRef(sceneNavigation, u"Resources/Game/Nav/Cliff"));
    ExpectRef(GetRequestedSceneRef(), sceneNavigation, u"Resources/Game/Nav/Cliff");
}

TEST(SceneRefTest, ChangeShiftsCurrentToPreviousAndClearsRequest)
{
    // The director's order: shift to the requested scene, then post {0, ""}.
    const SceneRef a(sceneNavigation, u"Resources/Game/Nav/A");
    const SceneRef b(sceneHiddenObject, u"Resources/Game/Hob/B");
    // After the first pass A is current and nothing is previous; the second makes B current and
    // pushes A back.
    for (const SceneRef* next : {&a, &b}) {
        PostSceneRequest(*next);
        ShiftSceneRefs(GetRequestedSceneRef());
        PostSceneRequest(SceneRefNone);
    }
    ExpectRef(GetPreviousSceneRef(), sceneNavigation, u"Resources/Game/Nav/A");
    ExpectRef(GetCurrentSceneRef(), sceneHiddenObject, u"Resources/Game/Hob/B");
    ExpectRef(GetRequestedSceneRef(), 0, u"");
}

TEST(SceneRefTest, RequestIsACopy)
{
    SceneRef request(sceneConclusion, u"Resources/Conclude");
    PostSceneRequest(request);
    // The posted object changes afterwards, so a request stored as a pointer to it would fail
    // here.
    request.path.Assign(u"changed");
    ExpectRef(GetRequestedSceneRef(), sceneConclusion, u"Resources/Conclude");
}

} // namespace
