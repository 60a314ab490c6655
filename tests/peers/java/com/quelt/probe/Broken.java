package com.quelt.probe;

/** A class whose initialiser throws. */
public final class Broken {
    static final int VALUE = Integer.parseInt("not a number");

    private Broken() {}

    public static int value() { return VALUE; }
}
