package com.lumetra.quorvane;

// Stands in for the hosting activity in the bridge benchmark. The rooms hide the banner every
// frame, so a hide while the banner is already hidden does nothing, as a real activity's should.
public class AppActivity {
    private static boolean bannerShown;
    private static int moreGamesPages;

    public static void BannerHide() {
        if (bannerShown) bannerShown = false;
    }

    public static void BannerShow_Footer() {
        bannerShown = true;
    }

    public static void MoreGame() {
        ++moreGamesPages;
    }
}
