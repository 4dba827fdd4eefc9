package com.lumetra.quorvane;

// An activity whose methods do not all match what the bridge looks for: BannerHide does,
// BannerShow_Footer is an instance method and MoreGame takes an argument. Each counts its calls,
// so a test can tell that a mismatched method was never run.
public class AppActivity {
    private static int bannerHideCalls;
    private static int bannerShowFooterCalls;
    private static int moreGameCalls;

    public static void BannerHide() {
        ++bannerHideCalls;
    }

    public void BannerShow_Footer() {
        ++bannerShowFooterCalls;
    }

    public static void MoreGame(String page) {
        ++moreGameCalls;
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
}
