/*
 * Runs whole load jobs through ResourceLoader::Load and checks the callback's reports, the calls
 * the makers received and what Find returns afterwards. For an entry of the script, the type picks
 * a registered maker, the path is looked up in the archive and the media folder, and the maker
 * turns the stream into a resource. Load with false returns once the job has ended; with true the
 * job runs on in the background, so FinalizeLoading must come before its results are read.
 */
#include "Strevan/Resources/loadjob.h"

#include "Strevan/Common/exception.h"
#include "loaderfixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

// Gives these tests their own suite name; a fresh fixture per test means that loader, canvas
// counts and recorded calls start anew.
class LoadResourceMainTest : public LoaderTest {};

TEST_F(LoadResourceMainTest, EmptyRootReportsOnlyCompletion)
{
    loader.Load(u"<Resources>\n</Resources>\n", false, &callback);
    EXPECT_EQ(callback.Lines(), Lines({"progress 100 Loading complete"}));
}

TEST_F(LoadResourceMainTest, EmptyScriptIsAnError)
{
    loader.Load(u"", false, &callback);
    EXPECT_EQ(callback.Lines(), Lines({"error LoadResourceMain : no script"}));
    EXPECT_EQ(canvas.beginLoadingCalls, 0); // the job ends before it tells the canvas
}

TEST_F(LoadResourceMainTest, ReportsProgressPerEntryAndLoadsOnlyWhatIsMissing)
{
    WriteMedia("a.bin", "A");
    WriteMedia("b.bin", "B");
    WriteMedia("c.bin", "C");
    // The script says A.bin for a.bin and RAW for raw, yet no warning or error is expected: letter
    // case must not matter in either.
    const char16_t* script = u"<Resources>"
                             u"<Resource type=\"raw\" name=\"a\" path=\"A.bin\"/>"
                             u"<Resource type=\"RAW\" name=\"b\" path=\"b.bin\"/>"
                             u"<Resource type=\"raw\" name=\"c\" path=\"c.bin\"/>"
                             u"</Resources>";
    // The percentage is the entry's index x 100 / 3, rounded down: 0, 33, 66. 100 comes only with
    // completion.
    const Lines reports = {"progress 0 Loading a", "progress 33 Loading b", "progress 66 Loading c",
                           "progress 100 Loading complete"};
    loader.Load(script, false, &callback);
    EXPECT_EQ(callback.Lines(), reports);
    EXPECT_EQ(canvas.beginLoadingCalls, 1);
    EXPECT_EQ(canvas.endLoadingCalls, 1);
    EXPECT_EQ(MadeNames(), Lines({"a", "b", "c"}));
    EXPECT_EQ(static_cast<FakeResource*>(loader.Find("b"))->bytes, "B");

    // A second recorder, so that the lines of the first run do not mix with these.
    RecordingCallback again;
    loader.Load(script, false, &again);
    EXPECT_EQ(again.Lines(), reports);
    // Still three calls in total: names already loaded are reported as progress but not made
    // again.
    EXPECT_EQ(MadeNames().size(), 3u);
}

TEST_F(LoadResourceMainTest, FaultyEntriesAreReportedAndPassedOver)
{
    WriteMedia("ok.bin", "ok");
    WriteMedia("unknown.bin", "?");
    // Lies one level above the media folder, exactly where ../outside.bin points. The file exists,
    // so the warning shows a refusal and not a mere absence.
    folder.Write("outside.bin", "outside");
    loader.Load(u"<Resources>"
                u"<Resource name=\"untyped\" path=\"ok.bin\"/>"
                u"<Resource type=\"mystery\" name=\"unknown\" path=\"unknown.bin\"/>"
                u"<Resource type=\"raw\" name=\"missing\" path=\"missing.bin\"/>"
                u"<Resource type=\"raw\" name=\"escape\" path=\"../outside.bin\"/>"
                u"<Resource type=\"raw\" name=\"ok\" path=\"ok.bin\"/>"
                u"</Resources>",
                false, &callback);
    // Five entries make steps of 20. The untyped one takes up index 0 but reports an error in
    // place of its progress line; the unknown type gets its progress line and nothing more.
    EXPECT_EQ(callback.Lines(), Lines({"error LoadResourceMain : null resource type", "progress 20 Loading unknown",
                                       "progress 40 Loading missing", "warning missing", "progress 60 Loading escape",
                                       "warning escape", "progress 80 Loading ok", "progress 100 Loading complete"}));
    const std::vector<FakeMaker::Call> calls = maker.Calls();
    // The calls are for missing, escape and ok. A file that cannot be opened still reaches its
    // maker, only without a stream.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].hadStream);
    EXPECT_FALSE(calls[1].hadStream); // refused, as if missing
    EXPECT_EQ(calls[2].bytes, "ok");
}

TEST_F(LoadResourceMainTest, ArchiveCopyWinsOverFolderCopy)
{
    // The archive name has a backslash and small letters, while the script asks for Images\A.bin;
    // both must lead to the same entry.
    BuildPack({{"images\\a.bin", "from pack"}});
    WriteMedia("images/a.bin", "from folder");
    WriteMedia("images/b.bin", "folder only");
    loader.Load(u"<R><Resource type=\"raw\" name=\"a\" path=\"Images\\A.bin\"/>"
                u"<Resource type=\"raw\" name=\"b\" path=\"images/b.bin\"/></R>",
                false, &callback);
    EXPECT_EQ(static_cast<FakeResource*>(loader.Find("a"))->bytes, "from pack");
    EXPECT_EQ(static_cast<FakeResource*>(loader.Find("b"))->bytes, "folder only");
}

TEST_F(LoadResourceMainTest, MissingArchiveWithCallbackIsReportedAndFolderServes)
{
    // Names an archive that was never built, so opening it fails.
    loader.SetPackFile("media.pack");
    WriteMedia("a.bin", "A");
    loader.Load(u"<R><Resource type=\"raw\" name=\"a\" path=\"a.bin\"/></R>", false, &callback);
    // The archive error comes before the first progress line and does not stop the job.
    EXPECT_EQ(callback.Lines(),
              Lines({"error " + PackPath(), "progress 0 Loading a", "progress 100 Loading complete"}));
    EXPECT_EQ(static_cast<FakeResource*>(loader.Find("a"))->bytes, "A");
}

TEST_F(LoadResourceMainTest, WaitedLoadWithoutCallbackThrowsInstallationMessageOnErrors)
{
    loader.SetPackFile("media.pack");
    WriteMedia("a.bin", "A");
    // Without a callback the list of errors goes to standard output, which is captured here to be
    // compared below.
    testing::internal::CaptureStdout();
    try {
        loader.Load(u"<R><Resource type=\"raw\" name=\"a\" path=\"a.bin\"/></R>", false, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.message), std::string(installationMessage) +
                                                  "\n\nAn error occurred loading the following:\n" + PackPath() +
                                                  "\n")
            << "the window names the missing archive";
        // Source name and line are compared as literals, so an exception that carries other values
        // fails the test.
        EXPECT_STREQ(error.sourceFile, "Source/Strevan/Resources/resourceloader");
        EXPECT_EQ(error.line, 721);
    }
    // The printed text is the list alone, without the installation message that precedes it in the
    // exception.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "An error occurred loading the following:\n" + PackPath() + "\n");
    EXPECT_NE(loader.Find("a"), nullptr); // loaded from the folder all the same
    // Throwing must not leave the ended job in the list.
    EXPECT_TRUE(loader.jobs.IsEmpty());

    // Warnings alone do not count.
    loader.SetPackFile("");
    // An exception here would fail the test, so the call itself is the check.
    loader.Load(u"<R><Resource type=\"raw\" name=\"missing\" path=\"missing.bin\"/></R>", false, nullptr);
}

TEST_F(LoadResourceMainTest, DuplicateNameEndsTheJobAndKeepsEarlierResources)
{
    FakeMaker duplicating;
    // The resource made for entry b comes out named a, which the loader already holds.
    duplicating.renameTo = "a";
    loader.RegisterMaker("dup", &duplicating);
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        WriteMedia(name, "x");
    testing::internal::CaptureStderr();
    loader.Load(u"<R><Resource type=\"raw\" name=\"a\" path=\"a.bin\"/>"
                u"<Resource type=\"dup\" name=\"b\" path=\"b.bin\"/>"
                u"<Resource type=\"raw\" name=\"c\" path=\"c.bin\"/></R>",
                false, &callback);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Resource Error > Duplicate resource name <a>"), std::string::npos) << shown;
    // The duplicate reaches standard error, not the callback. There is no completion line either,
    // because the job stops at b and never starts c.
    EXPECT_EQ(callback.Lines(), Lines({"progress 0 Loading a", "progress 33 Loading b"}));
    EXPECT_NE(loader.Find("a"), nullptr);
    EXPECT_EQ(loader.Find("b"), nullptr);
    EXPECT_EQ(loader.Find("c"), nullptr);
    EXPECT_EQ(duplicating.deletions, 1); // the refused resource is not leaked

    // The next job runs normally.
    loader.Load(u"<R><Resource type=\"raw\" name=\"c\" path=\"c.bin\"/></R>", false, nullptr);
    EXPECT_NE(loader.Find("c"), nullptr);
}

// Holds the first Make until released.
class GateMaker : public FakeMaker {
public:
    // Runs on the job's thread: announces its arrival, then blocks until Open. open_ stays true
    // afterwards, so later calls pass straight through.
    IResource* Make(XmlNode* element, IIOStream* stream) override
    {
        std::unique_lock hold(lock_);
        entered_ = true;
        changed_.notify_all();
        // The condition is checked before sleeping, so an Open that came earlier is not missed.
        changed_.wait(hold, [this] { return open_; });
        // Released first, so that the base class works without holding the gate's lock.
        hold.unlock();
        return FakeMaker::Make(element, stream);
    }
    void WaitUntilEntered()
    {
        std::unique_lock hold(lock_);
        changed_.wait(hold, [this] { return entered_; });
    }
    void Open()
    {
        std::lock_guard hold(lock_);
        open_ = true;
        // Both waits share one condition variable, so all waiters are woken and each checks its
        // own flag.
        changed_.notify_all();
    }

private:
    // Guards entered_ and open_, which the test's thread and the job's thread both use.
    std::mutex lock_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

TEST_F(LoadResourceMainTest, SecondJobWaitsForTheFirst)
{
    GateMaker gate;
    // The entry has no path and so no stream; the maker must still return a resource for Find to
    // return first later on.
    gate.nullForMissingFile = false;
    loader.RegisterMaker("gate", &gate);
    RecordingCallback second;
    loader.Load(u"<R><Resource type=\"gate\" name=\"first\"/></R>", true, &callback);
    // From here the first job is certainly inside Make, so the second is started behind a running
    // job.
    gate.WaitUntilEntered();
    loader.Load(u"<R><Resource type=\"raw\" name=\"second\"/></R>", true, &second);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // room for a wrongly running second job
    EXPECT_TRUE(second.Lines().empty());
    EXPECT_TRUE(maker.Calls().empty());
    // Must come before FinalizeLoading, which waits for the jobs: the first cannot end while its
    // maker is held.
    gate.Open();
    loader.FinalizeLoading();
    EXPECT_TRUE(loader.jobs.IsEmpty());
    EXPECT_NE(loader.Find("first"), nullptr);
    EXPECT_EQ(second.Lines(), Lines({"progress 0 Loading second", "warning second", "progress 100 Loading complete"}));
    // gate is a local and is destroyed before the fixture's loader, so its resource has to be
    // deleted now.
    loader.UnloadAll(); // while the gate still counts deletions
}

TEST_F(LoadResourceMainTest, EndedJobsAreReleasedByTheNextLoad)
{
    // Two background jobs without a callback; the second may be started while the first still runs
    // or after it has ended.
    loader.Load(u"<R/>", true, nullptr);
    loader.Load(u"<R/>", true, nullptr);
    loader.FinalizeLoading();
    EXPECT_TRUE(loader.jobs.IsEmpty());
    // A waited load after background ones must leave no job behind, its own included.
    loader.Load(u"<R/>", false, nullptr);
    EXPECT_TRUE(loader.jobs.IsEmpty());
}

} // namespace
