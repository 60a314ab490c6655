package com.quelt.base;

/**
 * The way from Java to the game. Any thread may call it; the host delivers each message on its main
 * thread, in the order sent, to the components of the named scene object.
 */
public final class NativeBridge {
    /** The scene object that carries the game's call-in component. */
    public static final String GLOBAL_OBJECT = "GlobalObject";

    private NativeBridge() {}

    /** Calls the method of that name on the components of the scene object, with one text argument. */
    public static native void sendMessage(String objectName, String methodName, String message);

    /**
     * Calls back a script function that was handed to Java as the id {@code funcId}. A null {@code args}
     * calls it without arguments.
     */
    public static void callLuaFunction(int funcId, String args) {
        sendMessage(GLOBAL_OBJECT, "JavaCallLuaFunction", "{\"func_id\":" + funcId + ",\"args\":" + quote(args) + "}");
    }

    /** Calls the global script function of that name. */
    public static void callLuaGlobalFunction(String name, String args) {
        sendMessage(GLOBAL_OBJECT, "JavaCallLuaGlobalFunction",
                "{\"func_name\":" + quote(name) + ",\"args\":" + quote(args) + "}");
    }

    /** A JSON string, or null. */
    public static String quote(String text) {
        if (text == null) return "null";
        StringBuilder json = new StringBuilder(text.length() + 2).append('"');
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case '"': json.append("\\\""); break;
                case '\\': json.append("\\\\"); break;
                case '\n': json.append("\\n"); break;
                case '\r': json.append("\\r"); break;
                case '\t': json.append("\\t"); break;
                default:
                    if (c < 0x20) {
                        json.append(String.format("\\u%04x", (int) c));
                    } else {
                        json.append(c);
                    }
            }
        }
        return json.append('"').toString();
    }
}
