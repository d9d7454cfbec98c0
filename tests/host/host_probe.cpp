// Native methods of sortmatch.test.HostProbe: the host session's direct line to the ad bridge inside the
// game's library (libsortmatch.so, which this library links), for the cases a game session never reaches.
#include "ads/ads.h"

#include <jni.h>

#include <functional>
#include <map>
#include <string>
#include <thread>

namespace {

// Every Pelitor function by name, with its result as text: "" for none, "true"/"false", or the number.
const std::map<std::string, std::function<std::string()>>& pelitorFunctions() {
    static const std::map<std::string, std::function<std::string()>> functions = {
        {"ShowAlertAD", [] { Pelitor::ShowAlertAD(); return std::string(); }},
        {"isAlertADLoaded", [] { return std::string(Pelitor::isAlertADLoaded() ? "true" : "false"); }},
        {"ShowIconAD", [] { Pelitor::ShowIconAD(); return std::string(); }},
        {"isIconADLoaded", [] { return std::string(Pelitor::isIconADLoaded() ? "true" : "false"); }},
        {"getBannerHeight", [] { return std::to_string(Pelitor::getBannerHeight()); }},
        {"showMoreApps", [] { Pelitor::showMoreApps(); return std::string(); }},
        {"showInterstitialAds", [] { Pelitor::showInterstitialAds(); return std::string(); }},
        {"showBannerAdsTop", [] { Pelitor::showBannerAdsTop(); return std::string(); }},
        {"showBannerAdsBottom", [] { Pelitor::showBannerAdsBottom(); return std::string(); }},
        {"hideBannerAds", [] { Pelitor::hideBannerAds(); return std::string(); }},
        {"showRectangleBanner",
         [] { Pelitor::showRectangleBanner(Pelitor::RectangleBannerCentre); return std::string(); }},
        {"hideRectangleBanner", [] { Pelitor::hideRectangleBanner(); return std::string(); }},
        {"showIconAd", [] { Pelitor::showIconAd(100.0f, 100.0f, 50.0f, 50.0f); return std::string(); }},
        {"hideIconAd", [] { Pelitor::hideIconAd(); return std::string(); }},
    };
    return functions;
}

std::string text(JNIEnv* env, jstring s) {
    if (s == nullptr) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars != nullptr ? chars : "";
    if (chars != nullptr) env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The function's result, or "no such function: NAME".
std::string callByName(const std::string& name) {
    const auto& functions = pelitorFunctions();
    const auto found = functions.find(name);
    return found == functions.end() ? "no such function: " + name : found->second();
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_sortmatch_test_HostProbe_useClass(JNIEnv* env, jclass, jstring name) {
    ads::configureJava({}, text(env, name));
}

extern "C" JNIEXPORT jstring JNICALL Java_sortmatch_test_HostProbe_call(JNIEnv* env, jclass, jstring function) {
    return env->NewStringUTF(callByName(text(env, function)).c_str());
}

// Calls the function on a new native thread, which ends before this returns. The result is followed by
// " attached" when the bridge had an environment for that thread right after the call.
extern "C" JNIEXPORT jstring JNICALL Java_sortmatch_test_HostProbe_callOnNewThread(JNIEnv* env, jclass,
                                                                                 jstring function) {
    const std::string name = text(env, function);
    std::string result;
    std::thread([&] {
        result = callByName(name);
        JNIEnv* threadEnv = nullptr;
        if (ads::javaVM()->GetEnv(reinterpret_cast<void**>(&threadEnv), JNI_VERSION_1_6) == JNI_OK)
            result += " attached";
    }).join();
    return env->NewStringUTF(result.c_str());
}
