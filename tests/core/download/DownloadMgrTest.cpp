// Downloads through the manager against a loopback file server: progress, unpacking, pictures,
// resuming, the queue, and the answers of servers that misbehave.
#include "DownloadTestSupport.h"

using namespace download_test;
using testnet::Mode;
using testnet::Request;
using testnet::Response;

namespace {

using DownloadMgrTest = DownloadFixture;

TEST_F(DownloadMgrTest, AnArchiveIsUnpackedIntoTheStorageFolderWithProgressAndThenDeleted) {
    const std::string zip = makeZip(machineItems());
    server.serveBytes("/zip/africa.zip", zip);
    // About 180000 bytes of the archive are noise that compression cannot shorten, so pieces of
    // 16384 bytes make some eleven steps, enough for several progress reports to get out before
    // the end.
    Mode slow;
    slow.trickleBytes = 16384;
    slow.tricklePause = std::chrono::milliseconds(3);
    server.setMode("/zip/africa.zip", slow);
    const std::string url = server.url("/zip/africa.zip");

    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));

    // Comparing the whole list also rules out a second final notification or a failure beside the
    // success.
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FINISHED " + url});
    const std::vector<float> progress = recorder.progress(url);
    ASSERT_GE(progress.size(), 3u) << "a trickled download reports its way up";
    // Reports must rise by at least 0.1 each. The 1e-4 absorbs float rounding: near 100
    // neighbouring floats lie about 0.000008 apart, so a true step of 0.1 can come out slightly
    // smaller.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i] - progress[i - 1], 0.1f - 1e-4f);
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_LE(progress.back(), 100.0f);

    EXPECT_EQ(readFile(storage() + "africa/3"), "3");
    EXPECT_EQ(readFile(storage() + "africa/ui/reels.plist"), std::string(40000, 'r') + "end");
    // noise() is deterministic, so the same size and seed give back the bytes that machineItems()
    // packed.
    EXPECT_EQ(readFile(storage() + "africa/ui/bg.png"), noise(120000, 7));
    EXPECT_EQ(readFile(storage() + "africa/sound/win.mp3"), noise(60000, 8));
    EXPECT_FALSE(fs::exists(storage() + "africa.zip"));
    // The path of the archive stays recorded although the archive itself is gone by now.
    EXPECT_EQ(dc()->filefullPath, storage() + "africa.zip");
    EXPECT_EQ(mgr()->currentTask(), nullptr);
    EXPECT_TRUE(h.log().contains("onDownloadSuccess -> " + url));
    EXPECT_TRUE(h.log().contains("start uncompressing"));
    EXPECT_TRUE(h.log().contains("end uncompressing"));
}

TEST_F(DownloadMgrTest, APictureStaysWhereItWasDownloaded) {
    const std::string picture = noise(30000, 3);
    server.serveBytes("/ads/ad_coins.png", picture);
    const std::string url = server.url("/ads/ad_coins.png?v=2#top");  // the name drops the query
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FINISHED " + url});
    EXPECT_EQ(readFile(storage() + "ad_coins.png"), picture);
    // Only an archive leaves its path here; a finished picture keeps the field empty.
    EXPECT_EQ(dc()->filefullPath, "");
}

TEST_F(DownloadMgrTest, AStoppedDownloadResumesFromThePartialFileWithARangeRequest) {
    const std::string picture = noise(400000, 11);
    server.serveBytes("/big.png", picture);
    // 400000 bytes in pieces of 8192 make 49 steps, so a stop after the third progress report
    // lands well inside the file.
    Mode slow;
    slow.trickleBytes = 8192;
    slow.tricklePause = std::chrono::milliseconds(5);
    server.setMode("/big.png", slow);
    const std::string url = server.url("/big.png");

    mgr()->download(url);
    ASSERT_TRUE(runUntil([&] { return recorder.progress(url).size() >= 3; }));
    mgr()->stop(url);
    // The worker may still be ending its slice after stop(). The size must be read once it is
    // done, or the file could grow past the value that the range check below relies on.
    ASSERT_TRUE(h.settle(10));
    const auto partial = fs::file_size(storage() + "big.png");
    ASSERT_GT(partial, 0u);
    ASSERT_LT(partial, picture.size());
    const size_t posts = recorder.posts.size();
    h.frames(3);
    EXPECT_EQ(recorder.posts.size(), posts) << "a stopped download reports nothing further";
    EXPECT_EQ(recorder.finals().size(), 0u);

    // With the old requests cleared, a matching range can only come from the second download. The
    // recorder needs no clearing, because the stopped download posted no final notification.
    server.resetModes();
    server.clearRequests();
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FINISHED " + url});
    EXPECT_EQ(readFile(storage() + "big.png"), picture);
    bool resumed = false;
    for (const Request& r : server.requests()) {
        // The range is open-ended and starts at the size on disk: with 24576 bytes kept, the
        // header would read "bytes=24576-".
        if (r.method == "GET") resumed = resumed || r.range == "bytes=" + std::to_string(partial) + "-";
    }
    EXPECT_TRUE(resumed) << "the second download asks for the rest only";
}

TEST_F(DownloadMgrTest, APartialFileLeftByACrashIsResumedAndACompleteOneIsNotFetchedAgain) {
    const std::string picture = noise(100000, 5);
    server.serveBytes("/p.png", picture);
    // The partial file has to be a true prefix of the picture, since the 75000 bytes fetched later
    // are joined to it and the result is compared as a whole.
    writeFile(storage() + "p.png", picture.substr(0, 25000));
    const std::string url = server.url("/p.png");
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    EXPECT_EQ(readFile(storage() + "p.png"), picture);
    // An assertion that ends the test, because the next lines index the two requests: the length
    // query and a single transfer.
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[0].method, "HEAD");
    EXPECT_EQ(server.requests()[1].range, "bytes=25000-");

    // Complete on disk: finished after the length query alone.
    server.clearRequests();
    // runUntilFinished() looks through all recorded posts for the address. If the first result
    // stayed in the list, the wait would return at once without the second download having run.
    recorder.posts.clear();
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FINISHED " + url});
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].method, "HEAD");
}

TEST_F(DownloadMgrTest, AddressesQueueOneAfterTheOtherAndTheRunningOneIsNotStartedTwice) {
    server.serveBytes("/a.png", noise(5000, 1));
    server.serveBytes("/b.png", noise(6000, 2));
    server.serveBytes("/c.png", noise(7000, 3));
    // Holding back the answer for the first address keeps it the current task, so the queue can be
    // inspected without racing against the transfers.
    Mode held;
    held.hold = true;
    server.setMode("/a.png", held);
    const std::string a = server.url("/a.png"), b = server.url("/b.png"), c = server.url("/c.png");

    mgr()->download(a);
    mgr()->download(b);
    mgr()->download(a);  // running: ignored
    mgr()->download(c);
    mgr()->download(b);  // queued: queued again
    ASSERT_NE(mgr()->currentTask(), nullptr);
    EXPECT_EQ(mgr()->currentTask()->getUrl(), a);
    // The queue lists waiting addresses only; the running one is held apart as the current task.
    EXPECT_EQ(std::vector<std::string>(mgr()->queue().begin(), mgr()->queue().end()),
              (std::vector<std::string>{b, c, b}));

    // Stopping a queued address takes its first entry out and leaves the running one alone.
    mgr()->stop(b);
    EXPECT_EQ(mgr()->currentTask()->getUrl(), a);
    EXPECT_EQ(std::vector<std::string>(mgr()->queue().begin(), mgr()->queue().end()),
              (std::vector<std::string>{c, b}));

    // Makes sure the first request has reached the server before it is released.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // Later requests are answered at once; a request that came after a release would be held anew.
    server.resetModes();
    server.release();
    // Five calls end in three results: the repeated first address was ignored and one of the two
    // entries for the second was taken out by stop().
    ASSERT_TRUE(runUntil([&] { return recorder.finals().size() == 3; }));
    EXPECT_EQ(recorder.finals(), (std::vector<std::string>{"DOWNLOAD_FINISHED " + a, "DOWNLOAD_FINISHED " + c,
                                                           "DOWNLOAD_FINISHED " + b}));
    EXPECT_EQ(server.requestCount("/a.png"), 2u);  // one length query, one transfer
    // Each download also sends a HEAD for the length, so only the GETs are collected to show the
    // order of the transfers.
    std::vector<std::string> order;
    for (const Request& r : server.requests()) {
        if (r.method == "GET") order.push_back(r.path);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"/a.png", "/c.png", "/b.png"}));
}

TEST_F(DownloadMgrTest, WithoutALengthTheDownloadFailsAndNothingIsDeleted) {
    // The file is there before any download starts, so each failing case has something it could
    // wrongly delete or overwrite.
    writeFile(storage() + "keep.png", "old picture");
    struct Case {
        const char* what;
        std::function<void()> serve;
    };
    // The order of the cases matters, as they share one server: the second first clears the mode
    // set by the first, and the last stops the server for good.
    const Case cases[] = {
        {"no Content-Length",
         [&] {
             server.serveBytes("/keep.png", noise(1000, 4));
             Mode noLength;
             noLength.withoutLength = true;
             server.setMode("/keep.png", noLength);
         }},
        {"an error status",
         [&] {
             server.resetModes();
             Mode error;
             error.answer = Response::text("gone", 404);
             server.setMode("/keep.png", error);
         }},
        {"no server", [&] { server.stop(); }},
    };
    // Built while the server is still running, as the last case uses the same address after the
    // stop.
    const std::string url = server.url("/keep.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.posts.clear();
        c.serve();
        mgr()->download(url);
        ASSERT_TRUE(runUntilFinished(url));
        EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
        EXPECT_EQ(readFile(storage() + "keep.png"), "old picture");
        EXPECT_EQ(dc()->filefullPath, "");
    }
    EXPECT_TRUE(h.log().contains("onDownloadFailed -> " + url));
}

TEST_F(DownloadMgrTest, ArchivesWithEntriesThatLeaveTheFolderFailWithoutWritingAnything) {
    // The names climb with "..", start at the root, use backslashes or name a drive.
    // "ok/../../evil.txt" enters a folder, steps back out to the storage folder and then leaves
    // it. "ok//evil.txt" would stay inside, but its empty path part is refused as well.
    const std::vector<std::string> evil = {"../evil.txt",       "/tmp/qh-evil.txt",     "..\\evil.txt",
                                           "ok/../../evil.txt", "ok\\..\\..\\evil.txt", "C:\\evil.txt",
                                           "ok//evil.txt"};
    int n = 0;
    for (const std::string& name : evil) {
        SCOPED_TRACE(name);
        recorder.posts.clear();
        const std::string path = "/evil" + std::to_string(++n) + ".zip";
        // The bad entry comes last, after two good ones, so an unpacker that checked names only as
        // it reached them would have written fine/a.txt before failing.
        server.serveBytes(path, makeZip({{"fine/", "", false}, {"fine/a.txt", "a"}, {name, "evil"}}));
        const std::string url = server.url(path);
        mgr()->download(url);
        ASSERT_TRUE(runUntilFinished(url));
        EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
        EXPECT_EQ(listTree(storage()), std::vector<std::string>{}) << "nothing unpacked, the archive deleted";
        // The listing covers the parent of the storage folder, where "../evil.txt" would land as a
        // second entry beside "storage/".
        EXPECT_EQ(listTree(outside()), std::vector<std::string>{"storage/"});
        // An absolute name would show up in neither listing, so its target is looked up directly.
        EXPECT_FALSE(fs::exists("/tmp/qh-evil.txt"));
    }
}

TEST_F(DownloadMgrTest, DamagedArchivesFailAndTakeBackWhatTheyUnpacked) {
    // Both files are stored uncompressed, so these bytes appear unchanged in the archive and can
    // be found by a plain search.
    const std::string good = noise(50000, 9);
    std::string badCrc =
        makeZip({{"m/", "", false}, {"m/first.bin", good, false}, {"m/second.bin", good, false}});
    // Flip one byte of the second (stored) entry's data: its CRC no longer matches.
    const size_t second = badCrc.find(good, badCrc.find(good) + good.size());
    ASSERT_NE(second, std::string::npos);
    // XOR with a nonzero value always changes the byte and keeps the archive's length, so the
    // sizes and offsets still fit. The first file stays intact and can be unpacked before the
    // error shows.
    badCrc[second + 100] = static_cast<char>(badCrc[second + 100] ^ 0x5a);
    const std::string whole = makeZip(machineItems());
    // A zip keeps its central directory at the end, so cutting the archive to two thirds loses the
    // list of entries as well as data.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a bad CRC", badCrc},
        {"a truncated archive", whole.substr(0, whole.size() * 2 / 3)},
        {"not an archive at all", std::string(5000, 'x')},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.posts.clear();
        const std::string path = "/broken" + std::to_string(++n) + ".zip";
        server.serveBytes(path, c.bytes);
        const std::string url = server.url(path);
        mgr()->download(url);
        ASSERT_TRUE(runUntilFinished(url));
        EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
        EXPECT_EQ(listTree(storage()), std::vector<std::string>{});
        // The path is recorded even though unpacking failed. substr(1) drops the leading slash:
        // "/broken1.zip" becomes "broken1.zip" in the storage folder.
        EXPECT_EQ(dc()->filefullPath, storage() + path.substr(1));
    }
}

TEST_F(DownloadMgrTest, AServerThatIgnoresTheResumeOffsetIsFetchedAgainFromTheStartOnce) {
    const std::string picture = noise(80000, 12);
    server.serveBytes("/r.png", picture);
    Mode ignore;
    ignore.ignoreRange = true;
    server.setMode("/r.png", ignore);
    writeFile(storage() + "r.png", picture.substr(0, 20000));
    const std::string url = server.url("/r.png");
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FINISHED " + url});
    EXPECT_EQ(readFile(storage() + "r.png"), picture);
    std::vector<std::string> ranges;
    for (const Request& r : server.requests()) {
        if (r.method == "GET") ranges.push_back(r.range);
    }
    // The empty string is a request without a range. Exactly two transfers are allowed: the resume
    // from 20000 that the server ignored, then one full fetch.
    EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=20000-", ""}));

    // A partial file longer than the remote one is discarded the same way.
    server.resetModes();
    server.clearRequests();
    recorder.posts.clear();
    // The file now has 80008 bytes against 80000 on the server; the last comparison fails if the
    // eight extra ones survive.
    writeFile(storage() + "r.png", picture + "trailing");
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FINISHED " + url});
    EXPECT_EQ(readFile(storage() + "r.png"), picture);
}

TEST_F(DownloadMgrTest, AServerThatNeverDeliversFailsAfterTheRetryLimitAndKeepsThePartialFile) {
    const std::string picture = noise(10000, 13);
    // The length query succeeds; every transfer is refused.
    server.on("GET", "/never.png", [&](const Request& r) {
        if (r.method == "HEAD") return Response::text(picture);
        return Response::text("busy", 503);
    });
    writeFile(storage() + "never.png", picture.substr(0, 100));
    const std::string url = server.url("/never.png");
    mgr()->download(url);
    // Twice the usual bound, as the refused attempts and the delays between them all have to fit
    // in.
    ASSERT_TRUE(runUntilFinished(url, 20));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
    size_t transfers = 0;
    for (const Request& r : server.requests()) transfers += r.method == "GET" ? 1 : 0;
    // A default policy gives the right limit here, because the fixture shortens only the delays.
    // Each refused GET counts as one slice without progress.
    EXPECT_EQ(transfers, static_cast<size_t>(CurlDown::RetryPolicy().maxSlicesWithoutProgress));
    // The body of the error answer must not end up in the file: appending "busy" would make it 104
    // bytes.
    EXPECT_EQ(readFile(storage() + "never.png"), picture.substr(0, 100));
    EXPECT_EQ(dc()->filefullPath, "");
}

TEST_F(DownloadMgrTest, AFileThatCannotBeWrittenFailsAtOnce) {
    server.serveBytes("/blocked.png", noise(1000, 14));
    // A folder of that name makes opening the file for writing fail whatever the permissions of
    // the user running the tests.
    fs::create_directories(storage() + "blocked.png");  // a folder where the file should go
    const std::string url = server.url("/blocked.png");
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
    EXPECT_EQ(server.requestCount("/blocked.png"), 1u) << "only the length query, no retries";
}

TEST_F(DownloadMgrTest, AnAddressWithoutAUsableFileNameFails) {
    // The server does answer this folder address, so the failure comes from the file name and not
    // from an error status.
    server.on("GET", "/files/", [](const Request&) { return Response::text("x"); });
    // The last two addresses have a slash only in the query or the fragment after the folder.
    // Taking the text behind the last slash of the whole address would wrongly yield "x.png".
    for (const std::string path : {"/files/", "/files/?name=../x.png", "/files/#../x.png"}) {
        SCOPED_TRACE(path);
        recorder.posts.clear();
        const std::string url = server.url(path);
        mgr()->download(url);
        ASSERT_TRUE(runUntilFinished(url));
        EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
    }
    EXPECT_EQ(listTree(outside()), std::vector<std::string>{"storage/"});
    EXPECT_TRUE(h.log().contains("the address does not end in a usable file name"));
}

TEST_F(DownloadMgrTest, DownloadsOverVerifiedTls) {
    testnet::LoopbackServer secure(testnet::Scheme::Https);
    secure.serveBytes("/s.png", noise(20000, 15));
    const std::string url = secure.url("/s.png");
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FINISHED " + url});

    // A server the CA bundle does not vouch for is refused.
    HttpSettings::setCaBundlePath(testnet::otherCaFile());
    // The copy from the first download has to go, or the check that nothing was written would find
    // it.
    fs::remove(storage() + "s.png");
    recorder.posts.clear();
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    EXPECT_EQ(recorder.finals(), std::vector<std::string>{"DOWNLOAD_FAILED " + url});
    EXPECT_FALSE(fs::exists(storage() + "s.png"));
}

TEST_F(DownloadMgrTest, ObserversMayStartAndStopDownloadsWhileTheyAreTold) {
    server.serveBytes("/one.png", noise(3000, 16));
    server.serveBytes("/two.png", noise(3000, 17));
    const std::string one = server.url("/one.png"), two = server.url("/two.png");
    // The recorder calls this from inside the notification, so stop() and download() run while the
    // manager is still reporting the first result.
    recorder.onPost = [&](const Posted& p) {
        if (p.name == "DOWNLOAD_FINISHED" && p.url == one) {
            mgr()->stop(one);  // already over: only lets go of it
            mgr()->download(two);
        }
    };
    mgr()->download(one);
    ASSERT_TRUE(runUntilFinished(two));
    EXPECT_EQ(recorder.finals(),
              (std::vector<std::string>{"DOWNLOAD_FINISHED " + one, "DOWNLOAD_FINISHED " + two}));
    // The callback refers to local variables, while the recorder belongs to the fixture and
    // outlives them. It is cleared so that a post during teardown cannot reach them.
    recorder.onPost = nullptr;
}

TEST_F(DownloadMgrTest, StoppingWhileTheWorkerRunsLeavesNoCallbackBehind) {
    // The worker and the main thread let go of a task in every order; nothing may reach a task the
    // manager dropped (ThreadSanitizer watches this one). Each start resumes the part the last one
    // left, so the file is large enough that no run of the loop, however slow its frames, brings it
    // all in: a download that ends before its stop rightly reports its end.
    const std::string picture = noise(8000000, 18);
    server.serveBytes("/race.png", picture);
    Mode slow;
    slow.trickleBytes = 4096;
    slow.tricklePause = std::chrono::milliseconds(1);
    server.setMode("/race.png", slow);
    const std::string url = server.url("/race.png");
    for (int i = 0; i < 6; ++i) {
        mgr()->download(url);
        // Each round waits a little longer, from no frame and no sleep in the first to five frames
        // and 15 ms in the last, so the stop meets the worker at different stages.
        for (int f = 0; f < i; ++f) h.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(i * 3));
        mgr()->stopAll();
    }
    // Once the workers have ended, two more frames give any callback still waiting the chance to
    // run before the results are counted.
    ASSERT_TRUE(h.settle(10));
    h.frames(2);
    EXPECT_EQ(recorder.finals().size(), 0u);
    server.resetModes();
    mgr()->download(url);
    ASSERT_TRUE(runUntilFinished(url));
    // The file was built up over the stopped rounds and this last resume, so a byte lost, doubled
    // or misplaced at any of the joins would show here.
    EXPECT_EQ(readFile(storage() + "race.png"), picture);
}

}  // namespace
