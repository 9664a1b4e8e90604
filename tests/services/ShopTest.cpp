/*
 * Checks the shop, its timed sale and the rewarded videos by tapping buttons and comparing plates,
 * points and alerts with the store. A sale is either written with StoreSale or drawn from random
 * numbers queued by PushSale, and both have to happen before the shop opens. Time limits are
 * tested by fixing the clock on either side of them. Videos end only when the test completes or
 * closes the scripted one, so the state in between can be checked too. The final test reads stored
 * times without any scene.
 */
#include "ServiceFixture.h"
#include "data/ItemData.h"
#include "data/ItemDropData.h"
#include "home/ADController.h"
#include "home/AdMoviewWindow.h"
#include "home/RewardAdButton.h"
#include "services/StoredTime.h"
#include "state/GlobalParam.h"

namespace {
// The three sale draws of a new sale: per slot the table draw (below 10: weapons) and the row.
void PushSale(std::initializer_list<std::pair<int, int>> slots) {
    // The numbers are queued in the order the sale takes them, table first and row second for each
    // slot. {50, 24} is not below 10, so it picks row 24 of the item list, item 25; {5, 5} picks
    // row 5 of the weapons, item 55.
    for (auto& s : slots) {
        Rand::PushInt(s.first);
        Rand::PushInt(s.second);
    }
}
constexpr int kRowItem1 = 0;  // item 1, always on sale
constexpr int kRowItem25 = 24;  // item 25, first floor
constexpr int kRowItem27 = 26;  // item 27, second floor
constexpr int kRowItem40 = 39;  // the ticket, never on sale
constexpr int kWeaponRow55 = 5;  // item 55, second floor

class ShopTest : public ServiceFixture {
protected:
    void OpenShop() {
        Tap("shop");
        ASSERT_TRUE(Shown("shopWindow"));
    }
    void CloseShop() { Tap("shop.close"); }
    // Goes through the current scene on each call, so after another Load it gives the new scene's
    // window.
    AdMoviewWindow& Shop() { return *Setting().adMoviewWindow; }
    // Sale items as plates show them (the fixed two first).
    std::vector<int> PlateItems() {
        // Plates that are switched off are skipped, so the result closes the gaps and an index in
        // it need not match an index in Plates().
        std::vector<int> v;
        for (auto& p : Shop().Plates())
            if (p->root->active) v.push_back(p->itemID);
        return v;
    }
    // A stored sale at the listed prices (item n is row n - 1 of the first list).
    void StoreSale(const std::string& start, int a, int b, int c) {
        Prefs::SetString("ItemSaleTime", start);
        const int ids[3] = {a, b, c};
        // An id of 0 marks an empty slot and gets price 0 without touching the table, where it
        // would mean row -1. With ids 1, 0 and 3 the prices come from rows 0 and 2. Other ids have
        // to exist in the first list, as the row is used unchecked.
        for (int j = 0; j < 3; ++j) {
            Prefs::SetInt("SaleItemID" + std::to_string(j), ids[j]);
            Prefs::SetInt("SaleItemPoint" + std::to_string(j), ids[j] > 0 ? ItemData::SaleItemData[ids[j] - 1][1] : 0);
        }
    }
};
}  // namespace

TEST_F(ShopTest, SaleLivesOneHourFromItsStart) {
    struct Case {
        const char* stored;
        const char* now;
        bool renewed;
    };
    // A sale is kept while less than 3600 seconds have passed: 10:59:59 is 3599 seconds after the
    // start and keeps it, 11:00:00 renews it. The date counts as well as the time of day, so a
    // start at 10:00 yesterday is 24 and a half hours old at 10:30. A start that can't be read
    // counts as expired.
    const Case cases[] = {
        {"2026/12/22 10:00:00", "2026-12-22T10:00:00", false},
        {"2026/12/22 10:00:00", "2026-12-22T10:59:59", false},
        {"2026/12/22 10:00:00", "2026-12-22T11:00:00", true},
        {"2026/12/21 10:00:00", "2026-12-22T10:30:00", true},  // yesterday, half an hour later in the day
        {"2025/12/22 10:30:00", "2026-12-22T10:00:00", true},
        {"12/22/2026 10:15:00 AM", "2026-12-22T10:45:00", false},  // a device's own form
        {"not a date", "2026-12-22T10:00:00", true},
        {"", "2026-12-22T10:00:00", true},
    };
    for (const Case& c : cases) {
        // The fresh store drops the sale of the previous case and the character with it, so the
        // character is stored again before the scene loads.
        Prefs::UseMemory();
        StoreCharacter();
        StoreSale(c.stored, 1, 2, 3);
        ASSERT_TRUE(Device::FixClock(c.now));
        // Queued for every case, though only a renewed sale draws them. Item 1 three times cannot
        // be mistaken for the stored 1, 2, 3.
        PushSale({{50, kRowItem1}, {50, kRowItem1}, {50, kRowItem1}});
        Load("Home");
        OpenShop();
        if (c.renewed) {
            // A renewed sale starts at the current time, whatever was stored before.
            EXPECT_EQ(Prefs::GetString("ItemSaleTime"), Device::NowText()) << c.stored << " at " << c.now;
            EXPECT_EQ(PlateItems(), (std::vector<int>{40, 41, 1, 1, 1})) << c.stored;
        } else {
            EXPECT_EQ(Prefs::GetString("ItemSaleTime"), c.stored);
            EXPECT_EQ(PlateItems(), (std::vector<int>{40, 41, 1, 2, 3})) << c.stored;
        }
        // A kept sale leaves its six numbers in the queue; without this they would be drawn by
        // later cases.
        Rand::ClearScripted();
    }
}

TEST_F(ShopTest, SaleCountdownAndExpiry) {
    StoreSale("2026/12/22 10:00:00", 1, 0, 3);
    Load("Home");
    OpenShop();
    // The fixed two are plates 0 and 1 and carry no time, so the first sale item is plate 2.
    EXPECT_EQ(Text("shop.plate2.time"), "[ffdd88]Time Sell\n60:00");
    EXPECT_FALSE(Shown("shop.plate0.time"));
    EXPECT_FALSE(Shown("shop.plate1.time"));
    // Empty slots make no plate: the two sale plates are the second and fourth items.
    EXPECT_EQ(PlateItems(), (std::vector<int>{40, 41, 1, 3}));
    CloseShop();

    // 3599 of the 3600 seconds are gone, which leaves "00:01". Running 1.05 seconds then passes
    // the end while the shop is open, and both sale plates have to go without a reopening.
    ASSERT_TRUE(Device::FixClock("2026-12-22T10:59:59"));
    OpenShop();
    EXPECT_EQ(Text("shop.plate3.time"), "[ffdd88]Time Sell\n00:01");
    EXPECT_NE(Screen().find("00:01"), std::string::npos);
    Run(1.05);
    EXPECT_FALSE(Shown("shop.plate2.frame"));
    EXPECT_FALSE(Shown("shop.plate3.frame"));
    EXPECT_TRUE(Shown("shop.plate1.frame"));

    // The argument is the seconds gone by, not the seconds left: 125 gone leaves 3475, which is 57
    // minutes and 55 seconds.
    EXPECT_EQ(SpecialItemPlate::TimeLeftText(0), "60:00");
    EXPECT_EQ(SpecialItemPlate::TimeLeftText(59 * 60 + 59), "00:01");
    EXPECT_EQ(SpecialItemPlate::TimeLeftText(125), "57:55");
}

TEST_F(ShopTest, LockedGroupLeavesItsSlotEmpty) {
    // Items 27 and 55 belong to the second floor, which is still closed. A refused draw is not
    // repeated: its slot is stored as 0, and only item 25 gets a plate, right after the fixed two.
    PushSale({{50, kRowItem27}, {50, kRowItem25}, {5, kWeaponRow55}});
    Load("Home");
    OpenShop();
    EXPECT_EQ(PlateItems(), (std::vector<int>{40, 41, 25}));
    EXPECT_EQ(Prefs::GetInt("SaleItemID0"), 0);
    EXPECT_EQ(Prefs::GetInt("SaleItemID1"), 25);
    EXPECT_EQ(Prefs::GetInt("SaleItemPoint1"), 75);
    EXPECT_EQ(Prefs::GetInt("SaleItemID2"), 0);
    EXPECT_EQ(Target("shop.plate3"), nullptr);

    // Once the second floor is open its rows sell; the ticket row never does.
    Prefs::SetInt("ClreaAreaID1", 1);
    // Without a start time the sale counts as expired, so the next opening draws a new one
    // although the clock has not moved.
    Prefs::DeleteKey("ItemSaleTime");
    CloseShop();
    PushSale({{50, kRowItem27}, {50, kRowItem40}, {5, kWeaponRow55}});
    OpenShop();
    EXPECT_EQ(PlateItems(), (std::vector<int>{40, 41, 27, 55}));
}

TEST_F(ShopTest, PlatesFollowPointsAndSurvivalMode) {
    StoreSale("2026/12/22 10:00:00", 1, 0, 0);
    struct Case {
        int points;
        int survival;
        bool ticket, ring, sale;
    };
    // The ticket costs 50, the ring 100 and the sale item 20, and having exactly the price is
    // enough. Survival mode locks the ring and the sale item whatever the points, while the ticket
    // still depends on points alone: 1000 buys it, 10 does not.
    const Case cases[] = {
        {0, 0, false, false, false},   {50, 0, true, false, true},   {100, 0, true, true, true},
        {1000, 1, true, false, false}, {10, 1, false, false, false},
    };
    for (const Case& c : cases) {
        Prefs::SetInt("SpecialPoints", c.points);
        Prefs::SetInt("SuvevleMode", c.survival);
        Load("Home");
        OpenShop();
        // A missing plate also reads as disabled, so a false here does not prove that the plate
        // exists; the price labels below do that for plates 0 and 2.
        auto enabled = [](const std::string& n) {
            auto* b = static_cast<ui::Button*>(Node(n));
            return b && b->isEnabled;
        };
        EXPECT_EQ(enabled("shop.plate0"), c.ticket) << c.points << " " << c.survival;
        EXPECT_EQ(enabled("shop.plate1"), c.ring) << c.points << " " << c.survival;
        EXPECT_EQ(enabled("shop.plate2"), c.sale) << c.points << " " << c.survival;
        EXPECT_EQ(Text("shop.plate2.price"), c.survival ? "Cannot get when in survival mode" : "20pt");  // item 1
        EXPECT_EQ(Text("shop.plate0.price"), "50pt");
    }
}

TEST_F(ShopTest, BuyingFillsTheBagThenTheBoxAndNeverChargesWithoutRoom) {
    Prefs::SetInt("SpecialPoints", 1000);
    StoreSale("2026/12/22 10:00:00", 1, 0, 0);
    Load("Home");
    // The sizes are read once a scene has started. The assertion makes sure that there is a last
    // slot to leave free, since the code below uses index bag - 1.
    const int bag = GlobalParam.maxHaveItemNum;
    const int box = GlobalParam.maxItemBoxNum;
    ASSERT_GT(bag, 0);
    // Bag full but one slot, box full but one slot.
    for (int p = 0; p < bag - 1; ++p) GetState::SetItemData(1, 1, p);
    for (int q = 0; q < box - 1; ++q) {
        Prefs::SetInt("ItemBox_ItemID" + std::to_string(q), 2);
        Prefs::SetInt("ItemBox_ItemUseNum" + std::to_string(q), 1);
    }
    // The box slots were written straight to the store; the hub reads them into memory when it
    // starts, so the scene is loaded again.
    Load("Home");
    OpenShop();
    struct Step {
        const char* plate;
        int points;
        int alert;
    };
    // From 1000 points the two rings leave 900 and 800, the refused one leaves 800, and the ticket
    // takes 50 more. Alert 12 goes with a purchase and 11 with a refusal.
    const Step steps[] = {
        {"shop.plate1", 900, 12},  // into the last bag slot
        {"shop.plate1", 800, 12},  // into the last box slot
        {"shop.plate1", 800, 11},  // no room: refused, nothing charged
        {"shop.plate0", 750, 12},  // the ticket needs no room
    };
    for (const Step& s : steps) {
        // The alert of the previous step left the flag raised, and the shop ignores presses while
        // it is up.
        GlobalParam.WindowOpenFlg = false;
        Tap(s.plate);
        EXPECT_EQ(Prefs::GetInt("SpecialPoints"), s.points) << s.plate;
        ASSERT_FALSE(Hub().alerts.empty());
        EXPECT_EQ(Hub().alerts.back(), s.alert) << s.plate;
    }
    const std::string last = "HaveItem" + std::to_string(bag - 1);
    // A bag slot is stored as text, the id and the uses left each followed by a colon. The
    // purchase has to reach both this text and the copy in GlobalParam, or the next Load would
    // bring back a different bag.
    EXPECT_EQ(Prefs::GetString(last), "41:" + std::to_string(ItemData::GetMaxUseNum(41, AlchemyAbirty())) + ":");
    EXPECT_EQ(GlobalParam.itemData[bag - 1][0], 41);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, bag);
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID" + std::to_string(box - 1)), 41);
    EXPECT_EQ(GlobalParam.itemBoxData[box - 1][0], 41);
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 1);

    // A sold sale item leaves the sale.
    GlobalParam.WindowOpenFlg = false;
    // Bag and box are full again, so the sale item is refused and has to stay on sale for the
    // second try.
    Tap("shop.plate2");
    EXPECT_EQ(Hub().alerts.back(), 11);
    // One bag slot is freed by hand, in the store and in the count, so that the same plate can now
    // be bought.
    Prefs::DeleteKey(last);
    GlobalParam.nowHaveItemNum = bag - 1;
    GlobalParam.WindowOpenFlg = false;
    Tap("shop.plate2");
    EXPECT_EQ(Hub().alerts.back(), 12);
    EXPECT_EQ(Prefs::GetInt("SaleItemID0"), 0);
    // Opening the window again builds the plates from the stored slots; the sold one is now 0, the
    // same mark as a slot that was empty from the start.
    Shop().OpenWindow();
    EXPECT_EQ(PlateItems(), (std::vector<int>{40, 41}));
}

TEST_F(ShopTest, DamagedStoredSaleSlotsSellNothing) {
    Prefs::SetInt("SpecialPoints", 100);
    // The start time is current, so no new sale is drawn and the stored slots themselves are
    // judged. Taken at its stored price, the first one would turn 100 points into 600.
    Prefs::SetString("ItemSaleTime", "2026/12/22 10:00:00");
    const int slots[3][2] = {{3, -500}, {40, 50}, {999, 10}};  // a made-up price, never on sale, no such item
    for (int j = 0; j < 3; ++j) {
        Prefs::SetInt("SaleItemID" + std::to_string(j), slots[j][0]);
        Prefs::SetInt("SaleItemPoint" + std::to_string(j), slots[j][1]);
    }
    Load("Home");
    OpenShop();
    EXPECT_EQ(PlateItems(), (std::vector<int>{40, 41}));
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 100);
}

TEST_F(ShopTest, BuyingIsIgnoredWhileAWindowHoldsTheInput) {
    Prefs::SetInt("SpecialPoints", 100);
    Load("Home");
    OpenShop();
    // Raised after the shop has opened, with points enough for the 50 point ticket, so the flag is
    // the only thing that can stop the purchase. The press is dropped silently, without a refusal
    // alert.
    GlobalParam.WindowOpenFlg = true;
    Tap("shop.plate0");
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 100);
    EXPECT_TRUE(Hub().alerts.empty());
}

TEST_F(ShopTest, PointsCounterStepsTowardsTheStoredPoints) {
    Load("Home");
    OpenShop();
    // Stored while the shop is open, so the counter has to catch up from 0. It moves by 5 a frame
    // when far off and by 1 when near: at 10 it is 13 short and goes to 15, at 15 it is 8 short
    // and goes to 16. Going down works alike, from 23 to 18 in the first frame.
    Prefs::SetInt("SpecialPoints", 23);
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        Frame();
        seen.push_back(Shop().tmpSPPoint);
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 10, 15, 16, 17, 18, 19, 20}));
    Run(0.2);
    EXPECT_EQ(Text("shop.points"), "23 SP");
    Prefs::SetInt("SpecialPoints", 0);
    Frame();
    EXPECT_EQ(Shop().tmpSPPoint, 18);
}

// A resting video button stays in the shop, disabled, with the time left: the player sees when
// the next video comes (a hidden button said nothing).
TEST_F(ShopTest, ShopVideoRewardsAndRestsTheButtonForNineMinutes) {
    // A resting button stays active, so only the two conditions together tell whether it can be
    // pressed.
    auto ready = [this] {
        auto* b = static_cast<ui::Button*>(Node("shop.video"));
        return b->active && b->isEnabled;
    };
    auto rest = [this] {
        auto* b = static_cast<ui::Button*>(Node("shop.video"));
        return b->subCaption->active ? b->subCaption->Text() : std::string("(none)");
    };
    Load("Home");
    ASSERT_TRUE(ready());
    OpenShop();
    EXPECT_EQ(rest(), "(none)");
    Tap("shop.video");
    // Until the video ends the input is held and the loading picture stays up; the reward comes
    // only with Complete.
    EXPECT_TRUE(GlobalParam.WindowOpenFlg);
    EXPECT_TRUE(Shown("adLoad0"));
    Ads::Scripted::Complete();
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 100);
    EXPECT_EQ(Hub().alerts, (std::vector<int>{18}));
    // The time of the reward is stored, and the nine minutes count from it.
    EXPECT_EQ(Prefs::GetString("AdButtonTime"), "2026/12/22 10:00:00");
    EXPECT_TRUE(Shown("shop.video"));
    EXPECT_FALSE(ready());
    EXPECT_FALSE(Shown("shop.videoGlow"));
    EXPECT_EQ(rest(), "next in 09:00");
    EXPECT_FALSE(Shown("adLoad0"));
    EXPECT_TRUE(Shown("shopWindow"));

    // The countdown runs while the shop is open.
    Run(60.5);
    EXPECT_EQ(rest(), "next in 08:00");
    // Together with the 60.5 seconds above this makes 538 of the 540 seconds of rest, so only the
    // last digit of the countdown is left open. The next 2.1 seconds pass the end.
    Run(7 * 60 + 57.5);
    EXPECT_FALSE(ready());
    EXPECT_EQ(rest().rfind("next in 00:0", 0), 0u) << rest();
    Run(2.1);
    EXPECT_TRUE(ready()) << Device::NowText();
    EXPECT_TRUE(Shown("shop.videoGlow"));
    EXPECT_EQ(rest(), "(none)");
    // A clock set forward is noticed within half a minute.
    GlobalParam.WindowOpenFlg = false;
    Tap("shop.video");
    Ads::Scripted::Complete();
    EXPECT_FALSE(ready());
    ASSERT_TRUE(Device::FixClock("2026-12-23T10:00:00"));
    Run(31);
    EXPECT_TRUE(ready());

    // A later visit checks at once.
    ASSERT_TRUE(Device::FixClock("2026-12-22T10:05:00"));
    Load("Home");
    EXPECT_FALSE(ready());
    ASSERT_TRUE(Device::FixClock("2026-12-23T10:05:00"));
    Load("Home");
    EXPECT_TRUE(ready());
}

TEST_F(ShopTest, VideoClosedEarlyGivesNothingAndReopensTheShop) {
    Prefs::SetInt("SpecialPoints", 40);
    Load("Home");
    OpenShop();
    Tap("shop.video");
    Ads::Scripted::CloseEarly();
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 40);
    EXPECT_TRUE(Hub().alerts.empty());
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    // With no time stored the rest never begins, so the button can be pressed again at once and
    // the completed video brings 40 points to 140.
    EXPECT_FALSE(Prefs::HasKey("AdButtonTime"));
    EXPECT_TRUE(Shown("shop.video"));
    EXPECT_EQ(PlateItems().size(), Shop().Plates().size());
    // The next request is a fresh one.
    Tap("shop.video");
    Ads::Scripted::Complete();
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 140);
}

TEST_F(ShopTest, FailedVideoShowsTheAlertOfTheScene) {
    struct Case {
        const char* scene;
        int alert;
    };
    for (const Case c : {Case{"Home", 10}, Case{"Main", 15}}) {
        Ads::Scripted::SetReady(false);
        // Raised beforehand to show that a failed video clears it.
        GlobalParam.loginAdButton = true;
        Load(c.scene);
        // Each scene has its own controller, so it is fetched anew after every Load.
        ADController& ads = *Setting().aDController;
        ads.ShowAdMoviewButton();
        EXPECT_EQ(Hub().alerts, (std::vector<int>{c.alert})) << c.scene;
        EXPECT_FALSE(ads.adMovierShow);
        EXPECT_FALSE(GlobalParam.loginAdButton);
        EXPECT_FALSE(Shown("adLoad0"));
        EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 0);
        GlobalParam.WindowOpenFlg = false;
    }
    // A second press while a video is pending fails too, without a reward.
    Ads::Scripted::SetReady(true);
    Load("Home");
    ADController& ads = *Setting().aDController;
    ads.ShowAdMoviewButton();
    ads.ShowAdMoviewButton();
    // One alert for two presses: the first press raises none and leaves its video pending.
    EXPECT_EQ(Hub().alerts, (std::vector<int>{10}));
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 0);
}

TEST_F(ShopTest, LoginVideoGivesThreeTicketsWithoutOpeningTheShop) {
    Prefs::SetInt("ParkGatyaTcikets", 1);
    Load("Home");
    GlobalParam.yesNoWindowShowFlg = true;
    ServiceWindows::StartLoginVideo(&Setting());
    Ads::Scripted::Complete();
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 4);
    EXPECT_EQ(Hub().alerts, (std::vector<int>{17}));
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 0);
    EXPECT_FALSE(Shown("shopWindow"));
    // The login flag is still up right after the reward and falls a moment later, together with
    // the yes/no flag.
    EXPECT_TRUE(GlobalParam.loginAdButton);
    Run(0.15);
    EXPECT_FALSE(GlobalParam.loginAdButton);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
}

TEST_F(ShopTest, ItemReturnVideoInARun) {
    Load("Main");
    ADController& ads = *Setting().aDController;
    ads.ItemBack();
    Ads::Scripted::Complete();
    EXPECT_EQ(Hub().alerts, (std::vector<int>{19}));
    EXPECT_FALSE(ads.itemBackFlg);
    // The hub raises this flag with every alert, so finding it down means that the item return
    // lowers it again after alert 19.
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 0);
}

TEST_F(ShopTest, ItemReturnOfferedTwentyOneMinutesAfterTheLast) {
    struct Case {
        const char* stored;  // nullptr: never watched
        const char* now;
        bool offered;
    };
    // The limit is 1260 seconds: 10:20:59 is one second short and 10:21:00 is enough. A missing or
    // unreadable time counts as long ago, so the offer is made.
    const Case cases[] = {
        {nullptr, "2026-12-22T10:00:00", true},
        {"2026/12/22 10:00:00", "2026-12-22T10:00:00", false},
        {"2026/12/22 10:00:00", "2026-12-22T10:20:59", false},
        {"2026/12/22 10:00:00", "2026-12-22T10:21:00", true},
        {"2026/12/21 10:10:00", "2026-12-22T10:00:00", true},
        {"garbage", "2026-12-22T10:00:00", true},
    };
    for (const Case& c : cases) {
        // The store is shared by all the cases, so the case without a time has to remove the key
        // rather than rely on its absence.
        if (c.stored)
            Prefs::SetString("GameOverAdButtonTime", c.stored);
        else
            Prefs::DeleteKey("GameOverAdButtonTime");
        ASSERT_TRUE(Device::FixClock(c.now));
        EXPECT_EQ(RewardAdButton::CheckGameOverAdButton(), c.offered) << (c.stored ? c.stored : "none") << " " << c.now;
    }
}

TEST_F(ShopTest, FullScreenAdvertEveryFourthCount) {
    Load("Home");
    ADController& ads = *Setting().aDController;
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) {
        ads.InterStatiol();
        counts.push_back(Prefs::GetInt("ADCount"));
    }
    // The fourth call shows the advert and sets the count back to 0, so five calls show one and
    // end at 1.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(Ads::Scripted::InterstitialsShown(), 1);
    // With none ready the count stops once an advert is due.
    Ads::UseLocal();
    // Continues from the 1 left above: the count goes 2, 3, 4 and then stays at 4, neither reset
    // nor counted further.
    for (int i = 0; i < 4; ++i) ads.InterStatiol();
    EXPECT_EQ(Prefs::GetInt("ADCount"), 4);
}

TEST(StoredTimeTest, ReadsStoredFormsAndNothingElse) {
    struct Case {
        const char* text;
        const char* iso;  // nullptr: unreadable
    };
    // With slashes, a leading year means year, month, day; otherwise the month comes first, so
    // 1/2/2026 is January 2. AM and PM follow the twelve-hour clock: 10 PM is 22:00, 12:05 AM is
    // 00:05, and 13 PM is refused. Missing seconds count as zero, outer spaces are ignored, and
    // days that don't exist, such as February 30, are refused.
    const Case cases[] = {
        {"2026/12/22 10:00:00", "2026-12-22T10:00:00"},
        {"2026-12-22T10:00:00", "2026-12-22T10:00:00"},
        {"2026/12/22 10:00", "2026-12-22T10:00:00"},
        {"12/22/2026 10:00:00 PM", "2026-12-22T22:00:00"},
        {"12/22/2026 12:05:00 AM", "2026-12-22T00:05:00"},
        {"1/2/2026 9:03:04", "2026-01-02T09:03:04"},
        {" 2026/12/22 10:00:00 ", "2026-12-22T10:00:00"},
        {"2026/02/30 10:00:00", nullptr},
        {"13/22/2026 10:00:00", nullptr},
        {"12/22/2026 13:00:00 PM", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
        {"639000000000000000", nullptr},
    };
    // Twice, and each text read twice in a row: the texts last read are kept with their result.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            for (int again = 0; again < 2; ++again) {
                // Set anew for each read, so that a result left by an earlier one cannot pass for
                // this one.
                int64_t ticks = -1;
                const bool ok = StoredTime::Parse(c.text, ticks);
                EXPECT_EQ(ok, c.iso != nullptr) << c.text;
                if (ok && c.iso) {
                    Device::DateTime d;
                    ASSERT_TRUE(Device::ParseDateTime(c.iso, d));
                    EXPECT_EQ(ticks, Device::ToTicks(d)) << c.text;
                } else {
                    EXPECT_EQ(ticks, -1) << c.text << ": an unreadable text leaves the result alone";
                }
            }
        }
    }
    // This test has no fixture, so it installs the memory store itself before it writes.
    Prefs::UseMemory();
    Prefs::SetInt("AdButtonTime", 5);  // another type under the key
    EXPECT_EQ(StoredTime::SecondsSince(Keys::AdButtonTime), StoredTime::kLongAgo);
    EXPECT_EQ(StoredTime::SecondsSince(Keys::ItemSaleTime), StoredTime::kLongAgo);  // never stored
}
