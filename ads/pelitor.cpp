/*
 * Carries ad requests from the game to static Java methods and turns their text answers into C++
 * values. Each public function logs itself, then builds a short-lived lookup object that obtains
 * the environment, finds the class and the method, makes the call and releases the class
 * reference. A step that fails leaves the object without a method, so the call is skipped and text
 * results come back empty, which the callers read as false or 0.
 */
#include "ads/pelitor.h"

#include "ads/call_log.h"
#include "ads/java_environment.h"
#include "ads/view_geometry.h"

#include <jni.h>

#include <cctype>
#include <climits>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

namespace {

// Prints a warning the first time it is given a text, never again in this process.
void warnOnce(const std::string& text) {
    static std::set<std::string> warned;
    if (warned.insert(text).second) std::cerr << "warning: " << text << "\n";
}

// One static method of the Java class, looked up by name and JNI signature. A failed lookup leaves no Java
// exception pending and is named once on stderr; every call clears an exception the Java method threw; the class
// reference is released
// when the object goes.
class StaticMethod {
public:
    StaticMethod(const char* name, const char* signature) : env_(ads::javaEnvironment()) {
        if (env_ == nullptr) return;
        const std::string& className = ads::javaClassName();
        class_ = ads::findJavaClass(env_, className);
        if (class_ == nullptr) {
            warnOnce("Java class " + className + " not found; the ad calls into it do nothing");
            return;
        }
        method_ = env_->GetStaticMethodID(class_, name, signature);
        if (method_ == nullptr) {
            env_->ExceptionClear();
            warnOnce("Java method " + className + "." + name + signature + " not found; calls to it do nothing");
        }
    }

    ~StaticMethod() {
        if (class_ != nullptr) env_->DeleteLocalRef(class_);
    }

    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    explicit operator bool() const { return method_ != nullptr; }

    // The arguments travel through C varargs without conversion to the Java signature, so callers
    // must cast them to the exact JNI types, such as jint for each I.
    template <typename... Args>
    void callVoid(Args... args) {
        if (method_ == nullptr) return;
        env_->CallStaticVoidMethod(class_, method_, args...);
        clearThrown();
    }

    // The returned text; empty for null, for a thrown exception and when the method is missing.
    std::string callString() {
        if (method_ == nullptr) return {};
        auto* returned = static_cast<jstring>(env_->CallStaticObjectMethod(class_, method_));
        // Must come before the string is read: after a throw the returned value is not meaningful,
        // and GetStringUTFChars may not be called with an exception pending.
        const bool threw = clearThrown();
        std::string text;
        if (returned != nullptr && !threw) {
            if (const char* chars = env_->GetStringUTFChars(returned, nullptr)) {
                text = chars;
                env_->ReleaseStringUTFChars(returned, chars);
            } else {
                env_->ExceptionClear();  // out of memory while copying
            }
        }
        if (returned != nullptr) env_->DeleteLocalRef(returned);
        return text;
    }

private:
    bool clearThrown() {
        if (!env_->ExceptionCheck()) return false;
        env_->ExceptionClear();
        return true;
    }

    // A JNIEnv is valid only on its own thread, so an object must be used and destroyed where it
    // was made. A non-null method_ implies that class_ and env_ are set, which is why the calls
    // test method_ alone.
    JNIEnv* env_;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
};

// The temporary lives until the end of the full expression, so the class reference is released
// after the Java call. Nothing is cached, so a class name changed by configureJava applies from
// the next call.
void callVoid(const char* name) { StaticMethod(name, "()V").callVoid(); }

std::string callString(const char* name) { return StaticMethod(name, "()Ljava/lang/String;").callString(); }

// Decimal reading of the banner height: leading white space, an optional sign, then digits; saturates at the
// ends of int instead of overflowing.
int readDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // Held as a positive magnitude, 2147483648 for a negative number, which would not fit in int.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        // Before each step value is below limit, so ten times it plus a digit fits in long long.
        // For " -12px" value goes 1, 12, the loop stops at p and the result is -12; 9999999999 is
        // cut to INT_MAX.
        value = value * 10 + (text[i] - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

void passIconRectangle(float x, float y, float width, float height) {
    const ads::ViewGeometry view = ads::viewGeometry();
    // Design y grows upward and pixel y downward, so the top edge is y plus half the height.
    // Example: window 640 x 960, frame 320 x 480, both scales 0.5, and a 100 x 60 rectangle at
    // (320, 480) give rectLeft 270 and rectTop 510, so Java receives left 135, top 225, width 50,
    // height 30.
    const float rectLeft = x - width / 2.0f;
    const float rectTop = y + height / 2.0f;
    const float left = view.frameWidth / 2.0f + (rectLeft - view.winWidth / 2.0f) * view.scaleX;
    const float top = view.frameHeight / 2.0f - (rectTop - view.winHeight / 2.0f) * view.scaleY;
    StaticMethod("showIconAd", "(IIII)V")
        .callVoid(static_cast<jint>(left), static_cast<jint>(top), static_cast<jint>(width * view.scaleX),
                  static_cast<jint>(height * view.scaleY));
}

} // namespace

void Pelitor::ShowAlertAD() {
    ads::recordCall("ShowAlertAD");
    callVoid("ShowAlertAD");
}

bool Pelitor::isAlertADLoaded() {
    ads::recordCall("isAlertADLoaded");
    return callString("isAlertLoaded") == "YES";
}

void Pelitor::ShowIconAD() {
    ads::recordCall("ShowIconAD");
    callVoid("IconAdShow");
}

bool Pelitor::isIconADLoaded() {
    ads::recordCall("isIconADLoaded");
    return callString("isIconLoaded") == "YES";
}

int Pelitor::getBannerHeight() {
    ads::recordCall("getBannerHeight");
    return readDecimal(callString("bannerHeight"));
}

void Pelitor::showMoreApps() {
    ads::recordCall("showMoreApps");
    callVoid("moreApps");
}

void Pelitor::showInterstitialAds() {
    ads::recordCall("showInterstitialAds");
    callVoid("interstitialAd");
}

void Pelitor::showBannerAdsTop() {
    ads::recordCall("showBannerAdsTop");
    callVoid("bannerAdTop");
}

void Pelitor::showBannerAdsBottom() {
    ads::recordCall("showBannerAdsBottom");
    callVoid("bannerAdBottom");
}

void Pelitor::hideBannerAds() {
    ads::recordCall("hideBannerAds");
    callVoid("hideBanner");
}

void Pelitor::showRectangleBanner(rectangleBannerPostion position) {
    ads::recordCall("showRectangleBanner");
    StaticMethod("showRectangleBanner", "(I)V").callVoid(static_cast<jint>(position));
}

void Pelitor::hideRectangleBanner() {
    ads::recordCall("hideRectangleBanner");
    callVoid("rectangleBannerHide");
}

void Pelitor::showIconAd(float x, float y, float width, float height) {
    ads::recordCall("showIconAd");
    passIconRectangle(x, y, width, height);
}

void Pelitor::hideIconAd() {
    ads::recordCall("hideIconAd");
    // Hiding uses the same Java method with an empty rectangle. Its position is still converted:
    // in a 640 x 960 window with a 320 x 480 frame and scales of 0.5, Java receives 0, 480, 0, 0.
    passIconRectangle(0.0f, 0.0f, 0.0f, 0.0f);
}
