#include "ads/java_environment.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#ifndef SORTMATCH_PELITOR_JAVA_CLASS
#error "SORTMATCH_PELITOR_JAVA_CLASS must name the default Java class (set by ads/CMakeLists.txt)"
#endif

namespace ads {
namespace {

struct JavaSettings {
    std::string classPath;
    std::string className = SORTMATCH_PELITOR_JAVA_CLASS;
    std::vector<std::string> vmOptions;
    std::function<void(std::string_view)> messageHandler;
    JavaVM* vm = nullptr;
    bool vmStartTried = false;
};

JavaSettings& settings() {
    static JavaSettings s;
    return s;
}

#if !defined(__ANDROID__) && !defined(SORTMATCH_NO_JAVA_VM)

// The VM's "vfprintf" hook: every line the VM prints passes through here.
jint JNICALL forwardVmMessage(FILE* stream, const char* format, va_list args) {
    const auto& handler = settings().messageHandler;
    if (!handler) return std::vfprintf(stream, format, args);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return length;
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    handler(text);
    return length;
}

JNIEnv* startDesktopVm(JavaSettings& s) {
    s.vmStartTried = true;
    std::vector<std::string> optionTexts{"-Djava.class.path=" + s.classPath};
    optionTexts.insert(optionTexts.end(), s.vmOptions.begin(), s.vmOptions.end());

    std::vector<JavaVMOption> options;
    for (std::string& text : optionTexts) options.push_back(JavaVMOption{text.data(), nullptr});
    static char hookName[] = "vfprintf";
    JavaVMOption hook{hookName, nullptr};
    auto* hookFunction = &forwardVmMessage;
    static_assert(sizeof(hookFunction) == sizeof(hook.extraInfo));
    std::memcpy(&hook.extraInfo, &hookFunction, sizeof(hookFunction));
    options.push_back(hook);

    JavaVMInitArgs initArgs{};
    initArgs.version = JNI_VERSION_1_8;
    initArgs.nOptions = static_cast<jint>(options.size());
    initArgs.options = options.data();
    initArgs.ignoreUnrecognized = JNI_FALSE;

    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&s.vm, reinterpret_cast<void**>(&env), &initArgs) != JNI_OK) {
        s.vm = nullptr;
        return nullptr;
    }
    return env;
}

#endif

} // namespace

void configureJava(std::string classPath, std::string className, std::vector<std::string> vmOptions) {
    JavaSettings& s = settings();
    s.classPath = std::move(classPath);
    s.className = className.empty() ? std::string(SORTMATCH_PELITOR_JAVA_CLASS) : std::move(className);
    s.vmOptions = std::move(vmOptions);
}

const std::string& javaClassName() { return settings().className; }

void setJavaMessageHandler(std::function<void(std::string_view)> handler) {
    settings().messageHandler = std::move(handler);
}

#ifdef __ANDROID__

void setPlatformJavaVM(JavaVM* vm) { settings().vm = vm; }

JNIEnv* javaEnvironment() {
    JavaVM* vm = settings().vm;
    if (vm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) == JNI_OK) return env;
    return nullptr;
}

#elif defined(SORTMATCH_NO_JAVA_VM)

// A platform with no Java VM at all (the browser): Pelitor's calls find no environment and do nothing.
JNIEnv* javaEnvironment() { return nullptr; }

#else

JNIEnv* javaEnvironment() {
    JavaSettings& s = settings();
    if (s.vm == nullptr) {
        if (s.vmStartTried || s.classPath.empty()) return nullptr;
        return startDesktopVm(s);
    }
    JNIEnv* env = nullptr;
    if (s.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return env;
}

#endif

} // namespace ads
