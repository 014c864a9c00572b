/*
 * Checks the resource loader's name registry and its search for resource files without touching a
 * disk. The registry tests hand fakes to a loader and watch a deletion counter and a captured
 * debug text, so ownership and reporting show from outside. The search tests put two logging
 * stream creators in place of the archive and the folder; both write to one log, so the order of
 * questions across them can be compared with the expected candidates.
 */
#include "Strevan/Resources/resourceloader.h"

#include "Port/w32/debugoutput.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Resources/iiostreamcreator.h"
#include "support/fakeresource.h"
#include "support/faketexture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(ResourceLoader, RegistersUnderExactNamesAndRefusesDuplicates)
{
    ResourceLoader loader;
    // Constructing a loader is enough to make it the current instance.
    EXPECT_EQ(ResourceLoader::Instance(), &loader);
    std::atomic<int> deletions{0};
    // Not deleted here: once AddResource has taken it, the resource belongs to the loader, whose
    // destructor deletes what is still registered.
    auto* first = new FakeResource("ui_Button", &deletions);
    loader.AddResource(first);
    EXPECT_EQ(loader.Find("ui_Button"), first);
    EXPECT_EQ(loader.FindByWideName(u"ui_Button"), first);
    EXPECT_EQ(loader.Find("ui_button"), nullptr);
    EXPECT_EQ(loader.FindByWideName(u"ui_Button2"), nullptr);

    // On the stack on purpose: the refusal has to come before the loader takes ownership, or its
    // destructor would delete a local object.
    FakeResource second("ui_Button");
    try {
        loader.AddResource(&second);
        // Reached when AddResource returns normally. Catching by hand, rather than with
        // EXPECT_THROW, leaves the exception's message to compare.
        ADD_FAILURE() << "a duplicate name was registered";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.message, "Resource Error > Duplicate resource name <ui_Button>");
    }
    EXPECT_EQ(loader.Find("ui_Button"), first);
    EXPECT_EQ(loader.resources.Count(), 1);
    EXPECT_EQ(deletions, 0);
}

TEST(ResourceLoader, MakersAreFoundByLowerCaseTypeAndReplaced)
{
    ResourceLoader loader;
    FakeMaker image;
    FakeMaker other;
    // The makers are locals declared after the loader and so die before it; the loader borrows
    // them and must not touch them in its destructor.
    loader.RegisterMaker("Image", &image);
    EXPECT_EQ(loader.FindMaker("image"), &image);
    EXPECT_EQ(loader.FindMaker("IMAGE"), &image);
    EXPECT_EQ(loader.FindMaker("sound"), nullptr);
    // A type that is already registered is overwritten, whereas AddResource throws on a name that
    // is taken.
    loader.RegisterMaker("IMAGE", &other);
    EXPECT_EQ(loader.FindMaker("Image"), &other);
}

// The listener receives nothing but the text, so what it gathers has to live outside the test.
std::vector<std::string> loaderDebugTexts;

void KeepLoaderDebugText(const char* text) { loaderDebugTexts.emplace_back(text); }

// A picture the content lacks is named once in the debug output however often it is asked
// for, and so is a name that holds something else; a picture that is there, or no name
// at all, says nothing.
TEST(ResourceLoader, FindPictureNamesEachMissOnce)
{
    ResourceLoader loader;
    auto* picture = new FakeTexture("nav.eyeblink", 128, 64);
    loader.AddResource(picture);
    loader.AddResource(new FakeResource("sfx.blink"));
    // The list outlives a single test, so it starts empty; the listener comes after the
    // AddResource calls so that just the lookups are recorded.
    loaderDebugTexts.clear();
    port::SetDebugTextListener(KeepLoaderDebugText);
    EXPECT_EQ(loader.FindPicture("nav.eyeblink"), picture);
    EXPECT_EQ(loader.FindPictureByWideName(u"nav.eyeblink"), picture);
    // Six questions for spider3, three narrow and three wide, leave one line: both spellings share
    // the memory of what was already reported.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loader.FindPicture("spider3"), nullptr);
        EXPECT_EQ(loader.FindPictureByWideName(u"spider3"), nullptr);
        EXPECT_EQ(loader.FindPicture("sfx.blink"), nullptr);
    }
    EXPECT_EQ(loader.FindPicture(""), nullptr);
    EXPECT_EQ(loader.FindPicture(nullptr), nullptr);
    // Taken away before the comparison so that later tests do not write into the list.
    port::SetDebugTextListener(nullptr);
    EXPECT_EQ(loaderDebugTexts, (std::vector<std::string>{"ResourceLoader::FindPicture > no picture \"spider3\"\n",
                                                          "ResourceLoader::FindPicture > \"sfx.blink\" is not a picture\n"}));
}

TEST(ResourceLoader, ReleaseDeletesOnlyWhatItHolds)
{
    ResourceLoader loader;
    std::atomic<int> deletions{0};
    auto* kept = new FakeResource("kept", &deletions);
    auto* released = new FakeResource("released", &deletions);
    loader.AddResource(kept);
    loader.AddResource(released);

    loader.Release(released);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(loader.Find("released"), nullptr);
    EXPECT_EQ(loader.Find("kept"), kept);

    FakeResource stranger("kept", &deletions); // same name, not the loader's
    // Release goes by the object's address and not by its name; matching the name would delete the
    // resource the loader holds as "kept".
    loader.Release(&stranger);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(loader.Find("kept"), kept);

    // The name is free again.
    loader.AddResource(new FakeResource("released", &deletions));
    EXPECT_NE(loader.Find("released"), nullptr);
}

TEST(ResourceLoader, InvalidateRestoreAndUnloadReachEveryResource)
{
    // Declared outside the block because the loader's destructor still counts a deletion when the
    // block ends.
    std::atomic<int> deletions{0};
    {
        ResourceLoader loader;
        std::vector<FakeResource*> made;
        for (const char* name : {"a", "b", "c"}) {
            made.push_back(new FakeResource(name, &deletions));
            loader.AddResource(made.back());
        }
        // Different numbers of calls, one and two, tell the two counters apart and show that one
        // call reaches a resource once.
        loader.InvalidateAll();
        loader.RestoreAll();
        loader.RestoreAll();
        for (FakeResource* resource : made) {
            EXPECT_EQ(resource->invalidated, 1);
            EXPECT_EQ(resource->restored, 2);
        }
        // The pointers in made dangle from here on, so their counters had to be read above.
        loader.UnloadAll();
        EXPECT_EQ(deletions, 3);
        EXPECT_EQ(loader.Find("a"), nullptr);
        EXPECT_EQ(loader.resources.Count(), 0);

        loader.AddResource(new FakeResource("a", &deletions));
    }
    // The destructor unloads what is left.
    EXPECT_EQ(deletions, 4);
}

// A creator that logs every Exists question and holds the paths it is given.
class LoggingCreator : public IIOStreamCreator {
public:
    // The log is held by reference and shared with the other creator; it has to outlive both.
    LoggingCreator(const char* label, std::vector<std::string>& log) : label_(label), log_(log) {}

    std::set<std::string> existing;

    IIOStream* Open(const FilePath&, std::int32_t) override { return nullptr; }
    bool Close(IIOStream*) override { return false; }
    IIOStream* CreateNew(const FilePath&) override { return nullptr; }
    bool Delete(const FilePath&) override { return false; }
    bool Exists(const FilePath& path) const override
    {
        // A line is the label, a blank and the path, which the tests split again at the first
        // blank.
        log_.push_back(label_ + " " + path.path.data);
        return existing.contains(path.path.data);
    }
    bool Rename(const FilePath&, const FilePath&) override { return false; }

private:
    std::string label_;
    std::vector<std::string>& log_;
};

class OpenResourceStreamTest : public testing::Test {
protected:
    ResourceLoader loader;
    // Declared before the two creators, which bind to it while they are constructed.
    std::vector<std::string> log;
    LoggingCreator pack{"pack", log};
    LoggingCreator files{"files", log};

    OpenResourceStreamTest()
    {
        loader.SetBaseDirectory("media");
        loader.SetPackFile("media.pack");
    }

    // The creator chosen for path, and the path it rewrote.
    IIOStreamCreator* Resolve(const char* path, std::string& resolved)
    {
        // The loader rewrites the path in place when it finds something, so a fresh one is made
        // per call and read back afterwards.
        FilePath filePath(path);
        IIOStreamCreator* creator = loader.OpenResourceStream(&pack, &files, filePath);
        resolved = filePath.path.data;
        return creator;
    }
};

TEST_F(OpenResourceStreamTest, TriesPrefixedThenPlainPathInArchiveThenFolder)
{
    loader.SetPathPrefix("de");
    // Listed in the order they are asked for. Names arrive lower-cased with backslashes; folder
    // candidates also get the base directory and a slash in front.
    const std::vector<std::string> candidates = {
        "pack de\\images\\a.png",
        "files media/de\\images\\a.png",
        "pack images\\a.png",
        "files media/images\\a.png",
    };
    // One candidate exists per round; the extra round, with winner equal to the size, is the case
    // where none does.
    for (std::size_t winner = 0; winner <= candidates.size(); ++winner) {
        SCOPED_TRACE(winner);
        log.clear();
        pack.existing.clear();
        files.existing.clear();
        if (winner < candidates.size()) {
            const std::string& candidate = candidates[winner];
            const std::size_t blank = candidate.find(' ');
            (candidate.starts_with("pack") ? pack : files).existing.insert(candidate.substr(blank + 1));
        }

        std::string resolved;
        IIOStreamCreator* creator = Resolve("Images/A.png", resolved);
        if (winner == candidates.size()) {
            EXPECT_EQ(creator, nullptr);
            EXPECT_EQ(resolved, "Images\\A.png"); // unchanged, as the caller split it
            EXPECT_EQ(log, candidates);
        } else {
            const std::string& candidate = candidates[winner];
            EXPECT_EQ(creator, candidate.starts_with("pack") ? static_cast<IIOStreamCreator*>(&pack) : &files);
            EXPECT_EQ(resolved, candidate.substr(candidate.find(' ') + 1));
            // The search stops at the first hit: winner 1 leaves two lines, the prefixed path in
            // the archive and then in the folder.
            EXPECT_EQ(log, std::vector<std::string>(candidates.begin(), candidates.begin() + winner + 1));
        }
    }
}

TEST_F(OpenResourceStreamTest, FolderPathsFollowTheBaseDirectory)
{
    struct Case {
        const char* base;
        const char* path;
        const char* folderPath;
    };
    const Case cases[] = {
        {"", "Images/A.png", "images\\a.png"}, // no leading separator
        {"", "a.png", "a.png"},
        {"  media \t", "a.png", "media/a.png"}, // trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + std::string("|") + c.path);
        loader.SetBaseDirectory(c.base);
        // Replaces the previous round's path, which could otherwise answer for this one. The
        // archive is still asked but holds nothing.
        files.existing = {c.folderPath};
        std::string resolved;
        EXPECT_EQ(Resolve(c.path, resolved), &files);
        EXPECT_EQ(resolved, c.folderPath);
    }
}

TEST_F(OpenResourceStreamTest, ArchiveTakesPartOnlyWhenNamedAndGiven)
{
    pack.existing = {"a.png"};
    files.existing = {"media/a.png"};
    FilePath path("a.png");
    // Both creators have the file and the archive would come first, but a null archive is skipped.
    EXPECT_EQ(loader.OpenResourceStream(nullptr, &files, path), &files);

    // With no pack name the archive is not asked although it is passed in and has the file.
    loader.SetPackFile("");
    std::string resolved;
    EXPECT_EQ(Resolve("a.png", resolved), &files);
    for (const std::string& line : log)
        EXPECT_TRUE(line.starts_with("files")) << line;
}

TEST_F(OpenResourceStreamTest, RefusesPathsThatLeaveTheBaseFolder)
{
    struct Case {
        const char* prefix;
        const char* path;
    };
    // Steps upward, rooted paths and drive letters, first in the path itself and then in the
    // prefix.
    const Case cases[] = {
        {"", "../x.png"}, {"", "images/../../x.png"}, {"", "..\\x.png"}, {"", "/etc/x"},
        {"", "\\etc\\x"}, {"", "c:x"},            {"../..", "a.png"},  {"c:", "a.png"},
        {"/abs", "a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + std::string("|") + c.path);
        log.clear();
        loader.SetPathPrefix(c.prefix);
        // These are the names left if the offending part were merely cut off, so a loader that
        // repaired "../x.png" to "x.png" would be caught. A bad prefix also rules out the plain
        // a.png.
        pack.existing = {"a.png", "x.png"};
        files.existing = {"media/a.png", "media/x.png"};
        std::string resolved;
        EXPECT_EQ(Resolve(c.path, resolved), nullptr);
        EXPECT_TRUE(log.empty()); // not even asked
    }
}

} // namespace
