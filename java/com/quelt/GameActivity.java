package com.quelt;

/**
 * The desktop stand-in for the game's activity. The launch parameter comes from the system property
 * "quelt.launchParam" unless the launcher sets it.
 */
public final class GameActivity {
    private static volatile String launchParam = System.getProperty("quelt.launchParam");

    private GameActivity() {}

    /** The launch parameter text, or null when the game was started without one. */
    public static String getLaunchParam() {
        return launchParam;
    }

    public static void setLaunchParam(String text) {
        launchParam = text;
    }
}
