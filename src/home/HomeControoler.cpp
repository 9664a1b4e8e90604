/*
 * Runs the home screen. Start picks the way in: back into a run that was cut off, the title over
 * the hub, or the opening scene. After that, handlers open and close windows: a typical opener
 * checks WindowGuard and shows its window together with the backdrop `windowPlate` through
 * HomeLinks, and the active backdrop then makes WindowGuard refuse the next opener. Confirmations
 * go through OpenYesNoWindow. The login bonus and the perk draw also take holds on the modal
 * stack, which their close handlers release. Update keeps the status bar in step and removes a
 * backdrop left over.
 */
#include "home/HomeControoler.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/GameData.h"
#include "home/DeveropConrooler.h"
#include "home/HomeLinks.h"
#include "home/ParkGatyaWindow.h"
#include "home/ParkWindow.h"
#include "home/UnitDetealWindow.h"
#include "platform/Device.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "services/SoundController.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/ParkState.h"
#include "state/Points.h"
#include "state/SaveData.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
// 24 hours in .NET ticks (100 ns).
constexpr long long kLoginBunasTicks = 864000000000LL;

// Accepts digits with an optional leading minus, so "-12" gives -12. An empty string, a lone "-",
// any other character or a number too large returns false and leaves `out` untouched.
bool ParseTicks(const std::string& s, long long& out) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        const int d = s[i] - '0';
        // Tested before the multiplication, since signed overflow is undefined. With v at
        // 922337203685477580, a next digit of 7 gives exactly LLONG_MAX and passes, while for 8
        // the limit drops to 922337203685477579 and the text is refused.
        if (v > (LLONG_MAX - d) / 10) return false;  // out of range: not a time we stored
        v = v * 10 + d;
    }
    out = s[0] == '-' ? -v : v;
    return true;
}
}  // namespace

HomeControoler::HomeControoler() : reartyText{"COMMON", "UNCOMMON", "RARE", "EPIC"} {}

void HomeControoler::Se(Sfx n) {
    if (setting && setting->soundController) setting->soundController->SoundPlay(n);
}

void HomeControoler::Show(ui::Node* n, bool on) {
    if (n) n->active = on;
}

bool HomeControoler::Active(const ui::Node* n) const { return n && n->active; }

bool HomeControoler::WindowShown() const { return Active(windowPlate); }

bool HomeControoler::WindowGuard() const { return WindowShown() || GlobalParam.yesNoWindowShowFlg; }

// ---------------------------------------------------------------- start-up

void HomeControoler::Start() {
    GlobalParamState& g = GlobalParam;
    if (!Device::IsJapanese()) g.langage = 1;
    // Area 4 cleared with no EndingFlg key stored means the ending is still due. The flag makes
    // the test below fail even with player data present, so the hub goes on to the "Opning" scene.
    if (!Keys::EndingFlg.Has() && Keys::ClreaAreaID[4].Get() == 1) g.endingFlg = true;

    if (Keys::PlayerDataInstance.Has() && !g.endingFlg) {
        g.backToCampButtonShowFlg = false;
        ModalOf(setting).SetActionsHeld(false);
        GetState::GetPlayerStasts();
        GetState::LoadhaveItemData();
        GetState::LoadItemBoxData();
        // A run waiting at its door keeps its bleeding: a bandage used here is kept for it.
        if (Keys::ReturnCanpe.Get() == 1) GetState::LoadBleeding();
        RefreshStateBar();
        if (Keys::Restart.Get() == 1) {
            // The program was closed during a run: straight back into it.
            g.LoadGameFlg = true;
            g.areaID = Keys::AreaID.Get();
            SceneManager::LoadScene("Main");
            Keys::ReturnCanpe.Set(0);
            ModalOf(setting).Settle(ui::Hold::Layer);
        } else {
            // The title covers the hub until it has played.
            ModalOf(setting).Take(ui::Hold::Layer);
            // ShowTitle is due at 1.0 and its TitleEnd step 2.5 later, at 3.5, so 3.51 falls just
            // after it. Any earlier, TitleEnd would settle the Layer hold that the bonus had just
            // taken. Before the tutorial has been shown the check is not scheduled at all, so the
            // first bonus waits for a later start.
            if (Keys::Tyutoreal[0].Get() != 0) Invoke("CheckLoginBunas", 3.51f, [this] { CheckLoginBunas(); });
            Invoke("ShowTitle", 1.0f, [this] { ShowTitle(); });
        }
    } else if (SceneManager::CurrentName() == "Home") {
        // Reached without the ending only when no player data is stored. On the way to the ending
        // the stored game is kept out of this call.
        if (!g.endingFlg) GetState::GameDataInstance();
        SceneManager::LoadScene("Opning");
    }

    // A stored weapon or armour that is gone or used up is taken off.
    Bag::DropStaleEquipment();

    if (SceneManager::CurrentName() == "Home") ShowBage();
}

void HomeControoler::ShowBage() {
    ShowBage(0, Keys::AbirtyPoints.Get());
    ShowBage(1, Keys::ParkGatyaTcikets.Get());
}

// Index 0 or 1; others are ignored. The badge is hidden at zero, though its text is still written.
void HomeControoler::ShowBage(int index, int number) {
    if (index < 0 || index > 1) return;
    Show(bage[index], number > 0);
    if (bageText[index]) bageText[index]->SetText(std::to_string(number));
}

// The maxima are part of the snapshot, so a raised maximum alone also counts as a change and
// refreshes the bar.
std::array<int, 4> HomeControoler::Vitals() const {
    const GlobalParamState& g = GlobalParam;
    return {g.PlayerHP, g.PlayerMaxHP, g.PlayerHangryNum, g.PlayerMaxHangryNum};
}

void HomeControoler::RefreshStateBar() {
    // Recorded before the null checks, so that a hub without labels or a bar does not stay Busy
    // for a change it cannot show.
    shownVitals_ = Vitals();
    vitalsShown_ = true;
    if (lifeLabel) lifeLabel->SetText(std::to_string(GlobalParam.PlayerHP) + "/" + std::to_string(GlobalParam.PlayerMaxHP));
    if (hangryLabel)
        hangryLabel->SetText(std::to_string(GlobalParam.PlayerHangryNum) + "/" +
                             std::to_string(GlobalParam.PlayerMaxHangryNum));
    if (!stateBar) return;
    // A child that is missing or of another kind gives null here, and its bar is then skipped.
    auto* life = dynamic_cast<ui::ProgressBar*>(stateBar->Find("lifeBar"));
    auto* hangry = dynamic_cast<ui::ProgressBar*>(stateBar->Find("staminaBar"));
    // Divided as floats: 15 of 60 fills a quarter, where integers would give 0. A maximum of zero
    // shows an empty bar instead of dividing by it.
    if (life)
        life->value = GlobalParam.PlayerMaxHP > 0 ? float(GlobalParam.PlayerHP) / float(GlobalParam.PlayerMaxHP) : 0.0f;
    if (hangry)
        hangry->value = GlobalParam.PlayerMaxHangryNum > 0
                            ? float(GlobalParam.PlayerHangryNum) / float(GlobalParam.PlayerMaxHangryNum)
                            : 0.0f;
}

// The shared item windows close themselves, through the list, the page or the dismantle
// question; the backdrop the hub showed for them goes once none is left, or every home window
// would stay refused.
bool HomeControoler::BackdropLeftBehind() const {
    return recycleOpen_ && !HomeLinks::ItemWindowsShown(setting) && !GlobalParam.yesNoWindowShowFlg;
}

// Tests the same conditions that Update acts on. Work added to Update needs its condition here as
// well, or the frame that should do it may not run.
bool HomeControoler::Busy() const { return !vitalsShown_ || Vitals() != shownVitals_ || BackdropLeftBehind(); }

void HomeControoler::Update(float) {
    // Counters follow the vitals (the dialog's rest and treatment change them).
    if (!vitalsShown_ || Vitals() != shownVitals_) RefreshStateBar();
    if (BackdropLeftBehind()) {
        recycleOpen_ = false;
        Show(windowPlate, false);
        Show(stateBar, true);
    }
}

void HomeControoler::ShowTitle() {
    for (ui::Node* t : titleObj) {
        if (!t) continue;
        t->active = true;
        // Puts the tweens at their end, so that PlayBackward below has the whole way to run.
        for (auto& tw : t->Tweens()) tw->SetFactor(1.0f);
    }
    // Both delays count from this call: the first title node starts to fade at 2.0 and the second
    // starts to shrink back at 2.5.
    Invoke("TitleFade", 2.0f, [this] {
        if (titleObj[0])
            if (auto* tw = titleObj[0]->GetTween(ui::TweenKind::Alpha)) tw->PlayBackward();
    });
    Invoke("TitleEnd", 2.5f, [this] {
        if (titleObj[1])
            if (auto* tw = titleObj[1]->GetTween(ui::TweenKind::Scale)) tw->PlayBackward();
        if (Keys::Tyutoreal[0].Get() == 0) {
            // Stored before the delayed call, so the tutorial is started only once. The Layer hold
            // from Start stays until TyutorealTap1 settles it.
            Keys::Tyutoreal[0].Set(1);
            Invoke("ShowTyutoreal", 2.0f, [this] {
                for (ui::Node* t : titleObj) Show(t, false);
                // Has to come before the label and the panel are used, since they are made on
                // first showing.
                buildTutorial();
                if (tyutorealLabel) tyutorealLabel->SetText(GameData::TyutorealText(0, CurrentLang()));
                Show(tyutorealObj[0], true);
            });
        } else if (Keys::ClreaAreaID[5].Get() == 1 && !Keys::ExtraDungenClearInfo.Has()) {
            // The key's presence alone marks the notice as given, so later titles take the plain
            // branch.
            Keys::ExtraDungenClearInfo.Set(1);
            for (ui::Node* t : titleObj) Show(t, false);
            OpenArratWindow(AlertType::CapRaised);
        } else {
            for (ui::Node* t : titleObj) Show(t, false);
            ModalOf(setting).Settle(ui::Hold::Layer);
        }
    });
}

// Swaps the text panel for the any-tap hint after a short pause. The hub stays held through the
// pause, because only TyutorealTap1 settles the Layer hold.
void HomeControoler::TyutorealButton() {
    Show(tyutorealObj[0], false);
    Invoke("TyutorealTap1", 0.25f, [this] { TyutorealTap1(); });
}

void HomeControoler::TyutorealTap1() {
    ModalOf(setting).Settle(ui::Hold::Layer);
    Show(tyutorealObj[1], true);
}

// Grants one ticket when 24 hours have passed since the last grant. The time is rewritten only on
// a grant, so the wait runs from there and not from the last visit or from midnight.
void HomeControoler::CheckLoginBunas() {
    const long long now = Device::Ticks();
    long long last = 0;
    // A stored time that is not a number (a damaged save) counts as no bonus taken yet: the
    // bonus is granted and the time rewritten, rather than the bonus being lost for good.
    if (Keys::GetLoginBunasTime.Has() && ParseTicks(Keys::GetLoginBunasTime.Get(), last)) {
        // 23 hours are 828000000000 ticks, below the limit, so nothing is granted; exactly 24
        // hours are no longer below it and the bonus is due.
        if (now - last < kLoginBunasTicks) {
            // The review prompt uses a visit on which no bonus is due, so the two windows do not
            // meet. It needs area 1 cleared, and its flag keeps it to one showing.
            if (Keys::ReviewWindowFlg.Get() == 0 && Keys::ClreaAreaID[1].Get() == 1) {
                HomeLinks::ShowReviewPrompt(setting);
                Keys::ReviewWindowFlg.Set(1);
            }
            return;
        }
    }
    ui::ModalStack& modal = ModalOf(setting);
    modal.Take(ui::Hold::Cover);
    // Makes the panel on first use, so it must run before the window and its video button are
    // shown.
    buildLoginBonus();
    Show(loginBunasWindow, true);
    Show(showAdMuviewButton, true);
    Points::AddTickets(1);
    modal.Take(ui::Hold::Layer);
    Keys::GetLoginBunasTime.Set(std::to_string(now));
    // Comes after the ticket is added, so that the badge reads the new count.
    ShowBage();
}

// Releases both holds CheckLoginBunas took. Leaving either out would keep the hub held after the
// window is gone.
void HomeControoler::CloseLogionButton() {
    ui::ModalStack& modal = ModalOf(setting);
    modal.Settle(ui::Hold::Layer);
    modal.LetGo(ui::Hold::Cover);
    Show(loginBunasWindow, false);
}

void HomeControoler::ShowAdButton_Login() {
    GlobalParam.loginAdButton = true;
    // Hidden at once, so one bonus offers its video only once; CheckLoginBunas shows the button
    // again with the next bonus.
    Show(showAdMuviewButton, false);
    HomeLinks::ShowLoginVideo(this);
}

// ---------------------------------------------------------------- window handlers

void HomeControoler::OpenFloorWindow(FloorWindowMode, int, int) {
    if (WindowGuard()) return;
    Se(Sfx::Tap);
    // While a run waits to be resumed, the area list is not offered and the dialog asks about that
    // run's area instead. The last argument is 1 because the guard has already been passed above.
    if (Keys::ReturnCanpe.Get() == 1) {
        OpenYesNoWindow(DialogType::ResumeRun, Keys::AreaID.Get(), 0, 1);
        return;
    }
    Show(stateBar, false);
    HomeLinks::OpenHomeWindow(setting, windowPlate, floorWindow);
    HomeLinks::OpenFloorList(this);
}

void HomeControoler::CloseFloorWindow() {
    Se(Sfx::Close);
    if (GlobalParam.yesNoWindowShowFlg) return;
    Show(stateBar, true);
    HomeLinks::CloseHomeWindow(setting, windowPlate, floorWindow);
}

// Passing 0 leaves the guard to OpenYesNoWindow. OpenReflashWindow below checks it first and
// passes 1, with the same effect.
void HomeControoler::OpenSleepWindow() { OpenYesNoWindow(DialogType::Rest, 0, 0, 0); }

void HomeControoler::OpenReflashWindow() {
    if (WindowGuard()) return;
    OpenYesNoWindow(DialogType::TreatInjuries, 0, 0, 1);
}

// Unlike most of the other openers this leaves the status bar as it is, so closing the sheet has
// nothing to bring back.
void HomeControoler::OpenUnitDetealWindow() {
    if (WindowGuard()) return;
    Se(Sfx::Tap);
    HomeLinks::OpenHomeWindow(setting, windowPlate, unitDetealWindow);
    if (unitDetealWindowCtl) unitDetealWindowCtl->ShowUnitDetealWindow();
}

void HomeControoler::CloseUnitDetealWindow() {
    Se(Sfx::Close);
    HomeLinks::CloseHomeWindow(setting, windowPlate, unitDetealWindow);
}

void HomeControoler::OpenParkDetealWindow(int parkDataIndex) {
    // Like the hub's other openers, never over another window (the character sheet's perk
    // slots close the sheet first).
    if (Active(parkDetealWindow) || WindowGuard()) return;
    Se(Sfx::Tap);
    Show(stateBar, false);
    HomeLinks::OpenHomeWindow(setting, windowPlate, parkDetealWindow);
    GetState::GetParkDataList();
    if (parkWindowCtl) parkWindowCtl->OpenWindow(parkDataIndex, PerkWindowMode::Equip);
}

void HomeControoler::CloseParkDetealWindow() {
    // A close of a window not shown must not lead back to the character sheet over what is.
    if (!Active(parkDetealWindow) || HomeLinks::AlertShown(setting)) return;
    Se(Sfx::Close);
    // The list's plates and their relayout go with the window.
    if (parkWindowCtl) parkWindowCtl->DellListPlate();
    HomeLinks::CloseHomeWindow(setting, windowPlate, parkDetealWindow);
    Show(stateBar, true);
    // The window remembers the mode it was opened in. In Equip mode the sheet is opened anew and
    // refilled, so it shows the perk just chosen; in another mode the player is left in the hub.
    if (parkWindowCtl && parkWindowCtl->type == PerkWindowMode::Equip) {
        // Back to the character detail it was opened from.
        HomeLinks::OpenHomeWindow(setting, windowPlate, unitDetealWindow);
        if (unitDetealWindowCtl) unitDetealWindowCtl->ShowUnitDetealWindow();
    }
}

void HomeControoler::StartParkGatyaButtn() {
    // A negative index means no slot is free, which is reported before anything is asked.
    // Otherwise the slot travels through the dialog as its first parameter.
    const int slot = GetState::GetParkIndex();
    if (slot < 0) {
        OpenArratWindow(AlertType::PerkSlotsFull);
        return;
    }
    Se(Sfx::Tap);
    OpenYesNoWindow(DialogType::PerkDraw, slot, 0, 0);
}

// Has no guard of its own, so the caller decides when a draw may start. CloseParkGatyaWindow
// undoes the steps below.
void HomeControoler::OpenGatyaWindow(int parkDataIndex) {
    Show(stateBar, false);
    HomeLinks::OpenHomeWindow(setting, windowPlate, parkGatyaWindow);
    // The draw holds the hub's openers until its window is closed.
    ModalOf(setting).Take(ui::Hold::Cover);
    if (parkGatyaWindowCtl) parkGatyaWindowCtl->GetParkGatya(parkDataIndex);
}

void HomeControoler::CloseParkGatyaWindow() {
    Se(Sfx::Close);
    ModalOf(setting).LetGo(ui::Hold::Cover);
    HomeLinks::CloseHomeWindow(setting, windowPlate, parkGatyaWindow);
    Show(stateBar, true);
    const int slot = GetState::GetParkIndex();
    // While a slot is still free, the next draw is offered straight away. Asked only after the
    // draw window is closed and its hold released.
    if (slot >= 0) OpenYesNoWindow(DialogType::PerkDraw, slot, 0, 1);
}

void HomeControoler::OpenPlayerPowerWindow() {
    if (WindowGuard()) return;
    Se(Sfx::Tap);
    Show(stateBar, false);
    HomeLinks::OpenHomeWindow(setting, windowPlate, playerPowerWindow);
    HomeLinks::OpenPowerList(this);
}

void HomeControoler::ClosePlayerPowerWindow() {
    // A question asked over this window must be answered first, or it would be left standing
    // without the window it belongs to.
    if (GlobalParam.yesNoWindowShowFlg) return;
    Se(Sfx::Close);
    HomeLinks::CloseHomeWindow(setting, windowPlate, playerPowerWindow);
    Show(stateBar, true);
}

void HomeControoler::OpenAdMoviewWindow() {
    if (WindowGuard()) return;
    Se(Sfx::Tap);
    Show(stateBar, false);
    HomeLinks::OpenHomeWindow(setting, windowPlate, adMoviewWindow);
    HomeLinks::OpenShop(this);
}

void HomeControoler::CloseAdMovieWindow() {
    // Besides a question, an alert window on top also blocks closing.
    if (GlobalParam.yesNoWindowShowFlg || GlobalParam.WindowOpenFlg) return;
    Se(Sfx::Close);
    HomeLinks::CloseHomeWindow(setting, windowPlate, adMoviewWindow);
    Show(stateBar, true);
}

void HomeControoler::OpenAbirtyWindow() {
    // Only from the character sheet, which it replaces.
    if (GlobalParam.WindowOpenFlg || !Active(unitDetealWindow)) return;
    Se(Sfx::Tap);
    HomeLinks::ReplaceHomeWindow(setting, windowPlate, unitDetealWindow, AbirtiyWindow);
    HomeLinks::OpenBuildWindow(this, BuildMode::Home);
}

void HomeControoler::CloseAbirtyWindow() {
    // As the perk window's: no way back to the character sheet from a window not shown.
    if (GlobalParam.yesNoWindowShowFlg || !Active(AbirtiyWindow)) return;
    Se(Sfx::Close);
    HomeLinks::ReplaceHomeWindow(setting, windowPlate, AbirtiyWindow, unitDetealWindow);
    if (unitDetealWindowCtl) unitDetealWindowCtl->ShowUnitDetealWindow();
}

void HomeControoler::OpenDevelopWindow() {
    if (WindowGuard()) return;
    Se(Sfx::Tap);
    Show(stateBar, false);
    HomeLinks::OpenHomeWindow(setting, windowPlate, developWindow);
    if (deveropConrooler) deveropConrooler->ShowDevelopWindow(CraftTab::None);
}

void HomeControoler::CloseDevelopWindow() {
    if (GlobalParam.yesNoWindowShowFlg || GlobalParam.WindowOpenFlg) return;
    Se(Sfx::Close);
    // The plates are dropped before the window goes; ShowDevelopWindow is called again at the next
    // opening.
    if (deveropConrooler) deveropConrooler->DellListPlate();
    HomeLinks::CloseHomeWindow(setting, windowPlate, developWindow);
    Show(stateBar, true);
}

void HomeControoler::OpenItemRecycleWindow() {
    if (WindowGuard()) return;
    Show(stateBar, false);
    Show(windowPlate, true);
    // The recycle list is a shared window that the hub does not close itself. This flag tells
    // BackdropLeftBehind that the backdrop was lent, and Update takes it back; without it the
    // active backdrop would keep WindowGuard refusing.
    recycleOpen_ = true;
    HomeLinks::OpenRecycleList(setting);
}

void HomeControoler::CloseItemBoxYesNoWindow() {
    if (GlobalParam.WindowOpenFlg) return;
    Se(Sfx::Close);
    HomeLinks::ClosePrompt(setting, itemBoxYesNoWindow);
    // The state is saved on closing, once the player is done with the box, and not when the call
    // is refused above.
    GetState::HomeStateSave();
}

void HomeControoler::OpenHelpWindow() {
    if (WindowGuard()) return;
    Se(Sfx::Tap);
    Show(stateBar, false);
    HomeLinks::OpenHomeWindow(setting, windowPlate, HelpWindow);
    HomeLinks::OpenHelp(this);
}

void HomeControoler::CloseHelpWindow() {
    if (GlobalParam.yesNoWindowShowFlg) return;
    Se(Sfx::Close);
    HomeLinks::CloseHomeWindow(setting, windowPlate, HelpWindow);
    Show(stateBar, true);
}

// With `windowOpenFlg` 0 the question is refused over another window or dialog. Any other value
// skips that test, for callers that have checked already or that ask from within an open window,
// such as the area list, whose own backdrop would make the guard refuse.
void HomeControoler::OpenYesNoWindow(DialogType type, int param1, int param2, int windowOpenFlg) {
    if (windowOpenFlg == 0 && WindowGuard()) return;
    Se(Sfx::Tap);
    HomeLinks::OpenPrompt(setting, yesNoWindow);
    HomeLinks::ShowDialog(setting, type, param1, param2);
    // Comes last, because the dimming depends on what is shown by then.
    HomeLinks::RefreshDimming(setting);
}

void HomeControoler::CloseYesNoWindow() {
    Se(Sfx::Close);
    HomeLinks::ClosePrompt(setting, yesNoWindow);
}

void HomeControoler::OpenArratWindow(AlertType type) { HomeLinks::ShowAlert(setting, type); }

// ---------------------------------------------------------------- HomeHub

void HomeControoler::PowerUpDo(int row) { HomeLinks::PowerUpDo(this, row); }

void HomeControoler::BuildOKButtonDo() { HomeLinks::BuildOKButtonDo(this); }

void HomeControoler::StartLoadingFade() {
    Show(loadingLabel, true);
    if (!blackEff) return;
    blackEff->active = true;
    if (auto* tw = blackEff->GetTween(ui::TweenKind::Alpha)) {
        tw->duration = 2.0f;
        // Starts from the beginning even if an earlier fade stopped partway. Without a tween the
        // screen goes black at once.
        tw->ResetToBeginning();
        tw->PlayForward();
    } else {
        blackEff->alpha = 1.0f;
    }
}

// Forward ends with the black node left on; backward ends with it switched off, so it no longer
// covers the hub.
void HomeControoler::PlayBlackFade(bool forward) {
    if (!blackEff) return;
    blackEff->active = true;
    auto* tw = blackEff->GetTween(ui::TweenKind::Alpha);
    // Without a tween the end state is set directly, the same one the fade would reach.
    if (!tw) {
        blackEff->alpha = forward ? 1.0f : 0.0f;
        blackEff->active = forward;
        return;
    }
    // Set anew on each call, so the handler of an earlier backward fade cannot hide the black at
    // the end of a forward one.
    tw->onFinished = [this, forward] {
        if (!forward && blackEff) blackEff->active = false;
    };
    if (forward)
        tw->PlayForward();
    else
        tw->PlayBackward();
}
