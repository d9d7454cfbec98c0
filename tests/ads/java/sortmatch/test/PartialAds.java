package sortmatch.test;

/**
 * An ad SDK class that lacks most methods: one works, two throw, and bannerHeight has another signature
 * than the bridge looks for. Its working call is recorded with RecordingAds.
 */
public final class PartialAds {
    private PartialAds() {}

    public static void moreApps() { RecordingAds.record("PartialAds.moreApps()"); }
    public static void interstitialAd() { throw new IllegalStateException("no interstitial"); }
    public static String isAlertLoaded() { throw new IllegalStateException("no alert"); }
    public static int bannerHeight() { return 90; }
}
