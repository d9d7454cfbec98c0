// Pelitor: the native side of the maker's own ad SDK. Each function calls one static method of the Java
// class named by ads::javaClassName() through JNI (environment: java_environment.h) and records itself in the
// call log under its own name. When there is no environment, no such class or no such method, the function
// does nothing and the ones with a result return false or 0; no Java exception is ever left pending.
//
//   Pelitor::showMoreApps();                    // moreApps()V
//   if (Pelitor::isAlertADLoaded()) ...         // isAlertLoaded()Ljava/lang/String; true only for "YES"
//   int h = Pelitor::getBannerHeight();         // bannerHeight()Ljava/lang/String; read as a decimal integer
//   Pelitor::showIconAd(x, y, w, h);            // showIconAd(IIII)V with the rectangle in screen pixels
//
// getBannerHeight skips leading white space, takes an optional sign and the digits that follow, and returns 0
// when the text does not start with a number; a number beyond the range of int reads as INT_MAX (or INT_MIN).
//
// showIconAd takes a rectangle of width x height design units centred on (x, y) and passes, with the view's
// frame size F, window size W and scale factors sx, sy (view_geometry.h), each truncated toward zero:
//   left = F.width/2 + (rectLeft - W.width/2) * sx,  top = F.height/2 - (rectTop - W.height/2) * sy
//   (pixels downward from the top edge), width * sx, height * sy.
// hideIconAd passes what showIconAd(0, 0, 0, 0) passes.
#pragma once

#include <cstdint>

class Pelitor {
public:
    // Where the rectangle banner sits; passed to Java as a 32-bit integer.
    enum rectangleBannerPostion : std::int32_t {
        RectangleBannerTop = 0,
        RectangleBannerCentre = 1,
        RectangleBannerBottom = 2,
    };

    static void ShowAlertAD();                // ShowAlertAD()V
    static bool isAlertADLoaded();            // isAlertLoaded()Ljava/lang/String;
    static void ShowIconAD();                 // IconAdShow()V
    static bool isIconADLoaded();             // isIconLoaded()Ljava/lang/String;
    static int getBannerHeight();             // bannerHeight()Ljava/lang/String;
    static void showMoreApps();               // moreApps()V
    static void showInterstitialAds();        // interstitialAd()V
    static void showBannerAdsTop();           // bannerAdTop()V
    static void showBannerAdsBottom();        // bannerAdBottom()V
    static void hideBannerAds();              // hideBanner()V
    static void showRectangleBanner(rectangleBannerPostion position);  // showRectangleBanner(I)V
    static void hideRectangleBanner();        // rectangleBannerHide()V
    static void showIconAd(float x, float y, float width, float height);  // showIconAd(IIII)V
    static void hideIconAd();                 // showIconAd(IIII)V

    Pelitor() = delete;
};
