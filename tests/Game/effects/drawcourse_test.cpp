// A recorded course sees which cell of a sheet a sprite shows and each member's size in a
// mixed run, shrugs off what no player sees, and on a difference names every time that
// differs and leaves the new course beside the record.
#include "Engine/spritevertex.h"
#include "support/drawcourse.h"
#include "support/faketexture.h"
#include "support/recordingshadermanager.h"
#include "support/tempfolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets REWRITE_DRAW_RECORDS (or unsets it, given none) while it lives, then puts back what
// was there, so that a program run with it set still rewrites its later tests' records.
class RewriteRecords {
public:
    explicit RewriteRecords(const char* value)
    {
        if (const char* before = std::getenv(name))
            before_ = before;
        Put(value);
    }
    ~RewriteRecords() { Put(before_ ? before_->c_str() : nullptr); }
    RewriteRecords(const RewriteRecords&) = delete;
    RewriteRecords& operator=(const RewriteRecords&) = delete;

private:
    static constexpr const char* name = "REWRITE_DRAW_RECORDS";
    std::optional<std::string> before_;

    static void Put(const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
};

// What a frame changes in the course drawn; frame 0 to 3 are drawn.
struct CourseFault {
    const char* name;
    std::function<void(int frame, float& left, float& width, float& cellU, int member)> change;
    const char* differs; // the times the check names; none when it passes
};

class CourseOfDraws {
public:
    explicit CourseOfDraws(const char* sheetName = "test.sheet") : sheet(sheetName, 256, 64)
    {
        shader.CreateVertexBuffers(key, 0, 0, 4 * 32, 1);
    }

    FakeTexture sheet; // four cells of 64 x 64
    FakeTexture spark{"test.spark", 16, 16};
    FakeTexture smoke{"test.smoke", 16, 16};
    RecordingShaderManager shader;

    // A sprite showing the frame's cell of the sheet, then a mixed run of twelve sparks
    // and smoke puffs in a row; the fault may move, resize or recut any of them.
    void Draw(int frame, const CourseFault* fault)
    {
        shader.Flush();
        float left = 100, width = 64, cellU = float(frame % 4) / 4;
        if (fault)
            fault->change(frame, left, width, cellU, -1);
        Matrix4 lowered; // the sprite's own view keeps it out of the run
        lowered.m42 = 8;
        shader.SetTransform(2, lowered, false);
        Quad(&sheet, left, 100, width, 64, cellU, cellU + 0.25f);
        shader.RestoreTransform(2);
        for (int member = 0; member < 12; ++member) {
            float memberLeft = 300 + 20.0f * member, memberWidth = 16, memberU = 0;
            if (fault)
                fault->change(frame, memberLeft, memberWidth, memberU, member);
            Quad(member % 3 ? &spark : &smoke, memberLeft, 300, memberWidth, 16, memberU, memberU + 1);
        }
    }

    void Play(DrawCourse& course, const CourseFault* fault)
    {
        for (int frame = 0; frame < 4; ++frame) {
            Draw(frame, fault);
            course.Frame(shader.draws, 0.1f);
        }
    }

private:
    static constexpr std::int32_t key = 7;

    void Quad(ITexture* picture, float left, float top, float width, float height, float u0, float u1)
    {
        const std::int32_t first = shader.RequestVertices(key, 4, 0);
        const SpriteVertex corners[4] = {{left, top, 0, 0xffffffff, u0, 0},
                                         {left + width, top, 0, 0xffffffff, u1, 0},
                                         {left, top + height, 0, 0xffffffff, u0, 1},
                                         {left + width, top + height, 0, 0xffffffff, u1, 1}};
        for (int i = 0; i < 4; ++i)
            shader.SetVertex(key, first + i, &corners[i]);
        shader.SetTexture(picture);
        shader.SelectVertexBuffer(key, 0);
        shader.DrawPrimitive(5, first, 2);
    }
};

TEST(DrawCourseRecord, SeesCellsAndMembersSizesButNotWhatNoPlayerSees)
{
    const RewriteRecords comparing(nullptr);
    const TempFolder folder;
    const std::string record = (folder / "course.draws").string();
    {
        CourseOfDraws course;
        DrawCourse written(course.shader, record, "Sample");
        course.Play(written, nullptr);
        const RewriteRecords writing("1");
        written.Check();
        ASSERT_FALSE(HasFailure());
    }
    const std::vector<CourseFault> faults = {
        {"the sprite shows the next cell of its sheet at 0.2 s",
         [](int frame, float&, float&, float& cellU, int member) {
             if (member < 0 && frame == 2)
                 cellU = 0.75f;
         },
         "at 1 of 5 times: 0.20 s\n"},
        {"the sprite's animation runs at twice its pace",
         [](int frame, float&, float&, float& cellU, int member) {
             if (member < 0)
                 cellU = float(frame * 2 % 4) / 4;
         },
         "at 3 of 5 times: 0.10 s, 0.20 s, 0.30 s\n"},
        {"one spark of the mixed run drawn at half its width about its centre",
         [](int, float& left, float& width, float&, int member) {
             if (member == 4) {
                 left += width / 4;
                 width /= 2;
             }
         },
         "at 4 of 5 times: 0.00 s, 0.10 s, 0.20 s, 0.30 s\n"},
        {"the sprite moved by a fifth of a pixel",
         [](int, float& left, float&, float&, int member) {
             if (member < 0)
                 left += 0.2f;
         },
         nullptr},
    };
    for (const CourseFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        CourseOfDraws course;
        DrawCourse played(course.shader, record, "Sample");
        course.Play(played, &fault);
        const std::filesystem::path fresh = record + ".new";
        if (!fault.differs) {
            played.Check();
            EXPECT_FALSE(std::filesystem::exists(fresh));
            continue;
        }
        EXPECT_NONFATAL_FAILURE(played.Check(), fault.differs);
        std::ifstream written(fresh);
        EXPECT_TRUE(written.good()) << "no new course beside the record";
        std::filesystem::remove(fresh);
    }
}

// A picture neither the content nor the test's own names hold fails even a record written anew.
TEST(DrawCourseRecord, FailsAPictureTheContentLacks)
{
    const TempFolder folder;
    CourseOfDraws course("nav.nosuchsheet");
    DrawCourse written(course.shader, (folder / "course.draws").string(), "Sample");
    course.Play(written, nullptr);
    const RewriteRecords writing("1");
    EXPECT_NONFATAL_FAILURE(written.Check(), "shows the picture \"nav.nosuchsheet\", which the demo's content lacks");
}

} // namespace
