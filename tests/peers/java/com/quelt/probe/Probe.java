package com.quelt.probe;

import com.quelt.base.NativeBridge;

/** Static methods for the tests of the Java bridge. */
public final class Probe {
    public static int lastInt;
    public static String lastText;

    private Probe() {}

    public static String nothing() { return null; }
    public static String echo(String text) { lastText = text; return text; }
    public static int length(String text) { return text.length(); }
    public static boolean isEmpty(String text) { return text.isEmpty(); }
    public static int same(int value) { lastInt = value; return value; }
    public static long twice(long value) { return value * 2; }
    public static float half(float value) { return value / 2; }
    public static boolean not(boolean value) { return !value; }
    public static void idle() {}
    public static void takesObject(Object value) {}
    public static void takesArray(int[] values) {}
    public static double precise() { return 1.0; }
    public static String extra() { return "extra"; }
    public static void fail() { throw new IllegalStateException("refused"); }
    public static String lastText() { return lastText; }

    /** Calls a script function back by id from another thread, as the game's Java code does. */
    public static void later(final int funcId, final String args) {
        Thread thread = new Thread(() -> NativeBridge.callLuaFunction(funcId, args));
        thread.start();
    }
}
