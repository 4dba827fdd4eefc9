package com.lumetra.quorvane;

// Stands in for the hosting activity: each bridge method counts its calls. The tests read the
// counts through calls() and can make the next call throw, as a failing ad service would.
public class AppActivity {
    private static int bannerHideCalls;
    private static int bannerShowFooterCalls;
    private static int moreGameCalls;
    private static boolean throwOnNextCall;

    public static void BannerHide() {
        ++bannerHideCalls;
        throwIfAsked();
    }

    public static void BannerShow_Footer() {
        ++bannerShowFooterCalls;
        throwIfAsked();
    }

    public static void MoreGame() {
        ++moreGameCalls;
        throwIfAsked();
    }

    public static int calls(String method) {
        switch (method) {
        case "BannerHide":
            return bannerHideCalls;
        case "BannerShow_Footer":
            return bannerShowFooterCalls;
        case "MoreGame":
            return moreGameCalls;
        default:
            throw new IllegalArgumentException(method);
        }
    }

    public static void throwOnNextCall() {
        throwOnNextCall = true;
    }

    private static void throwIfAsked() {
        if (throwOnNextCall) {
            throwOnNextCall = false;
            throw new IllegalStateException("ad service unavailable");
        }
    }
}
