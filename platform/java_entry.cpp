// The game's library as a Java VM loads it (an Android app, or a Java program hosting the game): JNI_OnLoad
// keeps the VM for the ad bridge, and org.sortmatch.NativeGame.run(String...) runs the game's entry with
// those arguments on the calling thread.
#include "ads/java_environment.h"
#include "app/game_main.h"

#include <SDL.h>
#include <jni.h>

#include <string>
#include <vector>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    ads::setPlatformJavaVM(vm);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    ads::setPlatformJavaVM(nullptr);
}

extern "C" JNIEXPORT jint JNICALL Java_org_sortmatch_NativeGame_run(JNIEnv* env, jclass /*self*/,
                                                                    jobjectArray args) {
    std::vector<std::string> texts{"sortmatch"};
    const jsize count = args != nullptr ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto* arg = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        std::string text;
        if (arg != nullptr) {
            if (const char* chars = env->GetStringUTFChars(arg, nullptr)) {
                text = chars;
                env->ReleaseStringUTFChars(arg, chars);
            }
            env->DeleteLocalRef(arg);
        }
        if (env->ExceptionCheck()) return 1;  // out of memory: the exception goes back to the caller
        texts.push_back(std::move(text));
    }
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    // The VM owns the process's signals (SIGINT and SIGTERM among them): SDL must not take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return gameMain(static_cast<int>(texts.size()), argv.data());
}
