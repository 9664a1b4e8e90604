#include "home/PlayerStateBuildWindow.h"

#include "home/HomeWindowHost.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"
#include "story/OpningControoler.h"

namespace {
std::string Key(const char* base, int n) { return base + std::to_string(n); }

int MaxValue(int j) { return j == 8 ? 10 : 100; }
// Abilities outside the distributable ones change without spending points.
bool CostsPoints(int j) { return j != 1 && j != 8; }
constexpr int kMinValue = 20;
}  // namespace

int PlayerStateBuildWindow::ShownValue(int j) const {
    if (j < 0 || j >= 9) return 0;
    const int add = j < static_cast<int>(addNum.size()) ? addNum[static_cast<size_t>(j)] : 0;
    return GlobalParam.playerParameta[j] + add;
}

void PlayerStateBuildWindow::Sound(int n) {
    if (setting && setting->soundController) setting->soundController->SoundPlay(n);
}

void PlayerStateBuildWindow::SetButton(ui::Button* b, bool enabled) {
    if (!b) return;
    b->SetEnabled(enabled);
    if (setting && setting->color.size() >= 2) {
        const ui::Color& c = setting->color[enabled ? 0 : 1];
        if (b->caption) b->caption->color = c;
    }
}

void PlayerStateBuildWindow::ShowWindow(int t) {
    type = t;
    GetState::GetPlayerStasts();
    unitName = Prefs::GetString("PlayerName");
    inputUnitName = unitName;
    if (nameLabel) nameLabel->SetText(unitName);
    growPoints = Prefs::GetInt("AbirtyPoints");
    for (int j = 2; j <= LastLabelIndex() && j < static_cast<int>(addNum.size()); ++j) addNum[static_cast<size_t>(j)] = 0;
    keyboard = false;
    if (nameChangeButton) {
        nameChangeButton->text = unitName;
        nameChangeButton->placeholder = unitName;
        nameChangeButton->active = type == 1;
    }
    if (closeButton) closeButton->active = type == 0;
    if (helpWindow) helpWindow->active = false;
    if (window) window->active = true;
    ShowSex();
    ShowAddButton();
}

void PlayerStateBuildWindow::ShowAddButton() {
    if (addPointsLabel) addPointsLabel->SetText(std::to_string(growPoints));
    for (int j = 2; j <= LastLabelIndex(); ++j) {
        const int v = ShownValue(j);
        if (ui::Label* l = patametaLabel[static_cast<size_t>(j)])
            l->SetText(std::to_string(v) + "/" + std::to_string(MaxValue(j)));
        if (j < static_cast<int>(addPrametaLabel.size()) && addPrametaLabel[static_cast<size_t>(j)])
            addPrametaLabel[static_cast<size_t>(j)]->SetText("+" + std::to_string(addNum[static_cast<size_t>(j)]));
    }
    for (int j = 2; j <= LastButtonIndex(); ++j) {
        const size_t k = static_cast<size_t>(j);
        const int v = ShownValue(j);
        const int a = addNum[k];
        SetButton(add10AbirtyButton[k], growPoints >= 10 && v + 10 <= 100);
        if (k < add1AbirtyButton.size()) SetButton(add1AbirtyButton[k], growPoints >= 1 && v + 1 <= 100);
        if (k < muinus10AbirtyButton.size()) SetButton(muinus10AbirtyButton[k], a >= 10 && v - 10 >= kMinValue);
        if (k < muinus1AbirtyButton.size()) SetButton(muinus1AbirtyButton[k], a >= 1 && v - 1 >= kMinValue);
    }
    const int stored = Prefs::GetInt("AbirtyPoints");
    SetButton(okButton, stored >= 1 && growPoints != stored);
}

// One step of `delta` points on ability `id`, under the same rules that enable its button:
// a step never overdraws the points, passes the maximum or the floor of 20, or takes back
// more than this opening added.
void PlayerStateBuildWindow::Step(int id, int delta) {
    if (GlobalParam.yesNoWindowShowFlg) return;
    if (id < 1 || id > 8 || id >= static_cast<int>(addNum.size())) return;
    const size_t k = static_cast<size_t>(id);
    const int v = ShownValue(id);
    const int cost = CostsPoints(id) ? delta : 0;
    if (delta > 0 && (growPoints < cost || v + delta > MaxValue(id))) return;
    if (delta < 0 && (addNum[k] < -delta || v + delta < kMinValue)) return;
    addNum[k] += delta;
    growPoints -= cost;
    Sound(0);
    ShowAddButton();
}

void PlayerStateBuildWindow::Plus10AbirtyButton(int id) { Step(id, 10); }
void PlayerStateBuildWindow::Plus1AbirtyButton(int id) { Step(id, 1); }
void PlayerStateBuildWindow::Muinus10AbirtyButton(int id) { Step(id, -10); }
void PlayerStateBuildWindow::Muinus1AbirtyButton(int id) { Step(id, -1); }

void PlayerStateBuildWindow::ShowSex() {
    if (addPrametaLabel.empty() || !addPrametaLabel[0]) return;
    addPrametaLabel[0]->SetText(sex == 0 ? ByLangage("男", "Male") : ByLangage("女", "Female"));
}

void PlayerStateBuildWindow::SexButton0() {
    if (GlobalParam.yesNoWindowShowFlg) return;
    sex = 0;
    ShowSex();
}

void PlayerStateBuildWindow::SexButton1() {
    if (GlobalParam.yesNoWindowShowFlg) return;
    sex = 1;
    ShowSex();
}

void PlayerStateBuildWindow::OKButton() {
    if (GlobalParam.yesNoWindowShowFlg) return;
    // A name typed but not yet confirmed with the keyboard's return counts as entered.
    if (keyboard) FinishNameEntry();
    if (type == 1) {
        if (opningControoler) opningControoler->OpenYesNoWindow(13, 1, 0);
    } else if (homeControoler) {
        homeControoler->OpenYesNoWindow(12, 1, 0, 1);
    }
}

void PlayerStateBuildWindow::OKButtonDo() {
    for (int j = 2; j <= LastButtonIndex(); ++j) {
        const size_t k = static_cast<size_t>(j);
        const std::string key = Key("PlayerAddAbirtyPoints", j);
        Prefs::SetInt(key, Prefs::GetInt(key) + addNum[k]);
        addNum[k] = 0;
    }
    Prefs::SetInt("AbirtyPoints", growPoints);
    if (type == 1) {
        if (opningControoler) opningControoler->StartGame();
    } else {
        if (window) window->active = false;
        if (homeControoler) {
            homeControoler->CloseYesNoWindow();
            homeControoler->ClosePlayerPowerWindow();
            homeControoler->ShowBage(0, Prefs::GetInt("AbirtyPoints"));
        }
    }
    GetState::GetPlayerStasts();
    GlobalParam.PlayerHP = GlobalParam.PlayerMaxHP;
    GlobalParam.PlayerHangryNum = GlobalParam.PlayerMaxHangryNum / 2;
    Prefs::SetInt("PlayerHP", GlobalParam.PlayerHP);
    Prefs::SetInt("PlayerHangryNum", GlobalParam.PlayerHangryNum);
    Prefs::SetInt("PlayerDataInstance", 1);
    Sound(1);
}

void PlayerStateBuildWindow::InputName() {
    if (!nameChangeButton) return;
    if (GlobalParam.yesNoWindowShowFlg) {
        if (ui::FocusedInput() == nameChangeButton) ui::SetFocus(nullptr);
        return;
    }
    // The field opens empty over the current name (its placeholder), so what is typed is the
    // whole new name; confirming it empty keeps the old one.
    nameChangeButton->text.clear();
    nameChangeButton->placeholder = unitName;
    nameChangeButton->maxChars = 64;  // longer names can be typed, and are then refused
    nameChangeButton->onSubmit = [this](const std::string&) { submitted_ = true; };
    submitted_ = false;
    keyboard = true;
    ui::SetFocus(nameChangeButton);
}

// The keyboard is done: a name of 1 to 16 characters (not bytes) is taken, anything else is
// ignored and the last accepted name stays, in the field as in the store.
void PlayerStateBuildWindow::FinishNameEntry() {
    keyboard = false;
    submitted_ = false;
    if (!nameChangeButton) return;
    const std::string t = nameChangeButton->text;
    const size_t n = ui::CountChars(t);
    if (n >= 1 && n <= static_cast<size_t>(kMaxNameChars)) {
        unitName = t;
        if (nameLabel) nameLabel->SetText(unitName);
        Prefs::SetString("PlayerName", unitName);
        inputUnitName = unitName;
    }
    nameChangeButton->text = inputUnitName;
    if (ui::FocusedInput() == nameChangeButton) ui::SetFocus(nullptr);
}

bool PlayerStateBuildWindow::Busy() const {
    return keyboard && (submitted_ || ui::FocusedInput() != nameChangeButton);
}

void PlayerStateBuildWindow::Update(float) {
    if (!keyboard) return;
    // Done when the player confirms, or when the field lost the focus (the keyboard closed).
    if (submitted_ || ui::FocusedInput() != nameChangeButton) FinishNameEntry();
}

void PlayerStateBuildWindow::OpenHelpWindow() {
    if (GlobalParam.yesNoWindowShowFlg) return;
    if (helpWindow) helpWindow->active = true;
    if (window) window->active = false;
}

void PlayerStateBuildWindow::CloseHelpWindow() {
    if (helpWindow) helpWindow->active = false;
    if (window) window->active = true;
}
