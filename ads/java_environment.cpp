/*
 * Supplies the calling thread with a JNI environment: a VM handed in by the host wins, otherwise
 * one is started in this process from the configured class path. The set-up calls store their
 * values in one shared settings object, which javaEnvironment() reads to pick or start the VM and
 * to attach the thread if needed. findJavaClass() then resolves a class in that environment,
 * through the loader captured with the host's VM or, without one, through FindClass. Failed class
 * and loader lookups clear the Java exception and return null, so callers test the pointer.
 */
#include "ads/java_environment.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <type_traits>
#include <utility>

#ifndef SORTMATCH_PELITOR_JAVA_CLASS
#error "SORTMATCH_PELITOR_JAVA_CLASS must name the default Java class (set by ads/CMakeLists.txt)"
#endif

// Where the desktop build found libjvm; the dynamic loader's search path is tried after it.
#ifndef SORTMATCH_JVM_LIBRARY
#define SORTMATCH_JVM_LIBRARY "libjvm.so"
#endif

namespace ads {
namespace {

struct JavaSettings {
    std::string classPath;
    std::string className = SORTMATCH_PELITOR_JAVA_CLASS;
    std::vector<std::string> vmOptions;
    std::function<void(std::string_view)> messageHandler;
    JavaVM* platformVm = nullptr;
    jobject appClassLoader = nullptr;  // global reference; null: FindClass
    // Valid whenever appClassLoader is not null; findJavaClass relies on that pairing without
    // checking it.
    jmethodID loadClass = nullptr;
    JavaVM* startedVm = nullptr;
    bool vmStartTried = false;
};

JavaSettings& settings() {
    static JavaSettings s;
    return s;
}

// A thread this bridge attached to a VM; detached when the thread ends.
struct ThreadAttachment {
    // Stays null on threads the bridge did not attach, so the destructor leaves those alone.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};

thread_local ThreadAttachment attachment;

// The JDK's jni.h takes the environment's address as void**, Android's as JNIEnv**.
template <typename Vm>
jint attachCurrentThread(Vm* vm, JNIEnv** env) {
    // The branch not taken may not compile against this jni.h; it is discarded only because its
    // types depend on the template parameter.
    if constexpr (std::is_invocable_v<decltype(&Vm::AttachCurrentThread), Vm&, void**, void*>)
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
    else
        return vm->AttachCurrentThread(env, nullptr);
}

// The VM's "vfprintf" hook: every line the VM prints passes through here.
jint JNICALL forwardVmMessage(FILE* stream, const char* format, va_list args) {
    const auto& handler = settings().messageHandler;
    if (!handler) return std::vfprintf(stream, format, args);
    // A va_list can be walked only once, so the measuring pass uses a copy and the formatting pass
    // below uses args itself.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return length;
    std::string text(static_cast<std::size_t>(length), '\0');
    // A message of 5 characters gives length 5 and a limit of 6; the terminator lands on the
    // string's own closing null.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    handler(text);
    return length;
}

using CreateJavaVmFunction = jint(JNICALL*)(JavaVM**, void**, void*);

// JNI_CreateJavaVM from libjvm, loaded now; the library stays loaded for the life of the process.
CreateJavaVmFunction loadCreateJavaVm() {
    void* library = dlopen(SORTMATCH_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) library = dlopen("libjvm.so", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) {
        // dlerror() describes the latest failure, so the text is about the fallback name, not the
        // path tried first.
        std::cerr << "warning: ads: cannot load the Java VM library: " << dlerror() << "\n";
        return nullptr;
    }
    void* symbol = dlsym(library, "JNI_CreateJavaVM");
    if (symbol == nullptr) {
        std::cerr << "warning: ads: the Java VM library has no JNI_CreateJavaVM\n";
        return nullptr;
    }
    CreateJavaVmFunction create = nullptr;
    static_assert(sizeof(create) == sizeof(symbol));
    // The bits are copied because C++ does not guarantee a cast from an object pointer to a
    // function pointer.
    std::memcpy(&create, &symbol, sizeof(symbol));
    return create;
}

void startVm(JavaSettings& s) {
    // Set before anything can fail, so the early return below also uses up the single attempt.
    s.vmStartTried = true;
    const CreateJavaVmFunction create = loadCreateJavaVm();
    if (create == nullptr) return;

    std::vector<std::string> optionTexts{"-Djava.class.path=" + s.classPath};
    optionTexts.insert(optionTexts.end(), s.vmOptions.begin(), s.vmOptions.end());
    std::vector<JavaVMOption> options;
    // The options point into the strings, so optionTexts must be complete before this loop and
    // outlive the create call; a later insertion could move the text.
    for (std::string& text : optionTexts) options.push_back(JavaVMOption{text.data(), nullptr});
    static char hookName[] = "vfprintf";
    JavaVMOption hook{hookName, nullptr};
    auto* hookFunction = &forwardVmMessage;
    static_assert(sizeof(hookFunction) == sizeof(hook.extraInfo));
    std::memcpy(&hook.extraInfo, &hookFunction, sizeof(hookFunction));
    options.push_back(hook);

    JavaVMInitArgs initArgs{};
    initArgs.version = JNI_VERSION_1_6;  // the newest Android's jni.h knows; every Java VM since 6 takes it
    initArgs.nOptions = static_cast<jint>(options.size());
    initArgs.options = options.data();
    // An option the VM does not know makes creation fail instead of being skipped, so one mistyped
    // entry in vmOptions means no VM.
    initArgs.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // Creation also attaches this thread. The env is dropped because javaEnvironment() fetches it
    // again with GetEnv, and no ThreadAttachment is recorded, so the bridge does not detach this
    // thread.
    if (create(&vm, reinterpret_cast<void**>(&env), &initArgs) == JNI_OK) s.startedVm = vm;
}

// The calling thread's context class loader as a global reference, with ClassLoader.loadClass(String); null
// when there is none. Leaves no exception pending and no local reference behind.
jobject contextClassLoader(JNIEnv* env, jmethodID& loadClass) {
    // Tests and clears in one step. It has to run after each call that can throw, since most JNI
    // functions must not be called with an exception pending.
    const auto failed = [env] {
        if (!env->ExceptionCheck()) return false;
        env->ExceptionClear();
        return true;
    };
    jobject loader = nullptr;
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (failed() || threadClass == nullptr) return nullptr;
    jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getLoader =
        failed() ? nullptr : env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    if (!failed() && current != nullptr && getLoader != nullptr) {
        jobject thread = env->CallStaticObjectMethod(threadClass, current);
        if (!failed() && thread != nullptr) {
            loader = env->CallObjectMethod(thread, getLoader);
            if (failed()) loader = nullptr;
        }
        // Local references are released by hand because a thread attached from native code may
        // have no Java frame whose return would free them.
        if (thread != nullptr) env->DeleteLocalRef(thread);
    }
    env->DeleteLocalRef(threadClass);
    if (loader == nullptr) return nullptr;

    jobject kept = nullptr;
    jclass loaderClass = env->GetObjectClass(loader);
    loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // A local reference is valid only on this thread and for a limited time; the global one can be
    // stored and used from other threads.
    if (!failed() && loadClass != nullptr) kept = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(loader);
    return kept;
}

} // namespace

void configureJava(std::string classPath, std::string className, std::vector<std::string> vmOptions) {
    JavaSettings& s = settings();
    s.classPath = std::move(classPath);
    // A later call without a class name goes back to the build's default, not to the name set
    // before.
    s.className = className.empty() ? std::string(SORTMATCH_PELITOR_JAVA_CLASS) : std::move(className);
    s.vmOptions = std::move(vmOptions);
}

const std::string& javaClassName() { return settings().className; }

void setJavaMessageHandler(std::function<void(std::string_view)> handler) {
    settings().messageHandler = std::move(handler);
}

void setPlatformJavaVM(JavaVM* vm) {
    JavaSettings& s = settings();
    JNIEnv* env = nullptr;
    // GetEnv succeeds only on a thread already attached to this VM. On other threads no loader is
    // captured, and findJavaClass falls back to FindClass.
    const bool onVmThread = vm != nullptr && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
    // A global reference can be deleted only through the VM that made it, hence the comparison
    // with the stored VM before it is overwritten.
    if (s.appClassLoader != nullptr && onVmThread && vm == s.platformVm) env->DeleteGlobalRef(s.appClassLoader);
    s.platformVm = vm;
    s.appClassLoader = nullptr;  // a reference into a VM that went is not used again
    s.loadClass = nullptr;
    if (onVmThread) s.appClassLoader = contextClassLoader(env, s.loadClass);
}

JavaVM* javaVM() {
    const JavaSettings& s = settings();
    return s.platformVm != nullptr ? s.platformVm : s.startedVm;
}

JNIEnv* javaEnvironment() {
    JavaSettings& s = settings();
    if (s.platformVm == nullptr && s.startedVm == nullptr && !s.vmStartTried && !s.classPath.empty()) startVm(s);
    JavaVM* vm = javaVM();
    if (vm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    // Each thread has one slot for the VM to detach from at its end. If it is already taken,
    // attaching again would overwrite it, so the caller gets null.
    if (status != JNI_EDETACHED || attachment.vm != nullptr) return nullptr;
    if (attachCurrentThread(vm, &env) != JNI_OK) return nullptr;
    // Recorded only after a successful attach, so the thread's end never detaches what was not
    // attached.
    attachment.vm = vm;
    return env;
}

jclass findJavaClass(JNIEnv* env, const std::string& slashName) {
    const JavaSettings& s = settings();
    if (s.appClassLoader == nullptr) {
        jclass found = env->FindClass(slashName.c_str());
        // A failed FindClass leaves an exception pending, which would upset the caller's next JNI
        // call.
        if (found == nullptr) env->ExceptionClear();
        return found;
    }
    // loadClass expects dots where FindClass expects slashes: "org/sortmatch/ads/AdService"
    // becomes "org.sortmatch.ads.AdService".
    std::string dotted = slashName;
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    jstring name = env->NewStringUTF(dotted.c_str());
    if (name == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    auto* found = static_cast<jclass>(env->CallObjectMethod(s.appClassLoader, s.loadClass, name));
    // DeleteLocalRef is one of the few JNI calls permitted while an exception is pending, so the
    // name is released on both paths before the check.
    env->DeleteLocalRef(name);
    if (env->ExceptionCheck()) {  // ClassNotFoundException
        env->ExceptionClear();
        return nullptr;
    }
    return found;
}

} // namespace ads
