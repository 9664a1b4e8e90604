#include "scenes/HomeWindows.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "home/AbirtyButton.h"
#include "home/FloorWindow.h"
#include "home/HomeWindowHost.h"
#include "home/PlayerPowerWindow.h"
#include "home/PlayerStateBuildWindow.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "scenes/SceneKit.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

namespace {
using ui::Color;

using scenekit::kGold;
const Color kSoft = Color::Rgb(0xc8bca0);

ui::Label* AddLabel(ui::Node& parent, const std::string& name, float x, float y, float w, float h, float size,
                    ui::Align align = ui::Align::Left) {
    return scenekit::AddLabel(parent, name, x, y, w, h, size, align, true);
}

ui::Button* AddButton(ui::Node& parent, const std::string& name, float x, float y, float w, float h,
                      const std::string& caption, float size = 28) {
    return scenekit::AddButton(parent, name, x, y, w, h, size, caption, {12, 8, 0, false});
}

// A modal window: a panel that takes every tap that reaches it.
ui::Sprite* AddWindow(ui::Node& layer, const std::string& name, float h, int depth) {
    return scenekit::AddPanelWindow(layer, name, 667, 700, h, depth);
}

struct AbilityRow {
    int id;
    const char* jp;
    const char* en;
    const char* helpJp;
    const char* helpEn;
};

const AbilityRow kAbilities[] = {
    {2, "冷静さ", "Composure",
     "[冷静さ]\n索敵の成功率が上がる\n隠れるの成功率が上がる\nやり過ごすの成功率が上がる\n逃げるの成功率が上がる",
     "[Composure]\nIncreases success rate of enemy detection.\nIncreases success rate of hiding.\nIncreases success rate "
     "of passing by undetected.\nIncreases success rate of running."},
    {3, "生命力", "Life force", "[生命力]\nLIFEの最大値が上がる\nスタミナの最大値が上がる",
     "[Life force]\nIncreases maximum life points.\nIncreases maximum stamina points. "},
    {4, "筋力", "Strength", "[筋力]\n物理攻撃のダメージが上がる", "[Strength]\nIncreases physical attack damage. "},
    {5, "錬金力", "Alchemy ability", "[錬金力]\n生成した武器と防具の耐久力が上がる",
     "[Alchemy ability]\nIncreases the durability of transmuted weapons and armor."},
    {6, "器用さ", "Dexterity", "[器用さ]\n開錠の成功率が上がる\n全ての攻撃の命中率が上がる\nクリティカルの発生率が上がる",
     "[Dexterity]\nIncreases success rate of lock picking.\nIncreases accuracy for all attacks.\nIncreases rate of "
     "critical hits."},
    {7, "運", "Luck",
     "[運]\nアイテムの発見率が上がる\n攻撃の回避率が上がる\n敵のクリティカル発生率が下がる\nやり過ごすの成功率が上がる",
     "[Luck]\nIncreases rate for finding items.\nIncreases chance to evade an attack.\nReduces enemies' rate of "
     "critical hits.\nIncreases success rate of passing by undetected."},
};

// The square brackets of a help heading are not colour markup: show the heading in gold.
std::string HelpHeading(const char* text) {
    std::string s = text;
    size_t close = s.find(']');
    if (s.empty() || s[0] != '[' || close == std::string::npos) return s;
    return "[ffdd88]" + s.substr(1, close - 1) + "[-]" + s.substr(close + 1);
}

// Lines a text takes at `size` in `width`, by the estimate the layout makes without a font
// (wide characters one em, others about half).
float HelpLines(const std::string& text, float size, float width) {
    float lines = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        const std::string line = ui::StripMarkup(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        lines += std::max(1.0f, std::ceil(EstimateTextWidth(line, size) / width));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}
}  // namespace

PlayerStateBuildWindow* BuildPlayerStateBuildWindow(Scene& scene, ui::Node& layer, SettingManerger* setting,
                                                    std::function<void()> onClose) {
    auto* win = scene.Add<PlayerStateBuildWindow>();
    win->setting = setting;
    auto* panel = AddWindow(layer, "build", 1240, 110);
    win->window = panel;
    // The step buttons' components are made with the scene, in the order of their buttons, so
    // that the scene's components are the same whenever the widgets come.
    std::vector<AbirtyButton*> steps;
    for (AbilityStep t : {AbilityStep::Male, AbilityStep::Female}) {
        auto* ab = scene.Add<AbirtyButton>();
        ab->type = t;
        ab->playerStateBuildWindow = win;
        steps.push_back(ab);
    }
    const AbilityStep stepType[4] = {AbilityStep::Minus10, AbilityStep::Minus1, AbilityStep::Plus1, AbilityStep::Plus10};
    for (const AbilityRow& a : kAbilities)
        for (int s = 0; s < 4; ++s) {
            auto* ab = scene.Add<AbirtyButton>();
            ab->id = a.id;
            ab->type = stepType[s];
            ab->playerStateBuildWindow = win;
            steps.push_back(ab);
        }
    auto* helpPanel = AddWindow(layer, "buildHelp", 1240, 111);
    win->helpWindow = helpPanel;
    // The rest is made when the window first opens: most visits to the safe house never show it.
    win->buildWidgets = [win, panel, helpPanel, steps, onClose] {
        const float top = -620;  // the panel's top edge, relative to its centre
        size_t step = 0;

        auto* title = AddLabel(*panel, "build.title", 0, top + 90, 600, 60, 38, ui::Align::Center);
        title->SetText(ByLangage("[ffdd88]アビリティ[-]", "[ffdd88]Abilities[-]"));
        // The name is shown once: where it can be changed, the field lies over the label and
        // shows the same name in the same place.
        win->nameLabel = AddLabel(*panel, "build.name", 0, top + 200, 520, 70, 32, ui::Align::Center);
        auto* input = panel->AddChild<ui::TextInput>("name");
        input->pos = {0, top + 200};
        input->size = {520, 70};
        input->fontSize = 32;
        input->description = "the character's name";
        input->onClick = [win] { win->InputName(); };
        win->nameChangeButton = input;

        // Sex: two buttons and the label showing the choice.
        auto* male = AddButton(*panel, "male", -190, top + 316, 170, 70, ByLangage("男", "Male"));
        auto* female = AddButton(*panel, "female", 0, top + 316, 170, 70, ByLangage("女", "Female"));
        for (ui::Button* node : {male, female}) {
            AbirtyButton* ab = steps[step++];
            node->onClick = [ab] { ab->Button(); };
        }
        win->patametaLabel.assign(8, nullptr);
        win->addPrametaLabel.assign(8, nullptr);
        win->add10AbirtyButton.assign(8, nullptr);
        win->add1AbirtyButton.assign(8, nullptr);
        win->muinus10AbirtyButton.assign(8, nullptr);
        win->muinus1AbirtyButton.assign(8, nullptr);
        win->addPrametaLabel[0] = AddLabel(*panel, "build.sex", 190, top + 316, 170, 60, 32, ui::Align::Center);
        win->addPrametaLabel[0]->color = kGold;
        // Between the sex row and the abilities: what the name field takes, then what it took.
        win->nameNoteLabel = AddLabel(*panel, "build.nameNote", 0, top + 368, 620, 34, 21, ui::Align::Center);
        win->nameNoteLabel->color = kGold;

        // One row per distributable ability: the name over its value and what was added, then
        // four step buttons a finger's reach apart.
        const char* stepName[4] = {"minus10", "minus1", "plus1", "plus10"};
        const char* stepCaption[4] = {"-10", "-1", "+1", "+10"};
        for (const AbilityRow& a : kAbilities) {
            const float y = top + 420 + (a.id - 2) * 108;
            const std::string base = "ability" + std::to_string(a.id);
            AddLabel(*panel, base + ".name", -196, y - 20, 240, 36, 24)->SetText(ByLangage(a.jp, a.en));
            win->patametaLabel[static_cast<size_t>(a.id)] = AddLabel(*panel, base + ".value", -256, y + 18, 120, 40, 28);
            auto* add = AddLabel(*panel, base + ".add", -166, y + 18, 60, 40, 24, ui::Align::Center);
            add->color = kGold;
            win->addPrametaLabel[static_cast<size_t>(a.id)] = add;
            for (int s = 0; s < 4; ++s) {
                auto* b = AddButton(*panel, base + "." + stepName[s], -28 + s * 102, y, 84, 70, stepCaption[s], 24);
                AbirtyButton* ab = steps[step++];
                b->onClick = [ab] { ab->Button(); };
                std::vector<ui::Button*>* lists[4] = {&win->muinus10AbirtyButton, &win->muinus1AbirtyButton,
                                                      &win->add1AbirtyButton, &win->add10AbirtyButton};
                (*lists[s])[static_cast<size_t>(a.id)] = b;
            }
        }

        AddLabel(*panel, "build.pointsCaption", -120, top + 1070, 360, 60, 30, ui::Align::Right)
            ->SetText(ByLangage("アビリティポイント", "Ability points"));
        win->addPointsLabel = AddLabel(*panel, "build.points", 140, top + 1070, 140, 60, 36, ui::Align::Center);
        win->addPointsLabel->color = kGold;

        // OK in the middle, help and close beside it: the row stays centred on OK when close is
        // hidden (the first character cannot leave the window).
        auto* ok = AddButton(*panel, "ok", 0, top + 1160, 200, 80, "OK", 32);
        ok->onClick = [win] { win->OKButton(); };
        win->okButton = ok;
        auto* help = AddButton(*panel, "build.help", -200, top + 1160, 170, 80, ByLangage("説明", "Help"));
        help->onClick = [win] { win->OpenHelpWindow(); };
        auto* close = AddButton(*panel, "build.close", 200, top + 1160, 170, 80, ByLangage("閉じる", "Close"));
        close->shortcut = "escape";
        if (onClose) close->onClick = onClose;
        win->closeButton = close;

        // The help panel: what each ability raises.
        // The sections are stacked by the lines they take, with one gap between each two.
        const float helpWidth = 620, helpSize = 24, helpSpacing = 1.2f, helpGap = 34;
        float y = top + 60;
        for (const AbilityRow& a : kAbilities) {
            const std::string text = HelpHeading(ByLangage(a.helpJp, a.helpEn));
            const float h = HelpLines(text, helpSize, helpWidth) * helpSize * helpSpacing;
            auto* l = AddLabel(*helpPanel, "buildHelp.ability" + std::to_string(a.id), 0, y + h / 2, helpWidth, h, helpSize);
            l->valignCenter = false;
            l->lineSpacing = helpSpacing;
            l->SetText(text);
            y += h + helpGap;
        }
        auto* helpClose = AddButton(*helpPanel, "buildHelp.close", 0, top + 1170, 220, 80, ByLangage("閉じる", "Close"));
        helpClose->shortcut = "escape";
        helpClose->onClick = [win] { win->CloseHelpWindow(); };
    };
    return win;
}

HomeWindows BuildHomeWindows(Scene& scene, ui::Node& layer, SettingManerger* setting, HomeWindowHost* hub) {
    HomeWindows w;

    // Floor window: one plate per area that may be chosen.
    auto* floor = scene.Add<FloorWindow>();
    floor->setting = setting;
    floor->homeControoler = hub;
    auto* floorPanel = AddWindow(layer, "floors", 1000, 110);
    AddLabel(*floorPanel, "floors.title", 0, -410, 600, 70, 38, ui::Align::Center)
        ->SetText(ByLangage("[ffdd88]探索するエリア[-]", "[ffdd88]Where to explore[-]"));
    auto* floorGrid = floorPanel->AddChild<ui::Grid>("floors.list");
    floorGrid->pos = {0, 20};
    floorGrid->size = {600, 780};
    floorGrid->cellSize = {600, 126};
    floor->gridObj = floorGrid;
    floor->generatePlate = [](ui::Grid& grid, int area) {
        auto* b = grid.AddChild<ui::Button>("floor" + std::to_string(area));
        b->size = {600, 112};
        b->caption = AddLabel(*b, "caption", 300, 56, 560, 90, 32, ui::Align::Center);
        return b;
    };
    auto* floorClose = AddButton(*floorPanel, "floor.close", 0, 430, 240, 84, ByLangage("閉じる", "Close"));
    floorClose->shortcut = "escape";
    floorClose->onClick = [hub] {
        if (hub) hub->CloseFloorWindow();
    };
    w.floorWindow = floor;
    w.floorWindowObj = floorPanel;

    // Power window: seven rows of name, text, price, level and the buy button.
    auto* power = scene.Add<PlayerPowerWindow>();
    power->setting = setting;
    power->homeControoler = hub;
    auto* powerPanel = AddWindow(layer, "power", 1240, 110);
    power->window = powerPanel;
    AddLabel(*powerPanel, "power.title", 0, -530, 600, 60, 36, ui::Align::Center)
        ->SetText(ByLangage("[ffdd88]パワーアップ[-]", "[ffdd88]Power upgrades[-]"));
    power->growPointLabel = AddLabel(*powerPanel, "power.points", 0, -478, 600, 44, 28, ui::Align::Center);
    auto* powerGrid = powerPanel->AddChild<ui::Grid>("power.list");
    powerGrid->pos = {0, 36};
    powerGrid->size = {660, 7 * 132};
    powerGrid->cellSize = {660, 132};
    power->gridObj = powerGrid;
    power->generatePlate = [](ui::Grid& grid, int id) {
        PlayerPowerWindow::PlateWidgets pw;
        const std::string base = "power" + std::to_string(id);
        auto* row = grid.AddChild<ui::Node>(base + ".row");
        row->size = {660, 124};
        auto* icon = row->AddChild<ui::Sprite>(base + ".icon");
        icon->pos = {50, 64};
        icon->size = {76, 76};
        pw.icon = icon;
        pw.label[0] = AddLabel(*row, base + ".name", 262, 26, 330, 40, 24);
        pw.label[0]->color = kGold;
        pw.label[0]->wrap = false;
        pw.label[1] = AddLabel(*row, base + ".text", 257, 84, 320, 76, 24);
        pw.label[1]->lineSpacing = 1.05f;
        pw.label[1]->color = kSoft;
        pw.label[2] = AddLabel(*row, base + ".price", 470, 40, 90, 44, 26, ui::Align::Right);
        pw.label[3] = AddLabel(*row, base + ".level", 470, 90, 90, 40, 24, ui::Align::Right);
        pw.button = AddButton(*row, base, 585, 62, 130, 88, "", 24);
        return pw;
    };
    auto* powerClose = AddButton(*powerPanel, "power.close", 0, 548, 240, 80, ByLangage("閉じる", "Close"));
    powerClose->shortcut = "escape";
    powerClose->onClick = [hub] {
        if (hub) hub->ClosePlayerPowerWindow();
    };
    w.playerPowerWindow = power;
    w.playerPowerWindowObj = powerPanel;

    // The build window, in its safe-house mode; the reset of the power window hands over to it.
    auto* build = BuildPlayerStateBuildWindow(scene, layer, setting, [hub] {
        if (hub) hub->CloseAbirtyWindow();
    });
    build->homeControoler = hub;
    power->playerStateBuildWindow = build;
    w.playerStateBuildWindow = build;
    w.AbirtiyWindow = build->window;
    return w;
}
