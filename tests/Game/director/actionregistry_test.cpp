/*
 * Looks actions up by class name in one shared registry and checks the concrete type that comes
 * back, or the line printed when there is none. The fixture registers the director's makers before
 * each test, so a maker replaced in one test doesn't carry over into the next.
 */
#include "Game/director/actionregistry.h"

#include "Game/director/actioninscene.h"
#include "Game/director/actionzoom.h"
#include "actionfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ActionRegistryTest : public ActionFixture {
protected:
    ActionRegistryTest() { RegisterDirectorActions(); }

    static std::unique_ptr<IAction> Make(const char16_t* className)
    {
        return ActionRegistry::Instance()->Make(WideString(className));
    }
};

TEST_F(ActionRegistryTest, DirectorClassesMakeTheirActions)
{
    // A dynamic_cast of a null pointer is null too, so these checks fail both for a missing action
    // and for one of the wrong class.
    EXPECT_NE(dynamic_cast<Action_InScene*>(Make(u"Action_InScene").get()), nullptr);
    EXPECT_NE(dynamic_cast<Action_Zoom*>(Make(u"Action_Zoom").get()), nullptr);
}

TEST_F(ActionRegistryTest, UnknownClassesMakeNothingAndAreNamed)
{
    struct Case {
        const char16_t* className;
        const char* printed;
    };
    const Case cases[] = {
        {u"Action_Spiderling", "No action of class Action_Spiderling\n"},
        {u"action_zoom", "No action of class action_zoom\n"}, // names match exactly
        {u"", "No action of class \n"},
    };
    for (const Case& c : cases) {
        // The capture ends before the expectations run, so the text compared holds only what was
        // printed during Make.
        testing::internal::CaptureStdout();
        const std::unique_ptr<IAction> action = Make(c.className);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(action, nullptr) << c.printed;
        EXPECT_EQ(printed, c.printed);
    }
}

TEST_F(ActionRegistryTest, ALaterMakerReplacesTheEarlierOne)
{
    ActionRegistry::Instance()->Register(u"Action_InScene", [] { return std::unique_ptr<IAction>(new Action_Zoom()); });
    EXPECT_NE(dynamic_cast<Action_Zoom*>(Make(u"Action_InScene").get()), nullptr);
    // Registering again overwrites the replacement, which shows that the last maker wins in both
    // directions.
    RegisterDirectorActions();
    EXPECT_NE(dynamic_cast<Action_InScene*>(Make(u"Action_InScene").get()), nullptr);
}

} // namespace
