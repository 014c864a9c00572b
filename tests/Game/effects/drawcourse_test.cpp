// A recorded course sees which cell of a sheet a sprite shows and each member's size in a
// small group and in a mixed run, shrugs off what no player sees, on a difference names
// every drawn time that differs and leaves the new course beside the record, writes a
// frame drawn as the last one written as "same", and passes a stretch unseen.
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

// One quad of the course, as a fault may change it: the sprite, a candle of the small
// group or a member of the mixed run, in frame 0 to 3.
struct Piece {
    enum class Kind { sprite, candle, runMember } kind;
    int member; // its place in its group
    int frame;
    float left, top, width, height;
    float cellU; // the left of the cell it shows, in parts of its picture's width
};

struct CourseFault {
    const char* name;
    std::function<void(Piece&)> change;
    const char* differs; // the times the check names; none when it passes
    const char* covers = "Sample";
};

// Two pieces of one kind trade sizes about their centres (and a candle stands on its
// foot), so that their group's mean and spread stay as they were.
void SwapSizes(Piece& piece, Piece::Kind kind, int one, int other, float oneSize, float otherSize)
{
    if (piece.kind != kind || (piece.member != one && piece.member != other))
        return;
    const float size = piece.member == one ? otherSize : oneSize;
    if (kind == Piece::Kind::candle) {
        piece.top += piece.height - size;
        piece.height = size;
    } else {
        piece.left += (piece.width - size) / 2;
        piece.width = size;
    }
}

class CourseOfDraws {
public:
    explicit CourseOfDraws(const char* sheetName = "test.sheet") : sheet(sheetName, 256, 64)
    {
        shader.CreateVertexBuffers(key, 0, 0, 4 * 32, 1);
    }

    FakeTexture sheet; // four cells of 64 x 64
    FakeTexture candle{"test.candle", 16, 64};
    FakeTexture spark{"test.spark", 16, 16};
    FakeTexture smoke{"test.smoke", 16, 16};
    RecordingShaderManager shader;

    // In a view of their own: a sprite showing the frame's cell of the sheet, then four
    // candles of rising heights on a shelf; then a mixed run of twelve sparks and smoke
    // puffs in a row, the sparks of two widths. The fault may move, resize or recut any.
    void Draw(int frame, const CourseFault* fault)
    {
        shader.Flush();
        const auto draw = [&](ITexture* picture, Piece piece) {
            if (fault)
                fault->change(piece);
            Quad(picture, piece.left, piece.top, piece.width, piece.height, piece.cellU,
                 piece.cellU + (picture == &sheet ? 0.25f : 1));
        };
        Matrix4 lowered;
        lowered.m42 = 8;
        shader.SetTransform(2, lowered, false);
        draw(&sheet, {Piece::Kind::sprite, 0, frame, 100, 100, 64, 64, float(frame % 4) / 4});
        for (int member = 0; member < 4; ++member) {
            const float height = 20.0f + 10.0f * member;
            draw(&candle, {Piece::Kind::candle, member, frame, 200.0f + 20.0f * member, 260 - height, 8, height, 0});
        }
        shader.RestoreTransform(2);
        for (int member = 0; member < 12; ++member)
            draw(member % 3 ? &spark : &smoke, {Piece::Kind::runMember, member, frame, 300.0f + 20.0f * member,
                                                300, member % 3 == 1 ? 12.0f : 16.0f, 16, 0});
    }

    void Play(DrawCourse& course, const CourseFault* fault)
    {
        for (int frame = 0; frame < 4; ++frame) {
            Draw(frame, fault);
            course.Frame(shader.draws, 0.1f);
        }
    }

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

private:
    static constexpr std::int32_t key = 7;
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
    const char* const everyTime = "at 4 of 4 times: 0.00 s, 0.10 s, 0.20 s, 0.30 s\n";
    const std::vector<CourseFault> faults = {
        {"the sprite shows the next cell of its sheet at 0.2 s",
         [](Piece& piece) {
             if (piece.kind == Piece::Kind::sprite && piece.frame == 2)
                 piece.cellU = 0.75f;
         },
         "at 1 of 4 times: 0.20 s\n"},
        {"the sprite's animation runs at twice its pace",
         [](Piece& piece) {
             if (piece.kind == Piece::Kind::sprite)
                 piece.cellU = float(piece.frame * 2 % 4) / 4;
         },
         "at 3 of 4 times: 0.10 s, 0.20 s, 0.30 s\n"},
        {"one spark of the mixed run drawn at half its width about its centre",
         [](Piece& piece) {
             if (piece.kind == Piece::Kind::runMember && piece.member == 4) {
                 piece.left += piece.width / 4;
                 piece.width /= 2;
             }
         },
         everyTime},
        {"two candles of the small group swap heights",
         [](Piece& piece) { SwapSizes(piece, Piece::Kind::candle, 1, 2, 30, 40); }, everyTime},
        {"two sparks of the mixed run swap widths",
         [](Piece& piece) { SwapSizes(piece, Piece::Kind::runMember, 1, 2, 12, 16); }, everyTime},
        {"the record names another class", [](Piece&) {}, "differs at the start\n", "Sample Other"},
        {"the sprite moved by a fifth of a pixel",
         [](Piece& piece) {
             if (piece.kind == Piece::Kind::sprite)
                 piece.left += 0.2f;
         },
         nullptr},
    };
    for (const CourseFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        CourseOfDraws course;
        DrawCourse played(course.shader, record, fault.covers);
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

// The view pans at 0.1 s and holds: the frames after it draw as it does, though their
// view line, the same as the last one written, is left out of them.
TEST(DrawCourseRecord, WritesAFrameDrawnAsTheLastOneAsSame)
{
    const TempFolder folder;
    const std::filesystem::path record = folder / "course.draws";
    CourseOfDraws course;
    DrawCourse written(course.shader, record.string(), "Sample");
    for (int frame = 0; frame < 4; ++frame) {
        course.shader.Flush();
        Matrix4 panned;
        panned.m41 = frame ? -40.0f : 0.0f;
        course.shader.SetTransform(0, panned, false);
        course.Quad(&course.sheet, 100, 100, 64, 64, 0, 0.25f);
        course.shader.RestoreTransform(0);
        written.Frame(course.shader.draws, 0.1f);
    }
    const RewriteRecords writing("1");
    written.Check();
    std::ifstream in(record);
    std::vector<std::string> frames;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("@ ", 0) == 0)
            frames.push_back(line);
    EXPECT_EQ(frames, (std::vector<std::string>{"@ 0.00", "@ 0.10", "@ 0.20 same", "@ 0.30 same"}));
}

// A stretch passed unseen writes no frame; the frames after it are written at their own
// times, at the coarser step.
TEST(DrawCourseRecord, WritesTheFramesAfterAStretchPassedUnseenAtTheirTimes)
{
    const TempFolder folder;
    const std::filesystem::path record = folder / "course.draws";
    CourseOfDraws course;
    DrawCourse written(course.shader, record.string(), "Sample");
    int frame = 0;
    const auto play = [&](int frames) {
        for (const int end = frame + frames; frame < end; ++frame) {
            course.Draw(frame, nullptr);
            written.Frame(course.shader.draws, 0.1f);
        }
    };
    play(2);
    written.PassUnseen(0.5, 0.2f);
    play(8);
    const RewriteRecords writing("1");
    written.Check();
    std::ifstream in(record);
    std::vector<std::string> marks;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("@ ", 0) == 0 || line.rfind("! ", 0) == 0)
            marks.push_back(line);
    EXPECT_EQ(marks, (std::vector<std::string>{"@ 0.00", "@ 0.10", "! 0.20 unseen until 0.70, then every 0.20 s",
                                               "@ 0.70", "@ 0.90"}));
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
