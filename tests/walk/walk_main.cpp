// A stateful random walk over everything that scripts reach, driven by the type registry: it makes objects
// and components, calls members with values drawn from pools of what earlier calls gave, destroys things,
// collects garbage and steps frames. One seed gives one sequence of calls. It must end without a crash, a
// stall, a leak or a sanitizer report.
//
//     corvane_walk [--seed N] [--steps N] [--seconds N] [--trace]
//
// It stops after the steps or the seconds, whichever come first.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "app/game.h"
#include "base/log.h"
#include "content/file_util.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "host/lua_env_util.h"
#include "script/script_env.h"
#include "script/type_info.h"
#include "walk_lua.h"

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace corvane::walk {
namespace {

// Members whose job is to end the process, replace the environment that the walk runs in, reload the
// scene under it or wait for a user.
const std::set<std::string> kLeftOut = {
    "Application.Quit",
    "GameUtil.Exit",
    "GameUtil.vmRestart",
    "WindowsPlatform.sdkExit",
    "WindowsPlatform.MessageBox",
    "LuaEnvUtil.Init",
    "LuaEnvUtil.Clear",
    "LuaEnvUtil.DelayClear",
    "SceneManager.LoadScene",
    "SceneManager.LoadSceneNow",
    "Launch.RunGame",
    "SoftRestart.vmRestart",
};

// The types whose members reach the network: every string they get is a URL of the walk's own server.
const std::set<std::string> kNetwork = {"HttpUtil", "DownloadHandler", "HttpDownloadHandler", "WebRequest"};

// Components that start the game afresh in a new environment when they wake.
const std::set<std::string> kLeftOutComponents = {"Launch"};

// Faults that are known and not mended yet; each entry goes once its mend is in.
const std::set<std::string> kKnownFaults = {};

/// splitmix64: the same numbers for a seed on every machine and library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return n ? Next() % n : 0; }
    bool Chance(int percent) { return Below(100) < static_cast<size_t>(percent); }
    /// A number for the Lua side to pick with.
    unsigned Pick() { return static_cast<unsigned>(Next() >> 40); }
    template <class T>
    const T& Of(const std::vector<T>& choices) {
        return choices[Below(choices.size())];
    }

private:
    uint64_t state_;
};

/// What a member asks for and who declares it.
struct Member {
    const TypeInfo* type;  ///< That declares it.
    std::string name;
    const Method* method = nullptr;
    const Property* property = nullptr;
    bool isStatic = false;
    bool constructor = false;
};

// Types that the events of the interface pass around, and their owners, come up more often: their
// lifetimes are the ones that scripts most often get wrong.
const std::vector<std::string> kFocus = {
    "EventSystem",
    "BaseEventData",
    "PointerEventData",
    "AxisEventData",
    "StandaloneInputModule",
    "Button",
    "Toggle",
    "ScrollRect",
    "Canvas",
    "Selectable",
    "Image",
    "Text",
    "Timer",
    "RectTransform",
    "Camera",
};

class Walk {
public:
    Walk(uint64_t seed, std::string server) : random_(seed), server_(std::move(server)) {
        for (const TypeInfo* type : Registry::Types()) {
            if (type->hidden || type->kind == TypeInfo::Kind::Namespace) continue;
            all_.push_back(type);
            if (type->kind == TypeInfo::Kind::Enum) continue;
            const TypeInfo* component = Registry::Find("SceneComponent");
            if (type->kind == TypeInfo::Kind::Class && component && type->IsA(*component) &&
                type != component && !kLeftOutComponents.contains(type->name))
                components_.push_back(type);
            Collect(*type);
        }
        for (const std::string& name : kFocus) {
            const TypeInfo* type = Registry::Find(name);
            if (!type) continue;
            focus_.push_back(type);
            if (std::find(components_.begin(), components_.end(), type) != components_.end())
                focusComponents_.push_back(type);
        }
    }

    /// Lua for the pools' knowledge of the types, run once in each environment.
    std::string Declarations() const {
        std::string code = std::string(kWalkLua);
        code += fmt::format("W.server = {}\n", Quote(server_));
        for (const TypeInfo* type : all_) {
            if (type->kind == TypeInfo::Kind::Enum) continue;
            std::string line = "W.declare(" + Quote(type->name);
            for (const TypeInfo* base = type->base; base; base = base->base) line += ", " + Quote(base->name);
            code += line + ")\n";
        }
        return code;
    }

    /// The Lua of the next step, or empty for a frame.
    std::string Step() {
        const size_t roll = random_.Below(100);
        if (roll < 8) return MakeObject();
        if (roll < 20) return AddComponent();
        if (roll < 62) return CallMember(/*statics=*/false);
        if (roll < 70) return CallMember(/*statics=*/true);
        if (roll < 80) return Property();
        if (roll < 86) return Destroy();
        if (roll < 87)
            return fmt::format("W.orphan({}, {})", Pick(random_.Of(focusComponents_)->name),
                               random_.Chance(50) ? "true" : "false");
        if (roll < 89) return fmt::format("W.forget({}, {})", Quote(SomeType(all_)->name), random_.Pick());
        if (roll < 91) return random_.Chance(50) ? "collectgarbage()" : "collectgarbage('step', 100)";
        if (roll < 93) return fmt::format("W.resume({})", random_.Pick());
        if (roll < 96) return MakeCallback();
        return "";
    }

    size_t FramesPerStep() { return 1 + random_.Below(3); }

private:
    static std::string Quote(const std::string& text) { return fmt::format("{:?}", text); }

    void Collect(const TypeInfo& type) {
        if (type.constructor && !type.isStatic)
            constructors_.push_back({&type, "", &type.constructor, nullptr, true, true});
        for (const auto& [name, method] : type.statics) {
            if (!method.hidden && Allowed(type, name))
                statics_.push_back({&type, name, &method, nullptr, true});
        }
        for (const auto& [name, method] : type.methods) {
            if (!method.hidden && Allowed(type, name) && !name.starts_with("__"))
                methods_.push_back({&type, name, &method, nullptr, false});
        }
        for (const auto& [name, property] : type.properties) {
            if (Allowed(type, name))
                properties_.push_back({&type, name, nullptr, &property, property.isStatic});
        }
    }

    static bool Allowed(const TypeInfo& type, const std::string& name) {
        const std::string member = type.name + "." + name;
        return !kLeftOut.contains(member) && !kKnownFaults.contains(member);
    }

    const TypeInfo* SomeType(const std::vector<const TypeInfo*>& from) {
        if (random_.Chance(30) && !focus_.empty()) return random_.Of(focus_);
        return random_.Of(from);
    }

    std::string Pick(const std::string& pool) {
        return fmt::format("W.pick({}, {})", Quote(pool), random_.Pick());
    }

    std::string MakeObject() {
        std::string code =
            fmt::format("W.call(Host.SceneObject, {})", Quote(fmt::format("walk {}", made_++)));
        if (random_.Chance(40)) {
            code = fmt::format(
                "W.call(function() local o = Host.SceneObject({}); o.transform.parent = ({} or "
                "{{}}).transform; "
                "return o end)",
                Quote(fmt::format("walk {}", made_++)), Pick("SceneObject"));
        }
        return code;
    }

    std::string AddComponent() {
        const TypeInfo* type = random_.Chance(30) ? random_.Of(focus_) : random_.Of(components_);
        return fmt::format("W.method(\"SceneObject\", \"AddComponent\", {}, W.T({}))", Pick("SceneObject"),
                           Quote(type->name));
    }

    std::string CallMember(bool statics) {
        const std::vector<Member>& from =
            statics ? (random_.Chance(40) ? constructors_ : statics_) : methods_;
        if (from.empty()) return "";
        const Member* member = &SomeMember(from);
        network_ = kNetwork.contains(member->type->name);
        const Overload& overload = random_.Of(member->method->overloads);
        std::vector<std::string> arguments;
        size_t first = 0;
        if (!member->isStatic) {
            arguments.push_back(random_.Chance(90) ? Pick(member->type->name) : Hostile());
            first = 1;
        }
        const size_t count = overload.parameters.size();
        // Trailing defaults are sometimes left out.
        size_t given = count;
        if (!overload.defaults.empty() && random_.Chance(40))
            given -= random_.Below(overload.defaults.size() + 1);
        for (size_t i = first; i < given; ++i) arguments.push_back(Argument(*overload.parameters[i], 0));
        std::string list;
        for (const std::string& argument : arguments) list += ", " + argument;
        if (member->constructor) return fmt::format("W.call(W.T({}){})", Quote(member->type->name), list);
        if (member->isStatic)
            return fmt::format("W.static({}, {}{})", Quote(member->type->name), Quote(member->name), list);
        return fmt::format("W.method({}, {}{})", Quote(member->type->name), Quote(member->name), list);
    }

    /// Any member, or one of a focus type or its bases.
    const Member& SomeMember(const std::vector<Member>& from) {
        if (random_.Chance(30)) {
            const TypeInfo* type = random_.Of(focus_);
            std::vector<const Member*> own;
            for (const Member& m : from) {
                if (type->IsA(*m.type) && (!m.constructor || m.type == type)) own.push_back(&m);
            }
            if (!own.empty()) return *own[random_.Below(own.size())];
        }
        return random_.Of(from);
    }

    std::string Property() {
        const Member& member = SomeMember(properties_);
        network_ = kNetwork.contains(member.type->name);
        const std::string owner = member.isStatic      ? fmt::format("W.T({})", Quote(member.type->name))
                                  : random_.Chance(90) ? Pick(member.type->name)
                                                       : Hostile();
        if (!member.property->setter || random_.Chance(50))
            return fmt::format("W.get({}, {})", owner, Quote(member.name));
        return fmt::format("W.set({}, {}, {})", owner, Quote(member.name),
                           Argument(*member.property->shape, 0));
    }

    std::string Destroy() {
        const char* how = random_.Chance(50) ? "Destroy" : "DestroyImmediate";
        const std::string pool = random_.Chance(50) ? "SceneObject" : SomeType(components_)->name;
        std::string code =
            fmt::format("do local victim = {}; W.call(Host.EngineObject.{}, victim)", Pick(pool), how);
        // Sometimes the scripts let go of it too, so that it can be freed while others still know it.
        if (random_.Chance(50)) code += "; W.drop(victim)";
        return code + " end";
    }

    /// A script function whose body is a step of its own, so that the host's callbacks come back in.
    std::string MakeCallback() {
        const int how = static_cast<int>(random_.Below(6));
        std::string body = CallMember(random_.Chance(30));
        return fmt::format("W.keep(W.callback({}, function(...) {} end))", how, body);
    }

    /// A value that no member expects.
    std::string Hostile() {
        static const std::vector<std::string> kValues = {
            "nil",
            "true",
            "0",
            "-1",
            "2^31",
            "-2^63",
            "2^64",
            "0/0",
            "math.huge",
            "-math.huge",
            "1e-300",
            "''",
            "'\\0\\255'",
            "{}",
            "{1, 'two', {}}",
            "-1LL",
            "Host.SceneObject",
            "coroutine.create(function() end)",
            "string.rep('walk', 4000)",
        };
        // A member that reaches the network gets no host name but the walk's own.
        if (network_) {
            const std::string& value = random_.Of(kValues);
            return value.find('\'') == std::string::npos ? value : Url();
        }
        if (random_.Chance(50)) return Pick("any");
        return random_.Of(kValues);
    }

    std::string Integer(const Shape& shape) {
        const TypeInfo* type = shape.declaredType();
        if (type && !type->constants.empty() && random_.Chance(70)) {
            const Value& value =
                std::next(type->constants.begin(), random_.Below(type->constants.size()))->second;
            if (value.kind() == Value::Kind::Integer) return std::to_string(value.AsInteger());
        }
        static const std::vector<std::string> kValues = {
            "0", "1", "2", "3", "-1", "7", "16", "100", "255", "2^31 - 1", "-2^31", "2^32", "1e9", "2^53"};
        if (random_.Chance(10) && shape.max > shape.min)
            return random_.Chance(50) ? std::to_string(shape.min) : std::to_string(shape.max);
        if (random_.Chance(20)) return Pick("number");
        return random_.Of(kValues);
    }

    std::string Number() {
        static const std::vector<std::string> kValues = {
            "0",    "1",    "0.5",  "-1",  "2.5",       "10",         "100",   "1e6",
            "-1e6", "1e30", "-0.0", "0/0", "math.huge", "-math.huge", "1e-30", "1/3"};
        if (random_.Chance(20)) return Pick("number");
        return random_.Of(kValues);
    }

    std::string Url() {
        static const std::vector<std::string> kPaths = {"/a", "/b.json", "/404", "/500", "/walk.txt"};
        return Quote(server_ + random_.Of(kPaths));
    }

    std::string String() {
        if (network_) return Url();
        // No absolute or climbing paths: file members stay inside the sandbox, and URLs name only the walk's
        // own server.
        static const std::vector<std::string> kValues = {"''",
                                                         "'walk'",
                                                         "'walk.txt'",
                                                         "'walk/a.json'",
                                                         "'walk/sub/b.bytes'",
                                                         "'a b'",
                                                         "'%s%d%n'",
                                                         "'walk/fifo'",
                                                         "'walk/link'",
                                                         "'walk/linked/b.bytes'",
                                                         "'walk/loop'",
                                                         "'walk/folder.txt'",
                                                         "'walk/walk.txt'",
                                                         "'\\0\\255'",
                                                         "'\\xe5\\x90\\x8d'",
                                                         "string.rep('x', 5000)",
                                                         "'{}'",
                                                         "'[1,2]'",
                                                         "'{\"a\":[1]}'",
                                                         "'<a href=x>link</a>'",
                                                         "'<color=red>x'",
                                                         "'1e309'",
                                                         "'-1'",
                                                         "'Canvas'",
                                                         "'MainCamera'",
                                                         "'GlobalObject'",
                                                         "'Default'",
                                                         "'UI'",
                                                         "'.'",
                                                         "'walk/'",
                                                         "'name with\\nnewline'"};
        if (random_.Chance(8)) return Url();
        if (random_.Chance(35)) return Pick("string");
        return random_.Of(kValues);
    }

    /// An expression for a value that fits `shape` most of the time.
    std::string Argument(const Shape& shape, int depth) {
        if (random_.Chance(12)) return Hostile();
        if (shape.nullable && random_.Chance(5)) return "nil";
        const TypeInfo* type = shape.declaredType();
        switch (shape.kind) {
            case Shape::Kind::Bool: return random_.Chance(50) ? "true" : "false";
            case Shape::Kind::Integer: return Integer(shape);
            case Shape::Kind::Number: return Number();
            case Shape::Kind::String: return String();
            case Shape::Kind::Struct:
                if (!type) return "nil";
                if (random_.Chance(50))
                    return fmt::format("({} or W.new({}))", Pick(type->name), Quote(type->name));
                return fmt::format("W.new({})", Quote(type->name));
            case Shape::Kind::Object:
                if (!type) return Pick("any");
                return Pick(type->name);
            case Shape::Kind::Type: {
                const TypeInfo* chosen = SomeType(all_);
                if (kLeftOutComponents.contains(chosen->name)) chosen = &TypeOf<SceneObject>();
                return fmt::format("W.T({})", Quote(chosen->name));
            }
            case Shape::Kind::Function:
                return random_.Chance(80) ? fmt::format("W.fn({})", random_.Pick()) : "function() end";
            case Shape::Kind::Table:
            case Shape::Kind::List:
            case Shape::Kind::SharedList:
            case Shape::Kind::Map: {
                if (random_.Chance(25)) return Pick("table");
                std::string list = "{";
                const size_t count = depth < 2 ? random_.Below(5) : 0;
                for (size_t i = 0; i < count; ++i) {
                    list += (shape.element ? Argument(*shape.element, depth + 1) : Any()) + ", ";
                }
                return list + "}";
            }
            case Shape::Kind::Any: return Any();
            case Shape::Kind::Varargs: {
                std::string values = Any();
                for (size_t i = random_.Below(3); i > 0; --i) values += ", " + Any();
                return values;
            }
        }
        return "nil";
    }

    std::string Any() {
        switch (random_.Below(6)) {
            case 0: return Number();
            case 1: return String();
            case 2: return network_ ? Url() : Pick("any");
            case 3: return Pick(SomeType(all_)->name);
            case 4: return fmt::format("W.fn({})", random_.Pick());
            default: return "{}";
        }
    }

    Random random_;
    std::string server_;
    std::vector<const TypeInfo*> all_, components_, focus_, focusComponents_;
    std::vector<Member> constructors_, statics_, methods_, properties_;
    int made_ = 0;
    bool network_ = false;  ///< The arguments being made are for a member that reaches the network.
};

/// A plain HTTP server on loopback for the members that reach the network: one thread, one short answer
/// per connection, chosen by the path.
class Server {
public:
    Server() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 64) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || pipe(wake_) != 0)
            throw std::runtime_error("the walk's server cannot listen");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~Server() {
        (void)!write(wake_[1], "x", 1);
        thread_.join();
        close(listener_);
        close(wake_[0]);
        close(wake_[1]);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void Serve() {
        for (;;) {
            pollfd waits[] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(waits, 2, -1) < 0 || waits[1].revents) return;
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                pollfd wait{connection, POLLIN, 0};
                if (poll(&wait, 1, 2000) <= 0) break;
                const ssize_t read = recv(connection, buffer, sizeof buffer, 0);
                if (read <= 0) break;
                request.append(buffer, read);
            }
            const std::string path = request.substr(0, request.find('\r'));
            const int status = path.find("/404") != std::string::npos   ? 404
                               : path.find("/500") != std::string::npos ? 500
                                                                        : 200;
            const std::string body = path.find(".json") != std::string::npos ? "{\"walk\": [1, 2]}" : "walk";
            const std::string answer =
                fmt::format("HTTP/1.1 {} Walk\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}", status,
                            body.size(), body);
            (void)!send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};

// What a failure prints: the seed, the step and how to run it again.
uint64_t seed = 1;
std::atomic<uint64_t> stepAt{0};
std::string replayProgram;
char lastStep[4096];

void SayWhere() {
    fmt::print(stderr,
               "\nwalk: seed {} failed at step {}\nwalk: last step: {}\nwalk: replay: {} --seed {} --steps "
               "{} --trace\n",
               seed, stepAt.load(), lastStep, replayProgram, seed, stepAt.load() + 1);
    std::fflush(stderr);
}

[[maybe_unused]] void OnFatalSignal(int signal) {
    SayWhere();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

/// Reports a step that does not end: a stall is a failure too.
void Watch(std::atomic<bool>& done, int seconds) {
    uint64_t seen = stepAt.load();
    auto since = std::chrono::steady_clock::now();
    while (!done.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (stepAt.load() != seen) {
            seen = stepAt.load();
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(seconds)) {
            fmt::print(stderr, "\nwalk: a step has not ended in {} s", seconds);
            SayWhere();
            std::_Exit(3);
        }
    }
}

/// What a data folder may hold besides plain files, under the names that the string pool uses: a pipe
/// with no writer, links to a file, to a folder and to themselves, a folder where a file is expected.
void MakeOddFiles(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "sub");
    for (const char* name : {"walk.txt", "a.json", "sub/b.bytes"}) {
        if (FILE* file = std::fopen((folder / name).c_str(), "w")) {
            std::fputs("{\"walk\": [1, 2, 3]}", file);
            std::fclose(file);
        }
    }
    (void)!mkfifo((folder / "fifo").c_str(), 0600);
    (void)!symlink("walk.txt", (folder / "link").c_str());
    (void)!symlink("sub", (folder / "linked").c_str());
    (void)!symlink("loop", (folder / "loop").c_str());
    std::filesystem::create_directories(folder / "folder.txt");
}

int Main(int argc, char** argv) {
    uint64_t steps = 0;
    double seconds = 0;
    bool trace = false;
    replayProgram = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--seed" && hasValue)
            seed = std::stoull(argv[++i]);
        else if (option == "--steps" && hasValue)
            steps = std::stoull(argv[++i]);
        else if (option == "--seconds" && hasValue)
            seconds = std::stod(argv[++i]);
        else if (option == "--trace")
            trace = true;
        else {
            fmt::print(stderr, "usage: corvane_walk [--seed N] [--steps N] [--seconds N] [--trace]\n");
            return 2;
        }
    }
    // A time alone runs until it is up.
    if (steps == 0) steps = seconds > 0 ? UINT64_MAX : 2000;
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers report the fault themselves, and then say where the walk was.
    __sanitizer_set_death_callback(SayWhere);
    // An assertion or a trap is left to the program by the sanitizers.
    for (const int signal : {SIGABRT, SIGILL}) std::signal(signal, OnFatalSignal);
    // GCC's undefined-behaviour runtime is a library of its own, with a death callback of its own.
    if (void* ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
        using SetCallback = void (*)(void (*)());
        if (auto set = reinterpret_cast<SetCallback>(dlsym(ubsan, "__sanitizer_set_death_callback")))
            set(SayWhere);
        dlclose(ubsan);
    }
#else
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, OnFatalSignal);
    // The same bound on memory as the sanitized build's.
    const rlimit memory{.rlim_cur = 3000ul << 20, .rlim_max = RLIM_INFINITY};
    setrlimit(RLIMIT_DATA, &memory);
#endif

    // The game's folders, and the working folder that relative paths resolve against, are a sandbox.
    char folder[] = "/tmp/corvane-walk-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make the walk's folder");
    const std::filesystem::path sandbox = folder;
    std::filesystem::create_directories(sandbox / "package");
    std::filesystem::create_directories(sandbox / "data");
    std::filesystem::current_path(sandbox / "data");
    MakeOddFiles(sandbox / "data" / "walk");

    std::atomic<bool> done{false};
    std::thread watchdog(Watch, std::ref(done), 60);
    struct Join {
        std::atomic<bool>& done;
        std::thread& thread;
        ~Join() {
            done = true;
            thread.join();
        }
    } join{done, watchdog};
    uint64_t ran = 0;
    std::string summary;
    {
        Server server;
        std::atomic<uint64_t> logged{0};
        Log::Redirect([&logged, trace](std::string_view line) {
            ++logged;
            if (trace) fmt::print(stderr, "{}\n", line);
        });
        {
            Game game(Options{.launcherArguments = {"corvane"},
                              .package = (sandbox / "package").string(),
                              .data = (sandbox / "data").string(),
                              .headless = true});
            FileUtil::Init();
            LuaEnvUtil::Init();
            // The registry is complete once a game has started.
            Walk walk(seed, server.Url());
            const auto start = std::chrono::steady_clock::now();
            const std::string declarations = walk.Declarations();
            for (ran = 0; ran < steps; ++ran) {
                if (seconds > 0 &&
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
                    break;
                stepAt = ran;
                const std::string code = walk.Step();
                std::snprintf(lastStep, sizeof lastStep, "%s", code.empty() ? "(a frame)" : code.c_str());
                if (trace) fmt::print(stderr, "walk {}: {}\n", ran, lastStep);
                if (code.empty()) {
                    for (size_t frames = walk.FramesPerStep(); frames > 0; --frames)
                        FrameLoop::RunFrame(Game::kHeadlessFrameTime);
                    continue;
                }
                // A step may replace the environment; this one stays open until the step ends.
                const Ref<ScriptEnv> env(ScriptEnv::Current());
                if (!env) {
                    fmt::print(stderr, "walk: the Lua environment is gone\n");
                    SayWhere();
                    return 1;
                }
                try {
                    if (!env->Globals().ContainsKey("W")) {
                        if (trace) fmt::print(stderr, "walk: the pools start afresh\n");
                        env->RunChunk(declarations, "=walk");
                    }
                    env->RunChunk(code, "=step");
                } catch (const std::exception& error) {
                    // Each step guards its own calls, so this is the walk's own fault.
                    fmt::print(stderr, "walk: the step itself failed: {}\n", error.what());
                    SayWhere();
                    return 1;
                }
                if (ran % 64 == 0) env->Tick();
                if (trace && ran % 250 == 0) {
                    long pages = 0, resident = 0;
                    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
                        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
                        std::fclose(statm);
                    }
                    // Nothing here runs Lua, which would change when the collector runs and so the walk.
                    fmt::print(stderr, "walk: {} MB resident\n", resident * 4096 >> 20);
                }
            }
            if (ScriptEnv* env = ScriptEnv::Current(); env && env->Globals().ContainsKey("W")) {
                summary = env->RunChunk(
                                 "return string.format('%d calls (%d failed), %d values kept', W.calls, "
                                 "W.failed, W.pools.any and W.pools.any.n or 0)",
                                 "=walk")
                              .AsString();
            }
            Log::Redirect(nullptr);
        }
        fmt::print(stderr, "walk: seed {}: {} steps, {}, {} lines logged\n", seed, ran, summary,
                   logged.load());
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(sandbox);
    return 0;
}

}  // namespace
}  // namespace corvane::walk

int main(int argc, char** argv) {
    return corvane::walk::Main(argc, argv);
}
