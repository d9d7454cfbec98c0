package sortmatch.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.sortmatch.NativeGame;

/**
 * The game hosted by this Java VM, as an app hosts it: loads libsortmatch.so, makes RecordingAds the ad SDK's
 * class and runs a headless driver-script session through NativeGame.run, twice; then calls the ad bridge
 * directly for the faults a session does not reach and from a native thread. Checks every ad call that
 * reached Java. Exits 0 when every check held, 1 otherwise, naming each failed check.
 *
 *   java -Xcheck:jni -Djava.library.path=LIBS -cp JAR sortmatch.test.HostSession ASSETS SCRIPT WORKDIR
 */
public final class HostSession {
    private static final String RECORDING = "sortmatch/test/RecordingAds";
    private static final List<String> failures = new ArrayList<>();
    private static int checks;

    private HostSession() {}

    private static void check(boolean holds, String what) {
        ++checks;
        if (!holds) failures.add(what);
    }

    private static void checkEqual(String actual, String expected, String what) {
        check(actual.equals(expected), what + ": expected \"" + expected + "\", got \"" + actual + "\"");
    }

    /** The bridge's call names in the state dump, in order. */
    private static List<String> dumpedAdCalls(Path dump) throws Exception {
        List<String> names = new ArrayList<>();
        String json = Files.readString(dump);
        int ads = json.indexOf("\"ads\"");
        Matcher m = Pattern.compile("\"call\"\\s*:\\s*\"([^\"]*)\"").matcher(json);
        if (ads >= 0) m.region(ads, json.length());
        while (m.find()) names.add(m.group(1));
        return names;
    }

    /** One session of the driver script; extra arguments go before it. */
    private static void session(String label, String assets, String script, Path work, String... extra)
            throws Exception {
        Path data = work.resolve(label + "-data");
        Path dump = work.resolve(label + ".json");
        List<String> args = new ArrayList<>(List.of("--headless", "--strict-assets", "--assets", assets,
                "--data-dir", data.toString(), "--java-class", RECORDING));
        args.addAll(List.of(extra));
        args.addAll(List.of("--script", script));
        Files.deleteIfExists(work.resolve("session.json"));
        RecordingAds.takeCalls();

        int status = NativeGame.run(args.toArray(new String[0]));
        check(status == 0, label + ": the game ended with status " + status);

        // The one call of the session that reaches the ad SDK: the confirmation's more-games button, made on
        // the thread that runs the game (this one), with no arguments.
        checkEqual(RecordingAds.takeCalls(), "moreApps()", label + ": calls that reached Java");
        check(RecordingAds.lastThread() == Thread.currentThread(), label + ": the call came on the game's thread");

        Path written = work.resolve("session.json");
        check(Files.exists(written), label + ": the script's dump was written");
        if (!Files.exists(written)) return;
        Files.move(written, dump);
        // Every call into the bridge since this run's launch: the plugin starts afresh in the second run too.
        checkEqual(String.join(" ", dumpedAdCalls(dump)), String.join(" ",
                "AdMob.init Ads.init init AdMob.init AdMob.setListener adViewDidReceiveAd:banner AdMob.show:banner",
                "ShowAdmobFullScreen AdMob.show:interstitial ShowAdmobFullScreen AdMob.show:interstitial",
                "HideBannerAd AdMob.hide:banner ShowNativeBannerAd AdMob.show:home showMoreApps",
                "ShowBannerAd AdMob.show:banner HideNativeBannerAd AdMob.hide:home",
                "HideBannerAd AdMob.hide:banner ShowNativeBannerAd AdMob.show:home",
                "ShowBannerAd AdMob.show:banner HideNativeBannerAd AdMob.hide:home"),
                label + ": the bridge's calls in order");
    }

    private record Fault(String function, String result, String javaCalls) {}

    /** Each Pelitor function against one class: its result, and what reached Java. */
    private static void faultTable(String className, Fault... faults) {
        HostProbe.useClass(className);
        RecordingAds.takeCalls();
        for (Fault f : faults) {
            String what = className + " " + f.function();
            try {
                checkEqual(HostProbe.call(f.function()), f.result(), what + " result");
            } catch (Throwable t) {
                check(false, what + ": an exception reached the host: " + t);
            }
            checkEqual(RecordingAds.takeCalls(), f.javaCalls(), what + " calls that reached Java");
        }
    }

    private static final String[] ALL = {"ShowAlertAD", "isAlertADLoaded", "ShowIconAD", "isIconADLoaded",
            "getBannerHeight", "showMoreApps", "showInterstitialAds", "showBannerAdsTop", "showBannerAdsBottom",
            "hideBannerAds", "showRectangleBanner", "hideRectangleBanner", "showIconAd", "hideIconAd"};

    private static String nothingResult(String function) {
        if (function.startsWith("is")) return "false";
        return function.equals("getBannerHeight") ? "0" : "";
    }

    public static void main(String[] argv) throws Exception {
        String assets = argv[0];
        String script = argv[1];
        Path work = Path.of(argv[2]);
        Files.createDirectories(work);

        System.loadLibrary("sortmatch");
        System.loadLibrary("sortmatch_host_probe");

        session("first", assets, script, work);

        // Faults: a missing class, then a class with most methods missing or throwing, then null strings.
        List<Fault> noClass = new ArrayList<>();
        for (String f : ALL) noClass.add(new Fault(f, nothingResult(f), ""));
        faultTable("sortmatch/test/NoSuchClass", noClass.toArray(new Fault[0]));
        List<Fault> partial = new ArrayList<>();
        for (String f : ALL) {
            partial.add(new Fault(f, nothingResult(f), f.equals("showMoreApps") ? "PartialAds.moreApps()" : ""));
        }
        faultTable("sortmatch/test/PartialAds", partial.toArray(new Fault[0]));  // two throw, one has ()I
        RecordingAds.setReturn("isAlertLoaded", null);
        RecordingAds.setReturn("isIconLoaded", null);
        RecordingAds.setReturn("bannerHeight", null);
        faultTable(RECORDING, new Fault("isAlertADLoaded", "false", "isAlertLoaded()"),
                new Fault("isIconADLoaded", "false", "isIconLoaded()"),
                new Fault("getBannerHeight", "0", "bannerHeight()"));
        RecordingAds.setReturn("isAlertLoaded", "YES");
        faultTable(RECORDING, new Fault("isAlertADLoaded", "true", "isAlertLoaded()"),
                new Fault("showRectangleBanner", "", "showRectangleBanner(1)"));

        // A native thread that was never attached: the call reaches Java, and the thread ends detached.
        checkEqual(HostProbe.callOnNewThread("showMoreApps"), " attached", "the native thread's call");
        checkEqual(RecordingAds.takeCalls(), "moreApps()", "the native thread's call reached Java");
        Thread caller = RecordingAds.lastThread();
        check(caller != null && caller != Thread.currentThread(), "the call came on the native thread");
        check(caller != null && !caller.isAlive(), "the native thread was detached when it ended");

        // A second run in the same process; a class path given now is not used (no second VM is started).
        session("second", assets, script, work, "--java-classpath", work.resolve("no-such-classes").toString());

        for (String f : failures) System.out.println("FAILED: " + f);
        System.out.println("host session: " + (checks - failures.size()) + " of " + checks + " checks held");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
