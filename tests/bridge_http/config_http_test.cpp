// The configuration post over real HTTP on 127.0.0.1, through the game's own libcurl client: the
// reference server answering with rules, and servers that misbehave.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "bridge_fixture.h"
#include "config_server.h"
#include "glint/backends/headless_runner.h"
#include "glint/director.h"
#include "glint/http_client.h"
#include "glint/message_box.h"
#include "glint/user_default.h"
#include "heap_counter.h"

namespace {

// A time-out the tests can wait out: every failure below ends within it.
constexpr int kTimeoutMs = 400;

// A server of our own making for the answers the reference server never gives.
class MisbehavingServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // Binds on the calling thread, so the port is known and url() works as soon as the constructor
    // returns, then listens on a second thread. The wait for is_running() matters for the
    // destructor as well: a stop() that came before the listening loop had begun could miss it,
    // and join() would then hang.
    explicit MisbehavingServer(Handler handler) {
        server_.Post("/config", std::move(handler));
        // One request per connection: no worker is left sitting on an idle kept-alive connection
        // while the server is being stopped.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so several servers can live side by side in one test.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters. Handlers parked in waitForRelease() are let go first, because the
    // listening thread waits for its workers on the way out; stop() then ends the loop and join()
    // collects the thread before the members it uses are destroyed.
    ~MisbehavingServer() {
        release();
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    // Lets handlers that wait for the end of the test go.
    void release() {
        // The flag changes under the lock, so a waiter cannot miss the wake-up between testing it
        // and falling asleep. Calling this twice is harmless: a test may release early and the
        // destructor does it again.
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }
    void waitForRelease() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers a release that came before the wait, which returns at once, and
        // spurious wake-ups.
        wake_.wait(lock, [this] { return released_; });
    }
    // Polled from a handler's thread while the test thread may be setting the flag, hence the
    // lock.
    bool released() {
        std::lock_guard<std::mutex> lock(mutex_);
        return released_;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Goes from false to true once and is never reset; guarded by mutex_.
    bool released_ = false;
};

class ConfigHttpTest : public BridgeTest {
  protected:
    // The short time-outs are set after the base set-up and before any post. At 400 ms for
    // connecting and 400 ms for the transfer, a failing post ends long before the 10 s that
    // runUntilAnswered() allows.
    void SetUp() override {
        BridgeTest::SetUp();
        kx_setting_set(kKXSettingTimeoutMs, std::to_string(kTimeoutMs));
        kx_setting_set(kKXSettingConnectTimeoutMs, std::to_string(kTimeoutMs));
        rulesPath = (dir / "rules.txt").string();
    }
    void TearDown() override {
        // The client is shared by the whole process, so a transfer left over from a test that
        // stopped early is dropped here before it can answer into the next one.
        glint::HttpClient::shared().cancelAll();
        BridgeTest::TearDown();
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next post. Opening it truncates the file, so each call replaces the earlier rules.
    void writeRules(const std::string& text) { std::ofstream(rulesPath) << text; }
    // The reference server answering from rulesPath.
    std::unique_ptr<configserver::Server> startServer(bool halt = false) {
        configserver::Options options;
        options.rulesPath = rulesPath;
        options.halt = halt;
        options.quiet = true;
        auto server = std::make_unique<configserver::Server>(options);
        std::string error;
        // EXPECT and not ASSERT, because a gtest ASSERT can only return from a function that
        // returns void.
        EXPECT_TRUE(server->start(&error)) << error;
        return server;
    }
    // Posts the facts to url and runs frames until the answer was handled (or 10 s of real
    // time passed); returns whether it was.
    bool postAndWait(const std::string& url) {
        kx_setting_set(kKXSettingConfigUrl, url);
        kx_manager_send();
        return runUntilAnswered();
    }
    // Runs frames until the client has nothing pending. A failed transfer counts as handled too,
    // and with nothing posted at all the result is true at once, so callers must check the effect
    // of the answer and not just this result.
    bool runUntilAnswered() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (glint::HttpClient::shared().pendingCount() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runner.runFrame();
            // Frames here run faster than real time; the short sleep gives the network some of it
            // without spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // One key stands for the whole set, so a test relying on this must put server_ad in the rules
    // it serves.
    bool storeHoldsRules() { return glint::UserDefault::shared().contains("server_ad"); }

    std::string rulesPath;
    glint::HeadlessRunner runner;
};

TEST_F(ConfigHttpTest, TheFormCarriesExactlyTheFactsUrlEncoded) {
    host.strings["getAppID"] = "org.orvanta.burst";
    // Each special character breaks the form in its own way if left unencoded: & would start a new
    // field, + would arrive as a space and the literal %20 would be decoded to one. The two-byte
    // escapes around them are part of a three-byte UTF-8 character.
    host.strings["getAppTitle"] = "Orvanta Burst \xe4\xb8\xad & co=1+1 %20";
    host.strings["getLocaleDate"] = "2026/12/23";
    writeRules("server_ad=true\n");
    auto server = startServer();
    ASSERT_TRUE(postAndWait(server->url()));
    ASSERT_EQ(server->forms().size(), 1u);
    // A map hands out its keys sorted, so expectedFields() has to be in that order too. Comparing
    // the full lists catches an extra field as well as a missing one.
    const std::map<std::string, std::string> form = server->forms()[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : form) keys.push_back(key);
    EXPECT_EQ(keys, configserver::expectedFields());
    EXPECT_EQ(form.at("app_id"), "org.orvanta.burst");
    EXPECT_EQ(form.at("app_title"), "Orvanta Burst \xe4\xb8\xad & co=1+1 %20");
    EXPECT_EQ(form.at("os_localedate"), "2026/12/23");
    // No string was set for the model, and the call's own name is expected back in its place.
    EXPECT_EQ(form.at("device_model"), "getAndroidModelType");
    EXPECT_EQ(form.at("kx_major"), "2");
    EXPECT_EQ(form.at("kx_minor"), "168");
}

TEST_F(ConfigHttpTest, RulesAreAppliedStoredAndKeptAcrossARestart) {
    // The comment line and the unknown key must not disturb the rules around them, and 250 is
    // deliberately more than a hundred percent.
    writeRules(
        "# rules of the test\nserver_ad=false\nsec_between_ad=17\nv2_admob_percent=250\n"
        "some_future_rule=9\n");
    auto server = startServer();
    ASSERT_TRUE(postAndWait(server->url()));
    EXPECT_FALSE(kx_ad_config().serverAd);
    EXPECT_EQ(kx_ad_config().secBetweenAd, 17);

    glint::UserDefault::closeShared();  // the process ends: the store flushes
    // Drops the values held in memory, so the checks that follow can pass only on what was read
    // back from the store.
    __kx_ad_config_forget();
    EXPECT_FALSE(kx_ad_config().serverAd);
    EXPECT_EQ(kx_ad_config().secBetweenAd, 17);
    EXPECT_EQ(kx_ad_get_admob_percent(), 250);
    // rate_count was not among the rules, so it keeps the value it has without any.
    EXPECT_EQ(kx_ad_config().rateCount, 1);
}

TEST_F(ConfigHttpTest, TheRemoteStopEndsTheGameFiveToTenSecondsLater) {
    // The file turns ads off, yet the checks below expect them on and nothing stored: an answer
    // with the stop applies no rules.
    writeRules("server_ad=false\n");
    auto server = startServer(true);
    ASSERT_TRUE(postAndWait(server->url()));
    EXPECT_TRUE(kx_ad_config().serverAd);
    EXPECT_FALSE(storeHoldsRules());
    const uint64_t answered = runner.frame();
    // 660 frames are 11 s at 60 a second, one more than the longest delay allowed. The run has to
    // stop when the game ends: were all 660 counted, the result would be 11.0 and fail the upper
    // bound.
    runner.runFrames(11 * 60);
    ASSERT_TRUE(glint::Director::instance().hasEnded());
    const double seconds = double(runner.frame() - answered) / 60.0;
    EXPECT_GE(seconds, 5.0);
    // The extra 0.1 s is a slack of six frames.
    EXPECT_LE(seconds, 10.1);
}

TEST_F(ConfigHttpTest, EachAnswerWithPromotionsReplacesThem) {
    auto server = startServer();
    writeRules(
        "promote_infos_size=2\n"
        "promote_0_appid=a\npromote_0_yesbtn=Y\npromote_0_nobtn=N\npromote_0_title=A\n"
        "promote_0_text=T\npromote_0_url=https://a.example/\n"
        "promote_1_appid=b\npromote_1_yesbtn=Y\npromote_1_nobtn=N\npromote_1_title=B\n"
        "promote_1_text=T\npromote_1_url=https://b.example/\n");
    ASSERT_TRUE(postAndWait(server->url()));
    ASSERT_EQ(kx_ad_promotions().size(), 2u);
    // One promotion where there were two. Appending would give three, and overwriting by index
    // would leave the old second one, so size 1 with id c proves a full replacement.
    writeRules(
        "promote_infos_size=1\n"
        "promote_0_appid=c\npromote_0_yesbtn=Y\npromote_0_nobtn=N\npromote_0_title=C\n"
        "promote_0_text=T\npromote_0_url=https://c.example/\n");
    ASSERT_TRUE(postAndWait(server->url()));
    // ASSERT, since the next line indexes the first element.
    ASSERT_EQ(kx_ad_promotions().size(), 1u);
    EXPECT_EQ(kx_ad_promotions()[0].appId, "c");
}

TEST_F(ConfigHttpTest, FailedPostsChangeNothingAndTheGameRunsOn) {
    struct Case {
        const char* what;
        MisbehavingServer::Handler handler;  // null: nothing listens
    };
    // The rows match servers[] by index. The endless and the silent server have no handler here
    // because theirs need a pointer to their own server; they are built separately below.
    Case cases[] = {
        {"a malformed answer",
         [](const httplib::Request&, httplib::Response& response) {
             // The length is given because the text begins with a NUL, where a string built from
             // the bare pointer would already end.
             response.set_content(std::string("\x00\xff<html>=\n==\n\x01server_ad\x02=0", 25),
                                  "text/html");
         }},
        {"a server error",
         [](const httplib::Request&, httplib::Response& response) { response.status = 503; }},
        {"an answer that never ends", nullptr},
        {"a server that never answers", nullptr},
        {"no server at all", nullptr},
    };
    std::unique_ptr<MisbehavingServer> servers[5];
    servers[0] = std::make_unique<MisbehavingServer>(cases[0].handler);
    servers[1] = std::make_unique<MisbehavingServer>(cases[1].handler);
    // The handler captures this variable by reference, since the server does not exist yet when
    // the lambda is made. It is set right after construction, before any request is posted.
    MisbehavingServer* endless = nullptr;
    servers[2] = std::make_unique<MisbehavingServer>(
        [&endless](const httplib::Request&, httplib::Response& response) {
            // Chunked, so no length is announced. A line arrives every 20 ms, about twenty within
            // the 400 ms, so a time-out that measured silence would never fire: the limit has to
            // cover the transfer as a whole.
            response.set_chunked_content_provider(
                "text/plain", [&endless](size_t, httplib::DataSink& sink) {
                    // Each piece is a complete, valid rule of 16 bytes, so applying data as it
                    // arrives would turn ads off and fail the test.
                    sink.write("server_ad=false\n", 16);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    return !endless->released();
                });
        });
    endless = servers[2].get();
    MisbehavingServer* silent = nullptr;
    servers[3] = std::make_unique<MisbehavingServer>(
        [&silent](const httplib::Request&, httplib::Response&) { silent->waitForRelease(); });
    silent = servers[3].get();
    // Takes a port that was really bound and gives it up: the address is copied out before the
    // server is destroyed, and by the time the lambda returns nothing listens there.
    const std::string closedPort = [] {
        MisbehavingServer gone([](const httplib::Request&, httplib::Response&) {});
        return gone.url();
    }();

    for (int i = 0; i < 5; ++i) {
        const std::string url = i < 4 ? servers[i]->url() : closedPort;
        ASSERT_TRUE(postAndWait(url)) << cases[i].what;
        EXPECT_FALSE(storeHoldsRules()) << cases[i].what;
        EXPECT_TRUE(kx_ad_config().serverAd) << cases[i].what;
        // The frame counter must advance by exactly 30, which shows that the failure neither
        // stalled nor ended the game.
        const uint64_t before = runner.frame();
        runner.runFrames(30);
        EXPECT_EQ(runner.frame(), before + 30) << cases[i].what;
        EXPECT_FALSE(glint::Director::instance().hasEnded()) << cases[i].what;
    }
    for (auto& server : servers)
        if (server) server->release();
}

TEST_F(ConfigHttpTest, OnlyAWhole200AnswerIsObeyedTheRemoteStopIncluded) {
    // The stop and two rules that differ from the values checked below, so obeying any part of the
    // body shows.
    const std::string hostile =
        KXHttpManager::haltKey() + "=stop\nrate_count=7\nafter_count=-2147483648\n";
    struct Case {
        const char* what;
        MisbehavingServer::Handler handler;
    };
    const Case cases[] = {
        {"a 404 page carrying the stop",
         [&](const httplib::Request&, httplib::Response& response) {
             response.status = 404;
             response.set_content(hostile, "text/plain");
         }},
        {"a redirect carrying the stop",
         [&](const httplib::Request&, httplib::Response& response) {
             response.set_redirect("http://127.0.0.1:9/elsewhere");
             response.set_content(hostile, "text/plain");
         }},
        {"a 500 page carrying rules",
         [&](const httplib::Request&, httplib::Response& response) {
             response.status = 500;
             response.set_content(hostile, "text/plain");
         }},
        {"a 200 answer cut short",
         [&](const httplib::Request&, httplib::Response& response) {
             // Promises 100 bytes more than it sends. All three lines arrive intact, so nothing in
             // the text betrays the cut; only the missing length does.
             response.set_content_provider(
                 hostile.size() + 100, "text/plain", [&](size_t, size_t, httplib::DataSink& sink) {
                     sink.write(hostile.data(), hostile.size());
                     return false;  // the connection closes before the promised length
                 });
         }},
    };
    for (const Case& c : cases) {
        MisbehavingServer server(c.handler);
        ASSERT_TRUE(postAndWait(server.url())) << c.what;
        // Longer than the ten seconds a remote stop may take, so a stop that was wrongly accepted
        // would have ended the game by now.
        runner.runFrames(11 * 60);
        EXPECT_FALSE(glint::Director::instance().hasEnded()) << c.what;
        EXPECT_EQ(kx_ad_config().rateCount, 1) << c.what;
        EXPECT_EQ(kx_ad_config().afterCount, 2) << c.what;
        EXPECT_FALSE(glint::UserDefault::shared().contains("rate_count")) << c.what;
    }
    // Counted over all four cases together: one box is expected, not one for each answer.
    int told = 0;
    for (const glint::MessageBoxRecord& box : glint::recordedMessageBoxes())
        told += box.title == KXHttpManager::kRefusedTitle;
    EXPECT_EQ(told, 1) << "a refused answer is said once";
}

TEST_F(ConfigHttpTest, PlainHttpIsPostedOnlyToThisComputer) {
    writeRules("sec_between_ad=17\n");
    auto server = startServer();
    // Posted over plain http to this computer by name as well as by address.
    ASSERT_TRUE(postAndWait("http://localhost:" + std::to_string(server->port()) + "/config"));
    EXPECT_EQ(kx_ad_config().secBetweenAd, 17);
    // To anywhere else only over https: a plain address out there is never posted to.
    kx_setting_set(kKXSettingConfigUrl, "http://config.example.org/burst");
    // The address is turned down inside the call: nothing is pending even before a frame has run,
    // so the test sends nothing out.
    kx_manager_send();
    EXPECT_EQ(glint::HttpClient::shared().pendingCount(), 0u);
    EXPECT_TRUE(logged("it must be https"));
    kx_setting_set(kKXSettingConfigUrl, "https://127.0.0.1:" + std::to_string(server->port()));
    kx_manager_send();
    EXPECT_EQ(glint::HttpClient::shared().pendingCount(), 1u) << "https is posted";
    runUntilAnswered();  // no TLS there: a failed transfer, which changes nothing
    // Still the value from the first post: a failed transfer does not fall back to defaults
    // either.
    EXPECT_EQ(kx_ad_config().secBetweenAd, 17);
}

TEST_F(ConfigHttpTest, ARulesFileWithAMistakeIsAServerErrorThatChangesNothing) {
    // The first line alone would be valid. One bad line refuses the whole file, so server_ad=false
    // must not get through.
    writeRules("server_ad=false\nthis line is no rule\n");
    auto server = startServer();
    ASSERT_TRUE(postAndWait(server->url()));
    // The form was received and kept although the answer was an error.
    EXPECT_EQ(server->forms().size(), 1u);
    EXPECT_TRUE(kx_ad_config().serverAd);
    EXPECT_FALSE(storeHoldsRules());
    std::string error;
    // The game sees just a failed post, so the loader is called directly to check that the message
    // names the line.
    EXPECT_FALSE(configserver::loadRules(rulesPath, &error));
    EXPECT_NE(error.find("line 2: not key=value"), std::string::npos) << error;
}

// A page served from another origin reads the answers only when the rules name its origin; the
// cors_origin lines are the server's and never reach the game.
TEST_F(ConfigHttpTest, CorsHeadersGoOnlyToTheOriginsTheRulesName) {
    struct Case {
        const char* rules;
        const char* origin;   // the request's Origin header, "" for none
        const char* allowed;  // the Access-Control-Allow-Origin answered, "" for none
    };
    const Case cases[] = {
        {"server_ad=true\n", "http://127.0.0.1:8000", ""},  // none by default
        {"cors_origin=http://127.0.0.1:8000\nserver_ad=true\n", "http://127.0.0.1:8000",
         "http://127.0.0.1:8000"},
        {"cors_origin=http://127.0.0.1:8000\nserver_ad=true\n", "http://evil.example", ""},
        {"cors_origin=http://127.0.0.1:8000\nserver_ad=true\n", "", ""},  // not a browser
        {"cors_origin=https://a.example\ncors_origin=https://b.example:8443\nserver_ad=true\n",
         "https://b.example:8443", "https://b.example:8443"},
        {"cors_origin=*\nserver_ad=true\n", "https://any.example", "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rules) + " from " + c.origin);
        writeRules(c.rules);
        // A fresh server for each row, gone at the end of the loop's turn.
        auto server = startServer();
        httplib::Client client("127.0.0.1", server->port());
        httplib::Headers headers;
        // An empty origin means no header at all, not a header with an empty value.
        if (*c.origin) headers.emplace("Origin", c.origin);
        auto post =
            client.Post("/config", headers, "app_id=x", "application/x-www-form-urlencoded");
        ASSERT_TRUE(post);
        EXPECT_EQ(post->status, 200);
        // The same body for every row: the cors_origin lines are held back.
        EXPECT_EQ(post->body, "server_ad=true\n");
        // A missing header reads as an empty string, which is why "" in the table can stand for
        // none. With two origins listed, the matching one alone is answered.
        EXPECT_EQ(post->get_header_value("Access-Control-Allow-Origin"), c.allowed);
        auto preflight = client.Options("/config", headers);
        ASSERT_TRUE(preflight);
        EXPECT_EQ(preflight->status, 204);
        EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), c.allowed);
        // The preflight is answered 204 either way; the headers granting access are what depends
        // on the origin.
        EXPECT_EQ(preflight->has_header("Access-Control-Allow-Methods"), *c.allowed != 0);
    }
}

TEST_F(ConfigHttpTest, ACorsOriginThatIsNoOriginIsAMistakeOfTheRulesFile) {
    // A path after the origin, no scheme, a tab followed by header text, and nothing at all. The
    // value would end up in a response header, so the third must be stopped while loading.
    for (const char* bad : {"cors_origin=http://a.example/path\n", "cors_origin=a.example\n",
                            "cors_origin=http://a.example\tX-Evil: 1\n", "cors_origin=\n"}) {
        SCOPED_TRACE(bad);
        writeRules(std::string("server_ad=true\n") + bad);
        std::string error;
        EXPECT_FALSE(configserver::loadRules(rulesPath, &error));
        EXPECT_NE(error.find("line 2: cors_origin takes"), std::string::npos) << error;
        auto server = startServer();
        httplib::Client client("127.0.0.1", server->port());
        auto post = client.Post("/config", "app_id=x", "application/x-www-form-urlencoded");
        ASSERT_TRUE(post);
        EXPECT_EQ(post->status, 500);
        EXPECT_FALSE(post->has_header("Access-Control-Allow-Origin"));
    }
}

TEST_F(ConfigHttpTest, WithoutAnAddressNothingIsPosted) {
    writeRules("server_ad=false\n");
    auto server = startServer();
    kx_setting_set(kKXSettingConfigUrl, "");
    kx_manager_send();
    runner.runFrames(10);
    EXPECT_EQ(glint::HttpClient::shared().pendingCount(), 0u);
    // An address that is not http or https is no address.
    kx_setting_set(kKXSettingConfigUrl, "file://" + rulesPath);
    // The address points at the rules file itself, and libcurl can read file addresses: if it were
    // accepted, server_ad=false would be applied and the last check would fail.
    kx_manager_send();
    EXPECT_EQ(glint::HttpClient::shared().pendingCount(), 0u);
    // The server works on its own threads, so a post sent by mistake gets time to show up in
    // forms().
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    runner.runFrames(10);
    EXPECT_TRUE(server->forms().empty());
    EXPECT_TRUE(kx_ad_config().serverAd);
}

TEST_F(ConfigHttpTest, AFrameThatReceivesAnAnswerAllocatesOnlyWhatItsRulesNeed) {
    auto server = startServer();
    // The frame in which the answer is handled, counted.
    auto answerFrameAllocations = [&](const std::string& rules) {
        writeRules(rules);
        kx_setting_set(kKXSettingConfigUrl, server->url());
        kx_manager_send();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // Sleeps before counting starts, so that the measured span holds nothing but the
            // frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // A new count for each frame; those of frames without the answer are thrown away.
            heap_counter::CountAllocations count;
            runner.runFrame();
            if (glint::HttpClient::shared().pendingCount() == 0) return count.count();
        }
        ADD_FAILURE() << "no answer";
        return size_t(0);
    };
    const std::string rules = "server_ad=true\nsec_between_ad=40\nrate_count=1\n";
    std::string unknown;
    for (int i = 0; i < 2000; ++i) unknown += "unknown_key_" + std::to_string(i) + "=some value\n";
    answerFrameAllocations(rules);  // the first answer sets up what every later one reuses
    const size_t few = answerFrameAllocations(rules);
    const size_t many = answerFrameAllocations(unknown + rules);
    // 2000 unknown lines ahead of the same rules must not cost a single allocation more, so the
    // work for an unknown key has to stay off the heap.
    EXPECT_EQ(many, few);
    RecordProperty("allocations_of_the_answer_frame", int(few));
}

}  // namespace
