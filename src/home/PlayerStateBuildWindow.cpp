#include "home/PlayerStateBuildWindow.h"

#include "home/HomeWindowHost.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "platform/Utf8.h"
#include "rules/PlayerStats.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
int MaxValue(int j) { return j == 8 ? 10 : 100; }
// Abilities outside the distributable ones change without spending points.
bool CostsPoints(int j) { return j != 1 && j != 8; }
constexpr int kMinValue = 20;
static_assert(PlayerStateBuildWindow::kMaxNameChars == SaveKeys::kMaxNameChars, "the window takes what the store keeps");

// What the field refused, said as it happens.
std::string RefusalText(ui::TextRefusal why) {
    switch (why) {
        case ui::TextRefusal::TooLong:
            return ByLangage("名前は16文字までです。それより後は入力されません",
                             "At most 16 characters: the rest was not typed");
        case ui::TextRefusal::NotUtf8:
            return ByLangage("UTF-8でない文字は入力できません", "Not typed: the text is not valid UTF-8");
        case ui::TextRefusal::Control:
            return ByLangage("制御文字は入力できません", "Not typed: control characters are not allowed");
        case ui::TextRefusal::None: break;
    }
    return "";
}

// Why the name stays as it was, when the entry ends with nothing to take.
std::string KeptBecause(ui::TextRefusal refused, bool empty) {
    if (!empty)
        return ByLangage("この名前は使えないため、名前は変わりません", "That name cannot be kept: the name is unchanged");
    switch (refused) {
        case ui::TextRefusal::NotUtf8:
            return ByLangage("UTF-8でない文字のため、名前は変わりません", "Not valid UTF-8: the name is unchanged");
        case ui::TextRefusal::Control:
            return ByLangage("制御文字のため、名前は変わりません", "Control characters refused: the name is unchanged");
        default: return ByLangage("未入力のため、名前は変わりません", "No name typed: the name is unchanged");
    }
}
}  // namespace

int PlayerStateBuildWindow::ShownValue(int j) const {
    if (j < 0 || j >= 9) return 0;
    const int add = j < static_cast<int>(addNum.size()) ? addNum[static_cast<size_t>(j)] : 0;
    return GlobalParam.playerParameta[j] + add;
}

void PlayerStateBuildWindow::Sound(Sfx n) {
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

void PlayerStateBuildWindow::ShowWindow(BuildMode t) {
    buildWidgets();
    type = t;
    GetState::GetPlayerStasts();
    unitName = Keys::PlayerName.Get();
    inputUnitName = unitName;
    if (nameLabel) nameLabel->SetText(unitName);
    growPoints = Keys::AbirtyPoints.Get();
    for (int j = 2; j <= LastLabelIndex() && j < static_cast<int>(addNum.size()); ++j) addNum[static_cast<size_t>(j)] = 0;
    keyboard = false;
    ShowNameNote("");
    if (nameChangeButton) {
        nameChangeButton->text = unitName;
        nameChangeButton->placeholder = unitName;
        nameChangeButton->active = type == BuildMode::Creation;
    }
    if (closeButton) closeButton->active = type == BuildMode::Home;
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
    const int stored = Keys::AbirtyPoints.Get();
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
    Sound(Sfx::Tap);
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
    if (type == BuildMode::Creation) {
        if (opningControoler) opningControoler->OpenYesNoWindow(DialogType::CommitFirstBuild, 1, 0);
    } else if (homeControoler) {
        homeControoler->OpenYesNoWindow(DialogType::CommitBuild, 1, 0, 1);
    }
}

void PlayerStateBuildWindow::OKButtonDo() {
    for (int j = 2; j <= LastButtonIndex(); ++j) {
        const size_t k = static_cast<size_t>(j);
        const auto added = Keys::PlayerAddAbirtyPoints[j];
        added.Set(added.Get() + addNum[k]);
        addNum[k] = 0;
    }
    Keys::AbirtyPoints.Set(growPoints);
    if (type == BuildMode::Creation) {
        if (opningControoler) opningControoler->StartGame();
    } else {
        if (window) window->active = false;
        if (homeControoler) {
            homeControoler->CloseYesNoWindow();
            homeControoler->ClosePlayerPowerWindow();
            homeControoler->ShowBage(0, Keys::AbirtyPoints.Get());
        }
    }
    GetState::GetPlayerStasts();
    GlobalParam.PlayerHP = GlobalParam.PlayerMaxHP;
    GlobalParam.PlayerHangryNum = GlobalParam.PlayerMaxHangryNum / 2;
    Keys::PlayerHP.Set(GlobalParam.PlayerHP);
    Keys::PlayerHangryNum.Set(GlobalParam.PlayerHangryNum);
    Keys::PlayerDataInstance.Set(1);
    Sound(Sfx::Confirm);
}

void PlayerStateBuildWindow::InputName() {
    if (!nameChangeButton) return;
    if (GlobalParam.yesNoWindowShowFlg) {
        if (ui::FocusedInput() == nameChangeButton) ui::SetFocus(nullptr);
        return;
    }
    if (keyboard) {
        // A tap on the field while typing keeps what is typed; an entry confirmed in this frame
        // is taken before the next one opens.
        if (!submitted_ && ui::FocusedInput() == nameChangeButton) return;
        FinishNameEntry();
    }
    // The field opens empty over the current name (its placeholder), so what is typed is the
    // whole new name; confirming it empty keeps the old one. Input stops where the store's limit
    // is, and the note under the field says why whatever the field refuses was not typed.
    nameChangeButton->text.clear();
    nameChangeButton->placeholder = unitName;
    nameChangeButton->maxChars = static_cast<size_t>(kMaxNameChars);
    nameChangeButton->onSubmit = [this](const std::string&) { submitted_ = true; };
    nameChangeButton->onRefused = [this](ui::TextRefusal why) { NoteRefusal(why); };
    // Taking characters back ends what an earlier refusal said about the text.
    nameChangeButton->onChange = [this, shown = std::string()](const std::string& text) mutable {
        if (text.size() < shown.size()) refused_ = static_cast<int>(ui::TextRefusal::None);
        shown = text;
    };
    submitted_ = false;
    refused_ = static_cast<int>(ui::TextRefusal::None);
    keyboard = true;
    ui::SetFocus(nameChangeButton);
    ShowNameNote(ByLangage("名前を入力（1〜16文字）してEnterで決定", "Type a name, 1-16 characters, then Enter"));
}

void PlayerStateBuildWindow::NoteRefusal(ui::TextRefusal why) {
    refused_ = static_cast<int>(why);
    ShowNameNote(RefusalText(why));
}

void PlayerStateBuildWindow::ShowNameNote(const std::string& text) {
    if (nameNoteLabel) nameNoteLabel->SetText(text);
}

// The keyboard is done: a name of 1 to 16 characters (not bytes) that the store admits is taken;
// anything else is refused and the last accepted name stays, in the field as in the store. The
// note says which, and repeats what the field refused on the way.
void PlayerStateBuildWindow::FinishNameEntry() {
    keyboard = false;
    submitted_ = false;
    if (!nameChangeButton) return;
    const std::string t = nameChangeButton->text;
    const ui::TextRefusal refused = static_cast<ui::TextRefusal>(refused_);
    refused_ = static_cast<int>(ui::TextRefusal::None);
    Prefs::Value v;
    v.type = Prefs::Type::String;
    v.s = t;
    const int n = utf8::CountPrintable(t);
    if (n >= 1 && n <= kMaxNameChars && SaveKeys::Admits("PlayerName", v)) {
        unitName = t;
        if (nameLabel) nameLabel->SetText(unitName);
        Keys::PlayerName.Set(unitName);
        inputUnitName = unitName;
        std::string remark;
        if (refused == ui::TextRefusal::TooLong)
            remark = ByLangage("（16文字まで）", " (cut at 16 characters)");
        else if (refused != ui::TextRefusal::None)
            remark = ByLangage("（一部は入力されず）", " (some text was refused)");
        ShowNameNote(ByLangage("名前：", "Name taken: ") + unitName + remark);
    } else {
        ShowNameNote(KeptBecause(refused, n == 0));
    }
    nameChangeButton->text = inputUnitName;
    if (ui::FocusedInput() == nameChangeButton) ui::SetFocus(nullptr);
}

bool PlayerStateBuildWindow::Busy() const { return keyboard && (submitted_ || ui::FocusedInput() != nameChangeButton); }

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
