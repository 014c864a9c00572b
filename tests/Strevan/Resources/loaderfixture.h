#pragma once
// A loader over a media folder and archive in a temporary folder, with a fake maker
// for "raw" and a callback that records what a job reports.
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/iloadcallback.h"
#include "Strevan/Resources/resourceloader.h"
#include "packtool.h"
#include "support/fakecanvas.h"
#include "support/fakeresource.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// Every report as one line: "progress 33 Loading b", "error ...", "warning ...".
class RecordingCallback : public ILoadCallback {
public:
    void OnProgress(int percent, const char* message) override
    {
        Record("progress " + std::to_string(percent) + " " + message);
    }
    void OnError(const char* text) override { Record(std::string("error ") + text); }
    void OnWarning(const char* text) override { Record(std::string("warning ") + text); }

    std::vector<std::string> Lines() const
    {
        std::lock_guard hold(lock_);
        return lines_;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;

    void Record(std::string line)
    {
        std::lock_guard hold(lock_);
        lines_.push_back(std::move(line));
    }
};

class LoaderTest : public testing::Test {
protected:
    TempFolder folder;
    FakeCanvas canvas; // jobs tell the canvas when they begin and end
    FakeMaker maker;   // outlives the loader, which deletes the resources it made
    ResourceLoader loader;
    RecordingCallback callback;

    LoaderTest()
    {
        loader.RegisterMaker("raw", &maker);
        loader.SetBaseDirectory(MediaFolder().c_str());
        const ArchiveKey key = DeriveArchiveKey();
        loader.SetPackKey(key.data(), static_cast<std::int32_t>(key.size()));
    }

    std::string MediaFolder() const { return (folder / "media").string(); }
    // The archive lies in the media folder.
    std::string PackPath() const { return (folder / "media" / "media.pack").string(); }

    // A file of the media folder; name as the archive stores it ('/' between folders).
    void WriteMedia(const std::string& name, const std::string& bytes) const { folder.Write("media/" + name, bytes); }

    // Builds media.pack holding these entries (names with '\') and names it to the loader.
    void BuildPack(const std::map<std::string, std::string>& entries)
    {
        std::vector<PackSource> sources;
        int n = 0;
        for (const auto& [name, bytes] : entries) {
            const std::string source = "packsource/" + std::to_string(n++);
            folder.Write(source, bytes);
            sources.push_back({name, folder / source});
        }
        std::filesystem::create_directories(folder / "media");
        ASSERT_EQ(WritePack(PackPath(), sources, 6), "");
        loader.SetPackFile("media.pack");
    }

    std::vector<std::string> MadeNames() const
    {
        std::vector<std::string> names;
        for (const FakeMaker::Call& call : maker.Calls())
            names.push_back(call.name);
        return names;
    }
};
