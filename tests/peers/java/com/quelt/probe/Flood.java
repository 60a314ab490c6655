package com.quelt.probe;

import com.quelt.base.NativeBridge;

/** Java threads that keep calling the game, for as long as the process lives. */
public final class Flood {
    private Flood() {}

    /** Four threads that each send {@code n} rounds of messages, good and bad. */
    public static int start(final int n) {
        for (int k = 0; k < 4; ++k) {
            Thread thread = new Thread(() -> {
                for (int i = 0; i < n; ++i) {
                    NativeBridge.callLuaGlobalFunction("onJava", "x" + i);
                    NativeBridge.sendMessage("NoSuchObject", "Nope", null);
                    NativeBridge.sendMessage(null, null, null);
                }
            });
            thread.start();
        }
        return 1;
    }

    /** Four threads that send as fast as they can, for as long as the process lives. */
    public static int storm() {
        for (int k = 0; k < 4; ++k) {
            Thread thread = new Thread(() -> {
                while (true) NativeBridge.callLuaGlobalFunction("onJava", "storm");
            });
            thread.setDaemon(true);
            thread.start();
        }
        return 3;
    }

    /** One thread that never stops sending. */
    public static int forever() {
        Thread thread = new Thread(() -> {
            while (true) {
                NativeBridge.callLuaGlobalFunction("onJava", "late");
                try {
                    Thread.sleep(1);
                } catch (InterruptedException e) {
                    return;
                }
            }
        });
        thread.setDaemon(true);
        thread.start();
        return 2;
    }
}
