#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "base/error.h"

namespace corvane {

/// A value that crosses to or from a Java static method: nothing (void or null), I, J, F, Z or a string.
using JavaValue = std::variant<std::monostate, int32_t, int64_t, float, bool, std::string>;

enum class JavaType { Void, Int, Long, Float, Boolean, String };

/// What a Java method or lookup threw. Any pending Java exception has been cleared.
class JavaException : public Error {
public:
    using Error::Error;
    const char* Kind() const override { return "JavaException"; }
};

/// The Java VM of the process. It starts once, and lives until the process ends, as a VM cannot be started
/// again. Calls come from the main thread; messages from Java may come from any thread.
class JavaVm {
public:
    /// Receives what Java sends with `NativeBridge.sendMessage`, on Java's thread.
    using MessageSink = std::function<void(std::string object, std::string method, std::string text)>;

    /// Opens libjvm (from $JAVA_HOME, else the build's JDK) and starts the VM with this class path. Throws
    /// when it cannot. A second start with the same class path does nothing; another class path throws.
    static void Start(const std::string& classPath);
    static bool IsRunning();

    /// Replaces the receiver of messages. An empty one drops them. Any thread.
    static void SetMessageSink(MessageSink sink);

    /// Opaque handles, valid within one `Frame`.
    using Class = void*;
    using Method = void*;

    /// A scope of local references. Everything that it looked up or made is released when it ends.
    class Frame {
    public:
        Frame();
        Frame(const Frame&) = delete;
        ~Frame();

        /// "a.b.C" or "a/b/C". Null when there is no such class; throws `JavaException` when the lookup
        /// threw something else, such as an error in the class's initialiser.
        Class FindClass(const std::string& name);
        /// Null when the class has no static method of that name and descriptor.
        Method FindStaticMethod(Class type, const std::string& name, const std::string& descriptor);
        /// `arguments` must match the descriptor. A null string result is nothing; a Java exception throws.
        JavaValue CallStatic(Class type, Method method, JavaType result,
                             std::span<const JavaValue> arguments);

    private:
        void* env_;
    };
};

}  // namespace corvane
