// Pelitor against a real Java VM, started once for the whole executable through ads::configureJava with the
// recording classes of java/ and -Xcheck:jni. Every case fails if the VM printed a warning meanwhile (a JNI
// call with an exception pending, a leaked local reference) or left a Java exception pending.

#include "ads/ads.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Read only when built with AddressSanitizer, also when the executable is run by hand: the Java VM owns
// SIGSEGV, and its own allocations (kept until the process ends) stay out of the leak report. The leak
// check leaves thread-local storage out of its scan: libjvm, loaded at run time, has dynamic TLS blocks whose
// scan crashes the GCC 12 leak checker (and TLS only holds roots, so no leak can hide there).
extern "C" const char* __asan_default_options() { return SORTMATCH_ADS_ASAN_OPTIONS; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0:use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() {
    // The VM's libraries, and the dynamic loader's records of libjvm, which is loaded at run time.
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\nleak:add_to_global_resize\n";
}

namespace {

constexpr const char* kRecordingClass = "sortmatch/test/RecordingAds";

std::string& vmMessages() {
    static std::string text;
    return text;
}

class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ads::setJavaMessageHandler([](std::string_view text) { vmMessages() += text; });
        ads::configureJava(SORTMATCH_ADS_TEST_CLASSPATH, kRecordingClass, {"-Xcheck:jni"});
        // Not fatal: a fatal failure here would only skip the cases, and the suite would pass without a VM (a
        // JDK is there wherever this is built). Each case fails on its own below.
        EXPECT_NE(ads::javaEnvironment(), nullptr) << "the Java VM did not start";
    }
};

const auto* const kJavaVm = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

// The test's own calls into RecordingAds, checked as carefully as the bridge's.
class Recorder {
public:
    Recorder() : env_(ads::javaEnvironment()), class_(env_->FindClass(kRecordingClass)) {}
    ~Recorder() { env_->DeleteLocalRef(class_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The Java method returns value (null when returnsNull) from now on.
    void setReturn(const char* method, const char* value, bool returnsNull = false) {
        jmethodID id = env_->GetStaticMethodID(class_, "setReturn", "(Ljava/lang/String;Ljava/lang/String;)V");
        jstring name = env_->NewStringUTF(method);
        jstring text = returnsNull ? nullptr : env_->NewStringUTF(value);
        env_->CallStaticVoidMethod(class_, id, name, text);
        EXPECT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(name);
        if (text != nullptr) env_->DeleteLocalRef(text);
    }

    std::string takeCalls() {
        jmethodID id = env_->GetStaticMethodID(class_, "takeCalls", "()Ljava/lang/String;");
        auto* calls = static_cast<jstring>(env_->CallStaticObjectMethod(class_, id));
        EXPECT_FALSE(env_->ExceptionCheck());
        const char* chars = env_->GetStringUTFChars(calls, nullptr);
        std::string text(chars);
        env_->ReleaseStringUTFChars(calls, chars);
        env_->DeleteLocalRef(calls);
        return text;
    }

private:
    JNIEnv* env_;
    jclass class_;
};

constexpr ads::ViewGeometry kFrame1920x1080{1920.0f, 1080.0f, 2169.0f, 1220.0f, 1080.0f / 1220.0f,
                                            1080.0f / 1220.0f};
constexpr ads::ViewGeometry kFrame2048x1536{2048.0f, 1536.0f, 1627.0f, 1220.0f, 1536.0f / 1220.0f,
                                            1536.0f / 1220.0f};

void useGeometry(const ads::ViewGeometry& geometry) {
    ads::setViewGeometry([geometry] { return geometry; });
}

class PelitorJava : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(ads::javaEnvironment(), nullptr) << "the Java VM did not start";
        ads::configureJava(SORTMATCH_ADS_TEST_CLASSPATH, kRecordingClass);
        useGeometry(kFrame1920x1080);
        recorder.emplace();
        recorder->takeCalls();
        ads::clearCallLog();
        vmMessages().clear();
    }

    void TearDown() override {
        if (!recorder) return;   // no VM: failed in SetUp
        EXPECT_FALSE(ads::javaEnvironment()->ExceptionCheck()) << "a Java exception was left pending";
        EXPECT_TRUE(vmMessages().empty()) << "the Java VM warned:\n" << vmMessages().substr(0, 1500);
        ads::setViewGeometry({});
    }

    std::optional<Recorder> recorder;   // made once the VM is known to run
};

struct CallCase {
    const char* function;
    std::function<void()> call;
    const char* javaCall;
};

TEST_F(PelitorJava, EveryFunctionCallsItsJavaMethodWithItsSignatureAndArguments) {
    const CallCase cases[] = {
        {"ShowAlertAD", [] { Pelitor::ShowAlertAD(); }, "ShowAlertAD()"},
        {"isAlertADLoaded", [] { Pelitor::isAlertADLoaded(); }, "isAlertLoaded()"},
        {"ShowIconAD", [] { Pelitor::ShowIconAD(); }, "IconAdShow()"},
        {"isIconADLoaded", [] { Pelitor::isIconADLoaded(); }, "isIconLoaded()"},
        {"getBannerHeight", [] { Pelitor::getBannerHeight(); }, "bannerHeight()"},
        {"showMoreApps", [] { Pelitor::showMoreApps(); }, "moreApps()"},
        {"showInterstitialAds", [] { Pelitor::showInterstitialAds(); }, "interstitialAd()"},
        {"showBannerAdsTop", [] { Pelitor::showBannerAdsTop(); }, "bannerAdTop()"},
        {"showBannerAdsBottom", [] { Pelitor::showBannerAdsBottom(); }, "bannerAdBottom()"},
        {"hideBannerAds", [] { Pelitor::hideBannerAds(); }, "hideBanner()"},
        {"showRectangleBanner", [] { Pelitor::showRectangleBanner(Pelitor::RectangleBannerBottom); },
         "showRectangleBanner(2)"},
        {"hideRectangleBanner", [] { Pelitor::hideRectangleBanner(); }, "rectangleBannerHide()"},
        {"showIconAd", [] { Pelitor::showIconAd(1084.5f, 610.0f, 400.0f, 200.0f); }, "showIconAd(782,451,354,177)"},
        {"hideIconAd", [] { Pelitor::hideIconAd(); }, "showIconAd(0,1080,0,0)"},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.function);
        ads::clearCallLog();
        c.call();
        EXPECT_EQ(recorder->takeCalls(), c.javaCall);
        ASSERT_EQ(ads::callLog().size(), 1u);
        EXPECT_EQ(ads::callLog()[0].call, c.function);
    }
}

TEST_F(PelitorJava, LoadedChecksAreTrueOnlyForExactlyYes) {
    struct Case {
        const char* returned;
        bool isNull;
        bool loaded;
    };
    const Case cases[] = {{"YES", false, true}, {"yes", false, false}, {"YES ", false, false},
                          {"", false, false},   {"", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isNull ? "null" : std::string("\"") + c.returned + "\"");
        recorder->setReturn("isAlertLoaded", c.returned, c.isNull);
        recorder->setReturn("isIconLoaded", c.returned, c.isNull);
        EXPECT_EQ(Pelitor::isAlertADLoaded(), c.loaded);
        EXPECT_EQ(Pelitor::isIconADLoaded(), c.loaded);
    }
}

TEST_F(PelitorJava, BannerHeightReadsTheLeadingDecimalNumberWithinIntRange) {
    struct Case {
        const char* returned;
        int height;
    };
    const Case cases[] = {
        {"90", 90},
        {"  42", 42},
        {"abc", 0},
        {"", 0},
        {"90px", 90},
        {"-17", -17},
        {"2147483647", INT_MAX},
        {"123456789012345678901234567890", INT_MAX},
        {"-123456789012345678901234567890", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.returned + "\"");
        recorder->setReturn("bannerHeight", c.returned);
        EXPECT_EQ(Pelitor::getBannerHeight(), c.height);
    }
    recorder->setReturn("bannerHeight", "", true);
    EXPECT_EQ(Pelitor::getBannerHeight(), 0) << "null";
}

TEST_F(PelitorJava, RepeatedCallsReleaseTheirLocalReferences) {
    // Leaked class or string references pile up on this thread, which never returns to Java; -Xcheck:jni
    // warns once they pass the frame's capacity.
    recorder->setReturn("isAlertLoaded", "YES");
    recorder->setReturn("bannerHeight", "90");
    for (int i = 0; i < 100; ++i) {
        Pelitor::isAlertADLoaded();
        Pelitor::getBannerHeight();
        Pelitor::showMoreApps();
    }
}

TEST_F(PelitorJava, ShowIconAdMapsACentredRectangleToScreenPixels) {
    struct Case {
        const char* screen;
        ads::ViewGeometry geometry;
        float x, y, width, height;
        const char* javaCall;
    };
    const Case cases[] = {
        {"1920x1080 centred", kFrame1920x1080, 1084.5f, 610.0f, 400.0f, 200.0f, "showIconAd(782,451,354,177)"},
        {"2048x1536 centred", kFrame2048x1536, 813.5f, 610.0f, 400.0f, 200.0f, "showIconAd(772,642,503,251)"},
        // left is -8.9 px: truncated toward zero, not rounded down
        {"1920x1080 past the left edge", kFrame1920x1080, 10.0f, 610.0f, 40.0f, 100.0f,
         "showIconAd(-8,495,35,88)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        useGeometry(c.geometry);
        Pelitor::showIconAd(c.x, c.y, c.width, c.height);
        EXPECT_EQ(recorder->takeCalls(), c.javaCall);
    }
}

TEST_F(PelitorJava, HideIconAdPassesTheRectangleOfShowIconAdAtTheOrigin) {
    for (const ads::ViewGeometry& geometry : {kFrame1920x1080, kFrame2048x1536}) {
        useGeometry(geometry);
        Pelitor::showIconAd(0.0f, 0.0f, 0.0f, 0.0f);
        const std::string atOrigin = recorder->takeCalls();
        Pelitor::hideIconAd();
        EXPECT_EQ(recorder->takeCalls(), atOrigin);
    }
    useGeometry(kFrame2048x1536);
    Pelitor::hideIconAd();
    EXPECT_EQ(recorder->takeCalls(), "showIconAd(0,1536,0,0)");  // left is -0.2 px, truncated to 0
}

TEST_F(PelitorJava, MissingMethodsAndThrowingMethodsDoNothingAndLaterCallsWork) {
    JNIEnv* env = ads::javaEnvironment();
    ads::configureJava(SORTMATCH_ADS_TEST_CLASSPATH, "sortmatch/test/PartialAds");
    const std::function<void()> absentOrThrowing[] = {
        [] { Pelitor::ShowAlertAD(); },
        [] { EXPECT_FALSE(Pelitor::isAlertADLoaded()); },   // throws
        [] { Pelitor::ShowIconAD(); },
        [] { EXPECT_FALSE(Pelitor::isIconADLoaded()); },
        [] { EXPECT_EQ(Pelitor::getBannerHeight(), 0); },   // exists as ()I only
        [] { Pelitor::showInterstitialAds(); },             // throws
        [] { Pelitor::showBannerAdsTop(); },
        [] { Pelitor::showBannerAdsBottom(); },
        [] { Pelitor::hideBannerAds(); },
        [] { Pelitor::showRectangleBanner(Pelitor::RectangleBannerTop); },
        [] { Pelitor::hideRectangleBanner(); },
        [] { Pelitor::showIconAd(100.0f, 100.0f, 50.0f, 50.0f); },
        [] { Pelitor::hideIconAd(); },
    };
    ::testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(absentOrThrowing); ++i) {
            SCOPED_TRACE("case " + std::to_string(i));
            absentOrThrowing[i]();
            EXPECT_FALSE(env->ExceptionCheck());
        }
    }
    // A missing method is named once, however often it is called; a method that throws is not missing.
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string missing = "warning: Java method sortmatch/test/PartialAds.bannerHeight()Ljava/lang/String; "
                                "not found; calls to it do nothing\n";
    EXPECT_NE(err.find(missing), std::string::npos) << err;
    EXPECT_EQ(err.find(missing, err.find(missing) + 1), std::string::npos) << "twice: " << err;
    EXPECT_EQ(err.find("isAlertADLoaded"), std::string::npos) << err;
    EXPECT_EQ(err.find("moreApps"), std::string::npos) << err;
    Pelitor::showMoreApps();
    EXPECT_EQ(recorder->takeCalls(), "PartialAds.moreApps()");
    EXPECT_EQ(ads::callLog().size(), 2 * std::size(absentOrThrowing) + 1) << "every call is logged all the same";
}

TEST_F(PelitorJava, AMissingClassDoesNothingAndTheRightClassWorksAfterwards) {
    ads::configureJava(SORTMATCH_ADS_TEST_CLASSPATH, "sortmatch/test/NoSuchClass");
    ::testing::internal::CaptureStderr();
    Pelitor::showMoreApps();
    EXPECT_FALSE(Pelitor::isAlertADLoaded());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "warning: Java class sortmatch/test/NoSuchClass not found; the ad calls into it do nothing\n");
    EXPECT_FALSE(ads::javaEnvironment()->ExceptionCheck());
    ads::configureJava(SORTMATCH_ADS_TEST_CLASSPATH, kRecordingClass);
    Pelitor::showMoreApps();
    EXPECT_EQ(recorder->takeCalls(), "moreApps()");
}

} // namespace
