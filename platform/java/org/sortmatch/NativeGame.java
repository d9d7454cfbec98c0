package org.sortmatch;

/**
 * The game's entry as a native method, for a Java program that hosts the game in its own process. The host
 * loads the library first (System.loadLibrary("sortmatch")); its JNI_OnLoad keeps this VM for the ad bridge,
 * so the ad SDK's class is looked up on the host's class path and no second VM is started.
 */
public final class NativeGame {
    private NativeGame() {}

    /** Runs the game with these command-line arguments (as after the program name) and returns its exit status. */
    public static native int run(String... args);
}
