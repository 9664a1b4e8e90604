/*
 * Drives the run's display: gauges that count towards the values in GlobalParam, the log's
 * overflow mark, tutorial taps, the windows and the short blow effects. Update moves the shown
 * values one step per frame, and the quiet-count methods do that counting part alone. Windows pass
 * through the one ui::ModalStack that Modal() returns; several openers turn back while
 * OpenerRefuses is true, so a close has to come before the next open. Effects run on named Invokes
 * and routines, and the shakes share the shakeObj slots with their stored rest positions.
 */
#include "run/UIView.h"

#include "services/HelpControoler.h"
#include "state/SaveKeys.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/GameData.h"
#include "data/ItemData.h"
#include "items/ArratWindow.h"
#include "items/ItemDetealWindow.h"
#include "items/ItemWindow.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventTextControoler.h"
#include "run/GameControoler.h"
#include "run/ItemObj.h"
#include "run/ResultWindow.h"
#include "run/YesNoButtonControoler.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SaveData.h"
#include "state/SettingManerger.h"

// ---------------------------------------------------------------- counters and displays

float UIView::CounterStep(float shown, int target) {
    // The step shrinks with the gap, so a counter runs fast and then settles. A gap of 237 takes
    // three steps of 50 down to 87, sixteen of 5 down to 7, then seven of 1: 26 frames in all.
    const float diff = static_cast<float>(target) - shown;
    if (diff == 0) return shown;
    const float mag = std::fabs(diff);
    float step = mag < 10 ? 1 : mag < 100 ? 5 : mag < 1000 ? 50 : mag < 10000 ? 500 : 5000;
    // Matters for a gap below 1, where the step of 1 would overshoot and the counter would swing
    // around its target; the larger steps are always smaller than the gap that selects them.
    if (step > mag) step = mag;
    return shown + (diff > 0 ? step : -step);
}

void UIView::Start() {
    // In the Main scene the label keeps whatever state it has; elsewhere it follows the saved
    // survival mode.
    if (SceneManager::CurrentName() != "Main" && sabaibalLabel) sabaibalLabel->active = Keys::SuvevleMode.Get() == 1;
    Invoke("ShowName", 0.1f, [this] { ShowName(); });
}

namespace {
// The shake routine's name, made once: Busy and Update ask for it on every frame of a shake.
const std::string& ShakeRoutine() {
    // The text must stay equal to the literal used in StartEnemyShake and EnemyShake, or
    // IsRoutineRunning would look for a routine that is not there and Update would restart the
    // shake on every frame.
    static const std::string name = "EnemyShake";
    return name;
}
}  // namespace

// True while a call of Update would still change something. The enemy's value counts only when its
// bar exists, because Update skips that counter without one and the display would otherwise stay
// busy for good.
bool UIView::Busy() const {
    // A shake asked for by the encounter starts in the next Update.
    if (EnemyShakeFlg && scene && !scene->Timers().IsRoutineRunning(this, ShakeRoutine())) return true;
    // The mark over the log follows lines added since the last frame.
    if (logLabel && logMoreMark && logLabel->Text().size() != logShownSize_) return true;
    return tmpPlayerHP != static_cast<float>(GlobalParam.PlayerHP) ||
           tmpHangryNum != static_cast<float>(GlobalParam.PlayerHangryNum) ||
           (bar[2] && tmpEnemyHP != static_cast<float>(GlobalParam.enemyHP));
}

// Moving counters do not matter here: the answer is false only when Update would have to start a
// shake or refresh the log mark, the two jobs CountQuietly leaves out.
bool UIView::CountsQuietly(float) const {
    if (EnemyShakeFlg && scene && !scene->Timers().IsRoutineRunning(this, ShakeRoutine())) return false;
    return !(logLabel && logMoreMark && logLabel->Text().size() != logShownSize_);
}

void UIView::CountQuietly(float) {
    // The counting part of Update.
    if (tmpPlayerHP != static_cast<float>(GlobalParam.PlayerHP)) PlayerHPCounter();
    if (tmpHangryNum != static_cast<float>(GlobalParam.PlayerHangryNum)) PlayerHangryCounter();
    if (bar[2] && tmpEnemyHP != static_cast<float>(GlobalParam.enemyHP)) EnemyHPCounter();
}

void UIView::CountQuietlyFor(float, int64_t frames) {
    // Only the last step of each counter is seen: the steps before it are counted alone, and
    // the counter shown once. A counter at its value stays there, so the stretch may end early.
    bool hp = false, hangry = false, enemy = false;
    // Each pass equals one frame of Update. HP falling from 100 to 80 goes 95, 90, 85, then 84 to
    // 80, eight passes; with 60 frames asked for, the ninth pass finds nothing to move and ends
    // the loop.
    for (int64_t i = 0; i < frames; ++i) {
        bool any = false;
        if (tmpPlayerHP != static_cast<float>(GlobalParam.PlayerHP))
            tmpPlayerHP = CounterStep(tmpPlayerHP, GlobalParam.PlayerHP), hp = any = true;
        if (tmpHangryNum != static_cast<float>(GlobalParam.PlayerHangryNum))
            tmpHangryNum = CounterStep(tmpHangryNum, GlobalParam.PlayerHangryNum), hangry = any = true;
        if (bar[2] && tmpEnemyHP != static_cast<float>(GlobalParam.enemyHP))
            tmpEnemyHP = CounterStep(tmpEnemyHP, GlobalParam.enemyHP), enemy = any = true;
        if (!any) break;
    }
    // The flags keep widgets whose counter did not move from being set again.
    if (hp) ShowPlayerHP();
    if (hangry) ShowPlayerHangry();
    if (enemy) ShowEnemyHP();
}

// Counting changes neither the shake nor the log, and a counter at its value stays there.
int64_t UIView::QuietFrames(float dt, int64_t max) const { return max > 0 && CountsQuietly(dt) ? max : 0; }

// Both names must match those given to StartRoutine for the two shakes.
bool UIView::TicksQuietly(const std::string& routine) const { return routine == ShakeRoutine() || routine == "CameraShake"; }

// Steps are per call and not scaled by the frame time, so a counter's duration depends on the
// number of frames. CountQuietly and CountQuietlyFor repeat the three counter conditions and must
// change together with them.
void UIView::Update(float) {
    if (tmpPlayerHP != static_cast<float>(GlobalParam.PlayerHP)) PlayerHPCounter();
    if (tmpHangryNum != static_cast<float>(GlobalParam.PlayerHangryNum)) PlayerHangryCounter();
    if (bar[2] && tmpEnemyHP != static_cast<float>(GlobalParam.enemyHP)) EnemyHPCounter();
    if (logLabel && logMoreMark && logLabel->Text().size() != logShownSize_) RefreshLogMark();
    // The encounter raises the flag directly; the shake itself runs as a routine.
    if (EnemyShakeFlg && scene && !scene->Timers().IsRoutineRunning(this, ShakeRoutine())) StartEnemyShake();
}

// Called when the log's length moved since the last call.
void UIView::RefreshLogMark() {
    // Has to be taken before the next line overwrites the old length. A log that shrank is counted
    // anew even when the mark is on, as it may fit again.
    const bool grew = logLabel->Text().size() > logShownSize_;
    logShownSize_ = logLabel->Text().size();
    // A log that already ran past the top still does once lines are added: no new layout.
    if (grew && logMoreMark->active) return;
    // Lines counted with a width estimate per character (wide for Japanese), markup skipped:
    // close enough to tell whether the text runs past the top of the label, and cheap enough
    // for every line the log receives.
    const float size = logLabel->fontSize;
    const std::string& t = logLabel->Text();
    const float width = logLabel->size.x;
    // The number of lines that fit, as a fraction: a height of 210 with font size 20 and spacing
    // 1.25 gives 8.4, so the mark appears with the ninth line.
    const float maxLines = logLabel->size.y / (size * logLabel->lineSpacing);
    float lines = 1, x = 0;
    size_t i = 0;
    // Where the previous count stopped. It is reused only if the font size, width and capacity are
    // unchanged and the old text is still the start of the new one; then just the added characters
    // are walked. A log trimmed at the front fails the prefix test and is counted from the
    // beginning.
    LogCount& c0 = logCount_;
    if (c0.valid && c0.size == size && c0.width == width && c0.maxLines == maxLines && t.size() >= c0.text.size() &&
        t.compare(0, c0.text.size(), c0.text) == 0) {
        i = c0.i;
        lines = c0.lines;
        x = c0.x;
    }
    bool openMarkup = false;  // a '[' with no ']' after it: a later ']' would change its reading
    // Stops as soon as the text is known to be too long; the exact number of lines beyond that is
    // not needed.
    for (; i < t.size() && lines <= maxLines;) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == '\n') {
            ++lines;
            x = 0;
            ++i;
            continue;
        }
        // Two forms take no width: "[-]" and a six-digit hex colour such as "[ffdd88]". Anything
        // else in brackets falls through and is counted as ordinary characters, beginning with the
        // '[' itself.
        if (c == '[') {
            const size_t close = t.find(']', i);
            if (close == std::string::npos) openMarkup = true;
            const size_t len = close == std::string::npos ? 0 : close - i - 1;
            if (len == 1 && t[i + 1] == '-') {
                i = close + 1;
                continue;
            }
            // The search for the first non-hex character starts behind the '[' and must end
            // exactly at the ']', which proves all six characters are hex digits.
            if (len == 6 && t.find_first_not_of("0123456789abcdefABCDEF", i + 1) == close) {
                i = close + 1;
                continue;
            }
        }
        // Length of the UTF-8 character, read from its first byte, so that i moves by whole
        // characters. For "進" the first byte is 0xe9, which gives 3 bytes.
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : 4;
        // One-byte characters count as about half the font size, all others as a full square: 10.4
        // and 20 at size 20.
        const float w = len == 1 ? size * 0.52f : size;
        // The character that would cross the edge starts the next line. The test for x > 0 keeps a
        // character wider than the label from adding a line before it in an empty one.
        if (x + w > width && x > 0) {
            ++lines;
            x = 0;
        }
        x += w;
        i += len;
    }
    logMoreMark->active = lines > maxLines;
    // The position may be resumed only if the loop reached the end of the text, which lines <=
    // maxLines shows, and if no '[' was left open. An open "[ff" was counted as plain characters
    // and could become a colour once the rest arrives.
    c0.valid = lines <= maxLines && !openMarkup;
    if (c0.valid) {
        c0.text = t;
        c0.i = i;
        c0.lines = lines;
        c0.x = x;
        c0.size = size;
        c0.width = width;
        c0.maxLines = maxLines;
    }
}

namespace {
// prefix + std::to_string(n) made in one go: the enemy's counter sets its text on every frame
// it moves, and the joined temporaries cost more than the digits.
template <size_t N>
std::string CounterText(const char (&prefix)[N], int n) {
    // N includes the prefix's terminating zero. "LIFE : " has 7 characters, so N is 8 and the
    // buffer 19, while the longest result needs 18: the prefix, a sign and ten digits.
    char buf[N + 11];
    char* end = buf + sizeof buf;
    char* p = end;
    // The negation is done in unsigned arithmetic, because the smallest int has no positive
    // counterpart and negating it as an int would overflow.
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    // Digits are written from the back of the buffer, 305 as 5, 0, 3. The do loop runs at least
    // once, so zero still gives "0".
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0) *--p = '-';
    // Steps back over the prefix length, leaving p at the start of the finished text that runs up
    // to end.
    p -= N - 1;
    std::memcpy(p, prefix, N - 1);
    return std::string(p, end);
}
}  // namespace

void UIView::PlayerHPCounter() {
    tmpPlayerHP = CounterStep(tmpPlayerHP, GlobalParam.PlayerHP);
    ShowPlayerHP();
}

// Label and bar both show the counting value, not the real one, so they move together. The bar is
// a share of the maximum, 60 of 120 giving 0.5, and stays at 0 while no maximum is set, which
// avoids a division by zero.
void UIView::ShowPlayerHP() {
    if (barLabel[0]) barLabel[0]->SetText(std::to_string(static_cast<int>(tmpPlayerHP)));
    if (bar[0]) bar[0]->value = GlobalParam.PlayerMaxHP > 0 ? tmpPlayerHP / GlobalParam.PlayerMaxHP : 0;
}

void UIView::PlayerHangryCounter() {
    tmpHangryNum = CounterStep(tmpHangryNum, GlobalParam.PlayerHangryNum);
    ShowPlayerHangry();
}

void UIView::ShowPlayerHangry() {
    if (barLabel[1]) barLabel[1]->SetText(std::to_string(static_cast<int>(tmpHangryNum)));
    if (bar[1]) bar[1]->value = GlobalParam.PlayerMaxHangryNum > 0 ? tmpHangryNum / GlobalParam.PlayerMaxHangryNum : 0;
}

void UIView::EnemyHPCounter() {
    tmpEnemyHP = CounterStep(tmpEnemyHP, GlobalParam.enemyHP);
    ShowEnemyHP();
}

// Drawn like the player's bars. CountQuietlyFor calls it without a step, so it must not count by
// itself.
void UIView::ShowEnemyHP() {
    if (barLabel[2]) barLabel[2]->SetText(CounterText("LIFE : ", static_cast<int>(tmpEnemyHP)));
    if (bar[2]) bar[2]->value = GlobalParam.enemyMaxHP > 0 ? tmpEnemyHP / GlobalParam.enemyMaxHP : 0;
}

void UIView::ShowRoomID() {
    if (!roomLAbel) return;
    std::string s = "[55b0ff]";
    s += GameData::AreaName(GlobalParam.areaID, CurrentLang());
    s += ByLangage("[-]\n進行度 ", "[-]\nProgress level ");
    s += std::to_string(GlobalParam.nowRoomID);
    // Survival mode shows only the room reached. Otherwise the area's boss room follows as the
    // goal, for example 12/30.
    if (Keys::SuvevleMode.Get() != 1) {
        s += '/';
        s += std::to_string(GameData::BossRoom(GlobalParam.areaID));
    }
    roomLAbel->SetText(s);
}

// playerLevel starts at zero internally, so a stored 0 is shown as "Lv.1"; the level-up banner
// adds one in the same way.
void UIView::ShowName() {
    if (nameLabel) nameLabel->SetText("Lv." + std::to_string(GlobalParam.playerLevel + 1) + " " + Keys::PlayerName.Get());
}

void UIView::ShowEnemyLifeBar(bool show) {
    if (bar[2]) bar[2]->active = show;
    if (barLabel[2]) barLabel[2]->active = show;
}

void UIView::HideBars() {
    if (barsRoot) barsRoot->active = false;
    // The enemy's bar and label are switched off by their own flags as well, so they stay hidden
    // if barsRoot is shown again.
    ShowEnemyLifeBar(false);
}

void UIView::Sound(Sfx n) {
    if (setting && setting->soundController) setting->soundController->SoundPlay(n);
}

void UIView::ShowNode(ui::Node* n, bool on) {
    if (n) n->active = on;
}

// ---------------------------------------------------------------- level-up and clear

namespace {
// Rewinds each tween before playing it, so an effect shown for the second time runs from its
// start.
void Replay(ui::Node* n) {
    if (!n) return;
    for (auto& t : n->Tweens()) {
        t->ResetToBeginning();
        t->PlayForward();
    }
}
}  // namespace

void UIView::OpenLevelUpWindow() {
    for (ui::Node* n : levelUpWindow) {
        ShowNode(n, true);
        Replay(n);
    }
}

void UIView::CloseLevelUpWindow() {
    for (ui::Node* n : levelUpWindow) ShowNode(n, false);
}

// Runs in three stages: window and banner at once, the growth points line after 1 second, and
// everything hidden 2 seconds after that. The line's text is set here already while it is hidden,
// because the later stage does not know the points.
void UIView::ShowLeveLUpEff(int point) {
    Sound(Sfx::LevelUp);
    OpenLevelUpWindow();
    ShowNode(levelUpLavel[0], true);
    Replay(levelUpLavel[0]);
    if (auto* banner = dynamic_cast<ui::Label*>(levelUpLavel[0]))
        banner->SetText("[ffdd88]LEVEL UP[-]\nLv." + std::to_string(GlobalParam.playerLevel + 1));
    ShowNode(levelUpLavel[1], false);
    if (auto* line = dynamic_cast<ui::Label*>(levelUpLavel[1]))
        line->SetText(std::string(ByLangage("成長ポイント +", "Growth points +")) + std::to_string(point));
    ShowName();
    // Drops the hide still pending from an earlier level-up. With a second one 2.5 seconds after
    // the first, the old hide at 3 seconds would close the new banner after half a second.
    CancelInvoke("HideLevelUpEff");
    Invoke("ShowLevelUpLabel", 1.0f, [this] { ShowLevelUpLabel(); });
}

void UIView::ShowLevelUpLabel() {
    ShowNode(levelUpLavel[1], true);
    Replay(levelUpLavel[1]);
    Invoke("HideLevelUpEff", 2.0f, [this] { HideLevelUpEff(); });
}

void UIView::HideLevelUpEff() {
    CloseLevelUpWindow();
    ShowNode(levelUpLavel[0], false);
    ShowNode(levelUpLavel[1], false);
}

// Borrows the level-up window as its backdrop, so the delayed step has to close that window along
// with the label.
void UIView::ShowGameClerEff() {
    OpenLevelUpWindow();
    ShowNode(gameClearLabel, true);
    Invoke("HideGameClearLabel", 2.0f, [this] {
        CloseLevelUpWindow();
        HideGameClearLabel();
    });
}

void UIView::HideGameClearLabel() { ShowNode(gameClearLabel, false); }

// ---------------------------------------------------------------- tutorial

void UIView::tyutorealButton() {
    // Set by ShowItemBoxHint for its first 0.2 seconds, so a tap landing right then does not
    // dismiss the hint before it can be read.
    if (GlobalParam.tyutorealButtonFlg) return;
    // Slot 0 is the hint with its text, slot 1 the second marker that TyutorealTap0 shows. Either
    // may be missing, and the cases below run in order, so the first match decides what the tap
    // does.
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    ui::Node* hint = gc ? gc->tyutorealObj[0] : nullptr;
    ui::Node* marker = gc ? gc->tyutorealObj[1] : nullptr;
    const bool hintShown = hint && hint->active;
    // Does not ask whether the hint is visible; the saved key lets it run once, after which taps
    // in room 5 reach the cases below.
    if (Keys::Tyutoreal[4].Get() == 0 && GlobalParam.nowRoomID == 5) {
        ShowNode(hint, false);
        // A blow still to come (an ambush) hands the buttons back itself when it is over.
        const bool staged = setting && setting->battleFanction && setting->battleFanction->TurnStaged();
        if (!staged) ModalOf(setting).SetActionsHeld(false);
        Keys::Tyutoreal[4].Set(1);
    } else if (hintShown && Keys::Tyutoreal[3].Get() == 0 && Keys::Tyutoreal[2].Get() == 1) {
        // Only while the item-box hint itself is up: the second marker of room 1 is tapped
        // with "Tyutoreal2" already 1 and must not open the box.
        ShowNode(hint, false);
        // The hold comes off before the question is requested, since OpenYesNoWindow turns back
        // while buttonActiveFlg is off.
        ModalOf(setting).SetActionsHeld(false);
        OpenYesNoWindow(DialogType::ItemBox);
        Keys::Tyutoreal[3].Set(1);
    } else if (hintShown && GlobalParam.nowRoomID == 0) {
        hint->active = false;
        ModalOf(setting).SetActionsHeld(false);
    } else if (hintShown && GlobalParam.nowRoomID == 1) {
        hint->active = false;
        Keys::Tyutoreal[2].Set(1);
        // Room 1 has two stages. The actions stay held for another 0.25 seconds, until
        // TyutorealTap0 shows the second marker and releases them; the next tap then reaches the
        // marker case below.
        Invoke("TyutorealTap0", 0.25f, [this] { TyutorealTap0(); });
    } else if (marker && marker->active) {
        marker->active = false;
    } else if (hintShown) {
        // A hint no case explains (a stale one) must not hold the input.
        hint->active = false;
    }
}

void UIView::TyutorealTap0() {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    if (gc) ShowNode(gc->tyutorealObj[1], true);
    // Released even when there is no game controller to show a marker, or the player would be left
    // without buttons.
    ModalOf(setting).SetActionsHeld(false);
}

void UIView::ShowItemBoxHint() {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    if (gc && gc->tyutorealObj[0]) {
        gc->tyutorealObj[0]->active = true;
        if (gc->tyutorealLabel) gc->tyutorealLabel->SetText(GameData::TyutorealText(3, CurrentLang()));
        // The same text without its colour markup, kept as the node's plain description.
        gc->tyutorealObj[0]->description = ui::StripMarkup(GameData::TyutorealText(3, CurrentLang()));
    }
    ModalOf(setting).SetActionsHeld(true);
    GlobalParam.tyutorealButtonFlg = true;
    // Ends the short lock that tyutorealButton checks. The flag is global, so without this call
    // hint taps would stay ignored.
    Invoke("TyutorealFlgOff", 0.2f, [] { GlobalParam.tyutorealButtonFlg = false; });
}

void UIView::HideSecondHintMarker() {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    if (gc) ShowNode(gc->tyutorealObj[1], false);
}

// ---------------------------------------------------------------- windows

bool UIView::OpenerRefuses() const { return GlobalParam.WindowOpenFlg || !GlobalParam.buttonActiveFlg; }

// Stricter than OpenerRefuses: a button on the HUD also stays dead while a yes/no question is
// shown, whereas the windows' own openers may still run then.
bool UIView::HudOpenerResponds() const { return !OpenerRefuses() && !GlobalParam.yesNoWindowShowFlg; }

// Use this and not the stack directly. The panel and the list of dimming windows are read again on
// every call, so widgets created or replaced since the last one are taken into account.
ui::ModalStack& UIView::Modal() {
    // The scene's stack; a display built without a scene keeps one of its own.
    ui::ModalStack& modal = setting ? setting->Modal() : ownModal_;
    if (!setting) ownModal_.Bind(GameInputFlags());
    modal.SetPanel(windowPanel);
    // The panel dims for the windows opened here and for those their components show themselves.
    ItemWindow* list = setting ? setting->itemWindow : nullptr;
    ItemDetealWindow* page = setting ? setting->itemDetealWindow : nullptr;
    modal.SetDimming({itemWindow, itemBoxWindow, itemDetealWindow, yesNoWindow, helpWindow, list ? list->windowObj : nullptr,
                      list ? list->boxWindowObj : nullptr, page ? page->windowObj : nullptr});
    return modal;
}

// The view's own question window goes first and the dialog's is the fallback. Opening, closing and
// the dimming of a question must agree on this node.
ui::Node* UIView::Question() const {
    YesNoButtonControoler* dialog = setting ? setting->yesNoButtonControoler : nullptr;
    return yesNoWindow ? yesNoWindow : (dialog ? dialog->window : nullptr);
}

void UIView::RefreshWindowPanel() { Modal().RefreshPanel(); }

// The carried list and the box list share one place on screen, so showing one puts the other away
// under the same Window hold.
void UIView::ShowCarriedList(ItemWindow& list) { Modal().Replace(list.boxWindowObj, list.windowObj, ui::Hold::Window); }

void UIView::OpenItemWindowButton(bool dontSoundPlayFlg) {
    if (!HudOpenerResponds()) return;
    ItemWindow* list = setting ? setting->itemWindow : nullptr;
    if (!list) return;
    if (!dontSoundPlayFlg) Sound(Sfx::Tap);
    ShowCarriedList(*list);
    list->OpenItemWindow(ItemListMode::Bag);
}

// The item id decides what appears. The two put-away modes ignore it; a valid id opens the
// exchange view with the use count from the item table; 0, -1 or an id past the table falls back
// to the plain bag list.
void UIView::OpenItemWindow(int itemID, ItemListMode type) {
    ItemWindow* list = setting ? setting->itemWindow : nullptr;
    if (!list || OpenerRefuses()) return;
    Sound(Sfx::Tap);
    ShowCarriedList(*list);
    if (type == ItemListMode::BagFullPutAway || type == ItemListMode::PutAway)
        list->OpenItemWindow(type);
    else if (itemID != 0 && itemID > 0 && itemID < ItemData::ITEM_NUM)
        list->OpenItemChangeWindow(itemID, ItemData::ItemDatas[itemID][ItemData::COL_USE_NUM]);
    else
        list->OpenItemWindow(ItemListMode::Bag);
}

// Takes the use count from the caller where OpenItemWindow reads the table, so a found item can
// come with its own count.
void UIView::OpenDropItemGetWindow(int itemID, int useNum) {
    ItemWindow* list = setting ? setting->itemWindow : nullptr;
    if (!list || OpenerRefuses()) return;
    Sound(Sfx::Tap);
    ShowCarriedList(*list);
    list->OpenItemChangeWindow(itemID, useNum);
}

void UIView::CloseItemWindow(bool dountSoundPlayFlg) {
    ItemWindow* list = setting ? setting->itemWindow : nullptr;
    // Forgets the item that was waiting to be taken, so it does not carry over to the next opening
    // of the list.
    if (list) list->getItemID = 0;
    Modal().Close(list ? list->windowObj : nullptr, ui::Hold::Window);
    if (!dountSoundPlayFlg) Sound(Sfx::Close);
}

// Does not ask OpenerRefuses, because it is also called while another item window is being left,
// as in CloseItemDetealWindow.
void UIView::OpenItemBoxWindow(BoxListMode type) {
    ItemWindow* list = setting ? setting->itemWindow : nullptr;
    if (!list) return;
    // The box list takes the carried list's place; its openers hold the input themselves.
    Modal().Swap(list->windowObj, list->boxWindowObj, ui::Hold::Window);
    list->OpenItemBoxWindow(type);
}

void UIView::CloseItemBoxWindow(bool dountSoundPLayFlg) {
    ItemWindow* list = setting ? setting->itemWindow : nullptr;
    Modal().Close(list ? list->boxWindowObj : nullptr, ui::Hold::Window);
    if (!dountSoundPLayFlg) Sound(Sfx::Close);
    // Leaving the box list in its full state leads back to the put-away list. This has to follow
    // the close, as OpenItemWindow does nothing while WindowOpenFlg is set.
    if (list && list->itemBoxType == BoxListMode::BoxFull) OpenItemWindow(-1, ItemListMode::PutAway);
}

void UIView::OpenItemDetealWindow(int itemID, ItemPage buttonType, ItemObj* itemObj, int useNum) {
    ItemDetealWindow* page = setting ? setting->itemDetealWindow : nullptr;
    if (!page || OpenerRefuses()) return;
    switch (buttonType) {
        // An object in the room knows its remaining uses, so its count wins; the caller's useNum
        // serves when there is no object.
        case ItemPage::Found: page->ShowGetItemDeteal(itemID, itemObj, itemObj ? itemObj->itemUseNum : useNum); break;
        case ItemPage::GiveUp: page->ShowThrowItemDeteal(itemID); break;
        // The four item box pages share one view, which receives the page type to tell them apart.
        case ItemPage::PutAway:
        case ItemPage::BoxFullSwap:
        case ItemPage::TakeOut:
        case ItemPage::BagFullSwap: page->ShowItemBoxDeteal(itemID, buttonType, useNum); break;
        default: page->ShowItemDeteal(itemID, useNum); break;
    }
    Sound(Sfx::Tap);
    // Opened last, after the page has been filled, so it does not appear with the previous item's
    // content.
    Modal().Open(page->windowObj, ui::Hold::Window);
}

// Closing a page leads back to the list it came from: the page type is noted first, the page is
// closed, and the matching list is opened. Passing true means silence, despite the parameter's
// name.
void UIView::CloseItemDetealWindow(bool soundPlayFlg) {
    ItemDetealWindow* page = setting ? setting->itemDetealWindow : nullptr;
    if (!page) return;
    // A repair page stays while its question is on screen, since the answer still refers to the
    // page.
    if (GlobalParam.yesNoWindowShowFlg && page->buttonType == ItemPage::Repair) return;
    const ItemPage type = page->buttonType;
    ItemWindow* list = setting->itemWindow;
    ui::ModalStack& modal = Modal();
    if (type == ItemPage::GiveUp && list) {
        // Back to the give-up list: the bag is still full and the found item still waits.
        modal.Replace(page->windowObj, list->windowObj, ui::Hold::Window);
    } else if (type == ItemPage::GiveUp) {
        // Without a list to return to, only the page disappears. The actions stay held, because
        // the choice about the found item is still open.
        if (page->windowObj) page->windowObj->active = false;
        ModalOf(setting).SetActionsHeld(true);
    } else {
        modal.Close(page->windowObj, ui::Hold::Window);
    }
    // A carried item's page is quiet here because reopening the bag list plays its own tap.
    if (!soundPlayFlg && type != ItemPage::Carried) Sound(Sfx::Close);
    switch (type) {
        case ItemPage::Carried: OpenItemWindow(0, ItemListMode::Bag); break;
        case ItemPage::PutAway: OpenItemWindow(-1, ItemListMode::PutAway); break;
        case ItemPage::BoxFullSwap:
            // OpenItemBoxWindow only swaps the lists. The page's close above ended its hold on the
            // input, so the box list is opened on the stack as well to take the hold again;
            // TakeOut below needs the same pair.
            OpenItemBoxWindow(BoxListMode::BoxFull);
            modal.Open(list ? list->boxWindowObj : nullptr, ui::Hold::Window);
            break;
        case ItemPage::TakeOut:
            OpenItemBoxWindow(BoxListMode::TakeOut);
            modal.Open(list ? list->boxWindowObj : nullptr, ui::Hold::Window);
            break;
        case ItemPage::BagFullSwap: OpenItemWindow(-1, ItemListMode::BagFullPutAway); break;
        case ItemPage::Repair:
            if (list) {
                // The list is switched on directly, outside the stack, and then filled with the
                // recycle view. The panel refresh after the switch brings the dimming back in
                // line.
                if (list->windowObj) list->windowObj->active = true;
                list->OpenItemRecycleWindow();
            }
            break;
        default: break;
    }
    modal.RefreshPanel();
    // In the safe house the state is saved whenever a page closes, after the follow-up list has
    // been opened.
    if (SceneManager::CurrentName() == "Home") GetState::HomeStateSave();
}

void UIView::OpenYesNoWindow(DialogType type) {
    YesNoButtonControoler* dialog = setting ? setting->yesNoButtonControoler : nullptr;
    if (!dialog || OpenerRefuses()) {
        // A refused trade offer must still lead on: the survivor's buttons come back.
        if (type == DialogType::Trade && setting && setting->eventButtonControoler && !GlobalParam.WindowOpenFlg) {
            // Only while no window is open: with one up, its own way out gives the buttons back,
            // and showing them now would put them behind it.
            ModalOf(setting).SetActionsHeld(false);
            setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
        }
        return;
    }
    Sound(Sfx::Tap);
    ui::ModalStack& modal = Modal();
    // Held as a Question, and CloseYesNoWindow must name the same kind. The panel is refreshed
    // after the dialog has set itself up, as that may change what is visible.
    modal.Open(Question(), ui::Hold::Question);
    dialog->ShowYesNoWindow(type, 0, 0);
    modal.RefreshPanel();
}

void UIView::CloseYesNoWindow() {
    // The openers' test also guards closing: while a window is open or the buttons are off, the
    // question is left as it is.
    if (OpenerRefuses()) return;
    Modal().Close(Question(), ui::Hold::Question);
}

void UIView::OpenHelpWindow(int) {
    // Help counts as a HUD button, so an open question blocks it too. The int argument is not
    // used.
    if (!helpWindow || !HudOpenerResponds()) return;
    Sound(Sfx::Tap);
    Modal().Open(helpWindow, ui::Hold::Window);
    if (setting && setting->helpControoler) setting->helpControoler->ShowHelpList();
}

void UIView::CloseHelpWindow() {
    if (!helpWindow) return;
    Modal().Close(helpWindow, ui::Hold::Window);
    Sound(Sfx::Close);
}

// Order matters: effects and buttons go first, then each window that may be visible is made known
// to the stack, then CloseAll clears them together, and only then does the result appear. A window
// added to the run needs its own Adopt here if it can be open at the end.
void UIView::ShowResult(bool gameOvarFlg) {
    if (!setting) return;
    // Nothing of the run may show through the result.
    HideGameClearLabel();
    HideLevelUpEff();
    if (setting->eventButtonControoler) setting->eventButtonControoler->HideAllButton();
    // A window still open (the death came with the bag or a page up) goes with the run: the
    // panel covers it, and the panel's way out refuses while a window holds the input. Windows
    // their components showed themselves go too. Only a question still shown lets go of the
    // dialog's hold: the safe house keeps it on purpose while it shows a result with the
    // question gone.
    ui::ModalStack& modal = Modal();
    if (ItemWindow* list = setting->itemWindow) {
        modal.Adopt(list->windowObj, ui::Hold::Window);
        modal.Adopt(list->boxWindowObj, ui::Hold::Window);
    }
    if (setting->itemDetealWindow) modal.Adopt(setting->itemDetealWindow->windowObj, ui::Hold::Window);
    if (setting->arratWindow) modal.Adopt(setting->arratWindow->windowObj, ui::Hold::Window);
    modal.Adopt(helpWindow, ui::Hold::Window);
    modal.Adopt(Question(), ui::Hold::Question);
    modal.CloseAll();
    // Either the saved mode or the running flag is enough to count as survival.
    const bool survival = Keys::SuvevleMode.Get() == 1 || GlobalParam.sabaibalModeFlg;
    // A death or any survival run uses the game-over panel, a normal clear the result window. If
    // the chosen one is missing, the other takes its place, so the run can still be left.
    ResultWindow* w = (gameOvarFlg || survival) ? setting->gameOverResult : setting->resultWindow;
    if (!w) w = setting->resultWindow ? setting->resultWindow : setting->gameOverResult;
    if (w) w->ShowResult(gameOvarFlg);
}

void UIView::ShowAlert(AlertType messageNo) {
    ArratWindow* alert = setting ? setting->arratWindow : nullptr;
    if (alert) {
        alert->ShowText(messageNo);
        // The alert shows itself without going through the stack, so the panel has to be brought
        // up to date by hand.
        Modal().RefreshPanel();
        return;
    }
    // Without an alert window the question still leads on: the buttons come back.
    ModalOf(setting).SetActionsHeld(false);
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
}

void UIView::DoRecycle() {
    if (setting && setting->itemDetealWindow) setting->itemDetealWindow->DoRecycle();
}

// Picks the room by the same rule as DropRoom in the item windows' host. The two must stay in
// step, or an item dropped after a step back would land in a room that is out of sight.
void UIView::DropItemInstance(int itemID, int useNum) {
    GameControoler* gc = setting ? setting->gameControoler : nullptr;
    if (!gc) return;
    // Into the room in view: the kept previous one after a step back.
    ui::Node* room = GlobalParam.nowRoomID < GlobalParam.maxRoomID && gc->tmpOldRoomObj ? gc->tmpOldRoomObj : gc->tmpRoomObj;
    if (room) DropItemIntoRoom(*room, itemID, useNum, setting);
}

void UIView::LeaveRun() {
    // The result window's way out refuses while a window holds the input, so the hold is let go
    // before Button is called.
    Modal().LetGo(ui::Hold::Window);
    // Nothing of the run may be pressed again while the scene fades out.
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->HideAllButton();
    if (setting && setting->resultWindow)
        setting->resultWindow->Button();
    else
        SceneManager::LoadScene("Home");
}

// ---------------------------------------------------------------- blow effects

namespace {
// Design pixels per unit of the shake amplitude.
constexpr float kShakePixels = 300.0f;
constexpr float kShakeSeconds = 0.25f;

// Sideways push for one frame. The swing shrinks slowly: with factor 1 it is 10.5 pixels at the
// start and 9 after 0.25 seconds, so the shake ends by its time limit and not by fading out.
float ShakeOffset(float angle, float t, float factor) {
    if (ui::ReduceMotion()) return 0.0f;  // the shake keeps its time, not its movement
    float a = 0.035f - t / 50.0f;
    // Reached only after about 1.7 seconds, far beyond kShakeSeconds; it keeps the swing from
    // turning negative if the shake is made longer.
    if (a < 0.001f) a = 0.001f;
    return std::cos(angle) * a * factor * kShakePixels;
}

// The tint of an attack effect by its number: blunt, blade, thrust, fire, ice, thunder, wind,
// gravity, and 8 the critical burst.
ui::Color EffectTint(int effNum) {
    static const uint32_t tints[] = {0xf0e8d8, 0xd8e8ff, 0xfff0c0, 0xff7a30, 0x9fe8ff,
                                     0xfff060, 0xa8ffb0, 0xb070ff, 0xffdd33};
    // A number outside the nine tints, such as -1 or 9, takes the first one instead of reading
    // past the table.
    if (effNum < 0 || effNum >= static_cast<int>(sizeof(tints) / sizeof(tints[0]))) effNum = 0;
    return ui::Color::Rgb(tints[effNum], 0.9f);
}
}  // namespace

void UIView::StartEnemyShake() {
    ui::Node* pic = setting ? setting->characterTexture : nullptr;
    if (!pic) return;
    // The rest position is stored only when no shake is running. A second blow during a shake
    // would otherwise store a shifted position, and the picture would stay there afterwards.
    if (!scene->Timers().IsRoutineRunning(this, "EnemyShake")) {
        shakeObj[2] = pic;
        shakeObjDefaltPos[2][0] = pic->pos.x;
        shakeObjDefaltPos[2][1] = pic->pos.y;
    }
    EnemyShakeFlg = true;
    // A blow during a running shake starts the time again and so prolongs it.
    enemyShakeTime = 0;
    StartRoutine("EnemyShake", 0.0f, [this] { EnemyShake(); });
}

void UIView::EnemyShake() {
    ui::Node* pic = shakeObj[2];
    if (!EnemyShakeFlg || !pic) {
        StopRoutine("EnemyShake");
        return;
    }
    enemyShakeTime += Time::deltaTime;
    enemyAngel += 1.0f;
    // The pushes add up from frame to frame, so the picture drifts and has to be put back at the
    // end. criteicalShakeNum scales the swing: 2 doubles it.
    pic->pos.x += ShakeOffset(enemyAngel, enemyShakeTime, static_cast<float>(GlobalParam.criteicalShakeNum));
    if (enemyShakeTime > kShakeSeconds) {
        EnemyShakeFlg = false;
        // The angle grows by one radian before each use, so -1 makes the next shake begin at 0,
        // where the cosine gives the full push.
        enemyAngel = -1.0f;
        pic->pos = {shakeObjDefaltPos[2][0], shakeObjDefaltPos[2][1]};
        enemyShakeTime = 0;
        StopRoutine("EnemyShake");
    }
}

// Shakes the picture's parent and the bars up and down, in slots 0 and 1, while the enemy shake
// moves the picture sideways in slot 2. Separate nodes and slots let both run at once without
// disturbing each other's rest positions.
void UIView::StartCameraShake() {
    if (!scene->Timers().IsRoutineRunning(this, "CameraShake")) {
        shakeObj[0] = setting && setting->characterTexture ? setting->characterTexture->Parent() : nullptr;
        shakeObj[1] = barsRoot;
        for (int i = 0; i < 2; ++i)
            if (shakeObj[i]) {
                shakeObjDefaltPos[i][0] = shakeObj[i]->pos.x;
                shakeObjDefaltPos[i][1] = shakeObj[i]->pos.y;
            }
    }
    CameraShakeFlg = true;
    cameraShakeTime = 0;
    StartRoutine("CameraShake", 0.0f, [this] { CameraShake(); });
}

void UIView::CameraShake() {
    if (!CameraShakeFlg) {
        StopRoutine("CameraShake");
        return;
    }
    cameraShakeTime += Time::deltaTime;
    cameraAngel += 1.0f;
    // One offset for both nodes, so the scene and the bars move as one.
    const float dy = ShakeOffset(cameraAngel, cameraShakeTime, 1.0f);
    for (int i = 0; i < 2; ++i)
        if (shakeObj[i]) shakeObj[i]->pos.y += dy;
    if (cameraShakeTime > kShakeSeconds) {
        CameraShakeFlg = false;
        cameraAngel = -1.0f;
        for (int i = 0; i < 2; ++i)
            if (shakeObj[i]) shakeObj[i]->pos = {shakeObjDefaltPos[i][0], shakeObjDefaltPos[i][1]};
        cameraShakeTime = 0;
        StopRoutine("CameraShake");
    }
}

void UIView::ShowEnemyAttackEff() {
    if (!GlobalParam.enemyCritexicalFlg || !setting || !scene) return;
    // The flash is built on the first critical blow and kept in FlasfEff; later blows only replay
    // it.
    if (!setting->FlasfEff) {
        auto* flash = scene->Root().AddChild<ui::Sprite>("flash");
        flash->spriteName = "ui_flash";
        flash->tint = ui::Color::Rgb(0xff4030, 0.85f);
        flash->pivot = {0, 0};
        flash->size = {ui::kDesignWidth, ui::kDesignHeight};
        flash->depth = 90;
        flash->active = false;
        ui::Tween* t = flash->AddTween(ui::TweenKind::Alpha, {1, 1}, {0, 0}, 0.3f);
        t->onFinished = [this] { HideFlashEff(); };
        setting->FlasfEff = flash;
    }
    ui::Node* flash = setting->FlasfEff;
    flash->active = true;
    if (ui::Tween* t = flash->GetTween(ui::TweenKind::Alpha)) {
        // Set again because a node already present in FlasfEff was not necessarily built above and
        // may have another length.
        t->duration = 0.3f;
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void UIView::HideFlashEff() {
    if (setting && setting->FlasfEff) setting->FlasfEff->active = false;
}

// Each blow gets a sprite of its own, placed beside the picture under the same parent and one
// depth above it, so quick blows can overlap.
void UIView::ShowPlayerAttackEff(AttackEffect effNum) {
    ui::Node* pic = setting ? setting->characterTexture : nullptr;
    ui::Node* parent = pic ? pic->Parent() : nullptr;
    if (!parent) return;
    auto* eff = parent->AddChild<ui::Sprite>("attackEff" + std::to_string(Num(effNum)));
    eff->spriteName = "fx_glow";
    eff->tint = EffectTint(Num(effNum));
    // During an enemy shake the picture is off its place, so the stored rest position is used. The
    // slot is compared first, because it may still belong to another picture.
    eff->pos = shakeObj[2] == pic && scene->Timers().IsRoutineRunning(this, "EnemyShake")
                   ? ui::Vec2{shakeObjDefaltPos[2][0], shakeObjDefaltPos[2][1]}
                   : pic->pos;
    eff->size = {360, 360};
    eff->depth = pic->depth + 1;
    eff->AddTween(ui::TweenKind::Alpha, {1, 1}, {0, 0}, 0.5f)->PlayForward();
    eff->AddTween(ui::TweenKind::Scale, {0.5f, 0.5f}, {1.3f, 1.3f}, 0.5f)->PlayForward();
    // Matches the start of the scale tween, so the sprite is not seen at full size before the
    // tween's first step.
    eff->scale = 0.5f;
    // Removes the sprite when its two tweens, also 0.5 seconds long, have ended. The pointer is
    // kept until then, so nothing else may destroy the sprite earlier.
    Invoke("DestroyAttackEff", 0.5f, [eff] { eff->Destroy(); });
}

void UIView::ShowEXPLavel(int getEXP) {
    if (!scene) return;
    // Built on the first gain and reused afterwards. The tween carries it from y 520 to 440 in 1.2
    // seconds, and its end hides the label.
    if (!EXPLavel) {
        EXPLavel = scene->Root().AddChild<ui::Label>("exp");
        EXPLavel->size = {300, 50};
        EXPLavel->fontSize = 34;
        EXPLavel->align = ui::Align::Center;
        EXPLavel->color = ui::Color::Rgb(0xffdd88);
        EXPLavel->depth = 70;
        ui::Tween* t = EXPLavel->AddTween(ui::TweenKind::Position, {375, 520}, {375, 440}, 1.2f);
        t->onFinished = [this] { HideEXPLavel(); };
    }
    // A gain during the rise replaces the number and starts the movement again; the amounts are
    // not added together.
    EXPLavel->SetText("EXP +" + std::to_string(getEXP));
    EXPLavel->active = true;
    if (ui::Tween* t = EXPLavel->GetTween(ui::TweenKind::Position)) {
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void UIView::HideEXPLavel() {
    if (EXPLavel) EXPLavel->active = false;
}
