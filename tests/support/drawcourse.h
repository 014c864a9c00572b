#pragma once
// A draw record: what something draws over a test's frames (its "course", as this class
// and its messages call it), as text a person can read in a diff, checked against the
// golden file (the record, "*.draws") kept beside its test.
//
// Frames are handed in as they are drawn; one is written every `step` seconds of the
// test's time. A written frame lists its draws in order: the picture's name, the box its
// vertices span on the screen, the cell of the picture they show (the box of their texture
// coordinates, in texels of the picture), their mean depth where it is not 0, their mean
// colour and alpha and the blend state. A run of nine or more one-quad draws (or of strips
// of one length) of one picture and view (a particle group, a line of text, sprites drawn
// in two passes, a distortion's rows) is summed up as its count, the mean and spread
// (standard deviation) of its members' centres, sizes and cells' centres, their mean depth
// and depth order, colour and alpha, and its blends in the order they first come; a
// shorter run lists each member, so that two members trading sizes show. A run of eight
// or more one-quad draws that interleaves a few pictures (an emitter of several groups
// sorted by depth) is written as its count and depth order, then each picture's draws,
// summed up or listed so. The view, projection and screen transforms are written before
// the first draw and wherever they change. A frame that draws the same as the last written
// one, in the same transforms, is written as "same".
//
// Numbers are written to what shows on screen: positions, sizes and cells to the pixel or
// texel, colours and alphas to a hundredth, depths to three figures (at most two places),
// transforms to four figures.
//
// A test may pass over a stretch unseen (to reach the later cycles of something that
// repeats) and write the frames after it at a coarser step.
//
// The record's first line names the classes it covers. With REWRITE_DRAW_RECORDS
// set to 1 the record is written anew instead of compared; otherwise a difference fails the
// test listing every time whose frame differs (of the times drawn; the start, the lines
// before the first frame, is named apart), with its first differing line, and writes the
// new draws beside the record as "<record>.new". Either way a draw of a picture
// the demo's content lacks fails: a test's own pictures are named "test.<name>".
#include "Strevan/Resources/itexture.h"
#include "support/contentlistings.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class DrawCourse {
public:
    // record: the path below the tests' folder; covers: the classes it records, space apart.
    DrawCourse(const RecordingShaderManager& shader, std::string record, std::string covers, float step = 0.1f)
        : shader_(shader), record_(std::move(record)), step_(step)
    {
        lines_.push_back("covers " + covers);
    }

    // A frame of the given length has just been drawn (its draws, before the next frame
    // writes its vertices).
    void Frame(const std::vector<RecordingShaderManager::Draw>& draws, float seconds)
    {
        if (clock_ + 1e-4 >= nextSample_) {
            Write(draws);
            while (nextSample_ <= clock_ + 1e-4)
                nextSample_ += step_;
        }
        clock_ += seconds;
    }

    // A line of its own at the present time: input the test gives, a stage it reaches.
    void Note(const std::string& text) { lines_.push_back("! " + Time() + " " + text); }

    // A later stretch: the frames of the next `seconds` are played but not written (a line
    // says so), and from then on one is written every `step` seconds, at its true time.
    void PassUnseen(double seconds, float step)
    {
        lines_.push_back("! " + Time() + " unseen until " + Fixed(clock_ + seconds) + ", then every " +
                         Fixed(step) + " s");
        nextSample_ = clock_ + seconds;
        step_ = step;
    }

    // Compares with the record, or writes it when asked to.
    void Check() const
    {
        const std::set<std::string>& content = ContentPictureNames();
        ASSERT_FALSE(content.empty()) << "no pictures read from the content's resources.xml";
        for (const std::string& picture : shown_)
            EXPECT_TRUE(picture == "(none)" || picture.rfind("test.", 0) == 0 || content.contains(picture))
                << record_ << " shows the picture \"" << picture
                << "\", which the demo's content lacks (a test's own pictures are named \"test.<name>\")";
        const std::filesystem::path path = std::filesystem::path(TESTS_SOURCE_DIR) / record_;
        std::filesystem::path fresh = path;
        fresh += ".new";
        const char* rewrite = std::getenv("REWRITE_DRAW_RECORDS");
        if (rewrite && std::string(rewrite) == "1") {
            std::filesystem::create_directories(path.parent_path());
            WriteLines(path);
            std::filesystem::remove(fresh);
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << "no record " << record_ << " (REWRITE_DRAW_RECORDS=1 makes it; read it before adding it)";
        std::vector<std::string> recorded;
        for (std::string line; std::getline(in, line);)
            recorded.push_back(line);
        if (recorded == lines_) {
            std::filesystem::remove(fresh);
            return;
        }
        WriteLines(fresh);
        ADD_FAILURE() << record_ << " (" << lines_.front() << ") differs " << Differences(recorded, lines_)
                      << "The new course is written beside it as " << fresh.filename().string()
                      << "; REWRITE_DRAW_RECORDS=1 makes it the record: read the change first.";
    }

private:
    using Draw = RecordingShaderManager::Draw;
    // Groups of this many members or more are summed up; smaller ones list each member.
    static constexpr std::size_t summedUpGroup = 9;
    struct Vertex {
        float x, y, z;
        std::uint32_t colour;
        float u, v;
    };
    struct Span {
        float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
        float uLeft = 1e30f, vTop = 1e30f, uRight = -1e30f, vBottom = -1e30f;
        double z = 0, a = 0, r = 0, g = 0, b = 0;
        int vertices = 0;
        void Add(const Vertex& vertex)
        {
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
            top = std::min(top, vertex.y);
            bottom = std::max(bottom, vertex.y);
            uLeft = std::min(uLeft, vertex.u);
            uRight = std::max(uRight, vertex.u);
            vTop = std::min(vTop, vertex.v);
            vBottom = std::max(vBottom, vertex.v);
            z += vertex.z;
            a += (vertex.colour >> 24) / 255.0;
            r += ((vertex.colour >> 16) & 255) / 255.0;
            g += ((vertex.colour >> 8) & 255) / 255.0;
            b += (vertex.colour & 255) / 255.0;
            ++vertices;
        }
        float CentreX() const { return (left + right) / 2; }
        float CentreY() const { return (top + bottom) / 2; }
        float Width() const { return right - left; }
        float Height() const { return bottom - top; }
        float CellCentreU() const { return (uLeft + uRight) / 2; }
        float CellCentreV() const { return (vTop + vBottom) / 2; }
        double MeanZ() const { return vertices ? z / vertices : 0; }
    };

    // The mean and spread (standard deviation) of a run's members' values.
    struct Spread {
        double sum = 0, sumOfSquares = 0;
        int count = 0;
        void Add(double value)
        {
            sum += value;
            sumOfSquares += value * value;
            ++count;
        }
        double Mean() const { return count ? sum / count : 0; }
        double Deviation() const { return std::sqrt(std::max(0.0, count ? sumOfSquares / count - Mean() * Mean() : 0)); }
    };

    // A frame's lines as written, with "same" resolved to the frame it repeats.
    struct WrittenFrame {
        std::string time;
        std::vector<std::string> lines;
    };

    std::string Time() const { return Fixed(clock_); }

    void WriteLines(const std::filesystem::path& path) const
    {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines_)
            out << line << '\n';
        EXPECT_TRUE(out.good()) << "could not write " << path;
    }

    // The lines cut into frames at their "@ <time>" lines (the lines before the first are
    // the frame "the start"), each "same" frame given the lines of the one it repeats.
    static std::vector<WrittenFrame> Frames(const std::vector<std::string>& lines)
    {
        std::vector<WrittenFrame> frames{{"the start", {}}};
        std::vector<std::string> drawn; // the last frame's draws, which "same" repeats
        for (const std::string& line : lines) {
            if (line.rfind("@ ", 0) != 0) {
                frames.back().lines.push_back(line);
                if (line.rfind("! ", 0) != 0)
                    drawn.push_back(line);
                continue;
            }
            const std::size_t end = line.find(' ', 2);
            const std::string remark = end == std::string::npos ? "" : line.substr(end);
            if (remark != " same")
                drawn = remark == " nothing" ? std::vector<std::string>{"(nothing)"} : std::vector<std::string>{};
            frames.push_back({line.substr(2, end - 2) + " s", remark.empty() ? std::vector<std::string>{} : drawn});
        }
        return frames;
    }

    // Every drawn time whose frame differs, with the first differing line of each; the
    // start (the lines before the first frame, where nothing is drawn) is named apart.
    static std::string Differences(const std::vector<std::string>& recorded, const std::vector<std::string>& now)
    {
        const std::vector<WrittenFrame> was = Frames(recorded), is = Frames(now);
        std::vector<std::string> details;
        const auto differs = [&](const std::string& time, const std::vector<std::string>& a,
                                 const std::vector<std::string>& b) {
            if (a == b)
                return false;
            std::size_t line = 0;
            while (line < a.size() && line < b.size() && a[line] == b[line])
                ++line;
            details.push_back("  at " + time + ", its line " + std::to_string(line + 1) + "\n    was: " +
                              (line < a.size() ? a[line] : "(the frame ends)") + "\n    now: " +
                              (line < b.size() ? b[line] : "(the frame ends)") + "\n");
            return true;
        };
        const bool start = differs(was.front().time, was.front().lines, is.front().lines);
        std::vector<std::string> drawnTimes, times;
        for (const std::vector<WrittenFrame>* frames : {&was, &is})
            for (auto frame = frames->begin() + 1; frame != frames->end(); ++frame)
                if (std::find(drawnTimes.begin(), drawnTimes.end(), frame->time) == drawnTimes.end())
                    drawnTimes.push_back(frame->time);
        const auto find = [](const std::vector<WrittenFrame>& frames, const std::string& time) {
            return std::find_if(frames.begin() + 1, frames.end(), [&](const WrittenFrame& f) { return f.time == time; });
        };
        const std::vector<std::string> none{"(no frame at this time)"};
        for (const std::string& time : drawnTimes) {
            const auto before = find(was, time), after = find(is, time);
            if (differs(time, before == was.end() ? none : before->lines, after == is.end() ? none : after->lines))
                times.push_back(time);
        }
        std::string text = start ? "at the start" : "";
        if (!times.empty()) {
            text += std::string(start ? " and " : "") + "at " + std::to_string(times.size()) + " of " +
                    std::to_string(drawnTimes.size()) + " times:";
            for (const std::string& time : times)
                text += " " + time + (&time == &times.back() ? "" : ",");
        }
        text += "\n";
        const std::size_t shown = std::min<std::size_t>(details.size(), 12);
        for (std::size_t i = 0; i < shown; ++i)
            text += details[i];
        if (details.size() > shown)
            text += "  (and " + std::to_string(details.size() - shown) + " more times: see the new course)\n";
        return text;
    }

    // The names of the pictures the demo's content lists (its textures and images).
    static const std::set<std::string>& ContentPictureNames()
    {
        static const std::set<std::string> names = [] {
            std::set<std::string> pictures;
            for (const ContentListing& listing : ContentListings())
                if (listing.type == "texture" || listing.type == "image")
                    pictures.insert(listing.name);
            return pictures;
        }();
        return names;
    }

    static std::string Fixed(double value, int places = 2)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", places, std::abs(value) < 0.5 * std::pow(10.0, -places) ? 0.0 : value);
        return text;
    }
    static std::string Pixel(float value) { return std::to_string(static_cast<long>(std::lround(value))); }

    // "1" for the identity, six numbers for a flat transform (turn and scale, then the
    // move), else all sixteen by rows.
    static std::string Matrix(const Matrix4& m)
    {
        static const Matrix4 identity;
        if (std::memcmp(&m, &identity, sizeof m) == 0)
            return "1";
        const auto number = [](float value) {
            char text[24];
            std::snprintf(text, sizeof text, "%.4g", std::abs(value) < 1e-6f ? 0.0f : value);
            return std::string(text);
        };
        if (m.m13 == 0 && m.m14 == 0 && m.m23 == 0 && m.m24 == 0 && m.m31 == 0 && m.m32 == 0 && m.m33 == 1 &&
            m.m34 == 0 && m.m43 == 0 && m.m44 == 1)
            return "[" + number(m.m11) + " " + number(m.m12) + " " + number(m.m21) + " " + number(m.m22) + " " +
                   number(m.m41) + " " + number(m.m42) + "]";
        const float* values = &m.m11;
        std::string text = "[";
        for (int i = 0; i < 16; ++i)
            text += (i ? (i % 4 ? " " : " | ") : "") + number(values[i]);
        return text + "]";
    }

    static std::string Colour(const Span& span)
    {
        const double n = span.vertices ? span.vertices : 1;
        return "c" + Fixed(span.r / n) + "," + Fixed(span.g / n) + "," + Fixed(span.b / n) + " a" + Fixed(span.a / n);
    }

    // A depth to three figures and at most two places, written without an exponent.
    static std::string ThreeFigures(double value)
    {
        if (std::abs(value) < 0.005)
            return "0";
        const int magnitude = static_cast<int>(std::floor(std::log10(std::abs(value))));
        const double unit = std::pow(10.0, std::max(magnitude - 2, -2));
        return Fixed(std::round(value / unit) * unit, std::clamp(2 - magnitude, 0, 2));
    }

    // The mean depth, where it is not 0.
    static std::string Depth(const Span& span)
    {
        const std::string z = ThreeFigures(span.MeanZ());
        return z == "0" ? "" : " z" + z;
    }

    // A texture coordinate in texels of the picture (to three places where it has no size).
    static std::string Texel(float coordinate, std::int32_t size)
    {
        return size > 0 ? Pixel(coordinate * static_cast<float>(size)) : Fixed(coordinate, 3);
    }

    static std::string Picture(const Draw& draw)
    {
        if (!draw.texture)
            return "(none)";
        const char* name = draw.texture->GetName();
        return name && *name ? name : "(unnamed)";
    }

    Span SpanOf(const Draw& draw) const
    {
        Span span;
        for (std::int32_t i = 0; i < draw.primitiveCount + 2; ++i)
            span.Add(shader_.VertexAt<Vertex>(draw.key, draw.firstVertex + i));
        return span;
    }

    static bool SameView(const Draw& a, const Draw& b)
    {
        return std::memcmp(&a.view, &b.view, sizeof a.view) == 0 &&
               std::memcmp(&a.projection, &b.projection, sizeof a.projection) == 0 &&
               std::memcmp(&a.screen, &b.screen, sizeof a.screen) == 0;
    }
    // Quads, or strips of one length, of one picture in one view; their blends may differ
    // (sprites drawn in two passes).
    static bool OneGroup(const Draw& a, const Draw& b)
    {
        return a.primitiveCount == b.primitiveCount && a.texture == b.texture && SameView(a, b);
    }

    std::string DrawLine(const Draw& draw, const std::string& indent = "  ") const
    {
        const Span span = SpanOf(draw);
        std::string line = indent + Picture(draw);
        if (draw.primitiveCount != 2)
            line += " strip" + std::to_string(draw.primitiveCount);
        line += " " + Pixel(span.left) + "," + Pixel(span.top) + " " + Pixel(span.right) + "," + Pixel(span.bottom);
        if (draw.texture) {
            const std::int32_t width = draw.texture->GetWidth(), height = draw.texture->GetHeight();
            line += " cell " + Texel(span.uLeft, width) + "," + Texel(span.vTop, height) + " " +
                    Texel(span.uRight, width) + "," + Texel(span.vBottom, height);
        }
        return line + Depth(span) + " " + Colour(span) + " b" + std::to_string(draw.state);
    }

    // The members' depth order where their depths differ: " back-to-front" (the depth
    // falls), " front-to-back" or " unsorted".
    std::string DepthOrder(const std::vector<const Draw*>& members) const
    {
        bool falls = true, rises = true;
        double zBefore = members.empty() ? 0 : SpanOf(*members.front()).MeanZ();
        for (std::size_t i = 1; i < members.size(); ++i) {
            const double zAfter = SpanOf(*members[i]).MeanZ();
            falls = falls && zAfter <= zBefore;
            rises = rises && zAfter >= zBefore;
            zBefore = zAfter;
        }
        if (falls && rises)
            return "";
        return falls ? " back-to-front" : rises ? " front-to-back" : " unsorted";
    }

    // A group of draws of one picture: each member's own line when it has few, else the
    // group summed up in one.
    void WriteGroup(const std::vector<const Draw*>& members, const std::string& indent,
                    std::vector<std::string>& frame) const
    {
        if (members.size() < summedUpGroup) {
            for (const Draw* member : members)
                frame.push_back(DrawLine(*member, indent));
            return;
        }
        frame.push_back(GroupLine(members, indent));
    }

    std::string GroupLine(const std::vector<const Draw*>& members, const std::string& indent) const
    {
        Span all;
        Spread centreX, centreY, width, height, cellU, cellV;
        std::vector<std::int32_t> blends;
        for (const Draw* member : members) {
            const Span one = SpanOf(*member);
            centreX.Add(one.CentreX());
            centreY.Add(one.CentreY());
            width.Add(one.Width());
            height.Add(one.Height());
            cellU.Add(one.CellCentreU());
            cellV.Add(one.CellCentreV());
            for (std::int32_t v = 0; v < member->primitiveCount + 2; ++v)
                all.Add(shader_.VertexAt<Vertex>(member->key, member->firstVertex + v));
            if (std::find(blends.begin(), blends.end(), member->state) == blends.end())
                blends.push_back(member->state);
        }
        const auto pair = [](const Spread& x, const Spread& y) {
            return Pixel(float(x.Mean())) + "," + Pixel(float(y.Mean())) + " spread " + Pixel(float(x.Deviation())) +
                   "," + Pixel(float(y.Deviation()));
        };
        const ITexture* picture = members.front()->texture;
        std::string line = indent + Picture(*members.front()) + " x" + std::to_string(members.size());
        if (members.front()->primitiveCount != 2)
            line += " strip" + std::to_string(members.front()->primitiveCount);
        line += " centre " + pair(centreX, centreY) + " size " + pair(width, height);
        if (picture) {
            const std::int32_t w = picture->GetWidth(), h = picture->GetHeight();
            line += " cells " + Texel(float(cellU.Mean()), w) + "," + Texel(float(cellV.Mean()), h) + " spread " +
                    Texel(float(cellU.Deviation()), w) + "," + Texel(float(cellV.Deviation()), h);
        }
        line += Depth(all) + DepthOrder(members) + " " + Colour(all);
        for (std::size_t i = 0; i < blends.size(); ++i)
            line += (i ? "+" : " b") + std::to_string(blends[i]);
        return line;
    }

    // Where a run of one-quad draws in one view ends that interleaves a few pictures (an
    // emitter of several groups sorted by depth): eight draws or more, two pictures or
    // more, at most a third as many pictures as draws; first when there is none.
    static std::size_t MixedRunEnd(const std::vector<Draw>& draws, std::size_t first)
    {
        std::vector<const ITexture*> pictures;
        std::size_t end = first;
        for (; end < draws.size() && draws[end].primitiveCount == 2 && SameView(draws[first], draws[end]); ++end)
            if (std::find(pictures.begin(), pictures.end(), draws[end].texture) == pictures.end())
                pictures.push_back(draws[end].texture);
        const std::size_t count = end - first;
        return count >= 8 && pictures.size() >= 2 && pictures.size() * 3 <= count ? end : first;
    }

    // Such a run: its count and depth order, then each picture's draws as a group, in the
    // order the pictures first come.
    void WriteMixedRun(const std::vector<Draw>& draws, std::size_t first, std::size_t end,
                       std::vector<std::string>& frame) const
    {
        std::vector<const Draw*> all;
        for (std::size_t i = first; i < end; ++i)
            all.push_back(&draws[i]);
        frame.push_back("  mixed x" + std::to_string(end - first) + DepthOrder(all));
        std::vector<const ITexture*> pictures;
        for (const Draw* draw : all)
            if (std::find(pictures.begin(), pictures.end(), draw->texture) == pictures.end())
                pictures.push_back(draw->texture);
        for (const ITexture* picture : pictures) {
            std::vector<const Draw*> members;
            for (const Draw* draw : all)
                if (draw->texture == picture)
                    members.push_back(draw);
            WriteGroup(members, "    ", frame);
        }
    }

    void Write(const std::vector<Draw>& draws)
    {
        for (const Draw& draw : draws)
            shown_.insert(Picture(draw));
        std::vector<std::string> frame; // with every view line, the first one too
        std::string view;
        for (std::size_t i = 0; i < draws.size();) {
            const std::string drawView = "  view " + Matrix(draws[i].view) + " proj " + Matrix(draws[i].projection) +
                                         " screen " + Matrix(draws[i].screen);
            if (drawView != view)
                frame.push_back(drawView);
            view = drawView;
            const std::size_t mixedEnd = MixedRunEnd(draws, i);
            if (mixedEnd > i) {
                WriteMixedRun(draws, i, mixedEnd, frame);
                i = mixedEnd;
                continue;
            }
            std::size_t end = i + 1;
            while (end < draws.size() && OneGroup(draws[i], draws[end]))
                ++end;
            if (end - i >= summedUpGroup) {
                std::vector<const Draw*> members;
                for (std::size_t member = i; member < end; ++member)
                    members.push_back(&draws[member]);
                frame.push_back(GroupLine(members, "  "));
                i = end;
            } else {
                frame.push_back(DrawLine(draws[i]));
                ++i;
            }
        }
        if (anyFrame_ && frame == lastFrame_) {
            lines_.push_back("@ " + Time() + " same");
            return;
        }
        lines_.push_back("@ " + Time() + (frame.empty() ? " nothing" : ""));
        // The frame's first view line is left out where it is the view the last one ended in.
        const bool viewGoesOn = !frame.empty() && frame.front() == lastView_;
        lines_.insert(lines_.end(), frame.begin() + (viewGoesOn ? 1 : 0), frame.end());
        lastFrame_ = frame;
        anyFrame_ = true;
        if (!view.empty())
            lastView_ = view;
    }

    const RecordingShaderManager& shader_;
    std::string record_;
    float step_;
    double clock_ = 0;
    double nextSample_ = 0;
    std::vector<std::string> lines_;
    std::vector<std::string> lastFrame_; // with every view line
    bool anyFrame_ = false; // written
    std::string lastView_; // of the last draw written
    std::set<std::string> shown_; // the pictures of the frames written
};
