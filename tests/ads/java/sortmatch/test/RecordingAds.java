package sortmatch.test;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Stands in for the maker's ad SDK class: every static method the native bridge may call records its name and
 * arguments, and the ones returning text return what the test chose with setReturn (null when nothing was
 * chosen). Two near misses with other signatures record "WRONG ..." so a bridge calling them shows up. The
 * thread of the latest call is kept, so a test can see where a call came from and whether that thread ended.
 */
public final class RecordingAds {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> returns = new HashMap<>();
    private static Thread lastThread;

    private RecordingAds() {}

    public static synchronized void setReturn(String method, String value) { returns.put(method, value); }

    /** The calls recorded since the last take, one a line, oldest first; clears them. */
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** The thread the latest call was made on, or null before the first. */
    public static synchronized Thread lastThread() { return lastThread; }

    static synchronized void record(String call) {
        calls.add(call);
        lastThread = Thread.currentThread();
    }

    private static synchronized String answer(String method) {
        record(method + "()");
        return returns.get(method);
    }

    public static void ShowAlertAD() { record("ShowAlertAD()"); }
    public static String isAlertLoaded() { return answer("isAlertLoaded"); }
    public static void IconAdShow() { record("IconAdShow()"); }
    public static String isIconLoaded() { return answer("isIconLoaded"); }
    public static String bannerHeight() { return answer("bannerHeight"); }
    public static void moreApps() { record("moreApps()"); }
    public static void interstitialAd() { record("interstitialAd()"); }
    public static void bannerAdTop() { record("bannerAdTop()"); }
    public static void bannerAdBottom() { record("bannerAdBottom()"); }
    public static void hideBanner() { record("hideBanner()"); }
    public static void showRectangleBanner(int position) { record("showRectangleBanner(" + position + ")"); }
    public static void rectangleBannerHide() { record("rectangleBannerHide()"); }

    public static void showIconAd(int left, int top, int width, int height) {
        record("showIconAd(" + left + "," + top + "," + width + "," + height + ")");
    }

    public static void showIconAd(float x, float y, float width, float height) { record("WRONG showIconAd(FFFF)"); }
    public static void showRectangleBanner(long position) { record("WRONG showRectangleBanner(J)"); }
}
