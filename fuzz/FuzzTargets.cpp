/*
 * Holds a table of named fuzz targets and the sandbox they run in. FuzzSetUp makes a private data
 * folder, a scratch content folder and one world, and must run before a target does, because the
 * targets reach all three through the shared sandbox. A target typically writes its bytes where a
 * reader will look, calls that reader and checks the result with Require, which aborts on a broken
 * rule. The same process runs many inputs, so targets that build objects or load assets clear them
 * before returning. FindFuzzTarget looks a target up by its exact name for the two main programs.
 */
#include "FuzzTargets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Reflection.h"
#include "platform/Resources.h"
#include "platform/WebRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"
#include "race/track/TrackDescription.h"
#include "state/ModelContainer.h"
#include "state/QualityManager.h"
#include "state/RaceProgressContainer.h"
#include "state/RiderPositions.h"
#include "state/StaticData.h"

namespace {
namespace fs = std::filesystem;

// State shared by the targets for the life of the process. The world stays null until FuzzSetUp
// has run, and targets use it without a check.
struct Sandbox {
    std::string dataDir;
    std::string contentDir;  // a scratch content folder for files the readers take by path
    Engine* world = nullptr;
};
// A function-local static, so it is built on first use, whichever caller comes first.
Sandbox& S() {
    static Sandbox s;
    return s;
}

// Copies by length, so zero bytes inside the input are kept instead of ending the text early.
std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Puts the input in the private data folder under the file name the reader will open.
void WriteData(const std::string& name, const uint8_t* data, size_t size) {
    Files::WriteAllText(Files::DataPath(name), Text(data, size));
}

// Aborts instead of returning an error: the signal makes libFuzzer keep the input as a crash, and
// it ends a replay with a failure. Unlike assert, it stays active in builds that define NDEBUG.
void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// A profile that was read must survive a save and a second read unchanged.
void Profile(const uint8_t* data, size_t size) {
    WriteData("Inventory.json", data, size);
    StaticData* state = StaticData::Instance();
    Require(state != nullptr, "the game state exists");
    state->LoadInventory();
    // The comparison starts from the state after loading, not from the raw input, since the input
    // may be malformed and loading may settle on other values. From there on, text to object to
    // text must change nothing.
    const std::string saved = ToJsonText(state->itemContainer);
    ModelContainer again;
    Require(FromJsonText(saved, again), "a saved profile parses");
    Require(ToJsonText(again) == saved, "a saved profile reads back the same");
    Require(state->itemContainer.money >= 0 && state->itemContainer.star >= 0,
            "money and stars are not negative");
}

void Preferences(const uint8_t* data, size_t size) {
    WriteData("prefs.json", data, size);
    PlayerPrefs::Reload();
    // Each key is read as all three types, so a stored value also meets getters that expect
    // another type.
    for (const char* key : {"controller", "quality", "screen_type", "lap", "opponents", "difficulty",
                            "VolumeEngine", "VolumeEffect", "riderids", "tips"}) {
        (void)PlayerPrefs::GetInt(key, 1);
        (void)PlayerPrefs::GetFloat(key, 1);
        (void)PlayerPrefs::GetString(key, "");
    }
    // Whatever the input was, the store must still accept, save and reload a new value. The
    // fallback of 0 below differs from the stored 1, so a lost value cannot pass the check.
    PlayerPrefs::SetInt("fuzz", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    Require(PlayerPrefs::GetInt("fuzz", 0) == 1, "a saved preference reads back");
}

void Suit(const uint8_t* data, size_t size) {
    WriteData("Suit.json", data, size);
    GameObject* go = GameObject::Create("Quality");
    auto* quality = go->AddComponent<QualityManager>();
    quality->Load();
    Require(Files::TryReadAllText(QualityManager::SuitPath()).has_value(), "a gear file is left to read");
    // Removed at once, so that the next input does not find this component still in the world.
    S().world->DestroyImmediate(go);
}

// Rejecting the input is a valid outcome. An accepted record only has to produce text that parses
// again; unlike Profile, this does not compare the two texts.
template <class Record>
void PlainRecord(const uint8_t* data, size_t size) {
    Record record;
    if (!FromJsonText(Text(data, size), record)) return;
    Record again;
    Require(FromJsonText(ToJsonText(record), again), "a record written back parses");
}

void Standings(const uint8_t* data, size_t size) {
    // WriteData adds the data folder itself, so only the file name of the standings path is passed
    // on. The 7 must match the one given to GetRankAndPoint, or the reader would look for another
    // file.
    WriteData(fs::path(StaticData::StandingsPath(7)).filename().string(), data, size);
    int points = 0;
    (void)StaticData::GetRankAndPoint(points, 7);
    PlainRecord<RaceProgressContainer>(data, size);
}

void FinishOrder(const uint8_t* data, size_t size) {
    PlayerPrefs::SetString(RiderPositions::kPrefKey, Text(data, size));
    PlainRecord<RiderPositions>(data, size);
}

// Scene, template and catalogue files: built into the world, woken for a frame, then destroyed.
void SceneFile(const uint8_t* data, size_t size) {
    auto roots = Resources::BuildObjects(S().world, Text(data, size), "fuzz.json");
    // Activated only after the whole file has been built, then run for one frame, so the objects'
    // own code meets the values that were read as well as the parser.
    for (GameObject* root : roots) root->SetActive(true);
    S().world->Frame(1.0f / 60.0f);
    for (GameObject* root : roots) S().world->DestroyImmediate(root);
}

// Writes into the scratch folder that FuzzSetUp made the resource root, so readers find the file
// by its bare name.
void ContentFile(const std::string& name, const uint8_t* data, size_t size) {
    Files::WriteAllText(Files::Combine(S().contentDir, name), Text(data, size));
}

void Track(const uint8_t* data, size_t size) {
    ContentFile("fuzz_track.json", data, size);
    TrackDescription track = TrackDescription::Load("fuzz_track.json");
    // This holds for unreadable input too: Load has to come back with points whatever the file
    // contained.
    Require(!track.points.empty(), "a track always has a layout");
}

void Image(const uint8_t* data, size_t size) {
    ContentFile("fuzz.png", data, size);
    Texture texture;
    texture.path = "fuzz.png";
    // A refused image is fine; only a successful load is checked. Four bytes are expected per
    // pixel, so a 2 by 3 image needs 24. The sizes are cast before multiplying, so the product is
    // computed as size_t.
    if (texture.LoadPixels())
        Require(texture.pixels.size() == size_t(texture.width) * size_t(texture.height) * 4,
                "pixels match the size");
}

// Sound files as the resource store reads them (libsndfile: WAV, OGG, FLAC and what it guesses).
void Sound(const uint8_t* data, size_t size) {
    ContentFile("fuzz_sound.wav", data, size);
    // An empty result means the file was refused, which is allowed. The clip goes out of scope
    // with this block, so this handle is gone before the unused assets are unloaded.
    if (auto clip = Resources::Load<AudioClip>("fuzz_sound.wav")) {
        Require(clip->channels() >= 1 && clip->channels() <= 2, "a clip is mono or stereo");
        // The sample count is per channel: 100 samples in stereo need 200 values.
        Require(clip->data().size() == size_t(clip->samples()) * size_t(clip->channels()), "samples fill whole frames");
    }
    Resources::UnloadUnusedAssets();  // the next input is a new file under the same name
}

// The version reply as the network brings it: a loopback server answers every request with the
// input bytes as its whole raw reply, status line and headers included.
class ReplyServer {
public:
    // The first call starts the server and later calls return the same port. call_once also
    // finishes Start before port_ is read.
    int port() {
        std::call_once(started_, [this] { Start(); });
        return port_;
    }
    // The lock is needed because the server thread copies reply_ while the fuzzing thread replaces
    // it.
    void SetReply(std::string reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

private:
    void Start() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still zero, so the system picks a free one and parallel runs do not
        // collide. getsockname then tells which port it was.
        Require(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "the reply server binds");
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listener_, 16);
        // Started after listen, so accept works on a listening socket. The thread is detached
        // because Serve loops without end.
        std::thread([this] { Serve(); }).detach();
    }
    void Serve() {
        for (;;) {
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            std::string reply;
            {
                // The reply is copied under the lock and sent outside it, so a slow client does
                // not block SetReply.
                std::lock_guard lock(mutex_);
                reply = reply_;
            }
            for (size_t sent = 0; sent < reply.size();) {
                // send may take only part of the data, hence the loop. A client may hang up early,
                // for example at its size cap; MSG_NOSIGNAL turns that into an error return
                // instead of a SIGPIPE that would kill the process.
                ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            ::close(client);
        }
    }
    std::once_flag started_;
    std::mutex mutex_;
    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
};

void VersionReply(const uint8_t* data, size_t size) {
    // One server serves all inputs; only its reply changes, and it is set before the request is
    // made.
    static ReplyServer server;
    const int port = server.port();
    server.SetReply(Text(data, size));
    WebRequestOptions options;
    options.timeoutSeconds = 2;
    options.maxReplyBytes = 1024;
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/skarnvaleversion.php", options);
    // The wait is longer than the request's own 2 seconds, so a request that ignores its timeout
    // fails the check below instead of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) S().world->Frame(1.0f / 60.0f);
    Require(request->isDone(), "a request ends within its timeout");
    Require(request->text.size() <= options.maxReplyBytes, "a reply is never longer than its cap");
    Require(request->result == WebRequest::Result::Success || request->text.empty(), "a failed reply carries no text");
}

// The names are what FindFuzzTarget matches. Scene and catalogue share one reader but remain
// separate targets, so each can be run under its own name.
constexpr FuzzTarget kTargets[] = {
    {"profile", Profile},     {"prefs", Preferences},    {"suit", Suit},
    {"standings", Standings}, {"riderids", FinishOrder}, {"scene", SceneFile},
    {"catalogue", SceneFile}, {"track", Track},          {"image", Image},
    {"version", VersionReply}, {"sound", Sound},
};
}  // namespace

std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

const FuzzTarget* FindFuzzTarget(const char* name) {
    for (const FuzzTarget& t : kTargets)
        if (std::strcmp(t.name, name) == 0) return &t;
    return nullptr;
}

void FuzzSetUp() {
    Sandbox& s = S();
    // A second call leaves the existing sandbox and world alone.
    if (s.world) return;
    // Shared memory when there is some: readers save what they repair, and a disk fsync per
    // input would make fuzzing crawl.
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's files.
    s.dataDir = (base / ("mx-fuzz-" + std::to_string(::getpid()))).string();
    s.contentDir = s.dataDir + "/content";
    fs::create_directories(s.contentDir);
    // The scratch content folder mirrors the game's content, so scene files find their templates
    // and materials, while the inputs themselves never touch the real content.
    std::error_code ec;
    // The real root must be listed before SetRoot replaces it. With an error code passed in, a
    // root that cannot be opened gives an empty loop and a failed link is passed over, both
    // without an exception.
    for (const auto& entry : fs::directory_iterator(Resources::Root(), ec))
        fs::create_symlink(entry.path(), fs::path(s.contentDir) / entry.path().filename(), ec);
    Resources::SetRoot(s.contentDir);
    Files::SetDataDir(s.dataDir);
    // Reloaded after the data folder has changed, so preferences come from the private folder.
    PlayerPrefs::Reload();
    LogSettings::SetEchoToStderr(std::getenv("MX_FUZZ_LOG") != nullptr);
    s.world = new Engine();  // lives for the whole run, as the game's world does
    // Registered after the sandbox was constructed, so at exit it runs before the sandbox is
    // destroyed and dataDir can still be read.
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(S().dataDir, ec);
    });
}
