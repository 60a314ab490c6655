package com.quelt.base.util;

import java.io.File;
import java.io.IOException;
import java.net.URI;
import java.net.URISyntaxException;

/**
 * The desktop version of the application's information and control. Each value can be set with a system
 * property of its name, such as "quelt.channelName".
 */
public final class AppUtil {
    private AppUtil() {}

    private static String property(String name, String fallback) {
        return System.getProperty("quelt." + name, fallback);
    }

    public static String getChannelName() {
        return property("channelName", "test2");
    }

    public static String getBinVersion() {
        return property("binVersion", "10.1.0");
    }

    public static String getVersionName() {
        return property("versionName", "10.1.0");
    }

    public static String getGameName() {
        return property("gameName", "dwkor");
    }

    public static String getAppName() {
        return property("appName", "Corvane");
    }

    public static long getVersionCode() {
        try {
            return Long.parseLong(property("versionCode", "25030601"));
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    /** On the desktop an app is a program on the search path. */
    public static boolean isInstalledApp(String name) {
        if (name == null || name.isEmpty() || name.contains(File.separator)) return false;
        String path = System.getenv("PATH");
        if (path == null) return false;
        for (String folder : path.split(File.pathSeparator)) {
            File program = new File(folder, name);
            if (program.isFile() && program.canExecute()) return true;
        }
        return false;
    }

    /** Opens a web address in the desktop's browser. Other schemes, such as files, are refused. */
    public static boolean openUrl(String url) {
        try {
            String scheme = url == null ? null : new URI(url).getScheme();
            if (!"http".equalsIgnoreCase(scheme) && !"https".equalsIgnoreCase(scheme)) return false;
            new ProcessBuilder("xdg-open", url).inheritIO().start();
            return true;
        } catch (URISyntaxException | IOException e) {
            return false;
        }
    }

    /** A desktop game is restarted by its launcher, not from inside. */
    public static boolean restart() {
        return false;
    }

    /** The preferences live on the native side on the desktop, so this side knows no keys. */
    public static String getAllPlayerPrefsKeys() {
        return null;
    }
}
