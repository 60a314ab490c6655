#include "os/java_vm.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <mutex>
#include <utility>

#include "base/text.h"

namespace corvane {
namespace {

// Process-wide, not per game: a VM outlives every game of the process.
struct Vm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;  // Of the thread that started it, which is the main thread.
    std::string classPath;
};

Vm& TheVm() {
    static Vm vm;
    return vm;
}

// Java threads may send while the process exits and after its static objects are gone, so the receiver
// is never destroyed.
struct SinkSlot {
    std::mutex mutex;
    JavaVm::MessageSink sink;
};

SinkSlot& Slot() {
    static SinkSlot* const slot = new SinkSlot;
    return *slot;
}

/// Strings cross as UTF-16, since JNI's own "UTF" is not UTF-8 beyond the BMP or for zero bytes.
jstring NewString(JNIEnv* env, std::string_view utf8) {
    const std::u16string utf16 = ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string ReadString(JNIEnv* env, jstring string) {
    const jsize length = env->GetStringLength(string);
    std::u16string utf16(length, u'\0');
    env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return FromUtf16(utf16);
}

/// Clears a pending exception and describes it.
std::string TakeException(JNIEnv* env, bool* notFound = nullptr) {
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (!thrown) return "";
    std::string description = "a Java exception";
    const jclass throwable = env->FindClass("java/lang/Throwable");
    const jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        const auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (text && !env->ExceptionCheck()) description = ReadString(env, text);
    }
    env->ExceptionClear();
    if (notFound) {
        const char* missing[] = {"java/lang/NoClassDefFoundError", "java/lang/ClassNotFoundException",
                                 "java/lang/NoSuchMethodError"};
        *notFound = false;
        for (const char* name : missing) {
            const jclass kind = env->FindClass(name);
            if (kind && env->IsInstanceOf(thrown, kind)) *notFound = true;
            env->ExceptionClear();
        }
    }
    return description;
}

std::string LibraryPath() {
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
        return std::string(home) + "/lib/server/libjvm.so";
    }
    return CORVANE_JVM_LIBRARY;
}

void JNICALL SendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
    const auto read = [&](jstring string) { return string ? ReadString(env, string) : std::string(); };
    std::string objectName = read(object), methodName = read(method), message = read(text);
    SinkSlot& slot = Slot();
    // The sink may wait for the game to catch up, which must not hold up a replacement of it.
    JavaVm::MessageSink sink;
    {
        const std::lock_guard lock(slot.mutex);
        sink = slot.sink;
    }
    if (sink) sink(std::move(objectName), std::move(methodName), std::move(message));
}

void RegisterBridge(JNIEnv* env) {
    const jclass bridge = env->FindClass("com/quelt/base/NativeBridge");
    if (!bridge) {
        env->ExceptionClear();  // A class path without the host's jar sends nothing.
        return;
    }
    JNINativeMethod method{const_cast<char*>("sendMessage"),
                           const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                           reinterpret_cast<void*>(SendMessage)};
    if (env->RegisterNatives(bridge, &method, 1) != JNI_OK) TakeException(env);
    env->DeleteLocalRef(bridge);
}

JNIEnv* Env() {
    Vm& vm = TheVm();
    if (!vm.env) throw Error("there is no Java VM: start the host with --java CLASSPATH");
    return vm.env;
}

}  // namespace

void JavaVm::Start(const std::string& classPath) {
    Vm& vm = TheVm();
    if (vm.vm) {
        if (classPath != vm.classPath) throw Error("a Java VM is running already, with another class path");
        return;
    }
    const std::string library = LibraryPath();
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) throw Error("cannot open the Java VM " + library + ": " + dlerror());
    using Create = jint(JNICALL*)(JavaVM**, void**, void*);
    const auto create = reinterpret_cast<Create>(dlsym(handle, "JNI_CreateJavaVM"));
    if (!create) throw Error(library + " has no JNI_CreateJavaVM");

    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[] = {
        {classPathOption.data(), nullptr},
        // The host keeps its own handlers for SIGINT and SIGTERM.
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        // No other process may attach to the game's VM.
        {const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr},
    };
    JavaVMInitArgs arguments{JNI_VERSION_1_8, std::size(options), options, JNI_FALSE};
    JNIEnv* env = nullptr;
    if (create(&vm.vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
        vm.vm = nullptr;
        throw Error("the Java VM did not start");
    }
    vm.env = env;
    vm.classPath = classPath;
    RegisterBridge(env);
}

bool JavaVm::IsRunning() {
    return TheVm().env != nullptr;
}

void JavaVm::SetMessageSink(MessageSink sink) {
    SinkSlot& slot = Slot();
    // Let go of after the lock, so that what it holds ends with no Java thread waiting.
    MessageSink replaced;
    {
        const std::lock_guard lock(slot.mutex);
        replaced = std::exchange(slot.sink, std::move(sink));
    }
}

JavaVm::Frame::Frame() : env_(Env()) {
    constexpr jint kLocalReferences = 32;
    if (static_cast<JNIEnv*>(env_)->PushLocalFrame(kLocalReferences) != JNI_OK) {
        TakeException(static_cast<JNIEnv*>(env_));
        throw Error("the Java VM is out of memory");
    }
}

JavaVm::Frame::~Frame() {
    auto* env = static_cast<JNIEnv*>(env_);
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
}

JavaVm::Class JavaVm::Frame::FindClass(const std::string& name) {
    // The virtual machine reads names up to a zero byte: one that holds it names no class of its own.
    if (name.find('\0') != name.npos) return nullptr;
    auto* env = static_cast<JNIEnv*>(env_);
    const jclass type = env->FindClass(ReplaceAll(name, ".", "/").c_str());
    if (type) return type;
    bool notFound = false;
    const std::string thrown = TakeException(env, &notFound);
    if (!notFound && !thrown.empty()) throw JavaException(thrown);
    return nullptr;
}

JavaVm::Method JavaVm::Frame::FindStaticMethod(Class type, const std::string& name,
                                               const std::string& descriptor) {
    if (name.find('\0') != name.npos || descriptor.find('\0') != descriptor.npos) return nullptr;
    auto* env = static_cast<JNIEnv*>(env_);
    const jmethodID method =
        env->GetStaticMethodID(static_cast<jclass>(type), name.c_str(), descriptor.c_str());
    if (method) return method;
    bool notFound = false;
    const std::string thrown = TakeException(env, &notFound);
    if (!notFound && !thrown.empty()) throw JavaException(thrown);
    return nullptr;
}

JavaValue JavaVm::Frame::CallStatic(Class type, Method method, JavaType result,
                                    std::span<const JavaValue> arguments) {
    auto* env = static_cast<JNIEnv*>(env_);
    std::vector<jvalue> values(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::visit(
            [&](const auto& argument) {
                using T = std::decay_t<decltype(argument)>;
                if constexpr (std::is_same_v<T, int32_t>) values[i].i = argument;
                if constexpr (std::is_same_v<T, int64_t>) values[i].j = argument;
                if constexpr (std::is_same_v<T, float>) values[i].f = argument;
                if constexpr (std::is_same_v<T, bool>) values[i].z = argument ? JNI_TRUE : JNI_FALSE;
                if constexpr (std::is_same_v<T, std::string>) values[i].l = NewString(env, argument);
                if constexpr (std::is_same_v<T, std::monostate>) values[i].l = nullptr;
            },
            arguments[i]);
        if (env->ExceptionCheck()) throw JavaException(TakeException(env));
    }

    const auto clazz = static_cast<jclass>(type);
    const auto id = static_cast<jmethodID>(method);
    JavaValue value;
    switch (result) {
        case JavaType::Void: env->CallStaticVoidMethodA(clazz, id, values.data()); break;
        case JavaType::Int:
            value = static_cast<int32_t>(env->CallStaticIntMethodA(clazz, id, values.data()));
            break;
        case JavaType::Long:
            value = static_cast<int64_t>(env->CallStaticLongMethodA(clazz, id, values.data()));
            break;
        case JavaType::Float:
            value = static_cast<float>(env->CallStaticFloatMethodA(clazz, id, values.data()));
            break;
        case JavaType::Boolean:
            value = env->CallStaticBooleanMethodA(clazz, id, values.data()) == JNI_TRUE;
            break;
        case JavaType::String: {
            const auto text = static_cast<jstring>(env->CallStaticObjectMethodA(clazz, id, values.data()));
            if (text && !env->ExceptionCheck()) value = ReadString(env, text);
            break;
        }
    }
    if (env->ExceptionCheck()) throw JavaException(TakeException(env));
    return value;
}

}  // namespace corvane
