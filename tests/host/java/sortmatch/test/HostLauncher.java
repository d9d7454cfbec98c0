package sortmatch.test;

import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.Arrays;

/**
 * Starts HostSession the way an app's classes run: from their own class loader (not the system's), made the
 * thread's context loader, so that the game's library is loaded by, and looks the ad class up in, that loader.
 *
 *   java -cp host_launcher.jar sortmatch.test.HostLauncher APP_JAR ARGS...
 */
public final class HostLauncher {
    private HostLauncher() {}

    public static void main(String[] argv) throws Exception {
        URL appJar = Path.of(argv[0]).toUri().toURL();
        ClassLoader app = new URLClassLoader("app", new URL[] {appJar}, ClassLoader.getPlatformClassLoader());
        Thread.currentThread().setContextClassLoader(app);
        Method main = Class.forName("sortmatch.test.HostSession", true, app).getMethod("main", String[].class);
        main.invoke(null, (Object) Arrays.copyOfRange(argv, 1, argv.length));
    }
}
