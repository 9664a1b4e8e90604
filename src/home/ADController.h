#pragma once
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "state/Modes.h"

class SettingManerger;
class RewardAdButton;

// Rewarded videos and what they earn: special points in the shop, three perk tickets from the
// login bonus, the lost items back after a death. Also counts results for full-screen adverts
// and shows or hides the banner.
class ADController : public Component {
public:
    ADController();
    ~ADController() override;
    void Start() override;
    void ShowAdMoviewButton();
    void CompleteMethod(bool completed, const std::string& advertiser);
    void GetAdReword();
    void AdMoviewClose();
    void AdMovieLoadDeald();
    void AdLoadOKFlg();
    void ItemBack();
    void LoginAdFlgOff();
    // Counts one result towards a full-screen advert; every `maxAdAccoiunt`-th shows one if ready.
    void InterStatiol();
    void ShowAd();
    void HideAd();

    // The scene's alert window with message `type` (12 names item `param`).
    static void ShowArrat(SettingManerger* setting, AlertType type, int param = 0);
    // The item's figures as its detail page writes them.
    static std::string ItemDetailText(SettingManerger* setting, int itemID);

    SettingManerger* setting = nullptr;
    RewardAdButton* rewardAdButton = nullptr;
    int maxAdAccoiunt = 4;
    bool adMovierShow = false;
    bool itemBackFlg = false;

private:
    bool InHome() const;
    void ShowLoading(bool show);
    // Lets a video's callback that arrives after this scene is gone do nothing.
    std::shared_ptr<ADController*> self_;
};
