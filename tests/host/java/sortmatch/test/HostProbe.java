package sortmatch.test;

/** The ad bridge inside the loaded game library, called directly (libsortmatch_host_probe.so). */
final class HostProbe {
    private HostProbe() {}

    /** Which Java class the bridge calls from now on (slash-separated). */
    static native void useClass(String className);

    /** Calls the Pelitor function of that name: "" when it has no result, else "true", "false" or the number. */
    static native String call(String function);

    /** The same on a new native thread that ends before this returns; " attached" follows if it had an environment. */
    static native String callOnNewThread(String function);
}
