#include "home/ADController.h"

#include <algorithm>

#include "data/ItemData.h"
#include "home/AdMoviewWindow.h"
#include "home/HomeControoler.h"
#include "items/ArratWindow.h"
#include "items/ItemDetealWindow.h"
#include "run/ResultWindow.h"
#include "home/RewardAdButton.h"
#include "platform/Ads.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/StoredTime.h"
#include "state/GlobalParam.h"
#include "state/HomeHub.h"
#include "state/Points.h"
#include "state/SafeMath.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

ADController::ADController() : self_(std::make_shared<ADController*>(this)) {}

ADController::~ADController() { *self_ = nullptr; }

bool ADController::InHome() const { return scene && scene->Name() == "Home"; }

void ADController::Start() {
    if (!InHome()) return;
    maxAdAccoiunt = 4;
    // The local service has no full-screen advert to load in advance.
}

void ADController::ShowLoading(bool show) {
    if (!setting) return;
    for (ui::Node* n : setting->adLoadObj)
        if (n) n->active = show;
}

void ADController::ShowAdMoviewButton() {
    if (adMovierShow) {
        AdMovieLoadDeald();
        return;
    }
    ShowLoading(true);
    // Pending before asking: a service that fails at once reports back inside the call.
    adMovierShow = true;
    ModalOf(setting).Take(ui::Hold::Cover);
    std::shared_ptr<ADController*> self = self_;
    Ads::ShowRewarded([self](Ads::VideoResult r, const std::string& advertiser) {
        ADController* c = *self;
        if (!c) return;  // the scene is gone
        if (r == Ads::VideoResult::Failed)
            c->AdMovieLoadDeald();
        else
            c->CompleteMethod(r == Ads::VideoResult::Completed, advertiser);
    });
}

void ADController::CompleteMethod(bool completed, const std::string&) {
    if (completed) GetAdReword();
    AdMoviewClose();
}

void ADController::GetAdReword() {
    if (!InHome() || itemBackFlg) {
        if (setting && setting->gameOverResult) setting->gameOverResult->CallItemBack();
        ShowArrat(setting, AlertType::ItemsReturned);
        itemBackFlg = false;
        return;
    }
    if (GlobalParam.loginAdButton) {
        Points::AddTickets(3);
        const int tickets = Points::Tickets();
        if (HomeControoler* hub = setting ? setting->homeControoler : nullptr) {
            hub->ShowBage(1, tickets);
            if (hub->showAdMuviewButton) hub->showAdMuviewButton->active = false;
        }
        ShowArrat(setting, AlertType::TicketsAwarded);
    } else {
        if (setting && setting->adMoviewWindow)
            setting->adMoviewWindow->GetReword();
        else
            Points::AddSpecial(AdMoviewWindow::kRewardPoints);
        if (setting && setting->adMovieButton) setting->adMovieButton->active = false;
        if (setting && setting->adMovieButtonEff) setting->adMovieButtonEff->active = false;
        ShowArrat(setting, AlertType::SpecialPointsAwarded);
    }
    StoredTime::StoreNow(Keys::AdButtonTime);
    // The button comes back when the cool-down is over, not only at the next visit.
    if (rewardAdButton) rewardAdButton->RestartCheck();
}

void ADController::AdMovieLoadDeald() {
    GlobalParam.loginAdButton = false;
    ShowLoading(false);
    if (!InHome() && setting && setting->gameOverResult) setting->gameOverResult->VideoEnded();
    ShowArrat(setting, InHome() ? AlertType::VideoFailed : AlertType::VideoFailedAfterDeath);
    adMovierShow = false;
}

void ADController::AdMoviewClose() {
    ShowLoading(false);
    // A video from the login bonus returns to its window, which still holds the input.
    HomeControoler* hub = setting ? setting->homeControoler : nullptr;
    const bool loginWindowOpen = InHome() && GlobalParam.loginAdButton && hub && hub->loginBunasWindow &&
                                 hub->loginBunasWindow->active;
    // The video's end lets go of its hold at once, also under the alert it may have brought.
    ui::ModalStack& modal = ModalOf(setting);
    if (loginWindowOpen)
        modal.Take(ui::Hold::Cover);
    else
        modal.LetGo(ui::Hold::Cover);
    // Outside the safe house the request ends here too, so the next press can ask again.
    adMovierShow = false;
    if (!InHome()) {
        if (setting && setting->gameOverResult) setting->gameOverResult->VideoEnded();
        return;
    }
    if (loginWindowOpen)
        modal.Take(ui::Hold::Layer);
    else
        modal.LetGo(ui::Hold::Layer);
    if (!GlobalParam.loginAdButton && setting && setting->adMoviewWindow) setting->adMoviewWindow->OpenWindow();
    Invoke("LoginAdFlgOff", 0.1f, [this] { LoginAdFlgOff(); });
}

void ADController::AdLoadOKFlg() { ShowLoading(false); }

void ADController::ItemBack() {
    itemBackFlg = true;
    ShowAdMoviewButton();
}

void ADController::LoginAdFlgOff() { GlobalParam.loginAdButton = false; }

void ADController::InterStatiol() { ResultWindow::CountResult(maxAdAccoiunt); }

void ADController::ShowAd() { Ads::ShowBanner(); }

void ADController::HideAd() { Ads::HideBanner(); }

void ADController::ShowArrat(SettingManerger* setting, AlertType type, int param) {
    if (!setting) return;
    if (setting->arratWindow) {
        setting->arratWindow->param = param;
        setting->arratWindow->ShowText(type);
        return;
    }
    // A host without the shared alert window (a test scene) answers through its hub.
    if (setting->homeHub) setting->homeHub->OpenArratWindow(type);
}

std::string ADController::ItemDetailText(SettingManerger* setting, int itemID) {
    if (setting && setting->itemDetealWindow) return setting->itemDetealWindow->ShowItemText(itemID, false, false);
    return ItemData::GetItemText(itemID, CurrentLang());
}
